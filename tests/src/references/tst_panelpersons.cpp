/*
 * Tests the window of natural persons: how a person is stored together with an address and an
 * identity document, when a likely duplicate is questioned, and how dates and blank texts are
 * treated. open() builds the database first, then the window, and sets the two members that the
 * tests share. Tests fill the form either by setting texts or by sending keys where the typing
 * itself matters, press Ok and compare whole rows read back from the tables. Message boxes are
 * caught by a DialogWatcher made before the click. The fixture holds person 1 with document 5, so
 * a new person is expected under key 2 and a new document under key 6.
 */
#include "QGUIExtender.h"
#include "dlgpersons.h"
#include "panelpersons.h"
#include "qaddresslineedit.h"
#include "qdatelineedit.h"
#include "qerrdialog.h"
#include "qidentitycardedit.h"
#include "qpopcombobox.h"
#include "qsellineedit.h"
#include "testsupport.h"
#include "transactions.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The prefix goes before the names of the persons' tables, as in np_Persons and np_Person_Filter.
// Identity_Cards, Identity_Card_Types and Addresses go without it.
const QString prefix = QStringLiteral("np_");

// One stored person with a passport, and the kinds of documents.
QString personsSql()
{
    // Document 5 belongs to person 1; the keys differ on purpose of comparison, so mixing them up
    // would show. No address is stored, and the first one saved gets key 1.
    return QStringLiteral(
        "INSERT INTO Identity_Card_Types (Paper_Key, Paper_Code, Paper_Name) VALUES "
        "(1, '21', 'Паспорт'), (2, '03', 'Свидетельство о рождении');"
        "INSERT INTO Identity_Cards (Card_Key, Paper_Key, Paper_Number) VALUES "
        "(5, 1, '19 04 512345');"
        "INSERT INTO np_Persons (Person_Key, Second_Name, First_Name, Middle_Name, Birth_Date, "
        "Sex_Key, Address_Key, Card_Key) VALUES "
        "(1, 'Морозова', 'Галина', 'Степановна', '1958-03-12', 0, NULL, 5);");
}

QStringList persons()
{
    // Ordered by key, the list ends with the newest person, which is why tests look at
    // persons().last() after a save.
    return TestDb::rowTexts(QStringLiteral(
        "SELECT Person_Key, Second_Name, First_Name, Middle_Name, Birth_Date, Sex_Key, "
        "Address_Key, Card_Key FROM np_Persons ORDER BY 1"));
}

} // namespace

class TestPanelPersons : public QObject
{
    Q_OBJECT

private:
    // Guarded, because the window may delete itself during a test; a null pointer then tells that
    // it has closed.
    QPointer<DlgPersons> window;
    // A plain pointer into the window, set by open(). It is not cleared when the window goes, so
    // it must not be used after that.
    PanelPersons *panel = nullptr;

    // extraSql runs after the fixture's rows, so it can change them, add to them or put triggers
    // on their tables.
    bool open(bool pickerMode = false, const QString &filterTable = QString(),
              const QString &extraSql = QString())
    {
        TestDb::createMain(personsSql() + extraSql);
        window = new DlgPersons(nullptr, filterTable, QString(), pickerMode, prefix);
        panel = window->panel;
        return showActive(window) && deferredStartDone(panel);
    }

    // Sets the texts directly without key events, and an empty argument leaves that field empty.
    // Tests that depend on typing or on leaving a field send keys themselves.
    void type(const QString &surname, const QString &name, const QString &middleName,
              const QString &birthDate)
    {
        panel->edName->setText(surname);
        panel->edFirstName->setText(name);
        panel->edMiddleName->setText(middleName);
        panel->edBirthDate->setText(birthDate);
    }

private slots:
    void cleanup()
    {
        // A save must close its transaction on success and on failure alike. One left open would
        // show here as a depth above zero.
        QCOMPARE(transactionDepth(mainDatabase), 0);
        deleteTopLevelWidgets();
    }

    void windowAndForm()
    {
        QVERIFY(open());
        QCOMPARE(windowLook(window), QStringLiteral("Физические лица, 1024x768, WindowModal"));
        QCOMPARE(panel->flags, 3);
        // The list joins surname, first name and middle name into one caption.
        QCOMPARE(panel->cmbList->count(), 1);
        QCOMPARE(panel->cmbList->itemText(0), QStringLiteral("Морозова Галина Степановна"));
        QCOMPARE(panel->cmbSex->count(), 2);
        QCOMPARE(panel->cmbSex->itemText(1), QStringLiteral("мужской"));
        QCOMPARE(panel->edName->maxLength(), 50);
        QCOMPARE(panel->edFirstName->flags, 3);
        // The surname keeps to its own column, clear of the first name's caption.
        QVERIFY(panel->edName->geometry().right() < panel->lblFirstName->geometry().left());
    }

    // The typed values are measured against the stored Морозова Галина Степановна, born
    // 12.03.1958. The words column names the fields that matched, in the order in which the
    // question lists them.
    void duplicateQuestion_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("middleName");
        QTest::addColumn<QString>("birthDate");
        QTest::addColumn<bool>("withDocument");
        QTest::addColumn<QString>("words"); // empty: no question
        // Surname and first name are enough for a question. A middle name or birth date left empty
        // is neither compared nor mentioned.
        QTest::newRow("surname and name") << "Морозова"
                                          << "Галина"
                                          << ""
                                          << "" << false << "фамилией, именем";
        // The document entered has the kind and number of the stored one, yet the wording stays
        // the same as without it.
        QTest::newRow("a new document takes no part") << "Морозова"
                                                      << "Галина"
                                                      << ""
                                                      << "" << true << "фамилией, именем";
        QTest::newRow("birth date") << "Морозова"
                                    << "Галина"
                                    << ""
                                    << "12.03.1958" << false << "фамилией, именем, датой рождения";
        QTest::newRow("middle name") << "Морозова"
                                     << "Галина"
                                     << "Степановна"
                                     << "" << false << "фамилией, именем, отчеством";
        QTest::newRow("middle name and birth date")
            << "Морозова"
            << "Галина"
            << "Степановна"
            << "12.03.1958" << false << "фамилией, именем, отчеством, датой рождения";
        // A field that is filled in and differs rules the match out: 13.03.1958 against the stored
        // 12.03.1958 brings no question.
        QTest::newRow("another birth date") << "Морозова"
                                            << "Галина"
                                            << ""
                                            << "13.03.1958" << false << "";
        QTest::newRow("another middle name") << "Морозова"
                                             << "Галина"
                                             << "Петровна"
                                             << "" << false << "";
        QTest::newRow("another name") << "Морозова"
                                      << "Гелла"
                                      << ""
                                      << "" << false << "";
    }

    // Answered Yes, the new person is saved beside the stored one.
    void duplicateQuestion()
    {
        QFETCH(QString, surname);
        QFETCH(QString, name);
        QFETCH(QString, middleName);
        QFETCH(QString, birthDate);
        QFETCH(bool, withDocument);
        QFETCH(QString, words);
        QVERIFY(open());
        type(surname, name, middleName, birthDate);
        if (withDocument) {
            panel->edCard->cmbType->select(QStringLiteral("1"));
            panel->edCard->edNumber->setText(QStringLiteral("19 04 512345"));
        }
        DialogWatcher dialogs;
        // The answer is prepared for all rows, including those that expect no question; for these
        // the count below must be zero.
        dialogs.answerNext(QDialogButtonBox::Yes);
        panel->pbOk->click();
        dialogs.poll();
        if (words.isEmpty()) {
            QCOMPARE(dialogs.count(), 0);
        } else {
            QCOMPARE(dialogs.titles(), QStringList { "Проверка дублей" });
            QCOMPARE(dialogs.last().text,
                     "В базе физических лиц уже имеется человек с такими " + words
                         + ". Добавить нового человека в базу физических лиц?");
        }
        // Both ways lead to two persons: either nothing was asked, or the question was answered
        // with Yes.
        QCOMPARE(persons().size(), 2);
        QVERIFY(window);
    }

    void answeringNoTakesTheStoredPerson_data()
    {
        QTest::addColumn<bool>("pickerMode");
        QTest::newRow("picker") << true;
        QTest::newRow("menu") << false;
    }

    // Answering No means that the stored person is the one wanted, so his key is handed over and
    // nothing is inserted.
    void answeringNoTakesTheStoredPerson()
    {
        QFETCH(bool, pickerMode);
        QVERIFY(open(pickerMode));
        // The spy has to be connected before Ok is pressed, or it would miss the signal.
        QSignalSpy handed(panel, &QReferencePanel::rowSaved);
        type(QStringLiteral("Морозова"), QStringLiteral("Галина"), QString(),
             QStringLiteral("12.03.1958"));
        DialogWatcher dialogs;
        dialogs.answerNext(QDialogButtonBox::No);
        panel->pbOk->click();
        QCOMPARE(dialogs.count(), 1);
        QCOMPARE(handed.count(), 1);
        QCOMPARE(handed.first().first().toString(), QStringLiteral("1"));
        QCOMPARE(persons().size(), 1);
        // The window closes in both modes. That differs from answering Yes in a window opened from
        // the menu, which stays open.
        QTRY_VERIFY(window.isNull());
    }

    void editingNeverAsks()
    {
        // Person 2 shares surname and first name with person 1, and the edit below gives him the
        // same middle name too. As a new entry this would raise the question.
        QVERIFY(open(false, QString(),
                     QStringLiteral("INSERT INTO np_Persons (Person_Key, Second_Name, "
                                    "First_Name) VALUES (2, 'Морозова', 'Галина');")));
        // Choosing an existing person is what turns the save into an edit.
        panel->cmbList->select(QStringLiteral("2"));
        panel->edMiddleName->setText(QStringLiteral("Степановна"));
        DialogWatcher dialogs;
        panel->pbOk->click();
        dialogs.poll();
        QCOMPARE(dialogs.count(), 0);
        QCOMPARE(persons().last(),
                 QStringLiteral("2|Морозова|Галина|Степановна|NULL|NULL|NULL|NULL"));
    }

    // The stored column is the full row: key, surname, first name, middle name, birth date, sex,
    // address key, document key. The first name is Иван in all rows and is set by the test.
    void storedAndLoaded_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("middleName");
        QTest::addColumn<QString>("birthDate");
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("stored");
        QTest::newRow("surname and name only") << "Иванов"
                                               << ""
                                               << ""
                                               << ""
                                               << ""
                                               << "2|Иванов|Иван|NULL|NULL|NULL|NULL|NULL";
        // The date typed as 05.06.1990 is stored as 1990-06-05. The address is kept in its own
        // table, and the person's row holds only its key, 1.
        QTest::newRow("everything") << "Иванов"
                                    << "Петрович"
                                    << "05.06.1990"
                                    << "1"
                                    << "г. Энск, ул. Садовая, д. 5"
                                    << "2|Иванов|Иван|Петрович|1990-06-05|1|1|NULL";
        // Sex 0 has to be stored as 0; it is a real choice and must not turn into NULL.
        QTest::newRow("apostrophe") << "O'Neil"
                                    << ""
                                    << ""
                                    << "0"
                                    << ""
                                    << "2|O'Neil|Иван|NULL|NULL|0|NULL|NULL";
    }

    // A document kind without a number stores no document.
    void storedAndLoaded()
    {
        QFETCH(QString, surname);
        QFETCH(QString, middleName);
        QFETCH(QString, birthDate);
        QFETCH(QString, sex);
        QFETCH(QString, address);
        QFETCH(QString, stored);
        QVERIFY(open());
        type(surname, QStringLiteral("Иван"), middleName, birthDate);
        panel->cmbSex->select(sex);
        panel->edAddress->setText(address);
        // Only the kind is chosen and the number stays empty, so the person's document key must be
        // NULL and the passport of the fixture must remain the only document.
        panel->edCard->cmbType->select(QStringLiteral("2"));
        DialogWatcher dialogs;
        panel->pbOk->click();
        dialogs.poll();
        QCOMPARE(dialogs.count(), 0);
        QCOMPARE(persons().last(), stored);
        QCOMPARE(TestDb::rowTexts(QStringLiteral("SELECT count(*) FROM Identity_Cards")),
                 QStringList { "1" });

        // Loading the person again checks the way back from the table to the form, with NULL
        // values shown as empty fields.
        panel->cmbList->select(QStringLiteral("2"));
        QCOMPARE(panel->edName->text(), surname);
        QCOMPARE(panel->edMiddleName->text(), middleName);
        // dateText(false) gives the date as the field shows it and dateText(true) as the database
        // stores it.
        QCOMPARE(panel->edBirthDate->text(), panel->edBirthDate->dateText(false));
        // Sections are counted from 0, so number 4 is the birth date. In
        // "2|Иванов|Иван|Петрович|1990-06-05|1|1|NULL" that is 1990-06-05; a NULL there is turned
        // into an empty text to match an empty field.
        QCOMPARE(panel->edBirthDate->dateText(true),
                 stored.section(QLatin1Char('|'), 4, 4).replace(QStringLiteral("NULL"), QString()));
        QCOMPARE(panel->cmbSex->currentCode(), sex);
        QCOMPARE(panel->edAddress->line->text(), address);
    }

    void storedPersonIsLoaded()
    {
        QVERIFY(open());
        panel->cmbList->select(QStringLiteral("1"));
        QCOMPARE(panel->edBirthDate->text(), QStringLiteral("12.03.1958"));
        // The stored sex is 0, which must be read as a choice and not as a missing value.
        QCOMPARE(panel->cmbSex->currentText(), QStringLiteral("женский"));
        // The card editor must remember the key of the document it shows, 5, which is not the
        // person's key.
        QCOMPARE(panel->edCard->cardKey, QStringLiteral("5"));
        QCOMPARE(panel->edCard->edNumber->text(), QStringLiteral("19 04 512345"));
    }

    // Each row lets one of the two side tables refuse its insert, so the save fails at a different
    // step.
    void failedWriteRollsEverythingBack_data()
    {
        QTest::addColumn<QString>("failingTable");
        QTest::newRow("address") << "Addresses";
        QTest::newRow("document") << "Identity_Cards";
    }

    void failedWriteRollsEverythingBack()
    {
        QFETCH(QString, failingTable);
        // The trigger is created after the fixture's rows are in, so it refuses only what the
        // panel inserts. In SQLite, RAISE(ABORT) undoes the failing statement but leaves the
        // transaction open, so the panel has to roll back the rest itself.
        QVERIFY(open(false, QString(),
                     QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON %1 BEGIN SELECT "
                                    "RAISE(ABORT, 'refused'); END;")
                         .arg(failingTable)));
        type(QStringLiteral("Егоров"), QStringLiteral("Константин"), QString(), QString());
        panel->edAddress->setText(QStringLiteral("г. Энск, ул. Садовая, д. 5"));
        panel->edCard->cmbType->select(QStringLiteral("1"));
        panel->edCard->edNumber->setText(QStringLiteral("19 11 208733"));
        panel->pbOk->click();
        QVERIFY(!topLevelWindows<QErrDialog>().isEmpty());
        // One person, no address and one document are the counts from the start. A row left from
        // the step that succeeded would change one of them.
        QCOMPARE(persons().size(), 1);
        QCOMPARE(TestDb::rowTexts(QStringLiteral("SELECT count(*) FROM Addresses")),
                 QStringList { "0" });
        QCOMPARE(TestDb::rowTexts(QStringLiteral("SELECT count(*) FROM Identity_Cards")),
                 QStringList { "1" });
        // The form keeps its texts after the failure, so the user can press Ok again without
        // retyping.
        QCOMPARE(panel->edName->text(), QStringLiteral("Егоров"));

        // Once the table takes rows again, the same form saves the person with both rows.
        QVERIFY(TestDb::runSql(mainDatabase, QStringLiteral("DROP TRIGGER refuse;")));
        panel->pbOk->click();
        // Address 1 and document 6 are the next keys after the fixture's, so the failed attempt
        // has left no rows in between.
        QCOMPARE(persons().last(), QStringLiteral("2|Егоров|Константин|NULL|NULL|NULL|1|6"));
        QCOMPARE(TestDb::rowTexts(QStringLiteral("SELECT Address FROM Addresses WHERE "
                                                 "Address_Key = 1")),
                 QStringList { "г. Энск, ул. Садовая, д. 5" });
        QCOMPARE(TestDb::rowTexts(QStringLiteral("SELECT Paper_Number FROM Identity_Cards "
                                                 "WHERE Card_Key = 6")),
                 QStringList { "19 11 208733" });
    }

    // In the stored column the birth date comes first and the document date second, so a row also
    // proves that the date not being edited stays as it was.
    void typedDatesAreStoredOrRefused_data()
    {
        QTest::addColumn<QString>("field"); // "birth", or the document's
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("deleted"); // Delete pressed in the field after leaving it
        QTest::addColumn<QString>("refusal"); // empty when stored
        QTest::addColumn<QString>("stored"); // birth date|document date
        // The limit is the current day, so the dates around it are taken from the clock and not
        // written down.
        const QDate today = QDate::currentDate();
        const QString tomorrow = today.addDays(1).toString(QStringLiteral("dd.MM.yyyy"));
        const QString kept = QStringLiteral("1958-03-12|2003-04-01");
        // The text begins with a colon because the caption of the field is put before it in the
        // rows below.
        const QString unread = QStringLiteral(
            ": введенная дата не распознана и стерта. Введите дату заново или нажмите Delete, "
            "чтобы оставить поле пустым");
        const QString later = QStringLiteral(" не может быть позже сегодняшнего дня");
        QTest::newRow("birth date, no such day")
            << "birth"
            << "31.02.1960" << false << "Дата рождения" + unread << kept;
        // Delete tells the panel that the field is meant to be empty, so the same bad date now
        // leads to NULL instead of a refusal.
        QTest::newRow("birth date, no such day, then deleted")
            << "birth"
            << "31.02.1960" << true << QString() << "NULL|2003-04-01";
        QTest::newRow("birth date tomorrow")
            << "birth" << tomorrow << false << "Дата рождения" + later << kept;
        // Today is still allowed. It is typed without leading zeros and with a two-digit year, so
        // 7.3.25 would have to be stored as 2025-03-07.
        QTest::newRow("birth date today")
            << "birth" << today.toString(QStringLiteral("d.M.yy")) << false << QString()
            << today.toString(Qt::ISODate) + "|2003-04-01";
        // Four parts must be refused as a whole and not read from some of them.
        QTest::newRow("document date, a fourth part")
            << "document"
            << "1.4.20.03" << false << "Дата выдачи документа" + unread << kept;
        QTest::newRow("document date, no such day, then deleted")
            << "document"
            << "31.04.2003" << true << QString() << "1958-03-12|NULL";
        QTest::newRow("document date tomorrow")
            << "document" << tomorrow << false << "Дата выдачи документа" + later << kept;
        // Slashes are accepted and the day comes first: 5/4/03 is the 5th of April 2003 and not
        // the 4th of May.
        QTest::newRow("document date, short form")
            << "document"
            << "5/4/03" << false << QString() << "1958-03-12|2003-04-05";
    }

    // A date typed over a stored one is stored as read, or refused in words at Ok: never an
    // empty field that the user did not clear, nor a birth or an issue after today.
    void typedDatesAreStoredOrRefused()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(bool, deleted);
        QFETCH(QString, refusal);
        QFETCH(QString, stored);
        // The fixture has a single document, so the UPDATE needs no condition. It gives the
        // document a date that a refusal can be seen to preserve.
        QVERIFY(open(false, QString(),
                     QStringLiteral("UPDATE Identity_Cards SET Paper_Date = '2003-04-01';")));
        panel->cmbList->select(QStringLiteral("1"));
        // Both fields are handled through their common base QLineEdit, so the same keystrokes
        // serve either of them.
        QLineEdit *date = field == QLatin1String("birth")
            ? static_cast<QLineEdit *>(panel->edBirthDate)
            : panel->edCard->dateEdit;
        DialogWatcher boxes;
        date->setFocus();
        // Selecting the loaded date makes the typed text replace it instead of being added to it.
        date->selectAll();
        QTest::keyClicks(date, typed);
        // Return ends the entry, so the text is judged before Ok is pressed. A box raised at this
        // moment is dealt with by the poll() that follows.
        QTest::keyClick(date, Qt::Key_Return);
        boxes.poll();
        // The window is made active again after a possible box, since a widget has the keyboard
        // focus only in the active window.
        QApplication::setActiveWindow(window);
        if (deleted) {
            QTRY_VERIFY(date->hasFocus());
            QTest::keyClick(date, Qt::Key_Delete);
        }
        // Boxes from leaving the field are forgotten, so the checks below see only what Ok itself
        // raises.
        boxes.clear();
        // Unlike click(), a simulated mouse click can also move the focus to the button, as it
        // does for a user. The check that the focus is back in the date field then means
        // something.
        QTest::mouseClick(panel->pbOk, Qt::LeftButton);
        boxes.poll();
        if (refusal.isEmpty()) {
            QCOMPARE(boxes.count(), 0);
        } else {
            QCOMPARE(boxes.titles(), QStringList { "Ошибка ввода" });
            QCOMPARE(boxes.last().text, refusal);
            QCOMPARE(window->focusWidget(), date);
        }
        QCOMPARE(TestDb::rowTexts(QStringLiteral(
                     "SELECT P.Birth_Date, C.Paper_Date FROM np_Persons P JOIN Identity_Cards C "
                     "ON C.Card_Key = P.Card_Key WHERE P.Person_Key = 1")),
                 QStringList { stored });
    }

    void blankOptionalTextsAreStoredAsNone_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("blank");
        QTest::addColumn<QString>("person");
        QTest::addColumn<QString>("documents"); // the new document, if any
        // The expected person points to document 6, while his blank middle name is NULL.
        const QString withDocument = QStringLiteral("2|Иванов|Иван|NULL|NULL|NULL|NULL|6");
        const QString document = QStringLiteral("6|1|19 11 208733|NULL|NULL");
        QTest::newRow("middle name, spaces") << "middle"
                                             << "   " << withDocument << document;
        QTest::newRow("middle name, a no-break and a zero-width space")
            << "middle"
            << "\u00A0\u200B" << withDocument << document;
        // The number decides whether there is a document at all. With a blank one neither a
        // document row nor a key in the person's row may appear, although a kind is chosen.
        QTest::newRow("document number, spaces")
            << "number"
            << "  "
            << "2|Иванов|Иван|NULL|NULL|NULL|NULL|NULL" << QString();
        QTest::newRow("issued by, a zero-width space") << "place"
                                                       << "\u200B" << withDocument << document;
        QTest::newRow("department code, spaces") << "department"
                                                 << "   " << withDocument << document;
    }

    // An optional text that shows nothing is stored as none, typed key by key.
    void blankOptionalTextsAreStoredAsNone()
    {
        QFETCH(QString, field);
        QFETCH(QString, blank);
        QFETCH(QString, person);
        QFETCH(QString, documents);
        QVERIFY(open());
        typeText(panel->edName, QStringLiteral("Иванов"));
        typeText(panel->edFirstName, QStringLiteral("Иван"));
        panel->edCard->cmbType->select(QStringLiteral("1"));
        // The place and the department code are editable combo boxes, so the keys have to go to
        // the line edit inside them.
        const QHash<QString, QWidget *> fields {
            { QStringLiteral("middle"), panel->edMiddleName },
            { QStringLiteral("number"), panel->edCard->edNumber },
            { QStringLiteral("place"), panel->edCard->cmbPlace->lineEdit() },
            { QStringLiteral("department"), panel->edCard->cmbDepartment->lineEdit() },
        };
        // The other rows need a real number, because without it no document would be stored and
        // its blank place or department could not be checked.
        if (field != QLatin1String("number"))
            typeText(panel->edCard->edNumber, QStringLiteral("19 11 208733"));
        fields.value(field)->setFocus();
        typeText(fields.value(field), blank);
        DialogWatcher boxes;
        QTest::mouseClick(panel->pbOk, Qt::LeftButton);
        boxes.poll();
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(persons().last(), person);
        // The condition leaves out the fixture's document 5, so only a newly saved one is listed.
        const QStringList cards = TestDb::rowTexts(QStringLiteral(
            "SELECT Card_Key, Paper_Key, Paper_Number, Paper_Place, Department_Code FROM "
            "Identity_Cards WHERE Card_Key > 5"));
        // With no new document the joined list is an empty text, which equals the empty value
        // given in the data row.
        QCOMPARE(cards.join(QLatin1Char(';')), documents);
    }

    void filterTableNarrowsTheList()
    {
        // The filter is named without the prefix, while the table itself is created as
        // np_Person_Filter. It admits person 1 only.
        QVERIFY(open(false, QStringLiteral("Person_Filter"),
                     QStringLiteral("CREATE TABLE np_Person_Filter (Person_Key INTEGER);"
                                    "INSERT INTO np_Person_Filter VALUES (1);")));
        QCOMPARE(panel->cmbList->count(), 1);
        type(QStringLiteral("Тарасов"), QStringLiteral("Виталий"), QString(), QString());
        panel->pbOk->click();
        // The new person is stored under key 2, which the filter lacks, so the table grows to two
        // while the panel's list stays at one.
        QCOMPARE(persons().size(), 2);
        QCOMPARE(panel->cmbList->count(), 1);
        QCOMPARE(panel->cmbList->itemText(0), QStringLiteral("Морозова Галина Степановна"));
    }
};

QTEST_MAIN(TestPanelPersons)
#include "tst_panelpersons.moc"
