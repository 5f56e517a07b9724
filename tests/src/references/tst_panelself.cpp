/*
 * Exercises the reference card of managing firms through its widgets with Qt Test and compares the
 * outcome with rows read back from the database. A test normally calls open(), which shows a panel
 * and waits for its delayed start, then fills fields and calls operateSaving() or
 * operateDeletion(). A DialogWatcher created before that call records the message boxes and can
 * answer them, so refusals are checked by title, text and the widget that gets the focus. The
 * tests share the panel pointer and a fixture of two firms, which init() builds anew and cleanup()
 * drops. Three tests go through DlgSelf or the main window instead, to check how the window
 * behaves around the panel.
 */
#include "QGUIExtender.h"
#include "dlgself.h"
#include "fiasfixture.h"
#include "firmfixture.h"
#include "mainwindow.h"
#include "panelcontracts.h"
#include "panelself.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "qerrdialog.h"
#include "qfiasaddressdialog.h"
#include "qfiasaddresslineedit.h"
#include "qpopcombobox.h"
#include "qpopstandarditemmodel.h"
#include "qpoptableview.h"
#include "qsellineedit.h"
#include "testsupport.h"

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

using namespace FiasFixture;

namespace {

// Returns the firm-to-type links as "code|type" strings, for example "1|721". Sorting by both
// columns lets tests compare the whole table without depending on insertion order.
QStringList firmTypes()
{
    return TestDb::rowTexts(
        QStringLiteral("SELECT Firm_Code, Firm_Type FROM Firm_Types ORDER BY 1, 2"));
}

} // namespace

// The private slots are the tests, and a slot whose name ends in _data supplies rows for the slot
// of the same name without that ending. Tests may change the data freely, because they don't see
// each other's databases.
class TestPanelSelf : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and again before each data row, so codes are
    // predictable: with firms 1 and 2 in the fixture, the next one saved gets 3.
    void init()
    {
        TestDb::createFias(FiasFixture::sql());
        TestDb::createMain(FirmFixture::sql());
    }
    // Runs after a failed test too. A failing QCOMPARE returns from the test at once and skips any
    // deletes at its end, so windows are collected here as well.
    void cleanup()
    {
        // The widgets go before the databases they work on. The pointer is a QPointer, so it is
        // null, and the delete does nothing, when the test has already destroyed the panel.
        delete panel;
        qDeleteAll(topLevelWindows<DlgSelf>());
        TestDb::drop(QStringLiteral("VT_BASE"));
        TestDb::drop(QStringLiteral("FIAS_BASE"));
    }

    // Checks which firms the list offers and what selecting one puts on the card and in the
    // contracts part.
    void listAndLoad()
    {
        open();
        // Firm types 721 and 722 only.
        QVERIFY(TestDb::runSql(mainDatabase,
                               QStringLiteral("INSERT INTO Firms (Firm_Code, Firm_Name) VALUES "
                                              "(3, 'Подрядчик'); INSERT INTO Firm_Types VALUES "
                                              "(3, 723);")));
        // The third firm was inserted behind the panel's back, so the list has to be read again.
        // Its only type is 723, so the count stays at 2.
        panel->populateList();
        QCOMPARE(panel->cmbList->count(), 2);
        // An entry reads as the name, a space and the INN. Firm 2 comes first because the list is
        // ordered by text, not by code.
        QCOMPARE(panel->cmbList->itemText(0), QStringLiteral("Ленина 3528000002"));
        // With no firm selected there is nothing to attach a contract to, so the contracts part
        // stays disabled until the selection below.
        QVERIFY(!panel->pnlContracts->isEnabled());

        // select() takes the firm's code, not a row number: "1" is the second entry of the list.
        panel->cmbList->select(QStringLiteral("1"));
        QCOMPARE(panel->edName->text(), QStringLiteral("Уют"));
        QCOMPARE(panel->edShortName->text(), QStringLiteral("УК Уют"));
        QCOMPARE(panel->cmbType->currentCode(), QStringLiteral("721"));
        QCOMPARE(panel->edAddress->edText->text(), QStringLiteral("Садовая ул, д. 5"));
        QVERIFY(panel->pnlContracts->isEnabled());
        QCOMPARE(panel->pnlContracts->firmCode, QStringLiteral("1"));
        QCOMPARE(panel->pnlContracts->cmbHouse->count(), 2);
    }

    // Saves an empty card again and again, filling one field after each refusal. This pins both
    // the set of required fields and the order in which they are checked.
    void requiredFieldsInOrder()
    {
        open();
        // Pairs the message expected at a step with the action that cures it. The actions are
        // stored as functions because they must run only after the refusal has been checked.
        const QList<QPair<QString, std::function<void()>>> steps {
            { "Введите наименование", [this] { panel->edName->setText(QStringLiteral("Новая")); } },
            { "Выберите тип организации",
              [this] { panel->cmbType->select(QStringLiteral("721")); } },
            { "Введите адрес", [this] { setAddress(QStringLiteral("5")); } },
            { "Введите сокращенное название",
              [this] { panel->edShortName->setText(QStringLiteral("Н")); } },
            { "Введите ИНН", [this] { panel->edINN->setText(QStringLiteral("1")); } },
        };
        // Runs parallel to the steps above, so the two lists must keep the same order. For the
        // address the focus goes to its button, not to the text.
        const QList<QWidget *> fields { panel->edName, panel->cmbType, panel->edAddress->pbAddress,
                                        panel->edShortName, panel->edINN };
        for (int step = 0; step < steps.size(); ++step) {
            // A new watcher per step makes titles() hold the boxes of this one attempt.
            DialogWatcher watcher;
            panel->operateSaving();
            QCOMPARE(watcher.titles(), QStringList { "Не введено обязательное поле" });
            QCOMPARE(watcher.last().text, steps.at(step).first);
            QCOMPARE(panel->focusWidget(), fields.at(step));
            steps.at(step).second();
        }
        // With all five fields filled the sixth attempt must pass without a box and store the firm
        // under the next free code, 3.
        DialogWatcher watcher;
        panel->operateSaving();
        QCOMPARE(watcher.count(), 0);
        QCOMPARE(
            TestDb::rowTexts(QStringLiteral("SELECT Firm_Name FROM Firms WHERE Firm_Code = 3")),
            QStringList { "Новая" });
    }

    // An address counts only with both a place code and a house. The last row shows that a house
    // made of spaces counts as none.
    void addressNeedsCodeAndHouse_data()
    {
        QTest::addColumn<bool>("withCode");
        QTest::addColumn<QString>("house");
        QTest::newRow("street without house") << true << QString();
        QTest::newRow("house without code") << false << QStringLiteral("5");
        QTest::newRow("a house of blanks") << true << QStringLiteral("   ");
    }
    void addressNeedsCodeAndHouse()
    {
        QFETCH(bool, withCode);
        QFETCH(QString, house);
        open();
        fillNewFirm(QStringLiteral("Адресная"), QStringLiteral("77"));
        if (withCode) {
            setAddress(house);
        } else {
            // Writes the house and the visible text directly, without any codes. The field then
            // looks filled, so the save gets past the plain required-field check, whose box has
            // another title, and reaches the check of the address itself.
            panel->edAddress->address.house = house;
            panel->edAddress->setText(QStringLiteral("д. 5"));
        }
        DialogWatcher watcher;
        panel->operateSaving();
        QCOMPARE(watcher.titles(), QStringList { "Ошибка ввода" });
        QCOMPARE(watcher.last().text,
                 QStringLiteral(
                     "Введите адрес (должны быть заполнены населенный пункт или улица и дом)"));
        QCOMPARE(panel->focusWidget(), panel->edAddress->pbAddress);
        // Still the two fixture firms: the refusal came before anything was written.
        QCOMPARE(TestDb::rowTexts(QStringLiteral("SELECT count(*) FROM Firms")),
                 QStringList { "2" });
    }

    // The check for an equal name and INN applies when a firm is added and not when an existing
    // one is changed; both halves are tested here.
    void duplicateOnlyForNewFirms()
    {
        open();
        // The same name and INN as firm 1, typed on a card with no firm selected, so that saving
        // would add a firm.
        fillNewFirm(QStringLiteral("Уют"), QStringLiteral("3528000001"));
        setAddress(QStringLiteral("5"));
        DialogWatcher watcher;
        panel->operateSaving();
        QCOMPARE(watcher.titles(), QStringList { "Ошибка ввода" });
        QCOMPARE(watcher.last().text,
                 QStringLiteral(
                     "Фирма с таким названием и ИНН уже существует. Сохранение не произведено."));
        QCOMPARE(panel->focusWidget(), panel->edName);
        QCOMPARE(TestDb::rowTexts(QStringLiteral("SELECT count(*) FROM Firms")),
                 QStringList { "2" });
        // A refusal must leave the typed text on the card for correction.
        QCOMPARE(panel->edName->text(), QStringLiteral("Уют"));

        // An existing firm may take another firm's name and INN.
        watcher.clear();
        // Selecting firm 2 turns the next save into an update. The pair refused above is now
        // accepted, and two firms end up sharing it.
        panel->cmbList->select(QStringLiteral("2"));
        panel->edName->setText(QStringLiteral("Уют"));
        panel->edINN->setText(QStringLiteral("3528000001"));
        panel->operateSaving();
        QCOMPARE(watcher.count(), 0);
        QCOMPARE(TestDb::rowTexts(
                     QStringLiteral("SELECT Firm_Name, INN FROM Firms WHERE Firm_Code = 2")),
                 QStringList { "Уют|3528000001" });
    }

    // Pins how a card is turned into a row, first for a new firm and then for an update: quoting,
    // the cut of a long comment, empty fields and the type link.
    void writeShape()
    {
        // Both tables are emptied so that the new firm gets code 1 and the queries below need no
        // condition.
        QVERIFY(QSqlQuery(mainDatabase).exec(QStringLiteral("DELETE FROM Firms")));
        QVERIFY(QSqlQuery(mainDatabase).exec(QStringLiteral("DELETE FROM Firm_Types")));
        open(0);
        // Apostrophes, a comma, brackets and a non-Latin sign must reach the database as plain
        // text and come back unchanged.
        const QString name = QStringLiteral("ООО 'Ромашка' (филиал), №1");
        fillNewFirm(name, QStringLiteral("3528123456"));
        // Longer than the 1000 characters that are stored; the length is checked both in the table
        // and after loading.
        panel->edComment->setPlainText(QString(1200, QLatin1Char('c')));
        panel->edPost1->setText(QStringLiteral("Директор"));
        panel->cmbOkopf->select(QStringLiteral("1"));
        setAddress(QStringLiteral("5"));
        // setAddress() passes an empty flat, so the flat is put into the address afterwards;
        // called later, setAddress() would replace it.
        panel->edAddress->address.flat = QStringLiteral("12");
        panel->operateSaving();
        // Untouched fields such as KPP and the area code are stored as NULL, not as empty text,
        // while the archive mark is stored as 0. The type is kept twice, in the firm's own row and
        // as a link in Firm_Types.
        QCOMPARE(TestDb::rowTexts(
                     QStringLiteral("SELECT Firm_Code, Firm_Name, KPP, First_Post, Okopf_Code, "
                                    "Archive, length(Firm_Comment), Fias_Street_Code, House, "
                                    "Flat, firm_type, Fias_Area_Code FROM Firms")),
                 QStringList { QStringLiteral("1|%1|NULL|Директор|1|0|1000|%2|5|12|721|NULL")
                                   .arg(name, QLatin1String(gardenStreetCode)) });
        QCOMPARE(firmTypes(), QStringList { "1|721" });

        panel->cmbList->select(QStringLiteral("1"));
        QCOMPARE(panel->edName->text(), name);
        QCOMPARE(panel->edComment->toPlainText().size(), 1000);
        panel->cbArchive->setChecked(true);
        // The changed name adds an equals sign and brackets, and the comment below gains a line
        // break, to repeat the check of literal text for the update.
        panel->edName->setText(name + QStringLiteral(" (=2)"));
        panel->edComment->setPlainText(QStringLiteral("строка 1\nстрока 2"));
        panel->operateSaving();
        QCOMPARE(
            TestDb::rowTexts(QStringLiteral("SELECT Firm_Name, Archive, Firm_Comment FROM Firms")),
            QStringList { name + QStringLiteral(" (=2)|1|строка 1\nстрока 2") });
        // Saving again with the same type must not add a second link.
        QCOMPARE(firmTypes(), QStringList { "1|721" });
    }

    // A type corrected on a saved firm replaces its link, on the card as saved and after the
    // window is opened again: the firm is listed once and loads the new type; another kind of
    // link of the firm stays.
    void aChangedTypeReplacesItsLink()
    {
        // Gives firm 1 a second link of a type the card's list leaves out, so the checks below can
        // tell replacing one link from rewriting them all.
        QVERIFY(
            QSqlQuery(mainDatabase).exec(QStringLiteral("INSERT INTO Firm_Types VALUES (1, 723)")));
        open();
        panel->cmbList->select(QStringLiteral("1"));
        // Lives to the end of the test, so the final count of 0 covers all the saves in between.
        DialogWatcher watcher;
        panel->cmbType->select(QStringLiteral("722"));
        panel->operateSaving();
        // The inner parentheses keep the commas of the list from being read as separate macro
        // arguments.
        QCOMPARE(firmTypes(), (QStringList { "1|722", "1|723", "2|722" }));
        QCOMPARE(
            TestDb::rowTexts(QStringLiteral("SELECT firm_type FROM Firms WHERE Firm_Code = 1")),
            QStringList { "722" });
        // Corrected again on the card it stayed on.
        panel->cmbType->select(QStringLiteral("721"));
        // The firm is not selected again before this save: the card has to know by itself that the
        // link to replace is now 722, or that link would remain beside 721.
        panel->operateSaving();
        QCOMPARE(firmTypes(), (QStringList { "1|721", "1|723", "2|722" }));

        // The QPointer becomes null here and open() stores a new panel in it, which has to learn
        // the type from the database.
        delete panel;
        open();
        panel->cmbList->select(QStringLiteral("1"));
        QCOMPARE(panel->cmbType->currentCode(), QStringLiteral("721"));
        panel->cmbType->select(QStringLiteral("722"));
        panel->operateSaving();
        QCOMPARE(firmTypes(), (QStringList { "1|722", "1|723", "2|722" }));
        delete panel;
        open();
        panel->cmbList->select(QStringLiteral("1"));
        QCOMPARE(panel->cmbType->currentCode(), QStringLiteral("722"));
        QCOMPARE(watcher.count(), 0);
    }

    // The list shows what was saved at once, whether the firm stays on the card or not.
    void aSavedFirmIsListedAsSaved_data()
    {
        QTest::addColumn<bool>("focusOnName");
        QTest::newRow("the firm stays on the card") << false;
        QTest::newRow("the card is cleared") << true;
    }
    void aSavedFirmIsListedAsSaved()
    {
        QFETCH(bool, focusOnName);
        open();
        panel->cmbList->select(QStringLiteral("1"));
        panel->edName->setText(QStringLiteral("Уют-Сервис"));
        panel->edINN->setText(QStringLiteral("3528000009"));
        panel->edPhone->setText(QStringLiteral("55-12-40"));
        // The focus at the moment of saving decides what follows: from the name field the card is
        // cleared for the next firm, from another field, here the phone, the firm stays.
        if (focusOnName)
            panel->edName->setFocus();
        else
            panel->edPhone->setFocus();
        panel->operateSaving();

        // Reads the table's own model rather than the database, since the point is that the list
        // is refreshed by the save itself.
        const QAbstractItemModel *list = panel->tblReference->model;
        QCOMPARE(list->rowCount(), 2);
        QStringList rows;
        for (int row = 0; row < list->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < list->columnCount(); ++column)
                cells << list->index(row, column).data().toString();
            rows << cells.join(QLatin1Char('|'));
        }
        // The first cell is the combined list text, followed by code, name, INN and phone. Firm 2
        // has no phone, hence the bar at the end of its row.
        QCOMPARE(rows,
                 (QStringList { "Ленина 3528000002|2|Ленина|3528000002|",
                                "Уют-Сервис 3528000009|1|Уют-Сервис|3528000009|55-12-40" }));
        QCOMPARE(panel->cmbList->currentCode(), focusOnName ? QString() : QStringLiteral("1"));
        QCOMPARE(panel->edName->text(), focusOnName ? QString() : QStringLiteral("Уют-Сервис"));
        if (!focusOnName) {
            // value(0) yields an invalid index when no row is selected, whose row() is -1, so a
            // lost selection fails the comparison instead of reading past the list.
            QCOMPARE(panel->tblReference->selectionModel()->selectedRows().value(0).row(), 1);
            // When the firm stays, saving moves the focus on from the card to its contracts part.
            QVERIFY(panel->pnlContracts->isAncestorOf(QApplication::focusWidget()));
        }
    }

    // Types real keys, so that the fields' own limits on input apply. Each field is given more
    // than it takes.
    void digitsOnlyFields()
    {
        open();
        // Fifteen keys: the two letters are dropped, which leaves 13 digits, and the field stops
        // at 12.
        QTest::keyClicks(panel->edINN, QStringLiteral("12ab34567890123"));
        QCOMPARE(panel->edINN->text(), QStringLiteral("123456789012"));
        QTest::keyClicks(panel->edOGRN, QString(30, QLatin1Char('7')));
        QCOMPARE(panel->edOGRN->text().size(), 15);
        QTest::keyClicks(panel->edBIK, QStringLiteral("0123456789"));
        QCOMPARE(panel->edBIK->text(), QStringLiteral("012345678"));
    }

    // A line typed as far as it takes is stored whole: no field takes more than its column
    // holds, which a server would refuse in a raw error.
    void everyLineStoredWhole_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("column");
        // The position in this list is the data row's "line" and picks the widget from the list in
        // the test below, so both lists must be changed together and keep one order.
        const QStringList columns { "Firm_Name_Short",
                                    "KPP",
                                    "OGRN",
                                    "Bank_Name",
                                    "KBK",
                                    "BIK",
                                    "Bank_Number",
                                    "Korr_Number",
                                    "OKTMO",
                                    "First_Post",
                                    "fourth_Name",
                                    "Phone",
                                    "Fax",
                                    "EMail",
                                    "Site" };
        for (int line = 0; line < columns.size(); ++line)
            QTest::newRow(qPrintable(columns.at(line))) << line << columns.at(line);
    }
    void everyLineStoredWhole()
    {
        QFETCH(int, line);
        QFETCH(QString, column);
        // With the table empty, the unconditional SELECT at the end returns just the firm saved
        // here.
        QVERIFY(QSqlQuery(mainDatabase).exec(QStringLiteral("DELETE FROM Firms")));
        QVERIFY(QSqlQuery(mainDatabase).exec(QStringLiteral("DELETE FROM Firm_Types")));
        open(0);
        fillNewFirm(QStringLiteral("ООО Ромашка"), QStringLiteral("3528123456"));
        setAddress(QStringLiteral("5"));
        // The list can be built only after open(), since it holds pointers to the widgets of the
        // current panel.
        QSelLineEdit *field = QList<QSelLineEdit *> {
            panel->edShortName, panel->edKPP,   panel->edOGRN,    panel->edBank,
            panel->edKBK,       panel->edBIK,   panel->edAccount, panel->edKorrAccount,
            panel->edOKTMO,     panel->edPost1, panel->edPerson3, panel->edPhone,
            panel->edFax,       panel->edEMail, panel->edSite,
        }.at(line);
        // 300 keys exceed what the fields take, and digits suit the digits-only ones too. The
        // short name already holds a word from fillNewFirm(), so the keys are added to it.
        QTest::keyClicks(field, QString(300, QLatin1Char('7')));
        // What the field kept is the expected value. The test fixes no lengths of its own and only
        // demands that the column stores the same text.
        const QString shown = field->text();
        QVERIFY(!shown.isEmpty());
        DialogWatcher watcher;
        panel->operateSaving();
        watcher.poll();
        QVERIFY2(watcher.count() == 0, qPrintable(watcher.last().text));
        QCOMPARE(TestDb::rowTexts(QStringLiteral("SELECT %1 FROM Firms").arg(column)),
                 QStringList { shown });
    }

    // A number typed in the address dialog is stored as the card shows it: no field takes more
    // than its column holds, which a server would refuse in a raw error.
    void addressNumbersStoredAsShown_data()
    {
        QTest::addColumn<int>("part");
        QTest::addColumn<int>("length");
        const QStringList columns { "House", "Building", "Structure", "Flat" };
        for (int part = 0; part < columns.size(); ++part) {
            // One length at the limit of 20, one just past it and one far past it.
            for (const int length : { 20, 21, 50 })
                QTest::newRow(
                    qPrintable(QStringLiteral("%1, %2").arg(columns.at(part)).arg(length)))
                    << part << length;
        }
    }
    void addressNumbersStoredAsShown()
    {
        QFETCH(int, part);
        QFETCH(int, length);
        QVERIFY(QSqlQuery(mainDatabase).exec(QStringLiteral("DELETE FROM Firms")));
        QVERIFY(QSqlQuery(mainDatabase).exec(QStringLiteral("DELETE FROM Firm_Types")));
        open(0);
        fillNewFirm(QStringLiteral("ООО Ромашка"), QStringLiteral("3528123456"));
        setAddress(QStringLiteral("5"));
        // The card's button opens the address dialog as a child of the address field, which is how
        // it is found on the next line.
        panel->edAddress->pbAddress->click();
        auto *dialog = panel->edAddress->findChild<QFIASAddressDialog *>();
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QSelLineEdit *field = QList<QSelLineEdit *> { dialog->edHouse, dialog->edBuilding,
                                                      dialog->edStructure, dialog->edFlat }
                                  .at(part);
        // A house the list does not hold typed in it, as a user does, then the part.
        dialog->cmbHouse->setFocus();
        typeText(dialog->cmbHouse, QStringLiteral("8"));
        field->setFocus();
        // When the part is the house itself, this removes the "8" typed just before; for the other
        // parts that house stays and keeps the address complete enough to save.
        field->clear();
        const QString typed = typedAddressNumber(length);
        typeText(field, typed);
        // Taken before the dialog is accepted, so it is the text the user saw when pressing OK.
        const QString shown = field->text();
        dialog->pbOk->click();
        DialogWatcher watcher;
        panel->operateSaving();
        watcher.poll();
        QVERIFY2(watcher.count() == 0, qPrintable(watcher.last().text));
        // Looks for database error windows separately from the message boxes that the watcher
        // counts.
        QVERIFY(topLevelWindows<QErrDialog>().isEmpty());
        const QStringList stored = TestDb::rowTexts(
            QStringLiteral("SELECT House, Building, Structure, Flat FROM Firms"));
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().split(QLatin1Char('|')).at(part), shown);
        // Ties the shown text to the typed one: 20 characters stay whole, while 21 and 50 are cut
        // to their first 20. Without this, a field that dropped characters would still match its
        // column.
        QCOMPARE(shown, typed.left(20));
    }

    // Firm 1 has a contract and is refused outright, without a question. Firm 2 is asked about and
    // then removed together with its type links.
    void deletion()
    {
        open();
        panel->cmbList->select(QStringLiteral("1"));
        DialogWatcher watcher;
        panel->operateDeletion();
        QCOMPARE(watcher.titles(), QStringList { "Ошибка удаления" });
        QCOMPARE(watcher.last().text,
                 QStringLiteral("У фирмы есть контракты управления домами. Удалить нельзя."));
        QCOMPARE(TestDb::rowTexts(QStringLiteral("SELECT count(*) FROM Firms")),
                 QStringList { "2" });

        // Firm 2 is released from the houses it serves, so that the attempt below gets as far as
        // the question.
        QVERIFY(QSqlQuery(mainDatabase)
                    .exec(QStringLiteral("DELETE FROM house_firms WHERE firm_code = 2")));
        watcher.clear();
        // The answer has to be set before the deletion starts, because the question is asked
        // inside that call.
        watcher.answerNext(QDialogButtonBox::Yes);
        panel->cmbList->select(QStringLiteral("2"));
        panel->operateDeletion();
        QCOMPARE(watcher.titles(), QStringList { "Внимание!" });
        QCOMPARE(watcher.last().text, QStringLiteral("Удалять запись из справочника?"));
        QCOMPARE(TestDb::rowTexts(QStringLiteral("SELECT Firm_Code FROM Firms")),
                 QStringList { "1" });
        // The freed key must not hand its types on to the next firm.
        QCOMPARE(firmTypes(), QStringList { "1|721" });
        // The list has to follow the deletion without being refilled by the test.
        QCOMPARE(panel->cmbList->count(), 1);
    }

    // A contract's deletion from the card's contracts part asks first, as every deletion of a
    // reference record does; the question's default keeps the contract.
    void aContractsDeletionAsksFirst()
    {
        open();
        panel->cmbList->select(QStringLiteral("1"));
        PanelContracts *contracts = panel->pnlContracts;
        contracts->cmbHouse->select(QStringLiteral("1"));
        contracts->cmbList->select(QStringLiteral("1"));
        // Makes sure that the contract was really found and selected; otherwise an unchanged count
        // below would prove nothing.
        QCOMPARE(contracts->cmbList->currentCode(), QStringLiteral("1"));
        const QString count = QStringLiteral("SELECT count(*) FROM House_Management_Contracts");
        DialogWatcher watcher;
        // No answer is set, so the question ends with its default and the contract must survive.
        contracts->actDelete->trigger();
        watcher.poll();
        QCOMPARE(watcher.titles(), QStringList { "Внимание!" });
        QCOMPARE(watcher.last().text, QStringLiteral("Удалять запись из справочника?"));
        QCOMPARE(TestDb::rowTexts(count), QStringList { "1" });

        // The same action with an explicit Yes removes the contract, which shows that the first
        // attempt was stopped by the answer alone.
        watcher.answerNext(QDialogButtonBox::Yes);
        contracts->actDelete->trigger();
        QCOMPARE(TestDb::rowTexts(count), QStringList { "0" });
    }

    // The rows with a refusal cover changing the name and deleting the firm. The short name and
    // INN stay editable, and so does the name while the protocol's date is still ahead.
    void heldMeetingKeepsPrintedName_data()
    {
        QTest::addColumn<QString>("setup"); // %1 is tomorrow
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("refusal"); // empty when saved
        QTest::newRow("name") << QString() << "name"
                              << "наименование управляющей организации изменить нельзя!";
        // The firm's houses are taken away first, so that the meeting remains as the ground for
        // the refusal.
        QTest::newRow("deleted, serving no house") << "DELETE FROM house_firms WHERE firm_code = 1"
                                                   << "delete"
                                                   << "управляющую организацию удалить нельзя!";
        QTest::newRow("short name") << QString() << "short name" << QString();
        QTest::newRow("INN") << QString() << "INN" << QString();
        QTest::newRow("name, protocol still to be drawn up")
            << "UPDATE vt_meetings SET protocol_date = '%1'"
            << "name" << QString();
    }
    // A held meeting's papers name the firm that initiated it.
    void heldMeetingKeepsPrintedName()
    {
        QFETCH(QString, setup);
        QFETCH(QString, field);
        QFETCH(QString, refusal);
        for (const QString &statement : FirmFixture::heldMeetingSql())
            TestDb::exec(statement);
        if (!setup.isEmpty())
            TestDb::exec(setup.arg(QDate::currentDate().addDays(1).toString(Qt::ISODate)));
        // Reads the three columns the test may change. For a deleted firm the list is empty, so
        // one comparison with the state before serves both saving and deletion.
        const auto firm = [] {
            return TestDb::rowTexts(
                QStringLiteral("SELECT Firm_Name, Firm_Name_Short, INN FROM Firms WHERE "
                               "Firm_Code = 1"));
        };
        const QStringList before = firm();
        open();
        panel->cmbList->select(QStringLiteral("1"));
        DialogWatcher watcher;
        if (field == QLatin1String("delete")) {
            // Yes is prepared in advance, so the firm's survival is due to the refusal and not to
            // a declined question.
            watcher.answerNext(QDialogButtonBox::Yes);
            panel->operateDeletion();
        } else {
            (field == QLatin1String("name")             ? panel->edName
                 : field == QLatin1String("short name") ? panel->edShortName
                                                        : panel->edINN)
                ->setText(QStringLiteral("3528000009"));
            panel->operateSaving();
        }
        watcher.poll();
        // An empty refusal means that the save has to go through: no box, and a row that differs
        // from the one read before.
        if (refusal.isEmpty()) {
            QCOMPARE(watcher.count(), 0);
            QVERIFY(firm() != before);
            return;
        }
        QCOMPARE(watcher.last().title,
                 field == QLatin1String("delete") ? "Ошибка удаления" : "Ошибка сохранения");
        // The message starts with the number and date of the protocol in the way, followed by the
        // refusal from the data row.
        QCOMPARE(watcher.last().text,
                 QStringLiteral("Протокол собрания № 1 от 10.06.2020 уже составлен: ") + refusal);
        QCOMPARE(firm(), before);
    }

    // Saving from the contracts part saves firm and contract together and reports the contract's
    // result in the signal's argument: true in the first half, false after the refused contract.
    void savedFirmStaysWithContracts()
    {
        open();
        panel->cmbList->select(QStringLiteral("1"));
        QSignalSpy contract(panel, &PanelSelf::ContractAndFirmSaved);
        panel->edPhone->setText(QStringLiteral("55-12-40"));
        // The focus is in the contracts part when saving starts, so the firm must stay on the card
        // afterwards.
        panel->pnlContracts->edDocumentName->setFocus();
        panel->operateSaving();
        QCOMPARE(contract.count(), 1);
        QVERIFY(contract.first().first().toBool());
        QCOMPARE(panel->cmbList->currentCode(), QStringLiteral("1"));
        QCOMPARE(panel->edPhone->text(), QStringLiteral("55-12-40"));
        QVERIFY(panel->pnlContracts->isEnabled());
        QVERIFY(panel->pnlContracts->isAncestorOf(QApplication::focusWidget()));

        // A refused contract keeps what was typed and the focus goes to the field to correct.
        PanelContracts *contracts = panel->pnlContracts;
        contracts->cmbHouse->select(QStringLiteral("1"));
        contracts->edName->setText(QStringLiteral("Решение"));
        contracts->edContractNumber->setText(QStringLiteral("X"));
        contracts->edContractDate->setText(QStringLiteral("01.01.2020"));
        contracts->edStartDate->setText(QStringLiteral("01.06.2020"));
        contracts->edEndDate->setText(QStringLiteral("01.06.2021"));
        DialogWatcher watcher;
        panel->operateSaving();
        QCOMPARE(watcher.titles(), QStringList { "Ошибка ввода" });
        // The signal is sent for a refused contract too, with false, so listeners have to look at
        // the argument and not just at the arrival.
        QVERIFY(!contract.last().first().toBool());
        QCOMPARE(contracts->edContractNumber->text(), QStringLiteral("X"));
        // The date field is a composite, and the focus lands on the editor inside it.
        QCOMPARE(panel->focusWidget(), contracts->edStartDate->dateEdit);
    }

    // Tab goes through the card as it reads, row by row, each official's post before his name.
    void tabFollowsTheRows()
    {
        open();
        panel->cmbList->select(QStringLiteral("1"));
        panel->edName->setFocus();
        // The name field is missing from the list because the walk starts there. A field inserted
        // into the card needs its place here too.
        const QList<QWidget *> rows {
            panel->cmbType,       panel->edAddress, panel->edSite,   panel->edShortName,
            panel->edINN,         panel->edKPP,     panel->cmbOkopf, panel->edOGRN,
            panel->edBank,        panel->edKBK,     panel->edBIK,    panel->edAccount,
            panel->edKorrAccount, panel->edOKTMO,   panel->edPost1,  panel->edPerson1,
            panel->edPost2,       panel->edPerson2, panel->edPost3,  panel->edPerson3,
            panel->edPhone,       panel->edFax,     panel->edEMail,  panel->edComment,
        };
        for (QWidget *next : rows) {
            // The key goes to whatever has the focus now, so one wrong stop shifts the rest; the
            // check inside the loop therefore ends at the first mismatch.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *focused = QApplication::focusWidget();
            // Composite fields such as the address give the focus to a widget inside them, which
            // counts as having reached the field. The message numbers fields from 1.
            QVERIFY2(focused == next || next->isAncestorOf(focused),
                     qPrintable(QStringLiteral("%1 instead of field %2")
                                    .arg(QLatin1String(focused->metaObject()->className()))
                                    .arg(rows.indexOf(next) + 1)));
        }
    }

    // Escape works by the focus: from the phone field the firm stays loaded, from the name field
    // the card is emptied. The window stays open either way.
    void escapeKeepsOrClearsFirm()
    {
        auto *window = new DlgSelf(nullptr, QString(), false);
        QVERIFY(showActive(window));
        // The window owns this panel, and the shared pointer only borrows it so that the checks
        // read as in the other tests.
        panel = window->panel;
        // The list is filled after the window is shown, so the count is polled instead of compared
        // once.
        QTRY_COMPARE(panel->cmbList->count(), 2);
        QVERIFY(deferredStartDone(panel));
        panel->cmbList->select(QStringLiteral("1"));
        panel->edPhone->setFocus();
        QTest::keyClick(panel->edPhone, Qt::Key_Escape);
        QCOMPARE(panel->cmbList->currentCode(), QStringLiteral("1"));
        QCOMPARE(panel->edName->text(), QStringLiteral("Уют"));

        panel->edName->setFocus();
        QTest::keyClick(panel->edName, Qt::Key_Escape);
        QCOMPARE(panel->cmbList->currentIndex(), -1);
        QVERIFY(panel->edName->text().isEmpty());
        QVERIFY(panel->edShortName->text().isEmpty());
        QVERIFY(!panel->pnlContracts->isEnabled());
        QVERIFY(window->isVisible());
        // The borrowed pointer is dropped before the window destroys the panel along with itself.
        panel = nullptr;
        delete window;
    }

    // Compares the two modes chosen by the last constructor argument. With true the window serves
    // to pick a firm: OK reports the code through rowSaved and the window goes away. With false it
    // stays open and rowSaved is not sent.
    void pickerClosesOnSave()
    {
        // The window destroys itself after OK, so a QPointer is used to see it go.
        QPointer<DlgSelf> window = new DlgSelf(nullptr, QStringLiteral("1"), true);
        QCOMPARE(window->windowTitle(), QStringLiteral("Управляющие компании"));
        QCOMPARE(window->windowModality(), Qt::WindowModal);
        QVERIFY(showActive(window));
        QSignalSpy saved(window->panel, &QReferencePanel::rowSaved);
        QSignalSpy contract(window->panel, &PanelSelf::ContractAndFirmSaved);
        // The code given to the constructor is selected during the delayed start, so the test
        // waits for it before pressing OK.
        QTRY_COMPARE(window->panel->cmbList->currentCode(), QStringLiteral("1"));
        QVERIFY(deferredStartDone(window->panel));
        window->panel->pbOk->click();
        QCOMPARE(saved.count(), 1);
        QCOMPARE(saved.first().first().toString(), QStringLiteral("1"));
        QCOMPARE(contract.count(), 1);
        // The window's removal is still queued when click() returns; handling the posted events
        // carries it out.
        processPostedEvents();
        QVERIFY(window.isNull());

        // From the menu the window stays open.
        QPointer<DlgSelf> menuWindow = new DlgSelf(nullptr, QStringLiteral("1"), false);
        QVERIFY(showActive(menuWindow));
        QTRY_COMPARE(menuWindow->panel->cmbList->currentCode(), QStringLiteral("1"));
        QVERIFY(deferredStartDone(menuWindow->panel));
        QSignalSpy menuSaved(menuWindow->panel, &QReferencePanel::rowSaved);
        menuWindow->panel->pbOk->click();
        // Gives a queued removal the same chance to run as above, so that the window's survival
        // means something.
        processPostedEvents();
        QVERIFY(!menuWindow.isNull());
        QCOMPARE(menuSaved.count(), 0);
        delete menuWindow;
    }

    // Opens the window the way a user does, from the main window's action, which is looked up by
    // its object name.
    void menuEntryOpensWindow()
    {
        // An empty set of makers: the dock panels play no part in this test.
        MainWindow main(MainWindow::DockPanelMakers {});
        QAction *entry = main.findChild<QAction *>(QStringLiteral("actSelf"));
        QVERIFY(entry->isEnabled());
        QCOMPARE(entry->text(), QStringLiteral("Управляющие компании"));
        entry->trigger();
        const QList<DlgSelf *> windows = main.findChildren<DlgSelf *>();
        QCOMPARE(windows.size(), 1);
        QPointer<DlgSelf> window = windows.first();
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("Управляющие компании"));
        // Without this flag the window is not in picking mode, which matches the menu case tested
        // above.
        QVERIFY(!(window->panel->flags & EmitSignals));
        window->close();
        // Closing also deletes the window, but later, from the event loop, so the pointer is
        // polled.
        QTRY_VERIFY(window.isNull());
    }

private:
    // Shows a standalone panel and returns once it can be used. The argument is the number of
    // firms the list should then hold: 2 from the fixture, or 0 when a test has emptied the tables
    // first.
    void open(int firms = 2)
    {
        panel = new PanelSelf(nullptr, QString(), false);
        panel->resize(1000, 700);
        QVERIFY(showActive(panel));
        // The card and its contracts part start on timers of their own.
        QVERIFY(deferredStartDone(panel));
        QCOMPARE(panel->cmbList->count(), firms);
    }

    // Fills in region, city, street and house and leaves the other parts empty. Passing an empty
    // or blank house gives the incomplete address that addressNeedsCodeAndHouse() relies on.
    void setAddress(const QString &house)
    {
        panel->edAddress->setAddressParts(QLatin1String(regionCode), QString(),
                                          QLatin1String(cityCode), QString(),
                                          QLatin1String(gardenStreetCode), QString(), house,
                                          QString(), QString(), QString(), QString());
    }

    // Fills four of the five required fields. The address is left to the caller, so a test has to
    // add setAddress() before a save can succeed.
    void fillNewFirm(const QString &name, const QString &inn)
    {
        panel->edName->setText(name);
        panel->cmbType->select(QStringLiteral("721"));
        panel->edShortName->setText(QStringLiteral("Краткое"));
        panel->edINN->setText(inn);
    }

    // Set by open(), or borrowed from a window in escapeKeepsOrClearsFirm(). A QPointer turns null
    // when the panel is destroyed, which lets tests delete it early and cleanup() delete it
    // unconditionally.
    QPointer<PanelSelf> panel;
};

// Supplies main() with an application object that widgets need. The generated code is included
// after it because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(TestPanelSelf)
#include "tst_panelself.moc"
