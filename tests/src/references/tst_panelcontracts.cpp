/*
 * Drives a panel of house management contracts through its own fields and operations against a
 * test database, then checks the stored rows, the dialogs raised and the result carried by
 * pnlSaved. The database and the panel are rebuilt around every test, so a test may change rows at
 * will. The usual path is to choose a house, fill the fields or choose a stored contract, run a
 * save, copy or deletion, and compare contractRows. The house has to come first, because changing
 * it empties the contract fields. The table-driven tests cover overlapping periods, unreadable
 * document fields and contracts tied to a held meeting.
 */
#include "QGUIExtender.h"
#include "firmfixture.h"
#include "panelcontracts.h"
#include "qcontextsearch.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "qpopcombobox.h"
#include "qpopstandarditemmodel.h"
#include "qpoptableview.h"
#include "qsellineedit.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QDate>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

namespace {

// Gives one string per contract, columns joined by a vertical bar and SQL nulls written as NULL.
// Tests cut these strings by position, counted from 0: 0 is the contract code, 1 the house, and 7
// to 9 the document's name, number and date. Reordering the columns would break those cuts.
// Sorting by the contract code makes last() the contract with the highest code.
QStringList contractRows()
{
    return TestDb::rowTexts(
        QStringLiteral("SELECT Contract_Code, House_Code, Management_Reason, Contract_Start_Date, "
                       "Contract_End_Date, Management_Contract_Number, Management_Contract_Date, "
                       "Confirm_Method_Document_Name, Confirm_Method_Document_Number, "
                       "Confirm_Method_Document_Date FROM House_Management_Contracts ORDER BY 1"));
}

} // namespace

class TestPanelContracts : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and each data row, so a row never sees what the
    // row before it saved. The fixture leaves one contract, A-1 of house 1, valid from 01.01.2020
    // to 31.12.2020; the expected row counts rest on that.
    void init()
    {
        TestDb::createMain(FirmFixture::sql());
        panel = new PanelContracts(nullptr, QString(), false);
        QVERIFY(showActive(panel));
        // Ready once the deferred start has run.
        QVERIFY(deferredStartDone(panel));
        // The firm goes in before the clearing; periodCheck repeats the pair in this order when it
        // switches firm.
        panel->firmCode = QStringLiteral("1");
        panel->operateClearing(true);
    }
    void cleanup()
    {
        // The panel goes before the database it works on is dropped.
        delete panel;
        TestDb::drop(QStringLiteral("VT_BASE"));
    }

    void form()
    {
        QVERIFY(panel->pbOk->isHidden());
        QCOMPARE(panel->deleteQuestion, QStringLiteral("Удалять запись из справочника?"));
        // Giving the panel the focus lands on the address search button.
        QCOMPARE(panel->focusProxy(), panel->pbContextSearchAddress);
        QCOMPARE(panel->lblName->text(), QStringLiteral("Основание управления"));
        // The heads and three contracts, more than the one row of 70 pixels.
        QVERIFY(panel->tblReference->maximumHeight() > 70);
        // Starting and clearing must not leave this flag set.
        QVERIFY(!(panel->flags & EmitSignals));
    }

    void houseList()
    {
        QCOMPARE(
            comboTexts(panel->cmbHouse),
            QStringList({ "г. Энск, ул. Садовая, д. 5", "г. Энск, ул. Садовая, д. 12а, корп. 1" }));
        panel->cmbHouse->select(QStringLiteral("1"));
        // Only house 1 has a contract, so the filter cuts the list from two houses to one. The
        // choice made just before is dropped as well, although house 1 is still listed.
        panel->cbWithContracts->setChecked(true);
        QCOMPARE(comboTexts(panel->cmbHouse), QStringList({ "г. Энск, ул. Садовая, д. 5" }));
        QCOMPARE(panel->cmbHouse->currentIndex(), -1);
        panel->cbWithContracts->setChecked(false);
        QCOMPARE(panel->cmbHouse->count(), 2);

        // A house the firm does not serve is not chosen, nor is an empty one.
        panel->ContextAddress(QStringLiteral("3"));
        QCOMPARE(panel->cmbHouse->currentIndex(), -1);
        panel->ContextAddress(QStringLiteral("2"));
        QCOMPARE(panel->cmbHouse->currentCode(), QStringLiteral("2"));
        // House 2 is chosen at this point, so this shows that an empty code clears a choice and
        // does not merely leave an empty one alone.
        panel->ContextAddress(QString());
        QCOMPARE(panel->cmbHouse->currentIndex(), -1);
    }

    // Choosing a house lists its contracts, and choosing a contract fills the fields, with dates
    // turned from 2020-01-01 into 01.01.2020. House 2 has no contract, so moving to it must empty
    // both the list and the fields; otherwise the values of house 1's contract would stay on
    // screen under another house.
    void houseChangeListsContracts()
    {
        panel->cmbHouse->select(QStringLiteral("1"));
        QCOMPARE(panel->cmbList->count(), 1);
        panel->cmbList->select(QStringLiteral("1"));
        QCOMPARE(panel->edName->text(), QStringLiteral("Решение собрания"));
        QCOMPARE(panel->edStartDate->dateEdit->text(), QStringLiteral("01.01.2020"));
        QCOMPARE(panel->edEndDate->dateEdit->text(), QStringLiteral("31.12.2020"));
        QCOMPARE(panel->edContractDate->dateEdit->text(), QStringLiteral("15.12.2019"));
        panel->cmbHouse->select(QStringLiteral("2"));
        QCOMPARE(panel->cmbList->count(), 0);
        QCOMPARE(panel->cmbList->currentIndex(), -1);
        QVERIFY(panel->edName->text().isEmpty());
        QVERIFY(panel->edStartDate->dateEdit->text().isEmpty());
        QVERIFY(panel->edContractNumber->text().isEmpty());
    }

    // With no rows there is no content to size the columns by, so the widths must still leave room
    // for the titles.
    void emptyListShowsItsTitles()
    {
        panel->cmbHouse->select(QStringLiteral("2"));
        QCOMPARE(panel->tblReference->model->rowCount(), 0);
        const QHeaderView *header = panel->tblReference->horizontalHeader();
        // Hidden columns are skipped, and a failure is reported with the title of the column that
        // is too narrow.
        for (int column = 0; column < header->count(); ++column) {
            if (!header->isSectionHidden(column))
                QVERIFY2(
                    header->sectionSize(column) >= header->sectionSizeHint(column),
                    qPrintable(header->model()->headerData(column, Qt::Horizontal).toString()));
        }
    }

    // The periods are tried against the stored 01.01.2020 to 31.12.2020, both end days included.
    // One shared day is already an overlap, so a start on 31.12.2020 is refused, while an end on
    // 31.12.2019 leaves no day in common and is saved.
    void periodCheck_data()
    {
        QTest::addColumn<QString>("firm");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("saved");
        QTest::newRow("starts on the other's last day") << "1"
                                                        << "31.12.2020"
                                                        << "31.12.2021" << false;
        QTest::newRow("ends on the other's first day") << "1"
                                                       << "01.01.2019"
                                                       << "01.01.2020" << false;
        QTest::newRow("inside") << "1"
                                << "01.03.2020"
                                << "01.04.2020" << false;
        QTest::newRow("around") << "1"
                                << "01.01.2019"
                                << "01.01.2022" << false;
        QTest::newRow("after") << "1"
                               << "01.01.2021"
                               << "31.12.2021" << true;
        QTest::newRow("ends the day before") << "1"
                                             << "01.01.2018"
                                             << "31.12.2019" << true;
        QTest::newRow("start after end, outside") << "1"
                                                  << "01.01.2023"
                                                  << "01.01.2022" << true;
        // Firm 2 is also offered house 1, and the contract stored there still blocks the period:
        // the comparison goes by house, not by the firm at work.
        QTest::newRow("another firm's contract counts") << "2"
                                                        << "01.06.2020"
                                                        << "01.06.2021" << false;
    }
    void periodCheck()
    {
        QFETCH(QString, firm);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(bool, saved);
        panel->firmCode = firm;
        // init has already cleared the panel for firm 1, so a clearing for this row's firm must
        // follow the change of firmCode. The house is then chosen before fillContract, which would
        // otherwise be undone by the house change.
        panel->operateClearing(true);
        panel->cmbHouse->select(QStringLiteral("1"));
        fillContract(QStringLiteral("B-2"), start, end);
        QSignalSpy result(panel, &PanelContracts::pnlSaved);
        DialogWatcher watcher;
        panel->operateSaving();
        // The signal comes exactly once whether the save went through or was refused; its first
        // argument tells which.
        QCOMPARE(result.count(), 1);
        QCOMPARE(result.first().first().toBool(), saved);
        QCOMPARE(contractRows().size(), saved ? 2 : 1);
        QCOMPARE(panel->overlapFound, !saved);
        if (saved) {
            QCOMPARE(watcher.count(), 0);
            return;
        }
        QCOMPARE(watcher.titles(), QStringList { "Ошибка ввода" });
        // The message names the contract already stored, not the B-2 being entered.
        QCOMPARE(watcher.last().text,
                 QStringLiteral("Срок действия договора пересекается со сроком из договора №A-1 "
                                "от 15.12.2019"));
        // After an overlap the focus goes to the start date, where the correction begins, and not
        // to the search button that is the panel's focus proxy.
        panel->SetFocusFromParent();
        QCOMPARE(panel->focusWidget(), panel->edStartDate->dateEdit);
    }

    // A copy is checked as a save: a basis retyped to blanks is no basis.
    void aCopyOfBlanksIsRefused()
    {
        panel->cmbHouse->select(QStringLiteral("1"));
        panel->cmbList->select(QStringLiteral("1"));
        // A period of its own: only the basis is wrong.
        panel->edStartDate->setText(QStringLiteral("01.01.2021"));
        panel->edEndDate->setText(QStringLiteral("31.12.2021"));
        panel->edName->clear();
        // The blanks are typed key by key, as a user would leave them. Three spaces make the text
        // non-empty, so a bare isEmpty() test would let the copy through.
        QTest::keyClicks(panel->edName, QStringLiteral("   "));
        DialogWatcher watcher;
        panel->operateCopying();
        watcher.poll();
        QCOMPARE(watcher.titles(), QStringList { "Не введено обязательное поле" });
        QCOMPARE(contractRows().size(), 1);
    }

    // The period comparison has to leave out the contract being saved. Otherwise A-1 would overlap
    // itself and no stored contract could be saved again.
    void resavingKeepsOwnPeriod()
    {
        panel->cmbHouse->select(QStringLiteral("1"));
        panel->cmbList->select(QStringLiteral("1"));
        // An apostrophe ends an SQL string literal when put in unescaped; the expected row holds
        // it exactly as entered.
        panel->edContractNumber->setText(QStringLiteral("A-1'bis"));
        QSignalSpy result(panel, &PanelContracts::pnlSaved);
        DialogWatcher watcher;
        panel->operateSaving();
        QCOMPARE(result.first().first().toBool(), true);
        QCOMPARE(watcher.count(), 0);
        QCOMPARE(contractRows(),
                 QStringList { "1|1|Решение собрания|2020-01-01|2020-12-31|A-1'bis|2019-12-15|"
                               "NULL|NULL|NULL" });

        // A copy has the same period, which is now compared.
        panel->cmbList->select(QStringLiteral("1"));
        panel->operateCopying();
        QCOMPARE(watcher.titles(), QStringList { "Ошибка ввода" });
        QCOMPARE(contractRows().size(), 1);
    }

    void newContractRoundTrip()
    {
        // With the table empty the new contract gets code 1, which is why the expected row starts
        // with 1|2, code and then house.
        QVERIFY(
            QSqlQuery(mainDatabase).exec(QStringLiteral("DELETE FROM House_Management_Contracts")));
        panel->cmbHouse->select(QStringLiteral("2"));
        fillContract(QStringLiteral("№ 7'"), QStringLiteral("01.02.2021"),
                     QStringLiteral("31.01.2026"));
        panel->edName->setText(QStringLiteral("Решение 'общего' собрания"));
        // The name is longer than what is kept: of 3000 characters 2500 are stored, and the save
        // still reports success. Reading the contract back gives the same 2500.
        panel->edDocumentName->setPlainText(QString(3000, QLatin1Char('x')));
        panel->edDocumentNumber->setText(QStringLiteral("5"));
        panel->edDocumentDate->setText(QStringLiteral("20.12.2020"));
        QSignalSpy result(panel, &PanelContracts::pnlSaved);
        panel->operateSaving();
        QCOMPARE(result.first().first().toBool(), true);
        QCOMPARE(
            contractRows(),
            QStringList { QStringLiteral("1|2|Решение 'общего' собрания|2021-02-01|2026-01-31|№ 7'|"
                                         "2021-01-15|%1|5|2020-12-20")
                              .arg(QString(2500, QLatin1Char('x'))) });

        // Clearing and choosing the contract anew makes the checks below read values loaded from
        // the database, not text left over from typing.
        panel->operateClearing(true);
        panel->cmbHouse->select(QStringLiteral("2"));
        panel->cmbList->select(QStringLiteral("1"));
        QCOMPARE(panel->edName->text(), QStringLiteral("Решение 'общего' собрания"));
        QCOMPARE(panel->edStartDate->dateEdit->text(), QStringLiteral("01.02.2021"));
        QCOMPARE(panel->edEndDate->dateEdit->text(), QStringLiteral("31.01.2026"));
        QCOMPARE(panel->edDocumentDate->dateEdit->text(), QStringLiteral("20.12.2020"));
        QCOMPARE(panel->edContractNumber->text(), QStringLiteral("№ 7'"));
        QCOMPARE(panel->edDocumentName->toPlainText().size(), 2500);
    }

    void typedDocumentFieldsOverAStoredContract_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal"); // empty when saved
        QTest::addColumn<QString>("stored"); // the document's name|number|date
        // Two plain spaces and an em space show nothing, so the name becomes NULL while the number
        // and date keep their values.
        QTest::newRow("document name, spaces of two widths")
            << "name"
            << "  \u2003" << QString() << "NULL|3|2019-12-01";
        // Qt does not class U+200B as a space, so trimming alone would leave it in place and store
        // an invisible number.
        QTest::newRow("document number, a zero-width space")
            << "number"
            << "\u200B" << QString() << "Протокол|NULL|2019-12-01";
        // February has no 31st day. The save is refused and 2019-12-01 stays stored; taking the
        // erased field for an empty one would wipe the date.
        QTest::newRow("document date, no such day")
            << "date"
            << "31.02.2020"
            << "Дата документа: введенная дата не распознана и стерта. Введите дату заново или "
               "нажмите Delete, чтобы оставить поле пустым"
            << "Протокол|3|2019-12-01";
    }

    // What the document fields show is what is stored: a text that shows nothing as none, and
    // a date that could not be read never as an empty date.
    void typedDocumentFieldsOverAStoredContract()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QFETCH(QString, stored);
        // The fixture's contract has no document, so one is written first. This must precede
        // choosing the contract below, which loads the fields from the row.
        QVERIFY(QSqlQuery(mainDatabase)
                    .exec(QStringLiteral("UPDATE House_Management_Contracts SET "
                                         "Confirm_Method_Document_Name = 'Протокол', "
                                         "Confirm_Method_Document_Number = '3', "
                                         "Confirm_Method_Document_Date = '2019-12-01'")));
        panel->cmbHouse->select(QStringLiteral("1"));
        panel->cmbList->select(QStringLiteral("1"));
        // The date field is a compound widget, so the typing must go to its inner editor. The cast
        // gives the branches QWidget as their common type.
        QWidget *edit = field == QLatin1String("name")
            ? static_cast<QWidget *>(panel->edDocumentName)
            : field == QLatin1String("number") ? panel->edDocumentNumber
                                               : panel->edDocumentDate->dateEdit;
        DialogWatcher watcher;
        edit->setFocus();
        // QWidget has no selectAll, so the slot is called by name on whichever editor was picked.
        // With everything selected, the typed text replaces the old value.
        QMetaObject::invokeMethod(edit, "selectAll");
        typeText(edit, typed);
        QTest::keyClick(edit, Qt::Key_Tab);
        watcher.poll();
        // Dialogs raised by typing or by leaving the field are dropped here, so the count below
        // covers the save alone.
        watcher.clear();
        QSignalSpy result(panel, &PanelContracts::pnlSaved);
        panel->operateSaving();
        watcher.poll();
        QCOMPARE(result.first().first().toBool(), refusal.isEmpty());
        QCOMPARE(watcher.count(), refusal.isEmpty() ? 0 : 1);
        QCOMPARE(watcher.last().text, refusal);
        // Section 7 to the end is the document's name, number and date, as in NULL|3|2019-12-01.
        QCOMPARE(contractRows().first().section(QLatin1Char('|'), 7), stored);
    }

    // Saving a panel without contract input is a success that writes nothing: both calls report
    // true and the row count stays at 1.
    void emptyPartWritesNothing()
    {
        QSignalSpy result(panel, &PanelContracts::pnlSaved);
        QVERIFY(panel->AllFieldsEmpty());
        panel->operateSaving();
        // The document fields alone do not count as input.
        panel->edDocumentName->setPlainText(QStringLiteral("Протокол"));
        panel->edDocumentNumber->setText(QStringLiteral("3"));
        QVERIFY(panel->AllFieldsEmpty());
        panel->operateSaving();
        QCOMPARE(result.count(), 2);
        QVERIFY(result.at(0).first().toBool() && result.at(1).first().toBool());
        QCOMPARE(contractRows().size(), 1);
    }

    // Prompts and fills are parallel lists in the order the panel checks its fields. At step n the
    // fields 0 to n-1 are filled, so the first gap is field n and its prompt must appear. At step
    // 2, for example, the basis and the house are there and the contract number is asked for.
    void requiredOrder()
    {
        const QStringList prompts { "Введите основание управления",
                                    "Выберите дом",
                                    "Введите № контракта",
                                    "Введите дату контракта",
                                    "Введите дату начала действия контракта",
                                    "Введите дату окончания действия контракта" };
        const QList<std::function<void()>> fills {
            [this] { panel->edName->setText(QStringLiteral("Решение")); },
            [this] { panel->cmbHouse->select(QStringLiteral("2")); },
            [this] { panel->edContractNumber->setText(QStringLiteral("C-3")); },
            [this] { panel->edContractDate->setText(QStringLiteral("01.01.2021")); },
            [this] { panel->edStartDate->setText(QStringLiteral("01.01.2021")); },
            [this] { panel->edEndDate->setText(QStringLiteral("31.12.2021")); },
        };
        panel->edDocumentNumber->setText(QStringLiteral("9"));
        // Some contract input is needed for step 0, since a save with only document fields filled
        // counts as empty and reports success. The document number above would not be enough.
        panel->edContractNumber->setText(QStringLiteral("C-3"));
        QSignalSpy result(panel, &PanelContracts::pnlSaved);
        for (int step = 0; step < prompts.size(); ++step) {
            // A house change empties the contract fields: the house is chosen first.
            if (step > 1)
                fills.at(1)();
            // The house is skipped here because it was chosen just above. On step 2 that choice
            // also wipes the number entered before the loop, which makes the number the missing
            // field, and the basis is then filled again.
            for (int filled = 0; filled < step; ++filled) {
                if (filled != 1)
                    fills.at(filled)();
            }
            DialogWatcher watcher;
            panel->operateSaving();
            QCOMPARE(watcher.titles(), QStringList { "Не введено обязательное поле" });
            QCOMPARE(watcher.last().text, prompts.at(step));
            QCOMPARE(result.last().first().toBool(), false);
        }
        // With the house already chosen, the loop's own house step changes nothing, so the basis
        // filled just before it is kept.
        fills.at(1)();
        for (const auto &fill : fills)
            fill();
        panel->operateSaving();
        QCOMPARE(result.last().first().toBool(), true);
        QCOMPARE(contractRows().size(), 2);
        // Sections 0 and 1 are the contract code and the house: the second contract gets code 2
        // and belongs to house 2.
        QCOMPARE(contractRows().last().section(QLatin1Char('|'), 0, 1), QStringLiteral("2|2"));
    }

    void firstKeyAndDeletion()
    {
        // On an empty table there is no highest code to continue from; the first contract must
        // still get code 1.
        QVERIFY(
            QSqlQuery(mainDatabase).exec(QStringLiteral("DELETE FROM House_Management_Contracts")));
        panel->cmbHouse->select(QStringLiteral("1"));
        fillContract(QStringLiteral("D-1"), QStringLiteral("01.01.2021"),
                     QStringLiteral("31.12.2021"));
        panel->operateSaving();
        QCOMPARE(contractRows().size(), 1);
        QVERIFY(contractRows().first().startsWith(QStringLiteral("1|1|")));

        panel->operateClearing(true);
        panel->cmbHouse->select(QStringLiteral("1"));
        panel->cmbList->select(QStringLiteral("1"));
        // A misclick on the menu's "Удалить" loses nothing: the question's default keeps it.
        DialogWatcher watcher;
        panel->actDelete->trigger();
        watcher.poll();
        QCOMPARE(watcher.titles(), QStringList { "Внимание!" });
        QCOMPARE(watcher.last().text, QStringLiteral("Удалять запись из справочника?"));
        QCOMPARE(contractRows().size(), 1);
        // The answer is set before the action is triggered, because the question is raised and
        // answered while trigger() runs.
        watcher.answerNext(QDialogButtonBox::Yes);
        panel->actDelete->trigger();
        QVERIFY(contractRows().isEmpty());
    }

    // The fixture's meeting is dated 10.06.2020, inside the period of contract A-1. Each row
    // changes one thing about that contract, after an optional statement that alters the starting
    // data. The refusal column holds only the end of the message; the test puts the protocol's
    // number and date in front of it.
    void heldMeetingKeepsItsContract_data()
    {
        QTest::addColumn<QString>("setup"); // %1 is tomorrow
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal"); // empty when saved
        const QString changed = QStringLiteral("договор управления, указанный в нём, изменить "
                                               "нельзя!");
        QTest::newRow("number") << QString() << "number"
                                << "A-2" << changed;
        QTest::newRow("date") << QString() << "date"
                              << "16.12.2019" << changed;
        QTest::newRow("ground") << QString() << "ground"
                                << "Договор" << changed;
        // Ending on 09.06.2020 leaves the meeting one day outside the period, as does starting on
        // 11.06.2020 in the next row.
        QTest::newRow("ends before the meeting") << QString() << "end"
                                                 << "09.06.2020" << changed;
        QTest::newRow("starts after the meeting") << QString() << "start"
                                                  << "11.06.2020" << changed;
        QTest::newRow("deleted") << QString() << "delete" << QString()
                                 << "договор управления, указанный в нём, удалить нельзя!";
        // The setup moves the start to 01.07.2020, so the contract no longer covers the meeting.
        // Typing 01.06.2020 would bring it back over 10.06.2020, which is refused as adding a
        // contract, not as changing one.
        QTest::newRow("moved over the meeting")
            << "UPDATE House_Management_Contracts SET Contract_Start_Date = '2020-07-01'"
            << "start"
            << "01.06.2020"
            << "договор управления на дату собрания добавить нельзя!";
        // The panel works for firm 1 while firm 2 initiated the meeting, and the change is still
        // refused.
        QTest::newRow("another firm of the house initiated")
            << "UPDATE vt_meeting_participants SET firm_key = 2"
            << "number"
            << "A-2" << changed;
        // The confirming document is not among the protected details, so it may change after the
        // meeting.
        QTest::newRow("confirming document") << QString() << "document"
                                             << "Протокол" << QString();
        // With no firm as initiator, the contract is not tied to the meeting and can be changed.
        QTest::newRow("an owner initiated") << "UPDATE vt_meeting_participants SET firm_key = NULL"
                                            << "number"
                                            << "A-2" << QString();
        // A protocol dated tomorrow is not drawn up yet. The date is computed at run time so that
        // the row stays true on whatever day the test runs.
        QTest::newRow("protocol still to be drawn up")
            << "UPDATE vt_meetings SET protocol_date = '%1'"
            << "number"
            << "A-2" << QString();
    }
    // A held meeting's papers print the contract its initiating firm manages the house under.
    void heldMeetingKeepsItsContract()
    {
        QFETCH(QString, setup);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        for (const QString &statement : FirmFixture::heldMeetingSql())
            TestDb::exec(statement);
        if (!setup.isEmpty()) {
            const QString tomorrow = QDate::currentDate().addDays(1).toString(Qt::ISODate);
            // A setup without a %1 comes through arg() unchanged; Qt only logs a warning.
            TestDb::exec(setup.arg(tomorrow));
        }
        // Taken after the setup, since a setup may itself move the contract's dates.
        const QStringList before = contractRows();
        panel->cmbHouse->select(QStringLiteral("1"));
        panel->cmbList->select(QStringLiteral("1"));
        DialogWatcher watcher;
        if (field == QLatin1String("delete")) {
            // Without a Yes the question's default would keep the record and the refusal would
            // never be reached. This is why a deletion shows two dialogs, the question and then
            // the error.
            watcher.answerNext(QDialogButtonBox::Yes);
            panel->operateDeletion();
        } else {
            // One field is changed and the rest stay as loaded, so a refusal can only be due to
            // that field. A name that matches no other branch goes to the end date.
            if (field == QLatin1String("number"))
                panel->edContractNumber->setText(typed);
            else if (field == QLatin1String("ground"))
                panel->edName->setText(typed);
            else if (field == QLatin1String("document"))
                panel->edDocumentName->setPlainText(typed);
            else
                (field == QLatin1String("date")        ? panel->edContractDate
                     : field == QLatin1String("start") ? panel->edStartDate
                                                       : panel->edEndDate)
                    ->setText(typed);
            panel->operateSaving();
        }
        watcher.poll();
        if (refusal.isEmpty()) {
            QCOMPARE(watcher.count(), 0);
            // Silence is not enough for an accepted change: the stored row must really differ.
            QVERIFY(contractRows() != before);
            return;
        }
        QCOMPARE(watcher.titles(),
                 (field == QLatin1String("delete") ? QStringList { "Внимание!", "Ошибка удаления" }
                                                   : QStringList { "Ошибка сохранения" }));
        QCOMPARE(watcher.last().text,
                 QStringLiteral("Протокол собрания № 1 от 10.06.2020 уже составлен: ") + refusal);
        // A refusal must leave the table exactly as it was, with no part of the change written.
        QCOMPARE(contractRows(), before);
    }

    // A new contract of the house over a held meeting's date would add a line to its papers.
    void newContractOverHeldMeeting_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("saved");
        // The first day of a period belongs to it, so a start on 10.06.2020 covers the meeting
        // held that day, while 11.06.2020 misses it.
        QTest::newRow("holds the meeting's date") << "10.06.2020" << false;
        QTest::newRow("starts the day after") << "11.06.2020" << true;
    }
    void newContractOverHeldMeeting()
    {
        QFETCH(QString, start);
        QFETCH(bool, saved);
        for (const QString &statement : FirmFixture::heldMeetingSql())
            TestDb::exec(statement);
        // The fixture's contract runs through all of 2020 and would have both starts refused as
        // overlaps before the meeting mattered. It is removed directly in SQL because the panel
        // would refuse to delete it.
        QVERIFY(
            QSqlQuery(mainDatabase).exec(QStringLiteral("DELETE FROM House_Management_Contracts")));
        panel->cmbHouse->select(QStringLiteral("1"));
        fillContract(QStringLiteral("B-2"), start, QStringLiteral("31.12.2021"));
        DialogWatcher watcher;
        panel->operateSaving();
        watcher.poll();
        QCOMPARE(contractRows().size(), saved ? 1 : 0);
        QCOMPARE(watcher.count(), saved ? 0 : 1);
        if (!saved)
            QCOMPARE(watcher.last().text,
                     QStringLiteral("Протокол собрания № 1 от 10.06.2020 уже составлен: договор "
                                    "управления на дату собрания добавить нельзя!"));
    }

    void searchWindowChoosesHouse()
    {
        panel->pbContextSearchAddress->click();
        const QList<DlgContextSearch *> windows = topLevelWindows<DlgContextSearch>();
        QCOMPARE(windows.size(), 1);
        // The guarded pointer turns null when the window is destroyed, which the last check relies
        // on; a plain pointer would be left dangling.
        QPointer<DlgContextSearch> search = windows.first();
        QCOMPARE(search->windowTitle(), QStringLiteral("Контекстный поиск"));
        // Sending the inner panel's signal stands in for a user picking house 2 in the window.
        emit search->panel->ContextSearchClose(QStringLiteral("2"));
        QCOMPARE(panel->cmbHouse->currentCode(), QStringLiteral("2"));
        // Posted events are run first, so a deletion put off until the event loop counts as done.
        processPostedEvents();
        QVERIFY(search.isNull());
    }

private:
    // Fills the fields a contract needs except the house, which the caller must have chosen
    // already. The contract date is fixed at 15.01.2021 and shows up as 2021-01-15 in stored rows.
    // Nothing is saved here.
    void fillContract(const QString &number, const QString &start, const QString &end)
    {
        panel->edName->setText(QStringLiteral("Решение собрания"));
        panel->edContractNumber->setText(number);
        panel->edContractDate->setText(QStringLiteral("15.01.2021"));
        panel->edStartDate->setText(start);
        panel->edEndDate->setText(end);
    }

    // Created in init without a parent, so cleanup has to delete it; it is valid only between the
    // two.
    PanelContracts *panel = nullptr;
};

QTEST_MAIN(TestPanelContracts)
#include "tst_panelcontracts.moc"
