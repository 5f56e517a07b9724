/*
 * Plays two copies of the program at work on one database and checks that nothing is numbered,
 * registered or stored twice and that the copy which loses is told so in words. A typical test
 * builds its database in m_dir, sets up a panel on the main connection and lets an OtherCopy
 * helper make a competing write over a second connection, whose transaction stays open long enough
 * for this copy's save to meet it. DialogWatcher and errorWindowMessages() then tell what was
 * shown, and queries tell what was stored. cleanup() deletes the windows before it drops the
 * connections, and requires transaction depth 0.
 */
#include "areas.h"
#include "bulletinsreport.h"
#include "dlgapps.h"
#include "dlginviteds.h"
#include "dlgpersons.h"
#include "dlgsimplelist.h"
#include "documentfixture.h"
#include "fiasfixture.h"
#include "firmfixture.h"
#include "frmsumowners.h"
#include "mainschema.h"
#include "meetingcard.h"
#include "meetingcodes.h"
#include "meetingdata.h"
#include "meetingowners.h"
#include "messagereport.h"
#include "othercopy.h"
#include "ownersfixture.h"
#include "panelcontracts.h"
#include "panelinviteds.h"
#include "panelmeetinghead.h"
#include "panelmeetinglines.h"
#include "panelmeetingparticipants.h"
#include "panelpersons.h"
#include "panelprotocollines.h"
#include "panelself.h"
#include "panelsimplelist.h"
#include "panelsumowners.h"
#include "paneltenants.h"
#include "panelvoting.h"
#include "protocolreport.h"
#include "qaddresslineedit.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "qerrdialog.h"
#include "qfiasaddresslineedit.h"
#include "qidentitycardedit.h"
#include "qpopcombobox.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qprndialog.h"
#include "qsellineedit.h"
#include "qsumtablewidget.h"
#include "startup.h"
#include "testsupport.h"
#include "transactions.h"
#include "voteentry.h"
#include "votesreport.h"
#include "votingfixture.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <memory>

// A save of one row under a new key; the key it took is written to key.
using KeyedSave = std::function<bool(QString *key)>;
// Qt Test keeps data columns as QVariant, so the function type has to be a registered metatype
// before addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(KeyedSave)

// A window opened on a stored row with one of its fields edited, and what that field shows.
struct EditedRow
{
    // Null when the window could not be set up; the tests check it before they call shown or press
    // a button.
    QAbstractBasePanel *panel = nullptr;
    // Reads the edited field again after the save, to see that the typed text is still on the
    // form. It refers to the panel, so it may be called only while the window lives.
    std::function<QString()> shown;
};
using RowEdit = std::function<EditedRow()>;
// Lets the data rows carry the function that opens and edits the window, so that it runs in the
// test, after the database was made.
Q_DECLARE_METATYPE(RowEdit)

namespace {

// The tab's record of meeting 2, whose protocol is dated ahead; null unless it is loaded.
template<class Panel> Panel *openedInMeetingTwo(Panel *panel, const char *record)
{
    // A protocol date far ahead keeps the meeting in preparation, whatever day the test runs on;
    // the tabs can then change its records.
    TestDb::exec(QStringLiteral("UPDATE vt_meetings SET protocol_date = '2124-01-01' WHERE "
                                "meeting_key = 2"));
    // The meeting is named before operateClearing(true), after which cmbList has to offer that
    // meeting's records.
    panel->meetingKey = QStringLiteral("2");
    if (!waitForSetUp(*panel) || !showActive(panel))
        return nullptr;
    panel->operateClearing(true);
    panel->cmbList->select(QLatin1String(record));
    // Compares what is really selected with what was asked for. A record that the list lacks gives
    // null here, and not an edit of some other row later on.
    return panel->cmbList->currentCode() == QLatin1String(record) ? panel : nullptr;
}

// Each race is run several times: which copy comes first differs from round to round.
const int rounds = 4;

// Drops the order and the repeats of a list. A test that has to notice a value stored twice also
// compares a size or the list itself, as ownersAddedAtOnceAreRegisteredOnce() does.
QSet<QString> toSet(const QStringList &list)
{
    return QSet<QString>(list.cbegin(), list.cend());
}

// The first field of each row. rowTexts() joins the fields with a bar, so "901|1|Первый" gives
// "901"; a first field that held a bar itself would be cut at it.
QStringList column(const QString &statement)
{
    QStringList values;
    for (const QString &row : TestDb::rowTexts(statement))
        values << row.section(QLatin1Char('|'), 0, 0);
    return values;
}

// Another copy registers an owner as present in a meeting and keeps its transaction open a
// while: this copy's work starts meanwhile.
bool registerInOtherCopy(QSqlDatabase db, const QString &meetingKey, const QString &owner)
{
    QSqlQuery insert(db);
    // The insert runs only if the begin succeeded. The owner is put into the statement as it
    // stands, so a caller can pass the word NULL for a participant without an owner. Key 9001 is
    // fixed, which allows one such row in a database.
    const bool registered = beginTransaction(db)
        && insert.exec(QStringLiteral("INSERT INTO vt_meeting_participants (participant_key, "
                                      "meeting_key, participant_type, owner_key) VALUES (9001, "
                                      "%1, 30012, %2)")
                           .arg(meetingKey, owner));
    // The row is written but not committed during this time. The work that this copy starts a
    // moment later therefore meets a row it cannot see yet.
    QThread::msleep(1500);
    // The commit stands first so that the level is closed even when the insert failed; the
    // insert's outcome is added afterwards.
    return commitTransaction(db) && registered;
}

// A new address typed as a line is saved; key is the one it took.
template<typename AddressEdit> bool saveTypedAddress(AddressEdit *edit, QString *key)
{
    edit->setText(QStringLiteral("г. Энск, ул. Садовая, д. 7"));
    // Saved before the key is read, because it is the save that gives the new address its key.
    const bool saved = edit->saveAddress();
    *key = edit->addressKey;
    return saved;
}

// The keys of house 1's owners, as its register lists them.
QStringList ownersOfHouse1()
{
    // The archive flag leaves out former owners. The order by key is what
    // ownersAddedAtOnceAreRegisteredOnce() compares the registered rows with.
    return column(QStringLiteral(
        "SELECT owner_key FROM vt_owners O JOIN accounts A ON A.account_code = O.account_code "
        "WHERE O.archive = 0 AND A.house_code = 1 ORDER BY owner_key"));
}

// A meeting of house 1 that nobody takes part in yet, numbered as its key.
void addMeetingOfHouse1(const QString &key)
{
    // The %1 stands for the key and also, in quotes, for the number. All meetings made here share
    // a house and a date, and the database refuses a second meeting of one number on one date, so
    // the number has to differ with the key.
    TestDb::exec(QStringLiteral("INSERT INTO vt_meetings (meeting_key, house_code, "
                                "meeting_number, meeting_date, voting_form) VALUES (%1, 1, "
                                "'%1', '2124-06-01', 30000)")
                     .arg(key));
}

// Another copy deletes meeting 100 as the card does, its rows of the tables first, and keeps
// its transaction open a while; false when the deletion failed.
bool meetingDeletedAtLength(QSqlDatabase db, const QStringList &tables)
{
    QSqlError lockError;
    QSqlQuery query(db);
    // The meeting's row is locked before anything is deleted. A writer that locks the same row
    // first, as a registration does, then waits for this transaction and does not slip in between
    // the deletions.
    bool deleted = beginTransaction(db)
        && lockRowForWriting(QStringLiteral("vt_meetings"), QStringLiteral("meeting_key"),
                             QStringLiteral("100"), &lockError, db);
    // The dependent rows go before the meeting itself. Once a step has failed, deleted stays false
    // and the statements after it are skipped.
    for (const QString &table : tables)
        deleted = deleted
            && query.exec(QStringLiteral("DELETE FROM %1 WHERE meeting_key = 100").arg(table));
    deleted
        = deleted && query.exec(QStringLiteral("DELETE FROM vt_meetings WHERE meeting_key = 100"));
    // The callers start their own work after 200 ms, well inside these 600 ms, so it meets a
    // deletion that is done but not committed.
    QThread::msleep(600);
    return commitTransaction(db) && deleted;
}

// An owner of house 2 who does not take part in its meeting 2 yet.
QString unregisteredOwner()
{
    // The inner query leaves out participants without an owner on purpose: NOT IN compared with a
    // list that holds a NULL is true for no row, and the result would be empty. Without such an
    // owner value(0) gives an empty string, which the callers check.
    return column(QStringLiteral("SELECT owner_key FROM vt_owners O JOIN accounts A ON "
                                 "A.account_code = O.account_code WHERE O.archive = 0 AND "
                                 "A.house_code = 2 AND owner_key NOT IN (SELECT owner_key FROM "
                                 "vt_meeting_participants WHERE meeting_key = 2 AND owner_key IS "
                                 "NOT NULL) ORDER BY owner_key"))
        .value(0);
}

// Another copy adds an agenda item as the agenda's save does: the number after the last, once
// more with the next one when a copy took that number meanwhile. Its keys lie far from this
// copy's, so that only the number can collide; its transaction stays open for a while after the
// insert.
bool addItemInOtherCopy(QSqlDatabase db, const QString &meetingKey, int holdMilliseconds)
{
    // Key and number are worked out when the statement runs. With the largest key 902 and the last
    // number 2 it stores key 1902 under number 3, and running it again after a refusal reads the
    // new maximum.
    const QString insert = QStringLiteral(
        "INSERT INTO vt_meeting_items (item_key, meeting_key, decision_type, item_number, "
        "item_text, voiting_propose) SELECT (SELECT coalesce(max(item_key), 0) + 1000 FROM "
        "vt_meeting_items), %1, 30013, (SELECT coalesce(max(item_number), 0) + 1 FROM "
        "vt_meeting_items WHERE meeting_key = %1), 'Их вопрос', 'Да'");
    QSqlError error;
    return runTransaction(
        [&] {
            // The lambda reports its error through failure, from which insertRetryingOnce judges
            // whether the number was taken and one more run makes sense. The connection is passed
            // along, as the default would be this copy's own.
            const bool inserted = insertRetryingOnce(
                [&](QSqlError *failure) {
                    QSqlQuery query(db);
                    if (query.exec(insert.arg(meetingKey)))
                        return true;
                    *failure = query.lastError();
                    return false;
                },
                &error, db);
            // Still inside the transaction, so the new number stays uncommitted for this long, and
            // this copy's insert of the same number has to wait for the outcome.
            QThread::msleep(holdMilliseconds);
            return inserted;
        },
        &error, db);
}

} // namespace

// Two copies of the program pressing Ok at the same instant on one database, and what the
// database itself refuses so that they cannot count, number or register anything twice.
class TestTwoCopies : public QObject
{
    Q_OBJECT

private:
    // One folder for the whole run: databaseFile() names the same path in each test, so a test has
    // to set up its database before it reads anything.
    QTemporaryDir m_dir;

    QString databaseFile() const { return m_dir.filePath(QStringLiteral("main.sqlite")); }

    bool createDemoDatabase() const
    {
        // The last argument asks for the demo rows on top of the schema; tests that bring a
        // fixture of their own leave it out and pass a script instead.
        return m_dir.isValid() && TestDb::createMainFile(databaseFile(), QString(), true).isOpen();
    }

    // The participants' panel of meeting 2, still being prepared, with the owner chosen as
    // present, ready to save.
    static void chooseToRegister(PanelMeetingParticipants *panel, const QString &owner)
    {
        // The dates lie a century ahead, so the meeting still counts as being prepared. They are
        // written before the panel reads the meeting.
        TestDb::exec("UPDATE vt_meetings SET meeting_date = '2124-09-14', protocol_date = "
                     "'2124-09-30' WHERE meeting_key = 2");
        QVERIFY(waitForSetUp(*panel));
        panel->meetingKey = QStringLiteral("2");
        panel->operateClearing(true);
        panel->cmbType->select(QStringLiteral("30012"));
        panel->cmbParticipant->cmbComboBox->select(owner);
        // A failing check leaves only this helper, not the test that called it. The callers
        // therefore ask QTest::currentTestFailed() right afterwards and return, before they save a
        // form that is not filled.
        QCOMPARE(panel->cmbParticipant->cmbComboBox->currentCode(), owner);
    }

    // Сидоров Иван entered in flat 10 with a half share from 01.02.2020, ready to save.
    static void enterHalfOfFlat10(PanelTenants *panel, const char *area)
    {
        // As with chooseToRegister(), a failure here ends only the helper, and the caller has to
        // ask QTest::currentTestFailed(). The share is typed as 1 of 2, and area is what the test
        // wants to see in the area field.
        QVERIFY(OwnersFixture::ready(panel));
        OwnersFixture::choosePremises(panel, QStringLiteral("1"), QStringLiteral("102"));
        panel->cmbPersonCode->select(QStringLiteral("4"));
        OwnersFixture::fillOwner(panel, "1", "2", area, "01.02.2020");
    }

    // Meeting 3 of house 3, no votes yet: items 901 and 902, a present owner 9001.
    static void addMeetingWithTwoItems()
    {
        TestDb::exec(QStringLiteral("INSERT INTO vt_meetings (meeting_key, house_code, "
                                    "meeting_number, meeting_date, voting_form) VALUES (3, 3, "
                                    "'1', '2024-06-01', 30000)"));
        TestDb::exec(QStringLiteral(
            "INSERT INTO vt_meeting_items (item_key, meeting_key, decision_type, item_number, "
            "item_text, voiting_propose) VALUES (901, 3, 30013, 1, 'Первый', 'Да'), (902, 3, "
            "30013, 2, 'Второй', 'Да')"));
        // The participant has no owner. Votes refer to the participant's key, so the tests need no
        // owner in house 3.
        TestDb::exec(QStringLiteral("INSERT INTO vt_meeting_participants (participant_key, "
                                    "meeting_key, participant_type, owner_key) VALUES (9001, 3, "
                                    "30012, NULL)"));
    }

    // Meeting 3's agenda, a row an item.
    static QStringList meetingThreeAgenda()
    {
        // Key, number and text together: compared before and after a refused write, the rows show
        // a lost item, a changed number and a changed text alike.
        return TestDb::rowTexts(
            QStringLiteral("SELECT item_key, item_number, item_text FROM vt_meeting_items WHERE "
                           "meeting_key = 3 ORDER BY item_key"));
    }

    // The agenda panel set up on meeting 3, cleared for a new item.
    static bool openOnMeetingThree(PanelMeetingLines &panel)
    {
        if (!waitForSetUp(panel))
            return false;
        panel.meetingKey = QStringLiteral("3");
        // The key is set first, because the clearing prepares the form for the meeting named
        // there.
        panel.operateClearing(true);
        return true;
    }

    // Runs the statements in one transaction and tells whether a unique index turned them down.
    // The script is cut at every semicolon, so no value in it may contain one. A script that
    // succeeds is committed and its rows stay, which is why anOlderDatabaseIsUpgraded() deletes
    // its duplicate again.
    static bool refused(const QString &script)
    {
        QSqlError error;
        const bool done = runTransaction(
            [&] {
                QSqlQuery query(mainDatabase);
                for (const QString &statement : script.split(QLatin1Char(';'))) {
                    // The first failure ends the script, and its error is the one judged. False
                    // makes runTransaction give up the transaction with the statements that ran
                    // before.
                    if (!query.exec(statement)) {
                        error = query.lastError();
                        return false;
                    }
                }
                return true;
            },
            &error);
        // False stands for a script that ran through and also for one that failed for another
        // reason than a key taken twice.
        return !done && isUniqueViolation(error);
    }

private slots:
    void cleanup()
    {
        // The windows go before the connections that their panels work on. Several tests create
        // windows without a parent and leave them to this call.
        deleteTopLevelWidgets();
        QCOMPARE(transactionDepth(), 0);
        TestDb::drop(QStringLiteral("VT_BASE"));
        TestDb::drop(QStringLiteral("FIAS_BASE"));
    }

    void theDatabaseKeepsOwnersAndNumbersUnique_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("refusal");
        // Copies the first present owner of meeting 1 into meeting %1 with type %2. Only the key
        // 9001 is new, so a refusal can come only from the pair of meeting and owner.
        const QString owner
            = QStringLiteral("INSERT INTO vt_meeting_participants (participant_key, meeting_key, "
                             "participant_type, owner_key) SELECT 9001, %1, %2, owner_key FROM "
                             "vt_meeting_participants WHERE meeting_key = 1 AND participant_type "
                             "= 30012 ORDER BY participant_key LIMIT 1");
        QTest::newRow("an owner present twice") << owner.arg("1", "30012") << true;
        QTest::newRow("an owner present and absent") << owner.arg("1", "30020") << true;
        // Presence and absence exclude each other for one owner, but an office does not: the
        // chairman is also present, and his second row has to be accepted.
        QTest::newRow("an owner present and chairman") << owner.arg("1", "30007") << false;
        QTest::newRow("an owner in another meeting") << owner.arg("2", "30012") << false;
        QTest::newRow("two items numbered 1")
            << QStringLiteral("INSERT INTO vt_meeting_items (item_key, meeting_key, "
                              "decision_type, item_number) VALUES (9001, 1, 30013, 1)")
            << true;
        // Repeats a current ownership with a date and an archive flag of the test's choice.
        // Passing the column's own name as the date copies the stored date, which makes the exact
        // repeat.
        const QString ownership
            = QStringLiteral("INSERT INTO vt_owners (owner_key, person_code, account_code, "
                             "ownership_date, archive) SELECT 9001, person_code, account_code, "
                             "%1, %2 FROM vt_owners WHERE archive = 0 AND ownership_date IS NOT "
                             "NULL ORDER BY owner_key LIMIT 1");
        QTest::newRow("an ownership entered twice") << ownership.arg("ownership_date", "0") << true;
        QTest::newRow("an ownership beside its archived row")
            << ownership.arg("ownership_date", "1") << false;
        // A unique index takes NULLs for different values, so two ownerships without a date may
        // stand side by side. The second needs the key 9002, as otherwise the primary key would
        // refuse it. The copy is there because replace() changes the string it is called on.
        QTest::newRow("ownerships without a date") << ownership.arg("NULL", "0") + ";"
                + QString(ownership).replace("9001", "9002").arg("NULL", "0")
                                                   << false;
        // Copies meeting 1 within its house. The three rows below change nothing, the date, and
        // the number, which shows that only number and date together have to be unique.
        const QString meeting
            = QStringLiteral("INSERT INTO vt_meetings (meeting_key, house_code, meeting_number, "
                             "meeting_date) SELECT 9001, house_code, %1, %2 FROM vt_meetings "
                             "WHERE meeting_key = 1");
        QTest::newRow("a meeting of a number on a date twice")
            << meeting.arg("meeting_number", "meeting_date") << true;
        QTest::newRow("a meeting of that number on another date")
            << meeting.arg("meeting_number", "'2019-04-21'") << false;
        QTest::newRow("another number on that date")
            << meeting.arg("meeting_number + 1", "meeting_date") << false;
        // The index is checked at each statement, so two numbers cannot be swapped directly. Item
        // 1 goes to 200, item 2 becomes 1, and the item at 200 becomes 2; no number is held twice
        // on the way.
        QTest::newRow("items 1 and 2 swapped through 200")
            << QStringLiteral("UPDATE vt_meeting_items SET item_number = 200 WHERE meeting_key = "
                              "1 AND item_number = 1;UPDATE vt_meeting_items SET item_number = 1 "
                              "WHERE meeting_key = 1 AND item_number = 2;UPDATE vt_meeting_items "
                              "SET item_number = 2 WHERE meeting_key = 1 AND item_number = 200")
            << false;
    }

    // The demo database is made from the schema script, as every new database is.
    void theDatabaseKeepsOwnersAndNumbersUnique()
    {
        QFETCH(QString, script);
        QFETCH(bool, refusal);
        QVERIFY(createDemoDatabase());
        QCOMPARE(refused(script), refusal);
    }

    // A database made before the unique indexes gets them when it is brought up, once.
    void anOlderDatabaseIsUpgraded()
    {
        QVERIFY(createDemoDatabase());
        // Takes the database back to its state before the unique indexes: the version table goes,
        // as do the four indexes, and a plain index on the agenda takes the place of the unique
        // one.
        QVERIFY(TestDb::runSql(mainDatabase,
                               QStringLiteral("DROP TABLE vt_schema_version;"
                                              "DROP INDEX vt_meeting_items_number;"
                                              "DROP INDEX vt_meeting_participants_owner_once;"
                                              "DROP INDEX vt_owners_ownership_once;"
                                              "DROP INDEX vt_meetings_number_once;"
                                              "CREATE INDEX vt_meeting_items_meeting ON "
                                              "vt_meeting_items (meeting_key, item_number);")));
        const QString duplicate
            = QStringLiteral("INSERT INTO vt_meeting_items (item_key, meeting_key, "
                             "decision_type, item_number) VALUES (9001, 1, 30013, 1)");
        // The duplicate is accepted, which proves that the indexes are really gone. It has to be
        // deleted again, since a unique index cannot be built over rows that repeat.
        QVERIFY(!refused(duplicate));
        TestDb::exec(QStringLiteral("DELETE FROM vt_meeting_items WHERE item_key = 9001"));
        QCOMPARE(MainSchema::bringUpToDate(mainDatabase).outcome, MainSchema::Upgrade::BroughtUp);
        // The second call finds the version recorded by the first and changes nothing.
        QCOMPARE(MainSchema::bringUpToDate(mainDatabase).outcome, MainSchema::Upgrade::Current);
        QVERIFY(refused(duplicate));
        QVERIFY(refused(QStringLiteral(
            "INSERT INTO vt_meeting_participants (participant_key, meeting_key, "
            "participant_type, owner_key) SELECT 9001, 1, 30020, owner_key FROM "
            "vt_meeting_participants WHERE meeting_key = 1 AND participant_type = 30012")));
        QVERIFY(refused(QStringLiteral(
            "INSERT INTO vt_owners (owner_key, person_code, account_code, ownership_date, "
            "archive) SELECT 9001, person_code, account_code, ownership_date, 0 FROM vt_owners "
            "WHERE archive = 0 AND ownership_date IS NOT NULL")));
        QVERIFY(refused(QStringLiteral(
            "INSERT INTO vt_meetings (meeting_key, house_code, meeting_number, meeting_date) "
            "SELECT 9001, house_code, meeting_number, meeting_date FROM vt_meetings")));
    }

    // Both copies add the whole register of house 1 to a new meeting: every owner takes part
    // once, each added by one copy; the copy that met the other's rows lists them.
    void ownersAddedAtOnceAreRegisteredOnce()
    {
        QVERIFY(createDemoDatabase());
        const QStringList owners = ownersOfHouse1();
        // With a register this long the two additions have time to meet in the middle.
        QVERIFY(owners.size() > 20);
        for (int round = 0; round < rounds; ++round) {
            // A new meeting in each round, 100 to 103, so that each race starts with nobody
            // registered.
            const QString meeting = QString::number(100 + round);
            addMeetingOfHouse1(meeting);
            MeetingOwners::Addition theirs;
            MeetingOwners::Addition mine;
            bool theyAdded = false;
            bool iAdded = false;
            QSqlError theirError;
            QSqlError myError;
            // The first function works for the other copy over the connection it is given, the
            // second for this copy over the main one. The results are read only after the call has
            // returned, when both are done.
            OtherCopy::atTheSameInstant(
                [&](QSqlDatabase db) {
                    theyAdded = MeetingOwners::add(meeting, owners, &theirs, &theirError, {}, db);
                },
                [&] { iAdded = MeetingOwners::add(meeting, owners, &mine, &myError); });
            QVERIFY2(theyAdded, qPrintable(theirError.text()));
            QVERIFY2(iAdded, qPrintable(myError.text()));
            QStringList registered = column(
                QStringLiteral("SELECT owner_key FROM vt_meeting_participants WHERE meeting_key = "
                               "%1 AND participant_type = 30012 ORDER BY owner_key")
                    .arg(meeting));
            // Sorted by value and not as text, where 10 would stand before 9. The comparison of
            // lists below then also notices an owner who is registered twice.
            std::sort(registered.begin(), registered.end(),
                      [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
            QCOMPARE(registered, owners);
            // The two lists of added owners share nobody and together make up the register. If
            // this copy added 1 to 10 and the other 11 to 25, the owners this copy reports as
            // registered meanwhile must be among 11 to 25, and the other way round.
            QVERIFY(!toSet(mine.added).intersects(toSet(theirs.added)));
            QCOMPARE(toSet(mine.added) + toSet(theirs.added), toSet(owners));
            QVERIFY(toSet(theirs.added).contains(toSet(mine.registeredMeanwhile)));
            QVERIFY(toSet(mine.added).contains(toSet(theirs.registeredMeanwhile)));
        }
    }

    // The other copy registers an owner of the register while this one adds them all: on a
    // server this copy meets his row at its insert and says whom it did not add; on SQLite it
    // begins only once the other has finished and finds him taking part. He takes part once.
    void theSecondCopyIsToldWhoWasRegisteredMeanwhile()
    {
        QVERIFY(createDemoDatabase());
        addMeetingOfHouse1(QStringLiteral("100"));
        // Has no parent and is left to cleanup(), which deletes the top-level windows.
        auto *window = new FrmSumOwners(nullptr, QStringLiteral("1"), QStringLiteral("100"));
        QVERIFY(showActive(window));
        PanelSumOwners *panel = window->panel;
        panel->loadRows();
        const int owners = panel->sumTable->rowCount();
        QVERIFY(owners > 20);
        // The owner in the first row is the one the other copy registers. His name is read now, to
        // be looked for in the message afterwards.
        const QString owner = panel->sumTable->item(0, PanelSumOwners::ColumnOwnerKey)->text();
        const QString name = panel->sumTable->item(0, PanelSumOwners::ColumnOwner)->text();
        DialogWatcher watcher;
        bool theyRegistered = false;
        // The other copy's registration starts first and holds its row open for 1.5 seconds; the
        // button is pressed in the meantime.
        OtherCopy::aMomentLater(
            [&](QSqlDatabase db) {
                theyRegistered = registerInOtherCopy(db, QStringLiteral("100"), owner);
            },
            [&] { QTest::mouseClick(panel->pbAddParticipants, Qt::LeftButton); });
        QVERIFY(theyRegistered);
        watcher.poll();
        if (TestDb::onServer()) {
            QCOMPARE(watcher.titles(), QStringList { "В участники собрания" });
            QVERIFY2(watcher.last().text.contains(name), qPrintable(watcher.last().text));
        } else {
            // Here the other copy has finished before this one reads who takes part, so there is
            // nobody to report.
            QCOMPARE(watcher.titles(), QStringList());
        }
        // Counts different owners and rows in one text. With 25 owners it has to read 25:25; an
        // owner registered twice would make it 25:26, and a missing one 24:24.
        QCOMPARE(column(QStringLiteral("SELECT count(DISTINCT owner_key) || ':' || count(*) FROM "
                                       "vt_meeting_participants WHERE meeting_key = 100")),
                 QStringList { QStringLiteral("%1:%1").arg(owners) });
    }

    // Both copies add an item to one agenda: the numbers run 1..n, none twice, no message.
    void itemsAddedAtOnceTakeTheirOwnNumbers()
    {
        QVERIFY(createDemoDatabase());
        TestDb::exec(QStringLiteral("INSERT INTO vt_meetings (meeting_key, house_code, "
                                    "meeting_number, meeting_date, voting_form) VALUES (3, 3, "
                                    "'1', '2024-06-01', 30000)"));
        // A local panel: it is destroyed when the test ends, before cleanup() drops the connection
        // it works on.
        PanelMeetingLines panel(nullptr, QString(), false, QString());
        QVERIFY(openOnMeetingThree(panel));
        DialogWatcher watcher;
        bool theyAdded = false;
        for (int round = 0; round < rounds; ++round) {
            // The form is filled afresh in each round, since each save is meant to add a new item.
            panel.cmbDecisionType->select(QStringLiteral("30013"));
            panel.edItemText->setPlainText(QStringLiteral("Мой вопрос"));
            panel.edVotingPropose->setPlainText(QStringLiteral("Да"));
            // Every other round this copy saves while the other's item is not committed yet.
            const bool meanwhile = round % 2 == 0;
            OtherCopy::atTheSameInstant(
                [&](QSqlDatabase db) {
                    theyAdded = addItemInOtherCopy(db, QStringLiteral("3"), meanwhile ? 1500 : 0);
                },
                [&] {
                    // The other copy inserts at once and commits after 1500 ms. Starting 300 ms
                    // later, this copy works out the same next number and runs into the
                    // uncommitted row. In the other rounds both start together.
                    if (meanwhile)
                        QThread::msleep(300);
                    panel.operateSaving();
                });
            QVERIFY(theyAdded);
        }
        watcher.poll();
        QCOMPARE(watcher.titles(), QStringList());
        QVERIFY(topLevelWindows<QErrDialog>().isEmpty());
        QStringList expected;
        // Four rounds with one item from each copy give eight items, so the numbers have to be
        // exactly 1 to 8, without a gap or a repeat.
        for (int number = 1; number <= 2 * rounds; ++number)
            expected << QString::number(number);
        QCOMPARE(column(QStringLiteral("SELECT item_number FROM vt_meeting_items WHERE "
                                       "meeting_key = 3 ORDER BY item_number")),
                 expected);
        // Four of the eight have to carry this copy's text, which shows that the save itself
        // succeeded in every round.
        QCOMPARE(column(QStringLiteral("SELECT count(*) FROM vt_meeting_items WHERE meeting_key "
                                       "= 3 AND item_text = 'Мой вопрос'")),
                 QStringList { QString::number(rounds) });
    }

    void votesSavedAtOnceConflict_data()
    {
        QTest::addColumn<bool>("reversed");
        QTest::newRow("tables sorted alike, no votes yet") << false;
        // Both copies replace stored votes: each would hold the row the other one needs next.
        QTest::newRow("tables sorted differently, votes stored") << true;
    }

    // Both copies save votes on the same owners and item, loaded without votes: one copy's
    // votes are stored whole, the other is told that they changed meanwhile and stores none.
    void votesSavedAtOnceConflict()
    {
        QFETCH(bool, reversed);
        QVERIFY(m_dir.isValid());
        TestDb::createMainFile(databaseFile(), VotingFixture::sql());
        // The fixture brings votes of its own; each round has to start from a known state.
        TestDb::exec(QStringLiteral("DELETE FROM vt_votes"));
        // More rows in the reversed case make it likelier that both copies are in the middle of
        // their lists at the same time.
        const int participants = reversed ? 20 : 5;
        // The value each copy believes to be stored: 0 for no vote, or the vote that is inserted
        // below. The store compares it with the database to find out that another copy was faster.
        const int loaded = reversed ? int(VoteValue::Abstained) : 0;
        // The fixture holds 18 participants.
        TestDb::exec(QStringLiteral("INSERT INTO vt_meeting_participants (participant_key, "
                                    "meeting_key, participant_type) VALUES (19, 1, 30012), "
                                    "(20, 1, 30012)"));
        // Each round works on an item of its own, so the votes of one round cannot influence the
        // next.
        for (int item = 1; item <= rounds; ++item) {
            // Runs only when votes are to be stored beforehand. The key is item times 100 plus
            // participant: participant 7 of item 2 gets 207, so keys do not collide between
            // rounds.
            for (int participant = 1; loaded != 0 && participant <= participants; ++participant)
                TestDb::exec(QStringLiteral("INSERT INTO vt_votes (vote_key, item_key, "
                                            "participant_key, vote_value) VALUES (%1, %2, %3, %4)")
                                 .arg(item * 100 + participant)
                                 .arg(item)
                                 .arg(participant)
                                 .arg(loaded));
            // One change for each participant: the cell of item and participant, the value loaded
            // and the new vote. Both copies get the same cells and differ only in the vote.
            const auto changes = [&](int vote) {
                QList<VoteEntry::Change> list;
                for (int participant = 1; participant <= participants; ++participant)
                    list.append(
                        { { QString::number(item), QString::number(participant) }, loaded, vote });
                return list;
            };
            VoteEntry::StoreResult theirs = VoteEntry::StoreFailed;
            VoteEntry::StoreResult mine = VoteEntry::StoreFailed;
            QSqlError theirError;
            QSqlError myError;
            // Every other round the other copy's save is not committed yet when this one's
            // writes: its transaction stays open a while after the votes.
            const bool meanwhile = item % 2 == 1;
            OtherCopy::atTheSameInstant(
                [&](QSqlDatabase db) {
                    QList<VoteEntry::Change> their = changes(30017);
                    // The other copy hands its cells over from the last to the first. Written in
                    // the order given, each copy could hold a row the other one waits for.
                    if (reversed)
                        std::reverse(their.begin(), their.end());
                    // An outer transaction around the store keeps its votes uncommitted through
                    // the pause. False is returned when the votes were not stored, so the
                    // transaction is then not committed.
                    runTransaction(
                        [&] {
                            theirs = VoteEntry::store(their, &theirError, db);
                            QThread::msleep(meanwhile ? 1500 : 0);
                            return theirs == VoteEntry::Stored;
                        },
                        &theirError, db);
                },
                [&] {
                    if (meanwhile)
                        QThread::msleep(300);
                    mine = VoteEntry::store(changes(30016), &myError);
                });
            // A conflict is an expected result, a database error is not. A deadlock between the
            // two saves would show up here as StoreFailed.
            QVERIFY2(mine != VoteEntry::StoreFailed, qPrintable(myError.text()));
            QVERIFY2(theirs != VoteEntry::StoreFailed, qPrintable(theirError.text()));
            // Exactly one of the two may have stored its votes: both would mean that one overwrote
            // the other unseen, none that both were turned away.
            QVERIFY((mine == VoteEntry::Stored) != (theirs == VoteEntry::Stored));
            const QString winner
                = mine == VoteEntry::Stored ? QStringLiteral("30016") : QStringLiteral("30017");
            // Each participant has to carry the winner's vote. With five participants and this
            // copy ahead the list is 30016 five times; a mixture would show that the loser wrote a
            // part.
            QCOMPARE(column(QStringLiteral("SELECT vote_value FROM vt_votes WHERE item_key = %1")
                                .arg(item)),
                     QVector<QString>(participants, winner).toList());
        }
    }

    void aRenumberingHeldByAnotherCopySaysTheDatabaseIsBusy_data()
    {
        QTest::addColumn<QString>("action");
        // In each of the three cases item 902 has to get another number: it changes places with
        // item 901, or moves up from 2 to 1 when 901 is deleted. That is the row the other copy
        // holds.
        QTest::newRow("item 1 moved down") << "down";
        QTest::newRow("item 2 moved up") << "up";
        QTest::newRow("item 1 deleted") << "delete";
    }

    // Another copy writes the minutes of item 902 of meeting 3 and keeps its transaction open
    // longer than this copy waits: the renumbering this copy starts meanwhile ends in the words
    // of every other lock wait, said once, and the agenda stays as it was.
    void aRenumberingHeldByAnotherCopySaysTheDatabaseIsBusy()
    {
        QFETCH(QString, action);
        QVERIFY(createDemoDatabase());
        addMeetingWithTwoItems();
        const QStringList before = meetingThreeAgenda();
        // Short enough to run out while the other copy's transaction is still open; a longer wait
        // would let the renumbering succeed.
        QVERIFY(OtherCopy::setMainLockWait(300));
        PanelMeetingLines panel(nullptr, QString(), false, QString());
        QVERIFY(openOnMeetingThree(panel));
        // Item 902 is the one that can move up; the other two actions start from item 901.
        panel.cmbList->select(action == QLatin1String("up") ? QStringLiteral("902")
                                                            : QStringLiteral("901"));
        DialogWatcher watcher;
        const bool deletion = action == QLatin1String("delete");
        // The answer is prepared before the deletion starts, since its question comes up while the
        // call below is running.
        if (deletion)
            watcher.answerNext(QDialogButtonBox::Yes);

        // The check is on the other copy's write, which has to succeed; what became of this copy's
        // action is examined below.
        QVERIFY(
            OtherCopy::writtenWhileSaving(QStringLiteral("UPDATE vt_meeting_items SET listen = 'Их "
                                                         "протокол' WHERE item_key = 902"),
                                          [&] {
                                              if (deletion)
                                                  panel.operateDeletion();
                                              else if (action == QLatin1String("up"))
                                                  panel.pbPred->click();
                                              else
                                                  panel.pbSucc->click();
                                          }));

        watcher.poll();
        // The deletion's question comes first.
        QStringList messages = errorWindowMessages();
        // The deletion's question is box 0 and is passed over. Error windows and message boxes are
        // gathered in one list, so that the refusal is counted once wherever it is shown.
        for (int i = deletion ? 1 : 0; i < watcher.count(); ++i)
            messages << watcher.seen.at(i).text;
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().contains(QStringLiteral(
                     "База данных занята другой копией программы, которая сейчас сохраняет свои "
                     "данные. Действие не выполнено: повторите его немного позже.")),
                 qPrintable(messages.first()));
        // A renumbering that stopped halfway would leave a changed number here.
        QCOMPARE(meetingThreeAgenda(), before);
    }

    // Another copy saves a vote on item 902 of meeting 3 and keeps its transaction open a while;
    // this copy's agenda writes meanwhile: it waits, finds the vote and refuses in words.
    void anAgendaWriteDuringAVoteSaveIsRefused_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("text");
        const QString changesRefused = QStringLiteral(
            "Изменения в повестку дня внести нельзя, поскольку для собрания имеются результаты "
            "голосования");
        const QString agendaLocked = QStringLiteral(
            "Редактирование повестки дня не возможно, так как имеются результаты голосования!");
        // Adding and changing go through the same save and get the same words; the deletion and
        // the move have texts of their own.
        QTest::newRow("addition") << "add" << changesRefused;
        QTest::newRow("change") << "change" << changesRefused;
        QTest::newRow("deletion")
            << "delete"
            << "Имеются результаты голосования. Вопрос из повестки дня удалить нельзя!";
        QTest::newRow("move up") << "up" << agendaLocked;
    }

    void anAgendaWriteDuringAVoteSaveIsRefused()
    {
        QFETCH(QString, write);
        QFETCH(QString, text);
        QVERIFY(createDemoDatabase());
        addMeetingWithTwoItems();
        // Taken before the panel opens; no form of the write may change it.
        const QStringList before = meetingThreeAgenda();
        PanelMeetingLines panel(nullptr, QString(), false, QString());
        QVERIFY(openOnMeetingThree(panel));
        if (write == QLatin1String("add")) {
            panel.cmbDecisionType->select(QStringLiteral("30013"));
            panel.edItemText->setPlainText(QStringLiteral("Третий"));
            panel.edVotingPropose->setPlainText(QStringLiteral("Да"));
        } else {
            panel.cmbList->select(QStringLiteral("902"));
            // Makes sure that item 902 is really loaded before its text is changed; otherwise the
            // save could be refused for another reason.
            QCOMPARE(panel.edItemNumber->text(), QStringLiteral("2"));
            panel.edItemText->setPlainText(QStringLiteral("Второй, исправлен"));
        }
        DialogWatcher watcher;
        // Meant for the deletion's question, which has to be answered with Yes for the refusal to
        // be reached.
        watcher.answerNext(QDialogButtonBox::Yes);
        VoteEntry::StoreResult theirs = VoteEntry::StoreFailed;
        OtherCopy::aMomentLater(
            [&](QSqlDatabase db) {
                // One vote on item 902 by participant 9001, for whom no vote was stored before.
                // This copy's panel was opened earlier and so knows nothing of it.
                theirs = OtherCopy::votesStoredAtLength(db, { { { "902", "9001" }, 0, 30016 } });
            },
            [&] {
                if (write == QLatin1String("delete"))
                    panel.operateDeletion();
                else if (write == QLatin1String("up"))
                    panel.pbPred->click();
                else
                    panel.operateSaving();
            });
        watcher.poll();
        // Without the other copy's vote in the database there would be no reason to refuse.
        QCOMPARE(theirs, VoteEntry::Stored);
        // Only the last box is compared, because the deletion shows its question before it
        // refuses.
        QCOMPARE(watcher.last().text, text);
        QVERIFY(topLevelWindows<QErrDialog>().isEmpty());
        QCOMPARE(meetingThreeAgenda(), before);
    }

    // Another copy registers a participant of meeting 3 as its panel does, the meeting's row
    // taken first, while this copy deletes the meeting: it waits and refuses in words.
    void aMeetingDeletedWhileAParticipantIsRegisteredIsKept()
    {
        QVERIFY(createDemoDatabase());
        // The meeting has neither items nor participants, so at the moment the deletion starts
        // nothing stored stands against it.
        TestDb::exec(QStringLiteral("INSERT INTO vt_meetings (meeting_key, house_code, "
                                    "meeting_number, meeting_date, voting_form) VALUES (3, 3, "
                                    "'1', '2024-06-01', 30000)"));
        PanelMeetingHead card(nullptr, QString(), true, QString());
        card.show();
        card.operateClearing(true);
        card.cmbList->select(QStringLiteral("3"));
        // Confirms that the card has loaded the meeting that is about to be deleted.
        QCOMPARE(card.meetingKey, QStringLiteral("3"));
        DialogWatcher watcher;
        watcher.answerNext(QDialogButtonBox::Yes);
        bool registered = false;
        OtherCopy::aMomentLater(
            [&](QSqlDatabase db) {
                QSqlError error;
                // The first of two levels. It takes the lock on the meeting's row, on which the
                // deletion in this copy has to wait.
                registered = beginTransaction(db)
                    && lockRowForWriting(QStringLiteral("vt_meetings"),
                                         QStringLiteral("meeting_key"), QStringLiteral("3"), &error,
                                         db);
                // registerInOtherCopy() opens and closes an inner level; its pause of 1.5 seconds
                // passes while the row is locked, and only the commit here makes the participant
                // visible. The owner is the word NULL, put into the statement as it stands.
                registered = registerInOtherCopy(db, QStringLiteral("3"), QStringLiteral("NULL"))
                    && commitTransaction(db) && registered;
            },
            [&] { card.operateDeletion(); });
        watcher.poll();
        QVERIFY(registered);
        // The last box is the refusal; the question answered with Yes came before it.
        QCOMPARE(watcher.last().text,
                 QStringLiteral("Имеются участники собрания. Собрание удалить нельзя!"));
        QCOMPARE(column(QStringLiteral("SELECT meeting_key FROM vt_meetings WHERE meeting_key = "
                                       "3")),
                 QStringList { "3" });
    }

    // The other copy deletes a meeting as the card does, its row taken first, while this copy
    // adds the register's owners to it: the addition waits and adds nobody to a meeting gone.
    void ownersAddedToAMeetingDeletedMeanwhileAreNotAdded()
    {
        QVERIFY(createDemoDatabase());
        addMeetingOfHouse1(QStringLiteral("100"));
        const QStringList owners = ownersOfHouse1();
        bool deleted = false;
        // Starts as true, so that a call that was not made would fail the check below just as a
        // wrong success would.
        bool added = true;
        MeetingOwners::Addition addition;
        QSqlError error;
        OtherCopy::atTheSameInstant(
            [&](QSqlDatabase db) { deleted = meetingDeletedAtLength(db, {}); },
            [&] {
                // Starts while the deletion is written but not committed: it holds on for 600 ms.
                QThread::msleep(200);
                added = MeetingOwners::add(QStringLiteral("100"), owners, &addition, &error);
            });
        QVERIFY(deleted);
        QVERIFY(!added);
        // meetingGone tells a meeting that has vanished from a database error, which would also
        // make add() return false.
        QVERIFY2(addition.meetingGone, qPrintable(error.text()));
        QCOMPARE(
            column(QStringLiteral(
                "SELECT participant_key FROM vt_meeting_participants WHERE meeting_key = 100")),
            QStringList());
    }

    // One copy deletes the meeting as the card does while the other prints its papers, which
    // number the ballots: the print is refused in words and keeps no number, and the next
    // meeting stored under the key numbers its ballots from 1.
    void aPrintOfAMeetingDeletedMeanwhileKeepsNoNumbers()
    {
        QVERIFY(createDemoDatabase());
        addMeetingOfHouse1(QStringLiteral("100"));
        bool deleted = false;
        bool printed = true;
        DialogWatcher boxes;
        OtherCopy::atTheSameInstant(
            [&](QSqlDatabase db) {
                // The ballot numbers of the meeting are deleted before the meeting, as rows that
                // depend on it.
                deleted = meetingDeletedAtLength(db, { "vt_meeting_ballots" });
            },
            [&] {
                QThread::msleep(200);
                // An empty optional means that the print was refused. The sleep before it puts the
                // call into the time when the deletion is not committed yet.
                printed = meetingAddressees(QStringLiteral("100"), true).has_value();
            });
        boxes.poll();
        QVERIFY(deleted);
        QVERIFY(!printed);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().text,
                 QStringLiteral("Собрание удалено в другой копии программы: "
                                "документ не сформирован."));
        // Numbers left behind under key 100 would be taken over by the next meeting that gets this
        // key.
        QCOMPARE(column(QStringLiteral("SELECT count(*) FROM vt_meeting_ballots WHERE "
                                       "meeting_key = 100")),
                 QStringList { "0" });

        // The key is used again on purpose. The first addressee has to get ballot 1; leftovers of
        // the deleted meeting would give another number.
        addMeetingOfHouse1(QStringLiteral("100"));
        const std::optional<QVector<RegisteredOwner>> addressees
            = meetingAddressees(QStringLiteral("100"), true);
        QVERIFY(addressees && !addressees->isEmpty());
        QCOMPARE(addressees->first().ballot, 1);
    }

    // Another copy deletes the meeting this copy shows, as the card does: each of its papers,
    // built or pressed for on its tab, is then refused in words, and no file is made.
    void aPaperOfAMeetingDeletedMeanwhileIsRefused_data()
    {
        QTest::addColumn<QString>("paper");
        // The names without "pressed" call the report functions directly; the ones with it go
        // through the print button of the tab that shows the meeting.
        for (const char *paper :
             { "ballots", "notice", "individual notices", "protocol", "presence list", "results",
               "ballots pressed", "notice pressed", "protocol pressed", "results pressed" })
            QTest::newRow(paper) << QString::fromLatin1(paper);
    }

    void aPaperOfAMeetingDeletedMeanwhileIsRefused()
    {
        QFETCH(QString, paper);
        QVERIFY(createDemoDatabase());
        addMeetingOfHouse1(QStringLiteral("100"));
        // The meeting gets an item and a present owner, so that each paper would have something to
        // print and the deletion remains the only reason for a refusal.
        TestDb::exec(QStringLiteral(
            "INSERT INTO vt_meeting_items (item_key, meeting_key, decision_type, item_number, "
            "item_text, voiting_propose) VALUES (1000, 100, 30013, 1, 'Вопрос', 'Да')"));
        TestDb::exec(QStringLiteral("INSERT INTO vt_meeting_participants (participant_key, "
                                    "meeting_key, participant_type, owner_key) VALUES (9100, 100, "
                                    "30012, %1)")
                         .arg(ownersOfHouse1().value(0)));
        DocumentFolder folder;
        QVERIFY(folder.isValid());
        const QString meeting = QStringLiteral("100");
        // Chosen and prepared while the meeting is still there, and called only after the other
        // copy has deleted it. The panels therefore show a meeting that no longer exists.
        std::function<void()> print;
        if (paper == QLatin1String("ballots")) {
            // The report function returns an empty string when no document was made. A check that
            // fails in here leaves only the lambda, but the test is marked as failed all the same.
            print = [&] { QCOMPARE(CreateBulletinsReport(meeting), QString()); };
        } else if (paper == QLatin1String("notice")) {
            print = [&] {
                QCOMPARE(CreateMessageReport(meeting, true, false, false, QString()), QString());
            };
        } else if (paper == QLatin1String("individual notices")) {
            print = [&] {
                QCOMPARE(CreateMessageReport(meeting, false, true, false, QString()), QString());
            };
        } else if (paper == QLatin1String("protocol")) {
            print = [&] { QCOMPARE(CreateProtocolReport(meeting, "0", false), QString()); };
        } else if (paper == QLatin1String("presence list")) {
            print = [&] { QCOMPARE(CreateProtocolReport(meeting, "AppOwners", false), QString()); };
        } else if (paper == QLatin1String("results")) {
            print = [&] { QCOMPARE(CreateVotesReport(meeting, "1000"), QString()); };
        } else if (paper.startsWith(QLatin1String("ballots")) || paper.startsWith("notice")) {
            // The plain names were dealt with above, so only the "pressed" rows reach this branch.
            // Moved further up, the comparison by beginning would catch them as well.
            auto *agenda = new PanelMeetingLines(nullptr, QString(), false, meeting);
            QVERIFY(waitForSetUp(*agenda));
            agenda->operateClearing(true);
            // The agenda tab prints two kinds of paper by one button; the notice is kind 0 and the
            // ballots are kind 1.
            agenda->cmbPrintKind->select(paper.startsWith("notice") ? "0" : "1");
            print = [agenda] { QTest::mouseClick(agenda->pbPrint, Qt::LeftButton); };
        } else if (paper.startsWith(QLatin1String("protocol"))) {
            auto *minutes = new PanelProtocolLines(nullptr, QString(), true, meeting);
            QVERIFY(waitForSetUp(*minutes));
            minutes->operateClearing(true);
            print = [minutes] { QTest::mouseClick(minutes->pbPrint, Qt::LeftButton); };
        } else {
            auto *voting = new PanelVoting(nullptr, meeting);
            voting->populate();
            voting->cmbItem->select(0);
            // The button depends on a chosen item; a click on a disabled button would do nothing,
            // and the test would wait for a message in vain.
            QVERIFY(voting->pbPrint->isEnabled());
            print = [voting] { QTest::mouseClick(voting->pbPrint, Qt::LeftButton); };
        }
        {
            // The block ends the life of the query and of the handle before the connection is
            // removed below.
            QSqlDatabase other = OtherCopy::open(QStringLiteral("OTHER_COPY"));
            QSqlQuery deletion(other);
            // Items and participants go first, then the meeting they refer to.
            QVERIFY(deletion.exec("DELETE FROM vt_meeting_items WHERE meeting_key = 100"));
            QVERIFY(deletion.exec("DELETE FROM vt_meeting_participants WHERE meeting_key = 100"));
            QVERIFY(deletion.exec("DELETE FROM vt_meetings WHERE meeting_key = 100"));
            other.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("OTHER_COPY"));

        // Would press on through the print dialog if it came up. The check of done() below demands
        // that it does not: the refusal has to come before the user is asked how to print.
        const WhenShown<QPrnDialog> dialog(
            [](QPrnDialog *prn) { QTest::mouseClick(prn->pbPrint, Qt::LeftButton); });
        DialogWatcher boxes;
        print();
        boxes.poll();
        QStringList told;
        for (const SeenDialog &box : qAsConst(boxes.seen))
            told << box.text;
        // The whole list is compared, so a second box would fail the test as much as a wrong text.
        QCOMPARE(told,
                 QStringList { "Собрание удалено в другой копии программы: документ не "
                               "сформирован." });
        QVERIFY(!dialog.done());
        QCOMPARE(folder.reports(), QStringList());
    }

    void aVoteSaveDuringADeletionIsRefused_data()
    {
        // The expected result travels as an int, a type that Qt Test can carry without a
        // declaration.
        QTest::addColumn<QString>("deletion");
        QTest::addColumn<int>("refusal");
        QTest::newRow("item") << "DELETE FROM vt_meeting_items WHERE item_key = 902"
                              << int(VoteEntry::ItemGoneMeanwhile);
        QTest::newRow("participant")
            << "DELETE FROM vt_meeting_participants WHERE participant_key = 9001"
            << int(VoteEntry::ParticipantGoneMeanwhile);
    }

    // Another copy deletes an item or a participant of meeting 3 as its panels do, the meeting's
    // row taken first, and keeps its transaction open a while; this copy's vote save on them
    // meanwhile waits and stores nothing.
    void aVoteSaveDuringADeletionIsRefused()
    {
        QFETCH(QString, deletion);
        QFETCH(int, refusal);
        QVERIFY(createDemoDatabase());
        addMeetingWithTwoItems();
        VoteEntry::StoreResult mine = VoteEntry::StoreFailed;
        QSqlError myError;
        // The last argument names the row that the other copy locks before it deletes: meeting 3,
        // the parent of the item and of the participant. The vote save has to wait there and then
        // look again at what is left.
        QVERIFY(OtherCopy::writtenWhileSaving(
            deletion,
            [&] {
                mine = VoteEntry::store({ { { "902", "9001" }, 0, 30016 } }, &myError);
            },
            { QStringLiteral("vt_meetings"), QStringLiteral("meeting_key"), QStringLiteral("3") }));
        // The result says which of the two is gone, so that the user can be told; a plain
        // StoreFailed would not do.
        QVERIFY2(mine == refusal, qPrintable(myError.text()));
        QCOMPARE(column(QStringLiteral("SELECT count(*) FROM vt_votes WHERE item_key = 902")),
                 QStringList { "0" });
    }

    // While a save's refusal or question is shown, its transaction is over: the other copy
    // saves meanwhile.
    void noBoxIsShownInsideASave_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");
        QTest::newRow("agenda: Разное") << "Разное"
                                        << "Ошибка формирования вопроса повестки дня";
        QTest::newRow("agenda: votes recorded meanwhile") << "locked"
                                                          << "Ошибка сохранения повестки дня";
        QTest::newRow("agenda: the later items not renumbered") << "renumbering"
                                                                << "Ошибка перенумерации";
        QTest::newRow("owners: no owner in the register") << "owner mark"
                                                          << "Изменение типа собственика";
        QTest::newRow("owners: area not positive") << "area"
                                                   << "Ошибка ввода";
        QTest::newRow("card: protocol 11 days after the decisions") << "late protocol"
                                                                    << "Предупреждение";
    }

    void noBoxIsShownInsideASave()
    {
        QFETCH(QString, kind);
        QFETCH(QString, title);
        QVERIFY(m_dir.isValid());
        const bool renumbering = kind == QLatin1String("renumbering");
        const bool agenda
            = kind == QStringLiteral("Разное") || kind == QLatin1String("locked") || renumbering;
        const bool card = kind == QLatin1String("late protocol");
        // The card is tested on the demo rows, the agenda on the voting fixture and the owners on
        // the register fixture. The last argument is true only for the card and brings in the demo
        // rows.
        TestDb::createMainFile(databaseFile(),
                               card         ? QString()
                                   : agenda ? VotingFixture::sql()
                                            : OwnersFixture::registerSql(),
                               card);
        QSqlDatabase other = OtherCopy::open(QStringLiteral("OTHER"));
        other.close();
        // If this copy still held a transaction while a box is shown, the other copy's write would
        // fail after 200 ms, and the test would see that instead of hanging.
        setLockWait(other, 200);
        QVERIFY(other.open());
        // Every box is answered No; what the first shows and what the other copy could do
        // meanwhile are kept.
        struct Shown
        {
            QString title;
            int depth;
            bool otherSaved;
        };
        QList<Shown> shown;
        QTimer answerer;
        // A modal box runs an event loop of its own, in which this timer goes on firing. That is
        // how the test can act in the middle of a save that has not returned yet.
        QObject::connect(&answerer, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // The box may exist before it is on the screen; the next tick tries again.
            if (!box || !box->isVisible())
                return;
            QSqlQuery write(other);
            // Begin, write and commit as another copy would do them. The three succeed only if no
            // transaction of this copy stands in the way.
            const bool saved = beginTransaction(other)
                && write.exec(QStringLiteral("UPDATE vt_meetings SET comment = 'их' WHERE "
                                             "meeting_key = 1"))
                && commitTransaction(other);
            // A write that failed leaves its level open. It is closed here, so that the attempt at
            // the next box starts from depth 0.
            if (transactionDepth(other) > 0)
                rollbackTransaction(other);
            // The depth is that of this copy's own connection at the moment the box is shown; it
            // is noted before the box is closed.
            shown.append({ box->windowTitle(), transactionDepth(), saved });
            box->done(QMessageBox::No);
        });
        answerer.start(10);
        std::unique_ptr<QWidget> panel;
        if (agenda) {
            auto *lines = new PanelMeetingLines(nullptr, QString(), false, QString());
            panel.reset(lines);
            if (renumbering) {
                // The first of meeting 6's ten items is deleted; the others keep their numbers.
                // The agenda lists its items with the names of their decision types.
                TestDb::exec(QStringLiteral("INSERT INTO Internal_Lists (Internal_List_Key, "
                                            "Internal_List_Name, Internal_List_Type_Key) VALUES "
                                            "(30013, 'простым большинством', 3003)"));
                // Makes the updates of the agenda fail, so the deletion gets as far as the
                // renumbering and breaks off there.
                QVERIFY(OtherCopy::failUpdatesOf(QStringLiteral("vt_meeting_items")));
                QVERIFY(waitForSetUp(*lines));
                lines->meetingKey = QStringLiteral("6");
                lines->operateClearing(true);
                lines->cmbList->select(QStringLiteral("9"));
                // Without a question the deletion goes straight ahead. The timer answers each box
                // with No, which would end it before the renumbering.
                lines->deleteQuestion.clear();
                lines->operateDeletion();
                // Still ten items: the failed renumbering took the deletion of the first item back
                // with it.
                QCOMPARE(column(QStringLiteral("SELECT count(*) FROM vt_meeting_items WHERE "
                                               "meeting_key = 6")),
                         QStringList { "10" });
            } else {
                lines->meetingKey = QStringLiteral("2");
                lines->operateClearing(true);
                lines->cmbDecisionType->select(QStringLiteral("30013"));
                lines->edItemText->setPlainText(kind == QStringLiteral("Разное")
                                                    ? QStringLiteral("Разное")
                                                    : QStringLiteral("Вопрос"));
                lines->edVotingPropose->setPlainText(QStringLiteral("Да"));
                // Stored only after the panel has loaded meeting 2, so the panel learns of the
                // vote no sooner than in its save.
                if (kind == QLatin1String("locked"))
                    TestDb::exec(QStringLiteral("INSERT INTO vt_votes (vote_key, item_key, "
                                                "participant_key, vote_value) VALUES (90, 6, 9, "
                                                "30016)"));
                lines->operateSaving();
            }
        } else if (card) {
            auto *head = new PanelMeetingHead(nullptr, QString(), true, QString());
            panel.reset(head);
            head->show();
            head->operateClearing(true);
            head->cmbList->select(QStringLiteral("1"));
            // Far enough from the decisions of meeting 1 to bring up the warning, to which the
            // timer answers No.
            head->edProtocolDate->setText(QStringLiteral("11.05.2019"));
            head->operateSaving();
        } else {
            auto *tenants = new PanelTenants(nullptr, QString(), false);
            panel.reset(tenants);
            QVERIFY(OwnersFixture::ready(tenants));
            // Person 6 is no owner in the register; person 4 is one, with an area typed 0.
            const bool area = kind == QLatin1String("area");
            OwnersFixture::choosePremises(tenants, QStringLiteral("1"),
                                          area ? QStringLiteral("102") : QStringLiteral("103"));
            tenants->cmbPersonCode->select(area ? QStringLiteral("4") : QStringLiteral("6"));
            // Only the area differs in kind: 0 is refused as not positive, while 20.5 lets the
            // save go on to the question about the owner's type.
            OwnersFixture::fillOwner(tenants, "1", "2", area ? "0" : "20.5", "01.02.2020");
            tenants->pbOk->click();
        }
        // Stopped before the connection that its handler uses is closed.
        answerer.stop();
        // A save that shows no box at all would otherwise pass, since the loop below would have
        // nothing to check.
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown.first().title, title);
        for (const Shown &box : qAsConst(shown)) {
            // Each box counts and not just the first: the transaction must be over at every one of
            // them, and the other copy must have been able to save.
            QCOMPARE(box.depth, 0);
            QVERIFY2(box.otherSaved, qPrintable(box.title));
        }
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("OTHER"));
    }

    // Both copies save the appendix list of one meeting: the list stored is one copy's, whole.
    void appendixListsSavedAtOnceAreStoredOnce()
    {
        QVERIFY(createDemoDatabase());
        // Ten appendices numbered 3 to 12, whose names carry the owner of the list: "их 3" to "их
        // 12" for the other copy. A mixture of two lists can thus be recognised by the names.
        const auto list = [](const QString &whose) {
            QList<PanelApps::Appendix> appendices;
            for (int number = 3; number <= 12; ++number)
                appendices.append({ AppendixType::UserAppendix, QString::number(number),
                                    QStringLiteral("%1 %2").arg(whose).arg(number),
                                    QStringLiteral("1") });
            return appendices;
        };
        const auto names = [](const QList<PanelApps::Appendix> &appendices) {
            QStringList texts;
            for (const PanelApps::Appendix &appendix : appendices)
                texts << appendix.name;
            return texts;
        };
        for (int round = 0; round < rounds; ++round) {
            // Every other round the other copy's list is not committed yet when this one's
            // save begins.
            const bool meanwhile = round % 2 == 0;
            bool theyStored = false;
            bool iStored = false;
            QSqlError theirError;
            QSqlError myError;
            OtherCopy::atTheSameInstant(
                [&](QSqlDatabase db) {
                    runTransaction(
                        [&] {
                            // The list is stored inside an outer transaction, so that it stays
                            // uncommitted during the pause that follows.
                            theyStored = PanelApps::storeList(QStringLiteral("1"), list("их"),
                                                              &theirError, db);
                            QThread::msleep(meanwhile ? 1500 : 0);
                            return theyStored;
                        },
                        &theirError, db);
                },
                [&] {
                    if (meanwhile)
                        QThread::msleep(300);
                    iStored = PanelApps::storeList(QStringLiteral("1"), list("мой"), &myError);
                });
            // Both saves have to succeed. Whichever comes second replaces the first list; it
            // neither fails nor adds to it.
            QVERIFY2(theyStored, qPrintable(theirError.text()));
            QVERIFY2(iStored, qPrintable(myError.text()));
            const QStringList stored = column(QStringLiteral(
                "SELECT name FROM vt_protocol_app WHERE meeting_key = 1 ORDER BY app_number"));
            // Either list may win, but it has to be whole: ten names of one copy. Twenty rows, or
            // names of both, would mean that the saves ran into each other.
            QVERIFY2(stored == names(list("их")) || stored == names(list("мой")),
                     qPrintable(stored.join(QLatin1Char(','))));
        }
    }

    // While another copy adds a whole register to one meeting in a long transaction, this copy
    // registers an owner in another meeting: on a server no key of the other copy holds it; on
    // SQLite, where one copy writes at a time, its wait ends in words.
    void aRegistrationIsNotHeldByAnotherMeetingsAddition()
    {
        QVERIFY(createDemoDatabase());
        addMeetingOfHouse1(QStringLiteral("100"));
        const QStringList owners = ownersOfHouse1();
        const QString owner = unregisteredOwner();
        QVERIFY(!owner.isEmpty());
        // A second is this copy's longest wait.
        QVERIFY(OtherCopy::setMainLockWait(1000));
        PanelMeetingParticipants panel(nullptr, QString(), true, QString());
        chooseToRegister(&panel, owner);
        // chooseToRegister() checks inside itself and can return only to here, so its failure has
        // to be asked for.
        if (QTest::currentTestFailed())
            return;
        bool theyAdded = false;
        MeetingOwners::Addition theirs;
        QSqlError theirError;
        qint64 mySave = 0;
        OtherCopy::atTheSameInstant(
            [&](QSqlDatabase db) {
                runTransaction(
                    [&] {
                        theyAdded = MeetingOwners::add(QStringLiteral("100"), owners, &theirs,
                                                       &theirError, {}, db);
                        // Longer than this copy's start at 500 ms and its lock wait of 1000 ms
                        // together. On SQLite the wait thus runs out at about 1500 ms, with the
                        // other copy still writing until 2500 ms at least.
                        QThread::msleep(2500);
                        return theyAdded;
                    },
                    &theirError, db);
            },
            [&] {
                QThread::msleep(500);
                // Started after the pause, so that mySave holds only the time of the save.
                QElapsedTimer timer;
                timer.start();
                panel.operateSaving();
                mySave = timer.elapsed();
            });
        QVERIFY2(theyAdded, qPrintable(theirError.text()));
        // The long addition must not suffer from the registration beside it: the whole register is
        // stored in meeting 100.
        QCOMPARE(column(QStringLiteral("SELECT count(*) FROM vt_meeting_participants WHERE "
                                       "meeting_key = 100")),
                 QStringList { QString::number(owners.size()) });
        const QStringList registered
            = column(QStringLiteral("SELECT count(*) FROM vt_meeting_participants WHERE "
                                    "meeting_key = 2 AND owner_key = %1")
                         .arg(owner));
        if (TestDb::onServer()) {
            QCOMPARE(errorWindowMessages(), QStringList());
            QCOMPARE(registered, QStringList { "1" });
            // The other copy holds its rows for about two seconds more when the save starts. A
            // save that waited for them could not be done in 1500 ms.
            QVERIFY2(mySave < 1500, qPrintable(QString::number(mySave)));
        } else {
            QCOMPARE(registered, QStringList { "0" });
            const QStringList messages = errorWindowMessages();
            // The save stores nothing on SQLite, but it has to say so, and only once.
            QCOMPARE(messages.size(), 1);
            QVERIFY2(messages.first().contains(
                         QStringLiteral("База данных занята другой копией программы")),
                     qPrintable(messages.first()));
        }
    }

    // Both copies register one owner by hand: he takes part once, and the second copy is told
    // in words who registered him.
    void anOwnerRegisteredByHandAtOnceIsRefusedInWords()
    {
        QVERIFY(createDemoDatabase());
        const QString owner = unregisteredOwner();
        QVERIFY(!owner.isEmpty());
        PanelMeetingParticipants panel(nullptr, QString(), true, QString());
        chooseToRegister(&panel, owner);
        if (QTest::currentTestFailed())
            return;
        DialogWatcher watcher;
        bool theyRegistered = false;
        // The other copy's row is written first and held open for 1.5 seconds, so the save cannot
        // find the owner among the participants when it first looks.
        OtherCopy::aMomentLater(
            [&](QSqlDatabase db) {
                theyRegistered = registerInOtherCopy(db, QStringLiteral("2"), owner);
            },
            [&] { panel.operateSaving(); });
        QVERIFY(theyRegistered);
        watcher.poll();
        // The refusal has to come as an ordinary message box. An error window would mean that the
        // database's own error reached the user.
        QCOMPARE(errorWindowMessages(), QStringList());
        QCOMPARE(watcher.titles(), QStringList { "Ошибка сохранения" });
        QVERIFY2(watcher.last().text.contains(
                     QStringLiteral("уже зарегистрирован в собрании в другой копии программы")),
                 qPrintable(watcher.last().text));
        QCOMPARE(column(QStringLiteral("SELECT count(*) FROM vt_meeting_participants WHERE "
                                       "meeting_key = 2 AND owner_key = %1")
                            .arg(owner)),
                 QStringList { "1" });
    }

    // Both copies enter one ownership of flat 10: it is stored once, and this copy is told in
    // words. The other's row is not committed yet when this copy looks for it.
    void anOwnershipEnteredAtOnceIsStoredOnce()
    {
        QVERIFY(m_dir.isValid());
        TestDb::createMainFile(databaseFile(), OwnersFixture::registerSql());
        PanelTenants panel(nullptr, QString(), false);
        // The area 50 is also what the other copy writes, so the two ownerships are alike in every
        // field that is compared.
        enterHalfOfFlat10(&panel, "50");
        if (QTest::currentTestFailed())
            return;
        DialogWatcher watcher;
        // The same person, account and date as on the form: 4, 102 and 01.02.2020. Neither copy
        // sees the other's row beforehand, so it is the unique index that settles which one is
        // kept.
        QVERIFY(OtherCopy::writtenWhileSaving(
            QStringLiteral("INSERT INTO vt_owners (owner_key, person_code, account_code, "
                           "ownership_date, archive, area, share_numerator, share_denominator) "
                           "VALUES (9001, 4, 102, '2020-02-01', 0, 50, 1, 2)"),
            [&] { panel.pbOk->click(); }));
        watcher.poll();
        QCOMPARE(errorWindowMessages(), QStringList());
        QCOMPARE(watcher.count(), 1);
        QVERIFY2(watcher.last().text.contains(QStringLiteral("Собственник с такими ФИО, адресом "
                                                             "и датой вступления в собственность "
                                                             "уже имеется")),
                 qPrintable(watcher.last().text));
        // Only the other copy's row is left, recognised by its key 9001.
        QCOMPARE(column(QStringLiteral("SELECT owner_key FROM vt_owners WHERE person_code = 4 "
                                       "AND account_code = 102")),
                 QStringList { "9001" });
        QCOMPARE(transactionDepth(), 0);
    }

    // Both copies save a new meeting of house 3 with one number on one date: it is stored
    // once, and this copy is told in words. The other's meeting is not committed yet when this
    // copy looks for it.
    void aMeetingSavedAtOnceIsStoredOnce()
    {
        QVERIFY(createDemoDatabase());
        PanelMeetingHead card(nullptr, QString(), true, QString());
        MeetingCard::showNew(&card);
        DialogWatcher watcher;
        // House, number and date have to match what MeetingCard::showNew() put on the card;
        // otherwise both meetings would be stored and nothing would be refused.
        QVERIFY(OtherCopy::writtenWhileSaving(
            QStringLiteral("INSERT INTO vt_meetings (meeting_key, house_code, meeting_number, "
                           "meeting_date, voting_form) VALUES (9001, 3, 4, '2024-06-01', 30001)"),
            [&] { card.pbOk->click(); }));
        watcher.poll();
        QCOMPARE(errorWindowMessages(), QStringList());
        QCOMPARE(watcher.count(), 1);
        QVERIFY2(watcher.last().text.contains(
                     QStringLiteral("Собрание с таким номером и такой датой уже существует: его "
                                    "только что ввели в другой копии программы")),
                 qPrintable(watcher.last().text));
        QCOMPARE(column(QStringLiteral("SELECT meeting_key FROM vt_meetings WHERE house_code = 3 "
                                       "AND meeting_number = 4")),
                 QStringList { "9001" });
        // The card names no meeting that it did not store.
        QCOMPARE(card.meetingKey, QString());
        // A refused save has to close its transaction too; an open one would hold up the other
        // copies.
        QCOMPARE(transactionDepth(), 0);
    }

    // Both copies save a contract of house 1 whose periods overlap: the house keeps one of
    // them, and this copy is told in words. The other's contract is not committed yet when this
    // copy compares the periods.
    void overlappingContractsSavedAtOnceAreStoredOnce()
    {
        QVERIFY(m_dir.isValid());
        TestDb::createMainFile(databaseFile(), FirmFixture::sql());
        PanelContracts panel(nullptr, QString(), false);
        QVERIFY(showActive(&panel));
        QVERIFY(deferredStartDone(&panel));
        // The firm is named before the clearing, and the house before the contract's fields are
        // filled.
        panel.firmCode = QStringLiteral("1");
        panel.operateClearing(true);
        panel.cmbHouse->select(QStringLiteral("1"));
        panel.edName->setText(QStringLiteral("Решение собрания"));
        panel.edContractNumber->setText(QStringLiteral("B-2"));
        panel.edContractDate->setText(QStringLiteral("15.01.2021"));
        panel.edStartDate->setText(QStringLiteral("01.01.2021"));
        panel.edEndDate->setText(QStringLiteral("31.12.2021"));
        DialogWatcher watcher;
        // The other contract runs from 01.06.2021 to 31.05.2022 and this one through 2021, so they
        // share June to December. A unique index finds equal values but no overlapping periods;
        // the row of house 1, named last, is what the other copy locks before it writes.
        QVERIFY(OtherCopy::writtenWhileSaving(
            QStringLiteral("INSERT INTO House_Management_Contracts (Contract_Code, House_Code, "
                           "Management_Reason, Contract_Start_Date, Contract_End_Date, "
                           "Management_Contract_Number, Management_Contract_Date) VALUES (9001, "
                           "1, 'Решение собрания', '2021-06-01', '2022-05-31', 'C-3', "
                           "'2021-05-15')"),
            [&] { panel.operateSaving(); },
            { QStringLiteral("houses"), QStringLiteral("house_code"), QStringLiteral("1") }));
        watcher.poll();
        QCOMPARE(errorWindowMessages(), QStringList());
        QCOMPARE(watcher.count(), 1);
        // The message names the other copy's contract by number and date, which shows that this
        // copy read it after it was committed.
        QCOMPARE(watcher.last().text,
                 QStringLiteral("Срок действия договора пересекается со сроком из договора №C-3 "
                                "от 15.05.2021"));
        // Contract 1 comes from the fixture and 9001 from the other copy; this copy's contract is
        // not among them.
        QCOMPARE(column(QStringLiteral("SELECT Contract_Code FROM House_Management_Contracts "
                                       "WHERE House_Code = 1 ORDER BY 1")),
                 (QStringList { "1", "9001" }));
        QCOMPARE(transactionDepth(), 0);
    }

    // Another program writes flat 10's area for this month while this copy saves an ownership
    // with a new area: the month holds one area, and a save that lost is told so in words.
    void anAreaWrittenAtOnceIsStoredOnce()
    {
        QVERIFY(m_dir.isValid());
        TestDb::createMainFile(databaseFile(), OwnersFixture::registerSql());
        PanelTenants panel(nullptr, QString(), false);
        enterHalfOfFlat10(&panel, "52");
        if (QTest::currentTestFailed())
            return;
        // Taken once and used for the write and for the check, so that both speak of the same
        // month.
        const QDate today = QDate::currentDate();
        DialogWatcher watcher;
        // The question whether the register's area changes.
        watcher.answerNext(QDialogButtonBox::Yes);
        // The other program writes 51 while the form holds 52, so the area stored at the end tells
        // whose write it was.
        QVERIFY(OtherCopy::writtenWhileSaving(
            QStringLiteral("INSERT INTO Room_Info (Room_Code, flat_code, "
                           "Area_Common, is_nonresidential, "
                           "Current_Year, Current_Month) VALUES (12, 12, "
                           "51, 0, %1, %2)")
                .arg(today.year())
                .arg(today.month()),
            [&] { panel.pbOk->click(); }));
        watcher.poll();
        QCOMPARE(errorWindowMessages(), QStringList());
        const QStringList monthArea
            = column(QStringLiteral("SELECT Area_Common FROM Room_Info WHERE Room_Code = 12 AND "
                                    "Current_Year = %1 AND Current_Month = %2")
                         .arg(today.year())
                         .arg(today.month()));
        // One row for the month, whichever of the two came first.
        QCOMPARE(monthArea.size(), 1);
        const QStringList stored = column(QStringLiteral(
            "SELECT owner_key FROM vt_owners WHERE person_code = 4 AND account_code = 102"));
        // Both outcomes are allowed. Without a stored ownership this copy lost the race and must
        // have said so; with one it came after the other's commit and changed the month's row from
        // 51 to 52.
        if (stored.isEmpty()) {
            QCOMPARE(watcher.titles().last(), QStringLiteral("Ошибка сохранения"));
            QVERIFY2(watcher.last().text.contains(QStringLiteral("другая копия программы")),
                     qPrintable(watcher.last().text));
        } else {
            // A database file lets the save begin only after the other's end: it changes the
            // month's row the other wrote.
            QVERIFY(!TestDb::onServer());
            QCOMPARE(watcher.titles(), QStringList { "Изменение площади помещения" });
            QCOMPARE(monthArea, QStringList { "52" });
        }
        QCOMPARE(transactionDepth(), 0);
    }

    // This copy elects a secretary onto the agenda of meeting 2, still being prepared, under the
    // next number while another copy adds an item: the number is the other's, and the secretary
    // is not stored without his election; this copy is told so in words.
    void anElectionWhoseNumberWasTakenIsRefusedInWords()
    {
        QVERIFY(createDemoDatabase());
        TestDb::exec("UPDATE vt_meetings SET protocol_date = '2124-09-30' WHERE meeting_key = 2");
        const QString owner = unregisteredOwner();
        QVERIFY(!owner.isEmpty());
        const QString items = QStringLiteral(
            "SELECT item_number || ' ' || item_text FROM vt_meeting_items WHERE meeting_key = 2 "
            "ORDER BY item_number");
        // The agenda with numbers and texts, to be compared afterwards with the same rows and the
        // other copy's item added.
        const QStringList before = column(items);
        PanelMeetingParticipants panel(nullptr, QString(), true, QString());
        QVERIFY(waitForSetUp(panel));
        panel.meetingKey = QStringLiteral("2");
        panel.operateClearing(true);
        panel.cmbType->select(QStringLiteral("30008"));
        panel.cmbParticipant->cmbComboBox->select(owner);
        QCOMPARE(panel.cmbParticipant->cmbComboBox->currentCode(), owner);
        panel.cbCurrent->setChecked(true);
        DialogWatcher watcher;
        // The number typed for the election is the next free one: with 5 items on the agenda it is
        // 6. addItemInOtherCopy() takes the number after the last, which is the same.
        watcher.answerNextInput(QString::number(before.size() + 1));
        bool theyAdded = false;
        // The other item is held open for 1.5 seconds, so this copy still takes the number for
        // free when it asks for it.
        OtherCopy::aMomentLater(
            [&](QSqlDatabase db) { theyAdded = addItemInOtherCopy(db, QStringLiteral("2"), 1500); },
            [&] { panel.operateSaving(); });
        QVERIFY(theyAdded);
        watcher.poll();
        QCOMPARE(errorWindowMessages(), QStringList());
        QCOMPARE(watcher.titles(),
                 (QStringList { "Добавить выборы в повестку дня", "Ошибка сохранения" }));
        QVERIFY2(watcher.last().text.contains(QStringLiteral("в другой копии программы")),
                 qPrintable(watcher.last().text));
        // The number belongs to the other copy's item, and nothing else was added to the agenda.
        QCOMPARE(column(items),
                 before + QStringList { QStringLiteral("%1 Их вопрос").arg(before.size() + 1) });
        // The secretary and his election are one save: when the item is refused, the participant
        // must not remain alone.
        QCOMPARE(column(QStringLiteral("SELECT count(*) FROM vt_meeting_participants WHERE "
                                       "meeting_key = 2 AND participant_type = 30008")),
                 QStringList { "0" });
        QCOMPARE(transactionDepth(), 0);
    }

    // Both copies save a new firm of one name and INN: it is stored once, and this copy is told
    // so as when the firm was there before. No unique index keeps firms apart: stored data may
    // already repeat.
    void aFirmSavedAtOnceIsStoredOnce()
    {
        QVERIFY(m_dir.isValid());
        // The address fields of the panel look up their codes in the FIAS database, so it has to
        // exist before the panel does.
        TestDb::createFias(FiasFixture::sql());
        TestDb::createMainFile(databaseFile(), FirmFixture::sql());
        auto *panel = new PanelSelf(nullptr, QString(), false);
        panel->resize(1000, 700);
        QVERIFY(showActive(panel));
        QVERIFY(deferredStartDone(panel));
        panel->edName->setText(QStringLiteral("Новая"));
        panel->cmbType->select(QStringLiteral("721"));
        panel->edShortName->setText(QStringLiteral("Краткое"));
        panel->edINN->setText(QStringLiteral("3528999999"));
        // The address is given by its codes, from region and city to street and house; parts that
        // do not apply stay empty.
        panel->edAddress->setAddressParts(
            QLatin1String(FiasFixture::regionCode), QString(), QLatin1String(FiasFixture::cityCode),
            QString(), QLatin1String(FiasFixture::gardenStreetCode), QString(), QStringLiteral("5"),
            QString(), QString(), QString(), QString());
        DialogWatcher watcher;
        // Name and INN are the same as on the form. As no index refuses the second firm, the save
        // itself has to wait for the other copy and look again.
        QVERIFY(OtherCopy::writtenWhileSaving(
            QStringLiteral("INSERT INTO Firms (Firm_Code, Firm_Name, INN, firm_type) VALUES "
                           "(9001, 'Новая', '3528999999', 721)"),
            [&] { panel->operateSaving(); }));
        watcher.poll();
        QCOMPARE(errorWindowMessages(), QStringList());
        QCOMPARE(watcher.titles(), QStringList { "Ошибка ввода" });
        QCOMPARE(watcher.last().text,
                 QStringLiteral(
                     "Фирма с таким названием и ИНН уже существует. Сохранение не произведено."));
        // Looked up by INN: only the other copy's firm may be found.
        QCOMPARE(column(QStringLiteral("SELECT Firm_Code FROM Firms WHERE INN = '3528999999'")),
                 QStringList { "9001" });
        QCOMPARE(transactionDepth(), 0);
    }

    void aPersonEnteredAtOnceIsAskedAbout_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("stored");
        // With No the person stored by the other copy is used and nothing is added. With Yes a
        // second row is made, whose key follows 9001.
        QTest::newRow("the stored one is taken")
            << int(QDialogButtonBox::No) << QStringList { "9001" };
        QTest::newRow("added beside")
            << int(QDialogButtonBox::Yes) << QStringList { "9001", "9002" };
    }

    // Both copies enter one new person: this copy is asked about the other's as about a person
    // stored before, once no other copy waits on it, and the answer holds.
    void aPersonEnteredAtOnceIsAskedAbout()
    {
        QFETCH(int, answer);
        QFETCH(QStringList, stored);
        QVERIFY(m_dir.isValid());
        TestDb::createMainFile(databaseFile(), QString());
        auto *window = new DlgPersons(nullptr, QString(), QString(), true, QStringLiteral("np_"));
        PanelPersons *panel = window->panel;
        QVERIFY(showActive(window) && deferredStartDone(panel));
        // Listens for the key that the panel hands on after a save, for a window that opened it in
        // order to choose a person.
        QSignalSpy handed(panel, &QReferencePanel::rowSaved);
        panel->edName->setText(QStringLiteral("Морозова"));
        panel->edFirstName->setText(QStringLiteral("Галина"));
        panel->edBirthDate->setText(QStringLiteral("12.03.1958"));
        DialogWatcher watcher;
        // Prepared in advance, as the question about the double comes up while the save is
        // running.
        watcher.answerNext(QDialogButtonBox::StandardButton(answer));
        QVERIFY(OtherCopy::writtenWhileSaving(
            QStringLiteral("INSERT INTO np_Persons (Person_Key, Second_Name, First_Name, "
                           "Birth_Date) VALUES (9001, 'Морозова', 'Галина', '1958-03-12')"),
            [&] { panel->operateSaving(); }));
        watcher.poll();
        QCOMPARE(errorWindowMessages(), QStringList());
        QCOMPARE(watcher.titles(), QStringList { "Проверка дублей" });
        QVERIFY2(watcher.last().text.contains(QStringLiteral("фамилией, именем, датой рождения")),
                 qPrintable(watcher.last().text));
        QCOMPARE(column(QStringLiteral("SELECT Person_Key FROM np_Persons ORDER BY 1")), stored);
        // The key is handed on exactly once. It is the last one stored: 9001 when the other copy's
        // person is taken, 9002 when a new one is added.
        QCOMPARE(handed.count(), 1);
        QCOMPARE(handed.first().first().toString(), stored.last());
        QCOMPARE(transactionDepth(), 0);
    }

    void aRowUnderTheNextKeyTakenMeanwhileIsStoredBeside_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("keyColumn");
        // What the other copy stores beside the key.
        QTest::addColumn<QString>("theirColumns");
        QTest::addColumn<QString>("theirValues");
        // Saves one row through the program's own code and reports its key. The functions run in
        // the test after the demo database was made, so the widgets in them find their data.
        QTest::addColumn<KeyedSave>("save");
        QTest::newRow("an identity card")
            << "Identity_Cards"
            << "Card_Key"
            << "Paper_Key, Paper_Number"
            << "1, '4444 555666'" << KeyedSave([](QString *key) {
                   // The edit lives only inside the function; its key is copied out before it is
                   // destroyed.
                   QIdentityCardEdit edit(nullptr, QString(), QString());
                   edit.cmbType->select(QStringLiteral("1"));
                   edit.edNumber->setText(QStringLiteral("1111 222333"));
                   const bool saved = edit.save();
                   *key = edit.cardKey;
                   return saved;
               });
        QTest::newRow("an address") << "Addresses"
                                    << "Address_Key"
                                    << "Address"
                                    << "'г. Энск, ул. Лесная, д. 1'" << KeyedSave([](QString *key) {
                                           QAddressLineEdit edit(nullptr, nullptr, 2);
                                           return saveTypedAddress(&edit, key);
                                       });
        QTest::newRow("a FIAS address")
            << "Addresses"
            << "Address_Key"
            << "Address"
            << "'г. Энск, ул. Лесная, д. 1'" << KeyedSave([](QString *key) {
                   QFIASAddressLineEdit edit(nullptr, 2);
                   return saveTypedAddress(&edit, key);
               });
        QTest::newRow("a house's area of this month")
            << "house_additions"
            << "addition_code"
            << "house_code"
            << "2" << KeyedSave([](QString *key) {
                   QSqlError error;
                   // saveHouseArea() does not tell the key it took. It is looked up as the largest
                   // one of house 1; the other copy writes for house 2, so its row cannot be
                   // mistaken for this one.
                   const bool saved
                       = saveHouseArea(QStringLiteral("1234.5"), QStringLiteral("1"), &error);
                   *key = column(QStringLiteral("SELECT max(addition_code) FROM house_additions "
                                                "WHERE house_code = 1"))
                              .value(0);
                   return saved;
               });
    }

    // Another copy stores a row under the largest key plus one and keeps its transaction open a
    // while: this copy's row of the same table is stored as well, under another key.
    void aRowUnderTheNextKeyTakenMeanwhileIsStoredBeside()
    {
        QFETCH(QString, table);
        QFETCH(QString, keyColumn);
        QFETCH(QString, theirColumns);
        QFETCH(QString, theirValues);
        QFETCH(KeyedSave, save);
        QVERIFY(createDemoDatabase());
        const QString keys = QStringLiteral("SELECT %2 FROM %1 ORDER BY %2").arg(table, keyColumn);
        const QStringList before = column(keys);
        // The key that this copy would take as well: with 7 as the largest it is 8, and coalesce
        // makes it 1 for an empty table. Using it first forces the collision.
        const QString theirKey
            = column(
                  QStringLiteral("SELECT coalesce(max(%2), 0) + 1 FROM %1").arg(table, keyColumn))
                  .value(0);
        DialogWatcher watcher;
        bool saved = false;
        QString myKey;
        // The five values are put in by one call of arg(), so a value that holds a percent sign is
        // not taken for a place to fill.
        QVERIFY(OtherCopy::writtenWhileSaving(
            QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (%4, %5)")
                .arg(table, keyColumn, theirColumns, theirKey, theirValues),
            [&] { saved = save(&myKey); }));
        watcher.poll();
        QCOMPARE(errorWindowMessages(), QStringList());
        QCOMPARE(watcher.titles(), QStringList());
        QVERIFY(saved);
        // Two more rows than before, and no other keys than the two new ones. If both copies had
        // ended up with one key, the size would fall short by one.
        QCOMPARE(column(keys).size(), before.size() + 2);
        QCOMPARE(toSet(column(keys)), toSet(before + QStringList { theirKey, myKey }));
        QCOMPARE(transactionDepth(), 0);
    }

private:
    // The database a row of aRowDeletedByAnotherCopyIsNotSavedInSilence_data lives in.
    bool createRowDatabase(const QString &database)
    {
        // Declared outside the slots, because Qt Test runs each private slot as a test. The firm's
        // window edits an address, so this database comes with a FIAS one.
        if (database == QLatin1String("firms")) {
            TestDb::createFias(FiasFixture::sql());
            TestDb::createMainFile(databaseFile(), FirmFixture::sql());
            return true;
        }
        if (database == QLatin1String("owners")) {
            // The register fixture brings no ownership that could be opened, so one is added under
            // key 1: person 1 at account 101, with an area of 44.
            TestDb::createMainFile(databaseFile(),
                                   OwnersFixture::registerSql() + OwnersFixture::ownersInsert()
                                       + "(1, 1, 101, '2015-05-05', 'Д', NULL, 0, 44, 1, 1, 0, "
                                         "0);");
            return true;
        }
        return createDemoDatabase();
    }

private slots:
    void aRowDeletedByAnotherCopyIsNotSavedInSilence_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("keyColumn");
        QTest::addColumn<QString>("key");
        // Opens the window, selects the row and types into one field. The other columns say which
        // row it is, so that the test can delete it behind the window's back.
        QTest::addColumn<RowEdit>("edit");
        // Captured by value in the functions below, which run long after this one has returned.
        const QString typed = QStringLiteral("Исправлено");
        QTest::newRow("an invited person")
            << "demo"
            << "vt_inviteds"
            << "invited_key"
            << "9" << RowEdit([typed] {
                   // Inserted when the function runs, which is after the database was made and
                   // before the window reads its list.
                   TestDb::exec(QStringLiteral("INSERT INTO vt_inviteds (invited_key, "
                                               "invited_name) VALUES (9, 'Орлова Анна')"));
                   auto *window = new DlgInviteds(nullptr, QString(), false);
                   PanelInviteds *panel = window->panel;
                   // A row without a panel makes the test stop at its own check, with the name of
                   // the failing case.
                   if (!showActive(window) || !deferredStartDone(panel))
                       return EditedRow();
                   panel->cmbList->select(QStringLiteral("9"));
                   panel->edComment->setPlainText(typed);
                   return EditedRow { panel, [panel] { return panel->edComment->toPlainText(); } };
               });
        QTest::newRow("a natural person")
            << "demo"
            << "np_Persons"
            << "Person_Key"
            << "4" << RowEdit([typed] {
                   auto *window = new DlgPersons(nullptr, QString(), QString(), false,
                                                 QStringLiteral("np_"));
                   PanelPersons *panel = window->panel;
                   if (!showActive(window) || !deferredStartDone(panel))
                       return EditedRow();
                   panel->cmbList->select(QStringLiteral("4"));
                   panel->edMiddleName->setText(typed);
                   return EditedRow { panel, [panel] { return panel->edMiddleName->text(); } };
               });
        QTest::newRow("an entry of a small list")
            << "demo"
            << "Simple_Lists"
            << "Simple_List_Key"
            << "2" << RowEdit([typed] {
                   auto *window = new DlgSimpleList(nullptr, QString(), QString(), false, QString(),
                                                    QString());
                   PanelSimpleList *panel = window->panel;
                   if (!showActive(window) || !deferredStartDone(panel))
                       return EditedRow();
                   // The list type comes first, as the entries offered in cmbList belong to the
                   // chosen type.
                   panel->cmbType->select(QStringLiteral("1"));
                   panel->cmbList->select(QStringLiteral("2"));
                   panel->edName->setText(typed);
                   return EditedRow { panel, [panel] { return panel->edName->text(); } };
               });
        QTest::newRow("a firm")
            << "firms"
            << "Firms"
            << "Firm_Code"
            << "2" << RowEdit([typed] {
                   auto *panel = new PanelSelf(nullptr, QString(), false);
                   panel->resize(1000, 700);
                   if (!showActive(panel) || !deferredStartDone(panel))
                       return EditedRow();
                   panel->cmbList->select(QStringLiteral("2"));
                   panel->edPhone->setText(typed);
                   return EditedRow { panel, [panel] { return panel->edPhone->text(); } };
               });
        QTest::newRow("a contract")
            << "firms"
            << "House_Management_Contracts"
            << "Contract_Code"
            << "1" << RowEdit([typed] {
                   auto *panel = new PanelContracts(nullptr, QString(), false);
                   if (!showActive(panel) || !deferredStartDone(panel))
                       return EditedRow();
                   panel->firmCode = QStringLiteral("1");
                   panel->operateClearing(true);
                   // The house is chosen before the contract, which is then looked for among the
                   // contracts of that house.
                   panel->cmbHouse->select(QStringLiteral("1"));
                   panel->cmbList->select(QStringLiteral("1"));
                   panel->edContractNumber->setText(typed);
                   return EditedRow { panel, [panel] { return panel->edContractNumber->text(); } };
               });
        QTest::newRow("an owner")
            << "owners"
            << "vt_owners"
            << "owner_key"
            << "1" << RowEdit([typed] {
                   auto *panel = new PanelTenants(nullptr, QString(), false);
                   if (!OwnersFixture::ready(panel))
                       return EditedRow();
                   panel->cmbList->select(QStringLiteral("1"));
                   panel->edComment->setPlainText(typed);
                   return EditedRow { panel, [panel] { return panel->edComment->toPlainText(); } };
               });
        QTest::newRow("a meeting")
            << "demo"
            << "vt_meetings"
            << "meeting_key"
            << "2" << RowEdit([typed] {
                   auto *panel = new PanelMeetingHead(nullptr, QString(), true, QString());
                   panel->show();
                   panel->operateClearing(true);
                   panel->cmbList->select(QStringLiteral("2"));
                   panel->edComment->setPlainText(typed);
                   return EditedRow { panel, [panel] { return panel->edComment->toPlainText(); } };
               });
        // The tabs of meeting 2, its protocol still to come.
        QTest::newRow("an agenda item")
            << "demo"
            << "vt_meeting_items"
            << "item_key"
            << "6" << RowEdit([typed] {
                   auto *panel = openedInMeetingTwo(
                       new PanelMeetingLines(nullptr, QString(), false, QString()), "6");
                   // A null panel is passed on as it is. The function for the shown text then
                   // holds a null pointer too, but the test ends at its check of the panel before
                   // it is called.
                   if (panel)
                       panel->edComment->setPlainText(typed);
                   return EditedRow { panel, [panel] { return panel->edComment->toPlainText(); } };
               });
        // The minutes lie in the same table as the agenda and under the same key, but another
        // panel writes them; so item 6 is tested a second time.
        QTest::newRow("the minutes of an item")
            << "demo"
            << "vt_meeting_items"
            << "item_key"
            << "6" << RowEdit([typed] {
                   auto *panel = openedInMeetingTwo(
                       new PanelProtocolLines(nullptr, QString(), false, QString()), "6");
                   if (panel) {
                       // The three minutes are required.
                       panel->edPropose->setPlainText(typed);
                       // The check afterwards reads only edListen; the other two are filled so
                       // that the save is not turned away for an empty field before it looks for
                       // the row.
                       panel->edDecide->setPlainText(typed);
                       panel->edListen->setPlainText(typed);
                   }
                   return EditedRow { panel, [panel] { return panel->edListen->toPlainText(); } };
               });
        QTest::newRow("a participant")
            << "demo"
            << "vt_meeting_participants"
            << "participant_key"
            << "72" << RowEdit([typed] {
                   auto *panel = openedInMeetingTwo(
                       new PanelMeetingParticipants(nullptr, QString(), false, QString()), "72");
                   if (panel)
                       panel->edComment->setPlainText(typed);
                   return EditedRow { panel, [panel] { return panel->edComment->toPlainText(); } };
               });
    }

    // Another copy deletes the row this copy has open: Ok stores nothing, says so in words and
    // leaves the edits on the form.
    void aRowDeletedByAnotherCopyIsNotSavedInSilence()
    {
        QFETCH(QString, database);
        QFETCH(QString, table);
        QFETCH(QString, keyColumn);
        QFETCH(QString, key);
        QFETCH(RowEdit, edit);
        QVERIFY(m_dir.isValid());
        QVERIFY(createRowDatabase(database));
        const EditedRow edited = edit();
        QVERIFY(edited.panel);
        const QString row
            = QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = %3").arg(table, keyColumn, key);
        // The row has to be there while the window holds it, or the missing row at the end would
        // prove nothing.
        QCOMPARE(column(row), QStringList { "1" });
        QSqlDatabase other = OtherCopy::open(QStringLiteral("OTHER_COPY"));
        // The query is a temporary and is gone at the end of the statement, so that the handle can
        // be let go and the connection removed.
        QVERIFY(QSqlQuery(other).exec(
            QStringLiteral("DELETE FROM %1 WHERE %2 = %3").arg(table, keyColumn, key)));
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("OTHER_COPY"));
        // Counted after the deletion. A save that stored the edits as a new row would raise this
        // number.
        const int rows
            = column(QStringLiteral("SELECT count(*) FROM %1").arg(table)).value(0).toInt();
        DialogWatcher watcher;
        edited.panel->pbOk->click();
        watcher.poll();
        QCOMPARE(errorWindowMessages(), QStringList());
        QCOMPARE(watcher.titles(), QStringList { "Ошибка сохранения" });
        QCOMPARE(watcher.last().text,
                 QStringLiteral("Запись удалена в другой копии программы: изменения не "
                                "сохранены."));
        // Checked by key and by the number of rows: the deleted row must not come back, under its
        // old key or under another.
        QCOMPARE(column(row), QStringList { "0" });
        QCOMPARE(column(QStringLiteral("SELECT count(*) FROM %1").arg(table)),
                 QStringList { QString::number(rows) });
        // The user loses no typing: the text is still on the form after the refusal.
        QCOMPARE(edited.shown(), QStringLiteral("Исправлено"));
        QCOMPARE(transactionDepth(), 0);
    }

    void aKeyOfARowDeletedByAnotherCopyPassesToNoNewRow_data()
    {
        // The same windows and rows serve this test. Qt Test calls the function that belongs to a
        // test by its name, and an ordinary call passes the columns on.
        aRowDeletedByAnotherCopyIsNotSavedInSilence_data();
    }

    // Another copy deletes the row this copy has open, as the program deletes, and then makes
    // a new row of the table under the program's next key: the new row takes another key, and
    // Ok here stores nothing, says so in words and leaves the new row as it was made.
    void aKeyOfARowDeletedByAnotherCopyPassesToNoNewRow()
    {
        QFETCH(QString, database);
        QFETCH(QString, table);
        QFETCH(QString, keyColumn);
        QFETCH(QString, key);
        QFETCH(RowEdit, edit);
        // What the other copy's new row holds beside its key.
        static const QHash<QString, QPair<QString, QString>> newRows {
            { "vt_inviteds", { "invited_name", "'Новикова Мария'" } },
            { "np_Persons", { "Second_Name, First_Name", "'Новиков', 'Пётр'" } },
            { "Simple_Lists", { "Simple_List_Type_Key, Simple_List_Name", "1, 'Новая'" } },
            { "Firms", { "Firm_Name", "'ООО \"Новая\"'" } },
            { "House_Management_Contracts",
              { "House_Code, Management_Reason, Contract_Start_Date, Contract_End_Date",
                "2, 'Решение собрания', '2030-01-01', '2030-12-31'" } },
            { "vt_owners",
              { "person_code, account_code, ownership_date, archive", "1, 101, '2016-06-06', 0" } },
            { "vt_meetings", { "house_code, meeting_number, meeting_date", "3, 9, '2125-01-01'" } },
            { "vt_meeting_items",
              { "meeting_key, item_number, item_text", "2, 90, 'Новый вопрос'" } },
            { "vt_meeting_participants",
              { "meeting_key, participant_type",
                QString::number(ParticipantType::Invited).prepend(QStringLiteral("2, ")) } },
        };
        // A table without an entry would give two empty texts from value() and a broken insert;
        // the check stops such a case with a clear reason.
        QVERIFY(newRows.contains(table));
        QVERIFY(m_dir.isValid());
        QVERIFY(createRowDatabase(database));
        // The row open here holds the largest key, which a new row would take after it.
        TestDb::exec(QStringLiteral("DELETE FROM %1 WHERE %2 > %3").arg(table, keyColumn, key));
        const EditedRow edited = edit();
        QVERIFY(edited.panel);
        const KeyColumn keys { table, keyColumn };
        // The window deletes and gives keys as the other copy does here.
        if (!edited.panel->keyColumn().table.isEmpty())
            QCOMPARE(edited.panel->keyColumn().table.toLower(), table.toLower());
        QString newKey;
        {
            QSqlDatabase other = OtherCopy::open(QStringLiteral("OTHER_COPY"));
            QSqlQueryWithLog deletion(other);
            QSqlError error;
            QVERIFY2(runTransaction(
                         [&] {
                             // Called while the row is still there, in the transaction that
                             // deletes it. After the deletion the largest key could no longer be
                             // read from the table, and the next row could be given the old one.
                             return keepLargestKey(deletion, keys)
                                 && deletion.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = %3")
                                                      .arg(table, keyColumn, key));
                         },
                         &error, other),
                     qPrintable(deletion.lastError().text()));
            const QPair<QString, QString> row = newRows.value(table);
            // The statement is built only once the key is known. The lambda keeps the key for the
            // checks below, where it identifies the new row.
            QVERIFY2(insertWithNewKey(
                         largestKeyStatement(keys),
                         [&](const QString &given) {
                             newKey = given;
                             return QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (%4, %5)")
                                 .arg(table, keyColumn, row.first, given, row.second);
                         },
                         &error, other),
                     qPrintable(error.text()));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("OTHER_COPY"));
        // Compared as numbers, because as text "10" would be smaller than "9".
        QVERIFY(newKey.toLongLong() > key.toLongLong());
        const QString newRow
            = QStringLiteral("SELECT * FROM %1 WHERE %2 = %3").arg(table, keyColumn, newKey);
        // The whole row as it was made. The save must not touch it, although it stands in the
        // table the window writes to.
        const QStringList made = TestDb::rowTexts(newRow);
        QCOMPARE(made.size(), 1);
        const int rows
            = column(QStringLiteral("SELECT count(*) FROM %1").arg(table)).value(0).toInt();
        DialogWatcher watcher;
        // If the new row had got the old key, this press would write the edits of the deleted row
        // over it without a word.
        edited.panel->pbOk->click();
        watcher.poll();
        QCOMPARE(errorWindowMessages(), QStringList());
        QCOMPARE(watcher.titles(), QStringList { "Ошибка сохранения" });
        QCOMPARE(watcher.last().text,
                 QStringLiteral("Запись удалена в другой копии программы: изменения не "
                                "сохранены."));
        // The new row is unchanged in every column, and the number of rows checked below shows
        // that none was added.
        QCOMPARE(TestDb::rowTexts(newRow), made);
        QCOMPARE(
            column(
                QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = %3").arg(table, keyColumn, key)),
            QStringList { "0" });
        QCOMPARE(column(QStringLiteral("SELECT count(*) FROM %1").arg(table)),
                 QStringList { QString::number(rows) });
        QCOMPARE(edited.shown(), QStringLiteral("Исправлено"));
        QCOMPARE(transactionDepth(), 0);
    }

    void aKeyDeletedInItsWindowIsNotGivenAgain_data()
    {
        // Here too the rows of the deletion test serve, each with a window that holds the row.
        aRowDeletedByAnotherCopyIsNotSavedInSilence_data();
    }

    // The window deletes its row, the newest of the table, as its deletion does: the next key it
    // gives lies past the deleted one.
    void aKeyDeletedInItsWindowIsNotGivenAgain()
    {
        QFETCH(QString, database);
        QFETCH(QString, table);
        QFETCH(QString, keyColumn);
        QFETCH(QString, key);
        QFETCH(RowEdit, edit);
        QVERIFY(m_dir.isValid());
        QVERIFY(createRowDatabase(database));
        // Makes the open row the newest of its table, the only one whose key could come up again.
        TestDb::exec(QStringLiteral("DELETE FROM %1 WHERE %2 > %3").arg(table, keyColumn, key));
        const EditedRow edited = edit();
        QVERIFY(edited.panel);
        // An empty table name marks a window that gives no keys itself, as it edits rows made
        // elsewhere; there is no next key to look at.
        if (edited.panel->keyColumn().table.isEmpty())
            QSKIP("the window writes rows another window gives keys");
        QSqlError error;
        // Called inside a transaction, so that the note of the largest key and the deletion take
        // effect together.
        QVERIFY2(runTransaction([&] { return edited.panel->del(); }, &error),
                 qPrintable(error.text()));
        QCOMPARE(
            column(
                QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = %3").arg(table, keyColumn, key)),
            QStringList { "0" });
        // Asks for the key of a new record as the window does for an empty form. It has to be
        // present and larger than the deleted one: after 9 at least 10.
        edited.panel->newKey();
        QVERIFY(edited.panel->keyOfNewRecord());
        QVERIFY2(edited.panel->keyOfNewRecord()->toLongLong() > key.toLongLong(),
                 qPrintable(*edited.panel->keyOfNewRecord()));
        QCOMPARE(errorWindowMessages(), QStringList());
        QCOMPARE(transactionDepth(), 0);
    }

    // The server is restarted between two saves, and again before a read: the save goes to a
    // new connection, the failed read is said in words and the next one is answered.
    void theServerRestartsBetweenTwoSaves()
    {
        if (!TestDb::onServer())
            QSKIP("A database file has no server to restart");
        QVERIFY(m_dir.isValid());
        TestDb::createMainFile(databaseFile(), VotingFixture::sql());
        // One vote on item 1 by the given participant, with 0 as the value loaded because none is
        // stored yet.
        const auto vote = [](int participant, int value) {
            return QList<VoteEntry::Change> {
                { { QStringLiteral("1"), QString::number(participant) }, 0, value }
            };
        };
        QSqlError error;
        QCOMPARE(VoteEntry::store(vote(3, 30016), &error), VoteEntry::Stored);
        QVERIFY(TestDb::restartServer());
        // The old connection died with the restart. The save must still succeed at the first call,
        // without a second press by the user.
        QCOMPARE(VoteEntry::store(vote(4, 30017), &error), VoteEntry::Stored);
        const QString votes
            = QStringLiteral("SELECT vote_value FROM vt_votes WHERE item_key = 1 AND "
                             "participant_key IN (3, 4) ORDER BY participant_key");
        QCOMPARE(column(votes), QStringList({ "30016", "30017" }));

        // Restarted again, this time with a read as the first thing that meets the dead
        // connection.
        QVERIFY(TestDb::restartServer());
        QVERIFY(selectText(votes).isEmpty());
        const QStringList messages = errorWindowMessages();
        // The failed read is reported once, and the one message says both that the connection was
        // lost and that it is there again.
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().contains(QStringLiteral("Соединение с сервером потеряно"))
                     && messages.first().contains(QStringLiteral("Соединение восстановлено")),
                 qPrintable(messages.first()));
        // The same read now works without any further step. It gives the first value of the query,
        // the vote of participant 3.
        QCOMPARE(selectText(votes), QStringLiteral("30016"));
    }
};

QTEST_MAIN(TestTwoCopies)
#include "tst_twocopies.moc"
