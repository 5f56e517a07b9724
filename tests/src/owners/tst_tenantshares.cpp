/*
 * Exercises the tenants panel's handling of ownership shares against a test database: the share
 * sum, the questions asked while saving, the area and premises kind written to the register, and
 * the choice of the next premises. The usual path seeds vt_owners, persons or Room_Info by SQL,
 * builds a PanelTenants, waits for ready(), picks a house and premises, fills the fields and
 * clicks a button. A DialogWatcher has its answers queued before the click and is polled after it,
 * then the tests compare dialog texts, focus and database rows. Expected keys and row counts rely
 * on vt_owners being empty when a test begins.
 */
#include "QGUIExtender.h"
#include "ownersfixture.h"
#include "paneltenants.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "qdoubleedit.h"
#include "qerrdialog.h"
#include "qpopcombobox.h"
#include "qsellineedit.h"
#include "statementcount.h"
#include "testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

using namespace OwnersFixture;

namespace {

// Looks only at the first letter of the column name: "year" gives the current year, while "month",
// like any name not starting with y, gives the current month. The clock is read at each call, so
// the periods built from it match what the panel writes on the day of the run.
QString today(const char *column)
{
    return QString::number(column[0] == 'y' ? QDate::currentDate().year()
                                            : QDate::currentDate().month());
}

// Flattens the owner marks of some persons into one string, so a single comparison covers them
// all. Fields are parted by '|' and persons by a space, and a NULL shows as nothing: "6|||1" is
// person 6 with neither code nor relationship and by_registration 1.
QString personMarks(const QString &personCodes)
{
    // The codes go into the IN list as text, so a caller may pass one code or a list such as "4,
    // 5, 8". Sorting by person_code keeps the result independent of the order in which the caller
    // names them.
    return rows(QStringLiteral("SELECT person_code, ownership_code, relationship, "
                               "by_registration FROM persons WHERE person_code IN (%1) ORDER BY 1")
                    .arg(personCodes))
        .join(QLatin1Char(' '));
}

// Person 6, who lives in premises 103, entered there as the owner of a whole share.
void enterPersonSixInPremises103(PanelTenants *panel)
{
    // The premises come first, then the person, then the owner's fields: a later choice refreshes
    // what the panel shows, so fields filled earlier could be overwritten.
    choosePremises(panel, QStringLiteral("1"), QStringLiteral("103"));
    panel->cmbPersonCode->select(QStringLiteral("6"));
    fillOwner(panel, "1", "1", "20.5", "01.02.2020");
}

} // namespace

// Qt Test runs each private slot as a test, and a slot with a matching _data slot once per row of
// its table. The column names and types given in addColumn must agree with the QFETCH lines of the
// test, otherwise the fetch fails at run time.
class TestTenantShares : public OwnersTest
{
    Q_OBJECT

private slots:
    // The sum belongs to the premises, not to the account: 101 and 104 are two accounts of flat 2,
    // and asking for either one adds up the owners of both.
    void sumOfAPremisesOverItsAccounts()
    {
        // Rows 1 and 2 give flat 2 two halves under different accounts. Row 3 differs from row 1
        // by the 1 in its seventh value and must stay out of the sum, or 101 would come to 1 1/2.
        // Row 4 has the share 1/0, to show that a zero denominator doesn't break the addition.
        QVERIFY(TestDb::runSql(mainDatabase,
                               ownersInsert()
                                   + "(1, 1, 101, '2015-05-05', 'Д', NULL, 0, 44, 1, 2, 0, 0),"
                                     "(2, 7, 104, '2015-05-05', 'Д', NULL, 0, 44, 1, 2, 0, 0),"
                                     "(3, 2, 101, '2001-01-01', 'Д', NULL, 1, 44, 1, 2, 0, 0),"
                                     "(4, 4, 102, '2001-01-01', 'Д', NULL, 0, 50, 1, 0, 0, 0);"));
        // The sums are asked of a panel that has not yet been through ready(), with the account
        // passed in, so they depend on the stored rows and the arguments and not on what is chosen
        // on screen.
        PanelTenants panel(nullptr, QString(), false);
        // The second argument is a share added to the stored ones. With 0/1 the result is the
        // stored sum itself: 1/2 + 1/2 = 1.
        QCOMPARE(panel.GetSumShareOwnership(QStringLiteral("101"), QStringLiteral("0/1")).value(),
                 QStringLiteral("1"));
        // 1/2 + 1/2 + 1/3 = 4/3, and an improper fraction comes back as a whole part and a
        // remainder, "1 1/3".
        QCOMPARE(panel.GetSumShareOwnership(QStringLiteral("104"), QStringLiteral("1/3")).value(),
                 QStringLiteral("1 1/3"));
        // A share with denominator 0 counts as nothing.
        QCOMPARE(panel.GetSumShareOwnership(QStringLiteral("102"), QStringLiteral("1/4")).value(),
                 QStringLiteral("1/4"));
        // An account that matches no premises has no stored shares, so the added share comes back
        // alone.
        QCOMPARE(panel.GetSumShareOwnership(QStringLiteral("x"), QStringLiteral("1/4")).value(),
                 QStringLiteral("1/4"));

        QVERIFY(ready(&panel));
        choosePremises(&panel, QStringLiteral("1"), QStringLiteral("104"));
        // Choosing account 104 selects the owner row of that account, key 2, although the premises
        // also has row 1 under 101. The check below therefore runs with a stored row open for
        // editing, which must count once: 1/2 + 1/2 stays 1.
        QCOMPARE(panel.cmbList->currentCode(), QStringLiteral("2"));
        DialogWatcher dialogs;
        panel.pbCheckSum->click();
        dialogs.poll();
        QCOMPARE(dialogs.titles(), QStringList { "Проверка суммы долей (=1)" });
        QCOMPARE(dialogs.last().text, QStringLiteral("Сумма долей равна единице"));
        QCOMPARE(dialogs.last().icon, int(QMessageBox::Information));
        // The message box took the activation: the panel keeps its focus field.
        QCOMPARE(panel.focusWidget(), panel.pbOk);
    }

    // An empty share means that the test types nothing and checks stored rows. An empty account,
    // which comes with an empty share, leaves the panel without premises.
    void checkOfTheSum_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("person");
        QTest::addColumn<QString>("share");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        // Person 8 has no row in premises 102, so the typed 1/3 is added to the 1/2 stored for
        // person 4: 3/6 + 2/6 = 5/6.
        QTest::newRow("new row below one") << "102"
                                           << "8"
                                           << "1/3"
                                           << "Проверка суммы долей (<1)"
                                           << "Сумма долей равна 5/6, меньше единицы";
        // Nothing is typed here. Person 4 holds 2/3 and person 5 holds 1/2, which makes 4/6 + 3/6
        // = 7/6, shown as 1 1/6.
        QTest::newRow("stored rows above one") << "102"
                                               << "4"
                                               << ""
                                               << "Проверка суммы долей (>1)"
                                               << "Сумма долей равна 1 1/6, больше единицы";
        QTest::newRow("no premises") << ""
                                     << ""
                                     << ""
                                     << "Ошибка проверки суммы долей"
                                     << "Для проверки суммы выберите помещение";
    }

    void checkOfTheSum()
    {
        QFETCH(QString, account);
        QFETCH(QString, person);
        QFETCH(QString, share);
        QFETCH(QString, title);
        QFETCH(QString, text);
        // Both rows are inserted first and then adjusted below, so that each case starts from the
        // same insert.
        QVERIFY(TestDb::runSql(mainDatabase,
                               ownersInsert()
                                   + "(1, 4, 102, '2015-05-05', 'Д', NULL, 0, 50, 1, 2, 0, 0),"
                                     "(2, 5, 102, '2015-05-05', 'Д', NULL, 0, 50, 2, 3, 0, 0);"));
        // With an empty share the table ends up with 2/3 for person 4 and 1/2 for person 5. With a
        // share given only row 1 remains, 1/2 for person 4, and the typed share supplies the rest
        // of the sum.
        if (share.isEmpty())
            QVERIFY(TestDb::runSql(mainDatabase,
                                   "DELETE FROM vt_owners WHERE owner_key = 2;"
                                   "UPDATE vt_owners SET share_numerator = 2, "
                                   "share_denominator = 3 WHERE owner_key = 1;"
                                       + ownersInsert()
                                       + "(2, 5, 102, '2015-05-05', 'Д', NULL, 0, "
                                         "50, 1, 2, 0, 0);"));
        else
            QVERIFY(TestDb::runSql(mainDatabase, "DELETE FROM vt_owners WHERE owner_key = 2;"));
        PanelTenants panel(nullptr, QString(), false);
        QVERIFY(ready(&panel));
        if (!account.isEmpty()) {
            choosePremises(&panel, QStringLiteral("1"), account);
            panel.cmbPersonCode->select(person);
            // Tells the two situations apart before the check: person 4 has a stored row, which
            // the list selects, while person 8 has none, so the list must have no current row and
            // the typed share counts as a new one.
            QCOMPARE(panel.cmbList->currentIndex() >= 0, share.isEmpty());
        }
        // "1/3" is split at the slash into numerator "1" and denominator "3". The date is left
        // empty, since the check of the sum needs none.
        if (!share.isEmpty())
            fillOwner(&panel, share.section('/', 0, 0), share.section('/', 1), "50", "");
        DialogWatcher dialogs;
        panel.pbCheckSum->click();
        dialogs.poll();
        QCOMPARE(dialogs.titles(), QStringList { title });
        QCOMPARE(dialogs.last().text, text);
        // A sum below one, a sum above one and a missing choice of premises are all reported with
        // the critical icon; only a sum of exactly one gets the information icon, as the previous
        // test shows.
        QCOMPARE(dialogs.last().icon, int(QMessageBox::Critical));
        // The message box took the activation: the panel keeps its focus field.
        QCOMPARE(panel.focusWidget(), panel.pbOk);
    }

    // The button travels as an int, a type QFETCH handles without any registration, and is cast
    // back to a StandardButton where the answer is queued.
    void aPersonWhoIsNoOwner_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("no: nothing stored") << int(QDialogButtonBox::No);
        QTest::newRow("yes: becomes an owner") << int(QDialogButtonBox::Yes);
    }

    // A person without an owner's mark can't become an owner silently. Yes marks the person and
    // stores the row, while No stores nothing and sends the user back to choose somebody else.
    void aPersonWhoIsNoOwner()
    {
        QFETCH(int, answer);
        PanelTenants panel(nullptr, QString(), false);
        QVERIFY(ready(&panel));
        enterPersonSixInPremises103(&panel);
        DialogWatcher dialogs;
        // The answer has to be queued before the click, because the question comes up while the
        // click is still being handled.
        dialogs.answerNext(QDialogButtonBox::StandardButton(answer));
        panel.pbOk->click();
        dialogs.poll();
        QCOMPARE(dialogs.seen.value(0).title, QStringLiteral("Изменение типа собственика"));
        QCOMPARE(dialogs.seen.value(0).text,
                 QStringLiteral("Козлов Олег (01.01.1980) не являлся собственником помещения. "
                                "Изменить тип собственника?"));
        // Refusal brings a second dialog saying that nothing was saved. The person's marks stay as
        // they were, and person 6 stays chosen with the focus on that field, ready for another
        // choice.
        if (answer == QDialogButtonBox::No) {
            QCOMPARE(dialogs.titles(),
                     (QStringList { "Изменение типа собственика", "Ошибка сохранения" }));
            QCOMPARE(dialogs.last().text,
                     QStringLiteral("Информация не сохранена. Выберите другого собственника"));
            QCOMPARE(panel.focusWidget(), panel.cmbPersonCode);
            QCOMPARE(rows("SELECT count(*) FROM vt_owners"), QStringList { "0" });
            QCOMPARE(personMarks("6"), QStringLiteral("6|||1"));
            QCOMPARE(panel.cmbPersonCode->currentCode(), QStringLiteral("6"));
        } else {
            // Only the one question appears, even though the share is 1/1: premises 103 has no
            // other marked owner who could lose the mark.
            QCOMPARE(dialogs.count(), 1);
            QCOMPARE(rows("SELECT person_code, account_code, share_numerator, area FROM "
                          "vt_owners"),
                     QStringList { "6|103|1|20.5" });
            // Consent sets the code 1310 and the relationship together and also moves
            // by_registration from 1 to 2.
            QCOMPARE(personMarks("6"), QStringLiteral("6|1310|собственник|2"));
        }
    }

    // Either mark of an owner, the code or the relationship, spares the question.
    void anOwnerByEitherMarkIsNotAsked_data()
    {
        // Both values are pasted into the UPDATE as SQL text, which is why a relationship carries
        // its own quotes and NULL has none.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("relationship");
        QTest::newRow("owner code, other relationship") << "1310"
                                                        << "'наниматель'";
        QTest::newRow("owner code, no relationship") << "1310"
                                                     << "NULL";
        QTest::newRow("relationship only") << "NULL"
                                           << "'собственник'";
    }

    void anOwnerByEitherMarkIsNotAsked()
    {
        QFETCH(QString, code);
        QFETCH(QString, relationship);
        QVERIFY(TestDb::runSql(mainDatabase,
                               QStringLiteral("UPDATE persons SET ownership_code = %1, "
                                              "relationship = %2 WHERE person_code = 6")
                                   .arg(code, relationship)));
        // Taken after the UPDATE and before the panel exists, so the comparison at the end shows
        // that saving left the person's marks alone, by_registration included.
        const QString marks = personMarks("6");
        PanelTenants panel(nullptr, QString(), false);
        QVERIFY(ready(&panel));
        enterPersonSixInPremises103(&panel);
        // No answer is queued, since no dialog is expected; the empty list of titles below
        // confirms it.
        DialogWatcher dialogs;
        panel.pbOk->click();
        dialogs.poll();
        QCOMPARE(dialogs.titles(), QStringList());
        QCOMPARE(rows("SELECT person_code, account_code FROM vt_owners"), QStringList { "6|103" });
        QCOMPARE(personMarks("6"), marks);
    }

    // Persons 4 and 5 start out marked as owners in premises 102 and person 8 does not. The first
    // question is always whether 8 becomes an owner; the second, raised only for a share entered
    // as 1/1, is whether the others lose their mark.
    void wholeShareOfANewOwner_data()
    {
        QTest::addColumn<QString>("numerator");
        QTest::addColumn<QString>("denominator");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("archive");
        QTest::addColumn<int>("questions");
        QTest::addColumn<QString>("marks");
        // With Yes to both questions persons 4 and 5 lose code and relationship and get
        // by_registration 2, the same value person 8 receives with the new mark.
        QTest::newRow("1/1, yes") << "1"
                                  << "1" << int(QDialogButtonBox::Yes) << false << 2
                                  << "4|||2 5|||2 8|1310|собственник|2";
        // No to the second question spares persons 4 and 5 but doesn't stop the save: person 8 is
        // still marked and the owner row is still stored.
        QTest::newRow("1/1, no")
            << "1"
            << "1" << int(QDialogButtonBox::No) << false << 2
            << "4|1310|собственник|1 5|1310|собственник|1 8|1310|собственник|2";
        // 2/2 is also a whole share by value, yet the second question isn't raised for it, so the
        // others keep their marks.
        QTest::newRow("2/2 asks once")
            << "2"
            << "2" << int(QDialogButtonBox::Yes) << false << 1
            << "4|1310|собственник|1 5|1310|собственник|1 8|1310|собственник|2";
        QTest::newRow("1/2 asks once")
            << "1"
            << "2" << int(QDialogButtonBox::Yes) << false << 1
            << "4|1310|собственник|1 5|1310|собственник|1 8|1310|собственник|2";
        // An archived row doesn't leave its person marked: 8 ends without code and relationship
        // although the first question was answered Yes. The row itself is stored, with archive 1.
        QTest::newRow("archived loses the mark")
            << "2"
            << "2" << int(QDialogButtonBox::Yes) << true << 1
            << "4|1310|собственник|1 5|1310|собственник|1 8|||2";
    }

    // No owner rows are seeded, so the sum can't pass 1 and the warning about it can't mix with
    // the questions counted here.
    void wholeShareOfANewOwner()
    {
        QFETCH(QString, numerator);
        QFETCH(QString, denominator);
        QFETCH(int, answer);
        QFETCH(bool, archive);
        QFETCH(int, questions);
        QFETCH(QString, marks);
        PanelTenants panel(nullptr, QString(), false);
        QVERIFY(ready(&panel));
        choosePremises(&panel, QStringLiteral("1"), QStringLiteral("102"));
        panel.cmbPersonCode->select(QStringLiteral("8"));
        fillOwner(&panel, numerator, denominator, "50", "01.02.2020");
        panel.cbArchive->setChecked(archive);
        DialogWatcher dialogs;
        // The first Yes is for the change of person 8's type, without which nothing would be
        // saved. The second answer is for the question about the other owners and stays unused in
        // the cases that ask only once.
        dialogs.answerNext(QDialogButtonBox::Yes);
        dialogs.answerNext(QDialogButtonBox::StandardButton(answer));
        panel.pbOk->click();
        dialogs.poll();
        QCOMPARE(dialogs.count(), questions);
        if (questions == 2)
            QCOMPARE(dialogs.last().text,
                     QStringLiteral("Доля собствености у нового собственника равна 1, но имеются "
                                    "другие собственники. Удалить тип 'собственник' у других лиц "
                                    "по данному лицевому счёту?"));
        // Compares the three persons at once, so a mark taken from the wrong person shows up as
        // well as one that wasn't taken.
        QCOMPARE(personMarks("4, 5, 8"), marks);
        QCOMPARE(rows("SELECT person_code, archive FROM vt_owners"),
                 QStringList { archive ? "8|1" : "8|0" });
    }

    // An empty question means that no dialog is expected, and an empty written that the register
    // gets no row for the current month. Otherwise written holds either a room as code|area|kind
    // or a house as "house " and its area.
    void areaWriteBack_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("area");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("russian");
        const QString roomRow
            = QStringLiteral(
                  "SELECT Room_Code, Area_Common, is_nonresidential FROM Room_Info WHERE "
                  "Current_Year = %1 AND Current_Month = %2")
                  .arg(today("year"), today("month"));
        // The entered area equals the registered 30.25, so there is nothing to ask and nothing to
        // write, even though the box for the kind is clicked.
        QTest::newRow("equal: nothing") << "201"
                                        << "30.25" << int(QDialogButtonBox::Yes) << ""
                                        << "" << false;
        QTest::newRow("room, no") << "201"
                                  << "31" << int(QDialogButtonBox::No)
                                  << "Площадь помещения была равна 30.25. Изменить площадь на "
                                     "31.00 ?"
                                  << "" << false;
        QTest::newRow("room, yes")
            << "201"
            << "31" << int(QDialogButtonBox::Yes)
            << "Площадь помещения была равна 30.25. Изменить площадь на 31.00 ?"
            << "211|31|1" << false;
        // With a registered area of 0 there is no earlier value to protect: 66.6 is written
        // without asking, and the prepared No is never used.
        QTest::newRow("register area 0: no question") << "203"
                                                      << "66.6" << int(QDialogButtonBox::No) << ""
                                                      << "23|66.6|1" << false;
        // Account 202 stands for a whole house, so its area goes to house_additions and not to
        // Room_Info.
        QTest::newRow("whole house, yes")
            << "202"
            << "510" << int(QDialogButtonBox::Yes)
            << "Площадь помещения была равна 500. Изменить площадь на 510.00 ?"
            << "house 510" << false;
        // The comma is used in the typed area and in both numbers of the question, but the
        // database must still receive 31.5 with a point.
        QTest::newRow("room, yes, Russian desktop")
            << "201"
            << "31,5" << int(QDialogButtonBox::Yes)
            << "Площадь помещения была равна 30,25. Изменить площадь на 31,50 ?"
            << "211|31.5|1" << true;
    }

    void areaWriteBack()
    {
        QFETCH(QString, account);
        QFETCH(QString, area);
        QFETCH(int, answer);
        QFETCH(QString, question);
        QFETCH(QString, written);
        QFETCH(bool, russian);
        // A default-constructed QLocale copies the current default, and the destructor puts it
        // back. A failing QCOMPARE returns from the function at once, so a plain reset at the end
        // would be skipped and the Russian locale would leak into later tests. Declared before the
        // panel, it is also destroyed after it.
        const struct LocaleKept
        {
            QLocale kept;
            ~LocaleKept() { QLocale::setDefault(kept); }
        } localeKept;
        // Set before the panel is built, so that its fields work under this locale from the start.
        if (russian)
            QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        PanelTenants panel(nullptr, QString(), false);
        QVERIFY(ready(&panel));
        choosePremises(&panel, QStringLiteral("2"), account);
        // The test picks no person itself and relies on the choice of premises to fill one in.
        QVERIFY(!panel.cmbPersonCode->currentCode().isEmpty());
        fillOwner(&panel, "1", "1", area, "01.02.2020");
        // Turns the box on for these premises, hence the kind 1 at the end of the expected room
        // rows.
        panel.cbUninhabited->click();
        DialogWatcher dialogs;
        // The question is asked before the save's transaction, which would hold the database
        // for every other copy while the user thinks.
        const int depthAtQuestion
            = okAnswering(&panel, &dialogs, QDialogButtonBox::StandardButton(answer));
        // When no dialog appeared, value(0) yields an empty entry, whose text equals the empty
        // question of the silent cases.
        QCOMPARE(dialogs.seen.value(0).text, question);
        if (!question.isEmpty())
            QCOMPARE(depthAtQuestion, 0);
        if (!question.isEmpty())
            QCOMPARE(dialogs.seen.value(0).title, QStringLiteral("Изменение площади помещения"));
        // The owner is stored in each case, also after No: that answer refuses only the new area
        // in the register.
        QCOMPARE(rows("SELECT count(*) FROM vt_owners"), QStringList { "1" });
        // Limits the comparison to the current month, where the panel writes. Rows of other
        // periods would otherwise appear in the result even when nothing was written.
        const QString period = QStringLiteral("current_year = %1 AND current_month = %2")
                                   .arg(today("year"), today("month"));
        const QStringList rooms = rows(
            "SELECT Room_Code, Area_Common, is_nonresidential FROM Room_Info WHERE " + period);
        const QStringList houses
            = rows("SELECT 'house ' || area FROM house_additions WHERE " + period);
        // Rooms and houses are joined into one string, so an area written to the wrong table, or
        // to both, fails the comparison too.
        QCOMPARE((rooms + houses).join(QLatin1Char(' ')), written);
    }

    // Room 2 of flat 5 as the register marks it, residential or not: choosing it shows the mark,
    // and the owner saved with a corrected area keeps it in the register and in his row, unless
    // the user changed the box.
    void thePremisesKindIsKept_data()
    {
        // The stored kind is the registered one, flipped when the box is clicked: 1 left alone
        // stays 1, 1 clicked becomes 0.
        QTest::addColumn<int>("registered");
        QTest::addColumn<bool>("boxClicked");
        QTest::addColumn<int>("stored");
        QTest::newRow("non-residential, box left") << 1 << false << 1;
        QTest::newRow("residential, box left") << 0 << false << 0;
        QTest::newRow("non-residential, box cleared") << 1 << true << 0;
        QTest::newRow("residential, box ticked") << 0 << true << 1;
    }

    void thePremisesKindIsKept()
    {
        QFETCH(int, registered);
        QFETCH(bool, boxClicked);
        QFETCH(int, stored);
        // Changed before the panel is built, so the choice of premises below reads the kind under
        // test.
        TestDb::exec(QStringLiteral("UPDATE Room_Info SET is_nonresidential = %1 WHERE Room_Code "
                                    "= 211")
                         .arg(registered));
        PanelTenants panel(nullptr, QString(), false);
        QVERIFY(ready(&panel));
        choosePremises(&panel, QStringLiteral("2"), QStringLiteral("201"));
        QVERIFY(!panel.cmbPersonCode->currentCode().isEmpty());
        QCOMPARE(panel.cbUninhabited->isChecked(), registered == 1);
        // 31 differs from the registered 30.25, which forces the register to be written; with an
        // equal area there would be no new row to compare.
        fillOwner(&panel, "1", "1", "31", "01.02.2020");
        if (boxClicked)
            panel.cbUninhabited->click();
        DialogWatcher dialogs;
        okAnswering(&panel, &dialogs, QDialogButtonBox::Yes);
        const QString period = QStringLiteral("current_year = %1 AND current_month = %2")
                                   .arg(today("year"), today("month"));
        QCOMPARE(
            rows("SELECT Room_Code, Area_Common, is_nonresidential FROM Room_Info WHERE " + period),
            QStringList { QStringLiteral("211|31|%1").arg(stored) });
        // The same kind must reach the owner's row, so the register and the row can't disagree
        // after this save.
        QCOMPARE(rows("SELECT is_uninhabited FROM vt_owners"),
                 QStringList { QString::number(stored) });
    }

    // The box shows the premises' kind as the register has it, as the chosen owner's row has it,
    // or as the user set it: another person chosen shows the register's kind unless the user
    // changed the box.
    void anotherPersonShowsTheRegistersKind_data()
    {
        // The first two rows set the register against the owner's row, so the expected value can
        // come only from the register. In the third both say 0, and a ticked box can come only
        // from the user's click.
        QTest::addColumn<int>("registered");
        QTest::addColumn<int>("ownRow");
        QTest::addColumn<bool>("boxClicked");
        QTest::addColumn<bool>("shown");
        QTest::newRow("residential, the owner's row not") << 0 << 1 << false << false;
        QTest::newRow("non-residential, the owner's row not") << 1 << 0 << false << true;
        QTest::newRow("residential, the box ticked") << 0 << 0 << true << true;
    }

    void anotherPersonShowsTheRegistersKind()
    {
        QFETCH(int, registered);
        QFETCH(int, ownRow);
        QFETCH(bool, boxClicked);
        QFETCH(bool, shown);
        TestDb::exec(QStringLiteral("UPDATE Room_Info SET is_nonresidential = %1 WHERE Room_Code "
                                    "= 211")
                         .arg(registered));
        // Gives premises 201 a second person to choose. Person 24 has no row in vt_owners, so
        // choosing her can't bring a kind from a row of her own.
        TestDb::exec("INSERT INTO persons (person_code, person_name, birth_date, death_date, "
                     "account_code, ownership_code, relationship, by_registration) VALUES (24, "
                     "'Белова Ольга', NULL, NULL, 201, NULL, 'жена', 1)");
        QVERIFY(TestDb::runSql(mainDatabase,
                               ownersInsert()
                                   + QStringLiteral("(1, 21, 201, '2015-05-05', 'Д', NULL, 0, "
                                                    "30.25, 1, 1, %1, 0);")
                                         .arg(ownRow)));
        PanelTenants panel(nullptr, QString(), false);
        QVERIFY(ready(&panel));
        choosePremises(&panel, QStringLiteral("2"), QStringLiteral("201"));
        QCOMPARE(panel.cmbList->currentCode(), QStringLiteral("1"));
        // Person 21 is chosen along with the premises, and his stored row takes precedence over
        // the register for as long as it is current.
        QCOMPARE(panel.cbUninhabited->isChecked(), ownRow == 1);
        if (boxClicked)
            panel.cbUninhabited->click();
        panel.cmbPersonCode->select(QStringLiteral("24"));
        // An empty code means that no owner row is current any more, so the kind shown next can't
        // come from person 21's row.
        QCOMPARE(panel.cmbList->currentCode(), QString());
        QCOMPARE(panel.cbUninhabited->isChecked(), shown);
    }

    // An owner's row whose kind differs from the register's, saved with a corrected area and the
    // box untouched: the register's new area keeps the register's kind, the row its own.
    void anAreaSavedKeepsTheRegistersKind_data()
    {
        QTest::addColumn<int>("registered");
        QTest::newRow("residential in the register") << 0;
        QTest::newRow("non-residential in the register") << 1;
    }

    void anAreaSavedKeepsTheRegistersKind()
    {
        QFETCH(int, registered);
        // The opposite of the register's kind, 1 for 0 and 0 for 1, so a kind copied from one
        // place to the other is always noticed.
        const int ownRow = 1 - registered;
        TestDb::exec(QStringLiteral("UPDATE Room_Info SET is_nonresidential = %1 WHERE Room_Code "
                                    "= 211")
                         .arg(registered));
        QVERIFY(TestDb::runSql(mainDatabase,
                               ownersInsert()
                                   + QStringLiteral("(1, 21, 201, '2015-05-05', 'Д', NULL, 0, "
                                                    "30.25, 1, 1, %1, 0);")
                                         .arg(ownRow)));
        PanelTenants panel(nullptr, QString(), false);
        QVERIFY(ready(&panel));
        choosePremises(&panel, QStringLiteral("2"), QStringLiteral("201"));
        QCOMPARE(panel.cmbList->currentCode(), QStringLiteral("1"));
        QCOMPARE(panel.cbUninhabited->isChecked(), ownRow == 1);
        // Only the area is changed. The share and date stay as loaded from row 1, and the box
        // isn't touched.
        panel.edArea->setText(QStringLiteral("31"));
        DialogWatcher dialogs;
        okAnswering(&panel, &dialogs, QDialogButtonBox::Yes);
        QCOMPARE(dialogs.titles(), QStringList { "Изменение площади помещения" });
        const QString period = QStringLiteral("current_year = %1 AND current_month = %2")
                                   .arg(today("year"), today("month"));
        QCOMPARE(
            rows("SELECT Room_Code, Area_Common, is_nonresidential FROM Room_Info WHERE " + period),
            QStringList { QStringLiteral("211|31|%1").arg(registered) });
        // The save updates the area in the owner's own row as well, 30.25 to 31, while its kind
        // stays the opposite of the register's.
        QCOMPARE(rows("SELECT area, is_uninhabited FROM vt_owners"),
                 QStringList { QStringLiteral("31|%1").arg(ownRow) });
    }

    // An empty sum stands for a save that must not be asked about, and owners is the number of
    // rows in vt_owners afterwards.
    void saveAboveOneIsAsked_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("numerator");
        QTest::addColumn<QString>("denominator");
        QTest::addColumn<QString>("sum");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<int>("owners");
        // These are bare value lists without a separator, so one or two of them can be joined with
        // ", " and closed with a semicolon in the test. Both belong to account 101, while most
        // cases save under 104 of the same flat, so the sum has to reach across accounts.
        const QString whole = QStringLiteral("(1, 1, 101, '2015-05-05', 'Д', NULL, 0, 44, 1, 1, "
                                             "0, 0)");
        const QString half = QStringLiteral("(2, 2, 101, '2015-05-05', 'Д', NULL, 0, 44, 1, 2, "
                                            "0, 0)");
        // 1 + 1/2 = 1 1/2 is above one, and the answer No leaves just the stored row.
        QTest::newRow("1/1, then 1/2: kept out") << whole << "104"
                                                 << "1"
                                                 << "2"
                                                 << "1 1/2" << false << 1;
        // 1 + 1/2 + 2/3 = 6/6 + 3/6 + 4/6 = 13/6, shown as 2 1/6. The answer Yes stores the third
        // row in spite of the sum.
        QTest::newRow("1/1 and 1/2, then 2/3: stored on request") << whole + ", " + half << "104"
                                                                  << "2"
                                                                  << "3"
                                                                  << "2 1/6" << true << 3;
        // 1/2 + 1/2 is exactly 1; the limit itself is allowed, and only a sum above it raises the
        // question.
        QTest::newRow("1/2, then 1/2: not asked") << half << "104"
                                                  << "1"
                                                  << "2" << QString() << false << 2;
        // The row being edited counts with its new share alone.
        QTest::newRow("the whole share saved again") << whole << "101"
                                                     << "1"
                                                     << "1" << QString() << false << 1;
    }

    // A save that takes the premises' shares past 1 warns as the check does and stores only
    // when the user confirms.
    void saveAboveOneIsAsked()
    {
        QFETCH(QString, stored);
        QFETCH(QString, account);
        QFETCH(QString, numerator);
        QFETCH(QString, denominator);
        QFETCH(QString, sum);
        QFETCH(bool, confirmed);
        QFETCH(int, owners);
        QVERIFY(TestDb::runSql(mainDatabase, ownersInsert() + stored + ';'));
        PanelTenants panel(nullptr, QString(), false);
        QVERIFY(ready(&panel));
        choosePremises(&panel, QStringLiteral("1"), account);
        fillOwner(&panel, numerator, denominator, "44", "05.05.2015");
        DialogWatcher dialogs;
        // An answer is queued only where the question is expected, so in the other cases an
        // unexpected dialog isn't prepared for.
        if (!sum.isEmpty())
            dialogs.answerNext(confirmed ? QDialogButtonBox::Yes : QDialogButtonBox::No);
        panel.pbOk->click();
        dialogs.poll();
        if (sum.isEmpty()) {
            QCOMPARE(dialogs.count(), 0);
        } else {
            QCOMPARE(dialogs.titles(), QStringList { "Проверка суммы долей (>1)" });
            QCOMPARE(dialogs.last().text,
                     QStringLiteral("Сумма долей равна %1, больше единицы\nСохранить?").arg(sum));
        }
        QCOMPARE(rows("SELECT count(*) FROM vt_owners"), QStringList { QString::number(owners) });
    }

    // Walks through one house by changing the database under an open panel: each call of
    // GetNextAccount has to see the rows as they are now, not as they were when the house was
    // chosen.
    void nextPremises()
    {
        PanelTenants panel(nullptr, QString(), false);
        QVERIFY(ready(&panel));
        // Without a chosen house there is no list to walk through, and the answer is empty.
        QCOMPARE(panel.GetNextAccount().value(), QString());
        panel.cmbHouseCode->select(QStringLiteral("1"));
        // In the order of the list: flat 2 (101, 104), flat 10 (102), flat 12 room 2 (103).
        QCOMPARE(panel.GetNextAccount().value(), QStringLiteral("101"));
        // Without a living registered owner 101 is passed over; 104 of the same flat has one.
        const QString deathOfTheOwner
            = QStringLiteral("UPDATE persons SET death_date = %1 WHERE person_code = 1");
        QVERIFY(TestDb::runSql(mainDatabase, deathOfTheOwner.arg("'2019-01-01'")));
        QCOMPARE(panel.GetNextAccount().value(), QStringLiteral("104"));
        // Brings the owner back to life, so the next step tests only the effect of a complete flat
        // and not that of the death.
        QVERIFY(TestDb::runSql(mainDatabase, deathOfTheOwner.arg("NULL")));
        QVERIFY(TestDb::runSql(mainDatabase,
                               ownersInsert()
                                   + "(1, 1, 101, '2015-05-05', 'Д', NULL, 0, 44, 1, 1, 0, 0);"));
        // Flat 2 is complete through 101, so 104 is passed over as well.
        QCOMPARE(panel.GetNextAccount().value(), QStringLiteral("102"));
        QVERIFY(TestDb::runSql(mainDatabase,
                               ownersInsert()
                                   + "(2, 4, 102, '2015-05-05', 'Д', NULL, 0, 50, 1, 1, 0, 0);"));
        // 103 has no registered owner: nothing is left, so the last premises.
        QCOMPARE(panel.GetNextAccount().value(), QStringLiteral("103"));
    }

    // The next premises comes of one reading of the house, not of a statement per premises
    // passed over: every save and every Esc looks for it.
    void nextPremisesReadsTheHouseAtOnce()
    {
        PanelTenants panel(nullptr, QString(), false);
        QVERIFY(ready(&panel));
        panel.cmbHouseCode->select(QStringLiteral("1"));
        QVERIFY(TestDb::runSql(mainDatabase,
                               ownersInsert()
                                   + "(1, 1, 101, '2015-05-05', 'Д', NULL, 0, 44, 1, 1, 0, 0),"
                                     "(2, 4, 102, '2015-05-05', 'Д', NULL, 0, 50, 1, 1, 0, 0);"));
        // Created after the seeding and the choice of the house, so that only the statements of
        // the search below are counted.
        StatementCount statements(mainDatabase);
        if (!statements.counts())
            QSKIP("statements are counted on SQLite");
        // Flats 2 and 10 are complete and 103 has no registered owner: all four are passed.
        QCOMPARE(panel.GetNextAccount().value(), QStringLiteral("103"));
        // Two statements for a house of four premises, all of them passed over; a query for each
        // premises would push the count higher.
        QCOMPARE(statements.count(), 2);
    }

    // After a save the panel moves on by itself: the whole share under 101 completes flat 2, so
    // 104 is skipped and 102 becomes current.
    void savingGoesOnToTheNextPremises()
    {
        PanelTenants panel(nullptr, QString(), false);
        QVERIFY(ready(&panel));
        choosePremises(&panel, QStringLiteral("1"), QStringLiteral("101"));
        fillOwner(&panel, "1", "1", "44", "05.05.2015");
        DialogWatcher dialogs;
        panel.pbOk->click();
        dialogs.poll();
        QCOMPARE(dialogs.count(), 0);
        // Person 1 was never selected by the test and comes from the choice of premises. The date
        // typed as 05.05.2015 is stored in the form 2015-05-05.
        QCOMPARE(rows("SELECT owner_key, person_code, account_code, ownership_date, area, "
                      "share_numerator, share_denominator, is_juristic FROM vt_owners"),
                 QStringList { "1|1|101|2015-05-05|44|1|1|0" });
        QCOMPARE(panel.cmbHouseCode->currentCode(), QStringLiteral("1"));
        QCOMPARE(panel.cmbAccountCode->currentCode(), QStringLiteral("102"));
        // Asks the application for the widget that really holds the keyboard focus, which is
        // stricter than the panel's own focusWidget(): the user can enter the next owner at once.
        QCOMPARE(QApplication::focusWidget(), panel.cmbPersonCode);
    }
};

// Supplies a main() that creates the QApplication the widgets need and runs the tests. The moc
// output is included at the end because the Q_OBJECT class is defined in this source file, and its
// generated code needs the full class above it.
QTEST_MAIN(TestTenantShares)
#include "tst_tenantshares.moc"
