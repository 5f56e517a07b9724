/*
 * Builds the earlier release's main database afresh for each case, bends it into the state the
 * case needs, and has the program or MainSchema::bringUpToDate upgrade it. What was shown, the
 * exit code and the schema and rows read before and after are then compared. Tests share one
 * folder and, on a server, one cluster whose roles outlive the databases, so the order is fixed:
 * make the database, hand over its tables or create roles, take the state, then start the program.
 * Cases about logins' rights are skipped or not listed on SQLite, which has no logins.
 */
#include "QGUIExtender.h"
#include "application.h"
#include "documentfixture.h"
#include "mainschema.h"
#include "meetingcard.h"
#include "ownersfixture.h"
#include "panelmeetinghead.h"
#include "panelmeetings.h"
#include "paneltenants.h"
#include "pgtestserver.h"
#include "programrun.h"
#include "qpopcombobox.h"
#include "startup.h"
#include "testsupport.h"
#include "transactions.h"
#include "votingfixture.h"

#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The main database of the previous release (tests/db/previous: its schema and demo data as it
// shipped them), on SQLite or, run as the _pg twin, on a PostgreSQL server: the program started
// on it brings it up and says so, or refuses in words and changes nothing.
class TestSchemaUpgrade : public QObject
{
    Q_OBJECT

private:
    // One server serves the whole run: started in initTestCase and stopped in cleanupTestCase.
    // Roles belong to the cluster and not to a database, so those made by one test are still there
    // in the next; that is why the setups begin with DROP ROLE IF EXISTS.
    PgTestServer m_server;
    // Null until makePreviousDatabase first runs, so databasePath, startProgram, copiesBeside and
    // the SQLite half of freshSchema may only be called after it. Assigning a new folder destroys
    // the old QTemporaryDir and deletes its files, copies of the database included.
    std::unique_ptr<QTemporaryDir> m_folder;

    // Builds the start of the line that run.seen holds for a message box. The icon goes in as its
    // number: Information is 1 and gives "box|1|title|", Critical is 3 and gives "box|3|title|".
    // The box's own text follows the last bar, so tests match this with startsWith.
    static QString boxLine(QMessageBox::Icon icon, const QString &title)
    {
        return QStringLiteral("box|%1|%2|").arg(int(icon)).arg(title);
    }

    // The file carries the same name as the database on the server, without an extension, so
    // messages quoting «vt_demo» can be expected word for word on both.
    QString databasePath() const { return m_folder->filePath(QStringLiteral("vt_demo")); }

    // The previous release's database with extraSql run on it, beside the demo address
    // database, in a fresh working folder; brought up by hand with the last release's upgrade
    // script when asked. On a server vt_operator is given his rights table by table unless the
    // tables are to keep their owner's default rights.
    bool makePreviousDatabase(const QString &extraSql = QString(), bool lastReleaseScript = false,
                              bool ownersDefaultRights = false)
    {
        // A new folder for every call, so that copies or settings left by an earlier case cannot
        // be taken for this one's.
        m_folder = std::make_unique<QTemporaryDir>();
        // Listed in the order they have to run: tables first, then the rows that go into them,
        // then the upgrade script if asked for.
        QStringList files { QStringLiteral("tests/db/previous/main_schema.sql"),
                            QStringLiteral("tests/db/previous/demo_main.sql") };
        if (lastReleaseScript)
            files << QStringLiteral("tests/db/last/upgrade_main.sql");
        // The address database is a SQLite file in the working folder on a server run too; only
        // the main database moves to the server.
        if (!ProgramRun::buildSqliteDatabase(
                m_folder->filePath(QStringLiteral("fias_demo")),
                { QStringLiteral("db/fias_schema.sql"), QStringLiteral("db/demo_fias.sql") }))
            return false;
        if (TestDb::onServer()) {
            // Sent through the postgres database because PostgreSQL does not drop the database a
            // session is connected to. FORCE ends sessions still open in vt_demo, for instance
            // from a test that failed half way, which would otherwise make the drop fail. Dropping
            // it also removes the ownerships and grants that would keep DROP ROLE from working
            // later.
            if (!m_server.execute(QStringLiteral("postgres"),
                                  QStringLiteral("DROP DATABASE IF EXISTS vt_demo WITH (FORCE)"))
                || !m_server.createDatabase(QStringLiteral("vt_demo"), files))
                return false;
        } else if (!ProgramRun::buildSqliteDatabase(databasePath(), files)) {
            return false;
        }
        // GRANT ON ALL TABLES reaches only the tables that exist when it runs. Tables made
        // afterwards, by extraSql or by the upgrade, give vt_operator nothing through it, and the
        // rights tests build on that. With ownersDefaultRights no grant is run here, so the
        // tables' access lists can stay at PostgreSQL's NULL, meaning the owner's default rights.
        if (TestDb::onServer() && !ownersDefaultRights
            && !m_server.execute(QStringLiteral("vt_demo"),
                                 QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL "
                                                "TABLES IN SCHEMA public TO vt_operator")))
            return false;
        if (extraSql.isEmpty())
            return true;
        // The handle returned by open() is a temporary that is gone by the end of this statement,
        // so none is alive when the connection is closed on the next line. On a server the SQL
        // runs as postgres, which therefore owns whatever tables it creates.
        const bool ran = TestDb::runSql(open(QStringLiteral("SETUP")), extraSql);
        closeConnection(QStringLiteral("SETUP"));
        return ran;
    }

    // A connection to the database made above, as its owner or, on a server, as the login.
    QSqlDatabase open(const QString &connectionName,
                      const QString &login = QStringLiteral("postgres")) const
    {
        // The login counts only on a server; on SQLite it is ignored. No password is set, and
        // startProgram writes an empty one too, so the server has to let each role in without it.
        const bool server = TestDb::onServer();
        // The connection is registered under its name and outlives the returned handle. It stays
        // until it is closed by that name, which lets a caller drop the handle and go on working
        // through the name.
        QSqlDatabase db = QSqlDatabase::addDatabase(
            server ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), connectionName);
        if (server) {
            db.setHostName(PgTestServer::host());
            db.setPort(m_server.port());
            db.setUserName(login);
            db.setDatabaseName(QStringLiteral("vt_demo"));
        } else {
            db.setDatabaseName(databasePath());
        }
        // Done on an open connection only. When opening fails the handle is still returned,
        // closed, and the caller learns of it from isOpen() or from its first failing query.
        if (db.open())
            registerUnicodeFunctions(db);
        return db;
    }

    // The program started in the folder, on the server as the login when it runs there.
    ProgramRun::Result startProgram(const QString &login = QStringLiteral("postgres")) const
    {
        // The settings are written anew at each start, so successive starts in one test can use
        // different logins on the same database.
        QString settings = QStringLiteral("[Main]\nAutoUnload=0\n");
        // Logs in by itself as the given login with an empty password. No port is written here: it
        // reaches the program through PGPORT, which libpq reads when a connection names none. The
        // connections made by open() set their port themselves and do not depend on that variable.
        // On SQLite the login is left out, so starting as vt_operator there is simply another
        // start.
        if (TestDb::onServer())
            settings += QStringLiteral("AutoLogin=1\nServer=%1\nBase=vt_demo\nUser=%2\nPassword=\n")
                            .arg(PgTestServer::host(), login);
        // When the settings cannot be written the program is not started at all and an empty
        // Result comes back.
        if (!TestFiles::write(m_folder->filePath(QStringLiteral("Veltrana.ini")),
                              settings.toUtf8()))
            return ProgramRun::Result();
        // The test program's own server, not the one the other tests' databases live on.
        if (TestDb::onServer())
            qputenv("PGPORT", QByteArray::number(m_server.port()));
        return ProgramRun::run(m_folder->path(),
                               TestDb::onServer() ? QStringList { serverSwitch } : QStringList());
    }

    // Every row of every table, by table: "table|value|value...", sorted.
    static QStringList rowsOf(const QSqlDatabase &db, const QStringList &tables)
    {
        QStringList rows;
        for (const QString &table : tables) {
            QSqlQuery query(db);
            // A failing query puts its error text in place of the rows, so the comparison that
            // follows shows the reason instead of a bare difference in length.
            if (!query.exec(QStringLiteral("SELECT * FROM %1").arg(table)))
                return { query.lastError().text() };
            while (query.next()) {
                QStringList values { table };
                // The columns are counted from the result itself, so a column added to an old
                // table would change its rows here. NULL is spelled out to keep it apart from an
                // empty string: a row of 1, NULL and '' in table t becomes "t|1|NULL|".
                for (int column = 0; column < query.record().count(); ++column)
                    values << (query.isNull(column) ? QStringLiteral("NULL")
                                                    : query.value(column).toString());
                rows << values.join(QLatin1Char('|'));
            }
        }
        // SELECT without ORDER BY promises no order, and a rewritten table may return its rows
        // differently. Sorting leaves only differences of content.
        rows.sort();
        return rows;
    }

    // Names are lowered and sorted so that lists from two moments compare equal whatever order the
    // driver gives them in, and so that contains() can look for a lower-case name.
    static QStringList tablesOf(const QSqlDatabase &db)
    {
        QStringList tables;
        for (const QString &table : db.tables())
            tables << table.toLower();
        tables.sort();
        return tables;
    }

    // The tables, their columns and the indexes as the database describes them, each statement
    // without comments and with its white space cut to the words.
    static QStringList schemaOf(const QSqlDatabase &db)
    {
        // SQLite keeps the text of each CREATE statement, while PostgreSQL has to be asked for
        // index definitions and columns separately; there primary keys and unique constraints show
        // through the indexes behind them. The rows without sql left out on SQLite are the indexes
        // it makes by itself for such constraints.
        const QString statement = db.driverName() == QLatin1String("QSQLITE")
            ? QStringLiteral("SELECT type || ' ' || name || ': ' || sql FROM sqlite_master WHERE "
                             "sql IS NOT NULL")
            : QStringLiteral("SELECT 'index ' || indexname || ': ' || indexdef FROM pg_indexes "
                             "WHERE schemaname = 'public' UNION ALL SELECT 'column ' || "
                             "table_name || '.' || column_name || ': ' || data_type || ' ' || "
                             "is_nullable || ' ' || coalesce(column_default, '') FROM "
                             "information_schema.columns WHERE table_schema = 'public'");
        QSqlQuery query(db);
        if (!query.exec(statement))
            return { query.lastError().text() };
        QStringList schema;
        while (query.next()) {
            QString text = query.value(0).toString();
            // Comments must go before simplified() folds the line breaks: a "--" comment ends at
            // its line's end, and on a single line the pattern would swallow the rest of the
            // statement.
            text.remove(QRegularExpression(QStringLiteral("--[^\n]*")));
            // Makes a statement written with this clause equal to the same one written without it.
            text.remove(QStringLiteral("IF NOT EXISTS "));
            text = text.simplified();
            // Drops the optional space on either side of brackets and commas, so layout does not
            // count as a difference: "t ( a , b )" and "t(a, b)" both become "t(a,b)".
            text.replace(QRegularExpression(QStringLiteral(" ?([(),]) ?")), QStringLiteral("\\1"));
            schema << text;
        }
        // An upgraded database gets its tables and indexes in another order than a new one, so the
        // order of creation must not count.
        schema.sort();
        return schema;
    }

    // The schema of a database made anew from db/main_schema.sql.
    QStringList freshSchema()
    {
        // The new database goes on the same server under a name of its own, beside vt_demo, so
        // both sides of the comparison are described by the same PostgreSQL.
        if (TestDb::onServer()) {
            m_server.execute(QStringLiteral("postgres"),
                             QStringLiteral("DROP DATABASE IF EXISTS vt_fresh WITH (FORCE)"));
            // The error stands in place of the schema, so the failed comparison in the test prints
            // it.
            if (!m_server.createMainDatabase(QStringLiteral("vt_fresh"), false))
                return { m_server.errorString() };
            // Connected by hand because open() leads to vt_demo only.
            QSqlDatabase db
                = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("FRESH"));
            db.setHostName(PgTestServer::host());
            db.setPort(m_server.port());
            db.setUserName(QStringLiteral("postgres"));
            db.setDatabaseName(QStringLiteral("vt_fresh"));
            const QStringList schema = db.open() ? schemaOf(db) : QStringList();
            closeConnection(QStringLiteral("FRESH"));
            return schema;
        }
        // Lies in the working folder and goes with it. Its name does not match the pattern of
        // copiesBeside, so it is not counted as a copy made by the upgrade.
        const QString path = m_folder->filePath(QStringLiteral("fresh"));
        // An empty list on failure cannot equal the schema of an upgraded database, so the test
        // fails here too.
        if (!ProgramRun::buildSqliteDatabase(path, { QStringLiteral("db/main_schema.sql") }))
            return {};
        QSqlDatabase db
            = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("FRESH"));
        db.setDatabaseName(path);
        const QStringList schema = db.open() ? schemaOf(db) : QStringList();
        closeConnection(QStringLiteral("FRESH"));
        return schema;
    }

    // The database as it stands: its schema and its rows.
    struct State
    {
        QStringList tables;
        QStringList schema;
        // Rows of the tables asked for only, whereas tables and schema describe the whole
        // database.
        QStringList rows;
    };
    // Without an argument the rows of every table are read. After an upgrade the tests pass the
    // table list taken before it, so rows in tables the upgrade added do not show as a change,
    // while a row lost or altered in an old table does. On a server it reads as postgres, whatever
    // login the test is about.
    State state(const QStringList &tables = QStringList())
    {
        State seen;
        {
            // The inner block ends the handle's life before closeConnection; a connection should
            // not be removed while a handle to it is alive. The same pattern of braces recurs in
            // the tests below.
            QSqlDatabase db = open(QStringLiteral("STATE"));
            seen.tables = tablesOf(db);
            seen.schema = schemaOf(db);
            seen.rows = rowsOf(db, tables.isEmpty() ? seen.tables : tables);
        }
        closeConnection(QStringLiteral("STATE"));
        return seen;
    }

    // The database's tables given to the owner, a login or the group of vt_alice and vt_bob,
    // who may create tables in it; vt_nobody may only log in.
    bool giveTablesTo(const QString &owner)
    {
        return m_server.execute(
            QStringLiteral("vt_demo"),
            QStringLiteral(
                "DROP ROLE IF EXISTS vt_alice; DROP ROLE IF EXISTS vt_bob; DROP ROLE IF EXISTS "
                "vt_keeper; DROP ROLE IF EXISTS vt_owners; DROP ROLE IF EXISTS vt_nobody; CREATE "
                "ROLE vt_keeper LOGIN; CREATE ROLE vt_owners; CREATE ROLE vt_alice LOGIN IN ROLE "
                "vt_owners; CREATE ROLE vt_bob LOGIN IN ROLE vt_owners; CREATE ROLE vt_nobody "
                "LOGIN; GRANT CREATE ON SCHEMA public TO %1; DO $$ DECLARE T record; BEGIN FOR T "
                "IN SELECT tablename FROM pg_tables WHERE schemaname = 'public' LOOP EXECUTE "
                "format('ALTER TABLE %I OWNER TO %1', T.tablename); END LOOP; END $$")
                .arg(owner));
    }

    // Finds names with a part between the database's name and ".bak", so the database file itself
    // is not among them. Sorted by name; empty when the upgrade made no copy.
    QStringList copiesBeside() const
    {
        return QDir(m_folder->path())
            .entryList({ QStringLiteral("vt_demo.*.bak") }, QDir::Files, QDir::Name);
    }

private slots:
    // If a check fails here QtTest runs none of the tests. vt_operator is made once for the whole
    // run, since each makePreviousDatabase on a server grants him rights and expects the role to
    // exist.
    void initTestCase()
    {
        usePageSize();
        if (TestDb::onServer()) {
            QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
            // An operator given his rights table by table, as an administrator does.
            QVERIFY(m_server.execute(QStringLiteral("postgres"),
                                     QStringLiteral("CREATE ROLE vt_operator LOGIN")));
        }
    }

    // Also reached on SQLite, where the server was never started.
    void cleanupTestCase() { m_server.stop(); }

    // Runs after every test and every data row, passed or failed. Windows go first because they
    // may still be working through VT_BASE, which several tests leave open on purpose.
    void cleanup()
    {
        deleteTopLevelWidgets();
        TestDb::drop(QStringLiteral("VT_BASE"));
    }

    // A database made anew is current: nothing to bring up, nothing said. One a later build
    // marked is not worked on.
    void aNewDatabaseIsCurrent()
    {
        QSqlDatabase db = TestDb::createMain(QString(), true);
        QCOMPARE(MainSchema::storedVersion(db), MainSchema::currentVersion());
        QCOMPARE(MainSchema::bringUpToDate(db).outcome, MainSchema::Upgrade::Current);
        // One above the version this build knows: if that is 5, the database says 6. Such a
        // database has to be refused and not treated as current or brought "up" to a lower number.
        TestDb::exec(QStringLiteral("UPDATE vt_schema_version SET version = %1")
                         .arg(MainSchema::currentVersion() + 1));
        const MainSchema::Upgrade newer = MainSchema::bringUpToDate(db);
        QCOMPARE(newer.outcome, MainSchema::Upgrade::Refused);
        QVERIFY2(newer.text.contains(QStringLiteral("Запустите более новую версию программы.")),
                 qPrintable(newer.text));
    }

    // Started on it, the program brings the database up once, says so, keeps every row and
    // reaches the schema of a new database; on SQLite the file as it was lies beside it.
    void theProgramBringsThePreviousDatabaseUp()
    {
        QVERIFY(makePreviousDatabase());
        // Taken before the program starts; its table list also decides which rows are compared
        // afterwards.
        const State before = state();
        // Proves the starting point: if the old database already had this table, the message about
        // adding it could not be tested.
        QVERIFY(!before.tables.contains(QStringLiteral("vt_meeting_ballots")));
        // The raw bytes are read before the program touches the file, to be held against the copy
        // it leaves. They are used on SQLite only.
        const QByteArray file = TestFiles::read(databasePath());

        const ProgramRun::Result run = startProgram();
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 0);
        // The box's text runs over several lines.
        QString box = run.seen.join(QLatin1Char('\n'));
        // The main window has to come after the box, as the last thing seen: the program goes on
        // working once the user has read the message.
        QVERIFY2(box.endsWith(QStringLiteral("\nmain window")), qPrintable(box));
        // Cuts off "\nmain window", one line break and 11 characters, 12 in all, so that what
        // remains ends with the last sentence of the box.
        box.chop(12);
        QCOMPARE(box.count(QStringLiteral("box|")), 1);
        QVERIFY2(box.startsWith(boxLine(QMessageBox::Information, "Обновление базы данных")
                                + QStringLiteral("База данных «vt_demo» создана прежней версией "
                                                 "программы. Программа дополнила её тем, что "
                                                 "нужно этой версии:\n– таблица номеров "
                                                 "бюллетеней vt_meeting_ballots")),
                 qPrintable(box));
        QVERIFY2(box.contains(QStringLiteral("Остальные данные не изменены.")), qPrintable(box));

        // Restricted to the old tables: the new ones hold rows of their own, such as the version,
        // which would otherwise break the comparison.
        const State after = state(before.tables);
        QCOMPARE(after.rows, before.rows);
        // Compares the whole database, new tables and indexes included, so a change made to
        // db/main_schema.sql but not to the upgrade fails here.
        QCOMPARE(after.schema, freshSchema());
        // The written meeting's protocol counts as printed on its day.
        QCOMPARE(state({ QStringLiteral("vt_protocol_prints") }).rows,
                 QStringList { "vt_protocol_prints|1|2019-05-06" });
        // On a server no file may appear in the folder; on SQLite there must be exactly one copy,
        // named in the message's last sentence and equal byte for byte to the file before the
        // upgrade.
        if (TestDb::onServer()) {
            QVERIFY(copiesBeside().isEmpty());
        } else {
            const QStringList copies = copiesBeside();
            QCOMPARE(copies.size(), 1);
            QVERIFY2(box.endsWith(QStringLiteral("Копия базы в прежнем виде сохранена рядом с ней "
                                                 "в файле «%1».")
                                      .arg(copies.first())),
                     qPrintable(box));
            QVERIFY(TestFiles::read(m_folder->filePath(copies.first())) == file);
        }

        // Brought up once: the next start says nothing; on a server an operator's neither, the
        // new tables his as the others are.
        const ProgramRun::Result again = startProgram(QStringLiteral("vt_operator"));
        QVERIFY(again.finished);
        QCOMPARE(again.exitCode, 0);
        // Equality with the single entry also rules out a second message box or a second copy
        // being announced.
        QCOMPARE(again.seen, QStringList { QStringLiteral("main window") });
    }

    // Brought up, meetings 1 and 2 are chosen, printed, and a new meeting deleted and an owner
    // added, with no database-error window.
    void everyWindowAndPaperWorksAfterIt()
    {
        QVERIFY(makePreviousDatabase());
        {
            // The connection is opened under the name the program's windows and helpers are then
            // pointed at. The handle dies with the block, but the connection stays registered as
            // VT_BASE and is dropped in cleanup().
            QSqlDatabase db = open(QStringLiteral("VT_BASE"));
            setCurrentDatabase(QStringLiteral("VT_BASE"));
            QCOMPARE(MainSchema::bringUpToDate(db).outcome, MainSchema::Upgrade::BroughtUp);
        }
        DocumentFolder folder;
        QVERIFY(folder.isValid());
        // Answers and records the message boxes that come up during the clicks below; without an
        // answer a modal question would hold the test.
        DialogWatcher boxes;
        auto *hub = new PanelMeetings(nullptr);
        QVERIFY(deferredStartDone(hub));
        // The choice has to have reached the card, as meetingKey shows, before the documents are
        // built; then the three papers of each meeting, six in all, must come out non-empty.
        for (const QString meeting : { QStringLiteral("1"), QStringLiteral("2") }) {
            hub->head->cmbList->select(meeting);
            QCOMPARE(hub->head->meetingKey, meeting);
            for (const QString document : { QStringLiteral("notice"), QStringLiteral("ballots"),
                                            QStringLiteral("protocol") })
                QVERIFY2(!buildMeetingDocument(document, meeting).isEmpty(),
                         qPrintable(meeting + document));
        }
        // Checked before anything is written, so an error caused by reading and printing is told
        // apart from one caused by saving, which the same check further down catches.
        QCOMPARE(errorWindowMessages(), QStringList());

        // A new meeting of house 3, yet to be held, saved and deleted again.
        PanelMeetingHead *card = hub->head;
        // The card is cleared first, so that the values filled in become a new meeting and not
        // changes to meeting 2, which is still chosen.
        card->operateClearing(true);
        MeetingCard::fillNew(card, QStringLiteral("3"), QStringLiteral("01.06.2124"),
                             QStringLiteral("4"));
        QTest::mouseClick(card->pbOk, Qt::LeftButton);
        // The demo data has meetings 1 and 2, so the new one must get key 3. The highest key is
        // read from the table to prove that the click on OK really saved it.
        const QString added
            = selectText(QStringLiteral("SELECT max(meeting_key) FROM vt_meetings"));
        QCOMPARE(added, QStringLiteral("3"));
        card->cmbList->select(added);
        // Forgets earlier boxes, so the titles compared below are those of the deletion alone.
        boxes.clear();
        // The answer is set in advance because the question comes up while operateDeletion is
        // still running.
        boxes.answerNext(QDialogButtonBox::Yes);
        card->operateDeletion();
        boxes.poll();
        QCOMPARE(boxes.titles(), QStringList { "Внимание!" });
        // Back to the two meetings of the demo data: the new one is gone and neither of the others
        // went with it.
        QCOMPARE(selectText(QStringLiteral("SELECT count(*) FROM vt_meetings")),
                 QStringLiteral("2"));
        // The panel was made without a parent, so nothing else would delete it before the owners'
        // panel is opened.
        delete hub;

        // An owner of a premises of house 2 that has none.
        PanelTenants tenants(nullptr, QString(), false);
        QVERIFY(OwnersFixture::ready(&tenants));
        OwnersFixture::choosePremises(&tenants, QStringLiteral("2"), QStringLiteral("2012"));
        // The first word of the entry, up to the first space, is compared, so the rest of the
        // person's name plays no part.
        QCOMPARE(tenants.cmbPersonCode->currentText().section(QLatin1Char(' '), 0, 0),
                 QStringLiteral("Шубин"));
        OwnersFixture::fillOwner(&tenants, QStringLiteral("1"), QStringLiteral("1"),
                                 QStringLiteral("40"), QStringLiteral("01.02.2020"));
        boxes.clear();
        OwnersFixture::okAnswering(&tenants, &boxes, QDialogButtonBox::Yes);
        // The premises had no owner, so exactly one row proves that the save took place and was
        // not done twice.
        QCOMPARE(selectText(QStringLiteral("SELECT count(*) FROM vt_owners WHERE account_code = "
                                           "2012")),
                 QStringLiteral("1"));
        QCOMPARE(errorWindowMessages(), QStringList());
        // A save that left its transaction open would leave the depth above zero, even if its rows
        // looked right on this connection.
        QCOMPARE(transactionDepth(), 0);
    }

    // A meeting past its protocol's day that the release before took as drawn up, its
    // protocol written in full, keeps what it prints as printed on its day; one still being
    // typed up stays open.
    void meetingsDrawnUpBeforeKeepWhatTheyPrint_data()
    {
        // Each row but the first spoils one condition for taking meeting 1 as printed, by SQL run
        // on the old database before the upgrade. An empty "printed" means that the upgrade must
        // record no print at all.
        QTest::addColumn<QString>("extraSql");
        QTest::addColumn<QString>("printed");
        QTest::newRow("written") << QString() << "1|2019-05-06";
        // Three spaces are not NULL and not an empty string, yet must count as no decision: a
        // plain test for emptiness would take the protocol as written in full.
        QTest::newRow("a decision of blanks")
            << "UPDATE vt_meeting_items SET decide = '   ' WHERE item_key = 3;" << QString();
        QTest::newRow("a minute empty")
            << "UPDATE vt_meeting_items SET listen = NULL WHERE item_key = 2;" << QString();
        // The votes go before the agenda items they were cast on. All votes are removed, but only
        // the agenda of meeting 1.
        QTest::newRow("no agenda") << "DELETE FROM vt_votes; DELETE FROM vt_meeting_items WHERE "
                                      "meeting_key = 1;"
                                   << QString();
        QTest::newRow("no counting member") << "DELETE FROM vt_meeting_participants WHERE "
                                               "meeting_key = 1 AND participant_type = 30010;"
                                            << QString();
        QTest::newRow("no appendices")
            << "DELETE FROM vt_protocol_app WHERE meeting_key = 1;" << QString();
        // Everything is written here and only the day is in the future, which shows that the date
        // alone is enough to keep the protocol open.
        QTest::newRow("its day to come")
            << "UPDATE vt_meetings SET protocol_date = '2124-05-06' WHERE meeting_key = 1;"
            << QString();
    }

    void meetingsDrawnUpBeforeKeepWhatTheyPrint()
    {
        QFETCH(QString, extraSql);
        QFETCH(QString, printed);
        QVERIFY(makePreviousDatabase(extraSql));
        QSqlDatabase db = open(QStringLiteral("VT_BASE"));
        setCurrentDatabase(QStringLiteral("VT_BASE"));
        QCOMPARE(MainSchema::bringUpToDate(db).outcome, MainSchema::Upgrade::BroughtUp);
        // Reads the whole table, so a print wrongly recorded for another meeting fails the case as
        // well. The expected text is the meeting's key and the protocol's own date, not the day of
        // the upgrade: "1|2019-05-06".
        QCOMPARE(TestDb::rowTexts(QStringLiteral("SELECT meeting_key, printed_date FROM "
                                                 "vt_protocol_prints")),
                 printed.isEmpty() ? QStringList() : QStringList { printed });
    }

    // What the upgrade cannot make: refused at start in words saying what is missing and what
    // to do, exit code 1, the database as it was and no copy left.
    void whatCannotBeBroughtUpIsRefused_data()
    {
        QTest::addColumn<QString>("extraSql");
        QTest::addColumn<QString>("login"); // on a server
        // Pieces of the message, each of which has to be found in it, in any order; the opening
        // and the closing sentences are the same for every row and are checked in the test itself.
        QTest::addColumn<QStringList>("said");
        // A database made before the unique indexes, which its users let repeat.
        const QString unindexed = QStringLiteral(
            "DROP INDEX vt_meeting_items_number; DROP INDEX vt_meeting_participants_owner_once; "
            "DROP INDEX vt_owners_ownership_once; DROP INDEX vt_meetings_number_once; CREATE "
            "INDEX vt_meeting_items_meeting ON vt_meeting_items (meeting_key, item_number);");
        // Meeting 2 already has an item number 1, so item 9001 makes two rows with that number,
        // and the message must count them: "(записей: 2)". The insert works only because the
        // unique index was dropped before it. This is the one row that also runs on SQLite.
        QTest::newRow("rows repeated") << unindexed
                + QStringLiteral("INSERT INTO vt_meeting_items (item_key, meeting_key, "
                                 "decision_type, item_number, item_text) VALUES (9001, 2, "
                                 "30013, 1, 'Повтор');")
                                       << QStringLiteral("postgres")
                                       << QStringList { "– уникальные индексы",
                                                        "– таблица номеров бюллетеней "
                                                        "vt_meeting_ballots",
                                                        "– собрание с кодом 2: вопрос повестки № 1 "
                                                        "(записей: 2)",
                                                        "Удалите лишние записи" };
        // The cases from here on turn on what a login may do, so they are listed only on a server.
        if (TestDb::onServer())
            QTest::newRow("login may not create tables")
                << QString() << QStringLiteral("vt_clerk")
                << QStringList { "– таблица номеров бюллетеней vt_meeting_ballots",
                                 "Пользователь «vt_clerk» не может дополнить базу",
                                 "Запустите программу один раз под пользователем «postgres», "
                                 "владельцем таблиц базы «vt_demo», или под другим, которому "
                                 "разрешено создавать в ней таблицы и индексы" };
        // Unlike vt_clerk, who can write rows but not create tables, this login can do neither;
        // both must get the same advice, naming the tables' owner.
        if (TestDb::onServer())
            QTest::newRow("login may only read")
                << QString() << QStringLiteral("vt_reader")
                << QStringList { "– таблица номеров бюллетеней vt_meeting_ballots",
                                 "Пользователь «vt_reader» не может дополнить базу",
                                 "Запустите программу один раз под пользователем «postgres», "
                                 "владельцем таблиц базы «vt_demo», или под другим, которому "
                                 "разрешено создавать в ней таблицы и индексы" };
        // The owner made the table of kept numbers by hand and gave nobody rights on it: an
        // administrator who owns nothing cannot give them.
        if (TestDb::onServer())
            QTest::newRow("an administrator, the table of kept numbers the owner's alone")
                << QStringLiteral("CREATE TABLE vt_meeting_ballots (meeting_key INTEGER NOT NULL, "
                                  "owner_key INTEGER NOT NULL, ballot_number INTEGER NOT NULL, "
                                  "PRIMARY KEY (meeting_key, owner_key), UNIQUE (meeting_key, "
                                  "ballot_number));")
                << QStringLiteral("vt_admin")
                << QStringList { "Пользователь «vt_admin» не может выдать на новые таблицы права, "
                                 "которые есть на таблицу участников собраний у пользователей: "
                                 "vt_operator.",
                                 "Запустите программу один раз под пользователем «postgres», "
                                 "владельцем таблиц базы «vt_demo»" };
        // With tables owned by a group there is no single login to name: a group that cannot log
        // in itself is no help to the user, so the message lists its members.
        if (TestDb::onServer())
            QTest::newRow("login of no rights, tables of a group")
                << QString() << QStringLiteral("vt_nobody")
                << QStringList { "Пользователь «vt_nobody» не может дополнить базу",
                                 "Запустите программу один раз под одним из пользователей группы "
                                 "«vt_owners», которой принадлежат таблицы базы «vt_demo» "
                                 "(vt_alice, vt_bob), или под другим" };
    }

    void whatCannotBeBroughtUpIsRefused()
    {
        QFETCH(QString, extraSql);
        QFETCH(QString, login);
        QFETCH(QStringList, said);
        QVERIFY(makePreviousDatabase(extraSql));
        // Roles are prepared after the database is made anew, so that their DROP ROLE meets no
        // leftovers. The two predefined groups let vt_clerk read and write rows in every table but
        // create nothing. Membership holds for the whole cluster, so this can be run from the
        // postgres database.
        if (login == QLatin1String("vt_clerk"))
            QVERIFY(m_server.execute(QStringLiteral("postgres"),
                                     QStringLiteral("DROP ROLE IF EXISTS vt_clerk; CREATE ROLE "
                                                    "vt_clerk LOGIN; GRANT pg_read_all_data, "
                                                    "pg_write_all_data TO vt_clerk")));
        // giveTablesTo also creates vt_nobody, who gets no rights at all, and leaves vt_owners as
        // the owner the message has to explain.
        if (login == QLatin1String("vt_nobody"))
            QVERIFY(giveTablesTo(QStringLiteral("vt_owners")));
        // Run in vt_demo because grants on a schema and its tables act on the connected database.
        // It comes after extraSql, so vt_admin can use the hand-made vt_meeting_ballots, but
        // without the right to give rights on; vt_operator was granted his before that table
        // existed and has none on it. Hence the upgrade cannot pass his rights to it, and the
        // message names him.
        if (login == QLatin1String("vt_admin"))
            QVERIFY(m_server.execute(QStringLiteral("vt_demo"),
                                     QStringLiteral("DROP ROLE IF EXISTS vt_admin; CREATE ROLE "
                                                    "vt_admin LOGIN; GRANT CREATE ON SCHEMA public "
                                                    "TO vt_admin; GRANT SELECT, INSERT, UPDATE, "
                                                    "DELETE ON ALL TABLES IN SCHEMA public TO "
                                                    "vt_admin")));
        if (login == QLatin1String("vt_reader"))
            QVERIFY(m_server.execute(QStringLiteral("vt_demo"),
                                     QStringLiteral("DROP ROLE IF EXISTS vt_reader; CREATE ROLE "
                                                    "vt_reader LOGIN; GRANT SELECT ON ALL TABLES "
                                                    "IN SCHEMA public TO vt_reader")));
        // Taken after the roles and the change of owner, so only what the program does can make a
        // difference.
        const State before = state();

        const ProgramRun::Result run = startProgram(login);
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 1);
        const QString seen = run.seen.join(QLatin1Char('\n'));
        QVERIFY2(seen.startsWith(boxLine(QMessageBox::Critical, QStringLiteral("Ошибка"))
                                 + QStringLiteral("База данных «vt_demo» создана прежней версией "
                                                  "программы, и в ней нет того, что нужно этой "
                                                  "версии:")),
                 qPrintable(seen));
        // On failure the whole text seen is printed, since the missing piece alone would not say
        // what came instead.
        for (const QString &words : said)
            QVERIFY2(seen.contains(words), qPrintable(seen));
        QVERIFY2(seen.endsWith(QStringLiteral("База не изменена.")), qPrintable(seen));
        QCOMPARE(seen.count(QStringLiteral("box|")), 1);
        // After a refusal the program must end without opening its window on a database it cannot
        // work with.
        QVERIFY(!seen.contains(QStringLiteral("main window")));

        const State after = state(before.tables);
        // No table may have been left behind by an attempt given up half way; the schema and rows
        // compared next cover changes inside the old tables.
        QCOMPARE(after.tables, before.tables);
        QCOMPARE(after.schema, before.schema);
        QCOMPARE(after.rows, before.rows);
        QCOMPARE(copiesBeside(), QStringList());
    }

    // Another copy holding the database past the wait (bringing a large one up, or its own save)
    // is no missing right: the user is told to start again once it is done.
    void aDatabaseHeldByAnotherCopyIsToldAsBusy()
    {
        QVERIFY(makePreviousDatabase());
        const State before = state();
        // Declared outside the block, as the text is checked after the other connection has been
        // closed.
        QString seen;
        {
            QSqlDatabase other = open(QStringLiteral("OTHER"));
            QSqlQuery hold(other);
            // Both locks let others read but not write, so the program can open the database and
            // see that it is old, and is stopped only when it tries to change it. On PostgreSQL
            // the lock lasts as long as its transaction, hence transaction() first; on SQLite
            // BEGIN IMMEDIATE takes the write lock at once, without waiting for a first write.
            QVERIFY(TestDb::onServer() ? other.transaction()
                            && hold.exec(QStringLiteral("LOCK TABLE vt_meeting_participants IN "
                                                        "SHARE ROW EXCLUSIVE MODE"))
                                       : hold.exec(QStringLiteral("BEGIN IMMEDIATE")));
            const ProgramRun::Result run = startProgram();
            QVERIFY(run.finished);
            QCOMPARE(run.exitCode, 1);
            seen = run.seen.join(QLatin1Char('\n'));
            // Released only after the program has ended, so that it has to wait out its whole
            // limit and cannot get the lock late and succeed.
            hold.exec(QStringLiteral("ROLLBACK"));
        }
        closeConnection(QStringLiteral("OTHER"));
        QVERIFY2(seen.contains(QStringLiteral("База данных сейчас занята другой копией программы. "
                                              "Запустите программу снова, когда та закончит "
                                              "работу с базой.")),
                 qPrintable(seen));
        // The refusal must not be put down to missing rights or to a file closed for writing,
        // which would send the user to an administrator for nothing.
        QVERIFY2(!seen.contains(QStringLiteral("не может дополнить базу"))
                     && !seen.contains(QStringLiteral("доступны для записи")),
                 qPrintable(seen));
        QVERIFY2(seen.endsWith(QStringLiteral("База не изменена.")), qPrintable(seen));
        QCOMPARE(state(before.tables).rows, before.rows);
        QCOMPARE(copiesBeside(), QStringList());
    }

    // Meetings still voting when the release before the kept numbers printed their ballots
    // get the numbers it printed, each meeting from 1, a house of over 500 owners in full,
    // whether the table of kept numbers is missing or the last release's upgrade script made it
    // empty; numbers a meeting keeps already stay as they are.
    void numbersPrintedBeforeAreKept_data()
    {
        QTest::addColumn<bool>("lastReleaseScript");
        QTest::newRow("no table of kept numbers") << false;
        QTest::newRow("an empty one made by the last release's script") << true;
    }
    void numbersPrintedBeforeAreKept()
    {
        QFETCH(bool, lastReleaseScript);
        // Counted from today, so meetings 3, 4 and 5 began five days ago and are decided in
        // twenty: they are still voting on whatever day the test runs.
        const QDate today = QDate::currentDate();
        QString sql = QStringLiteral("INSERT INTO vt_meetings (meeting_key, house_code, "
                                     "meeting_number, meeting_date, decision_date, voting_form) "
                                     "VALUES (3, 1, 3, '%1', '%2', 30001), (4, 3, 1, '%1', '%2', "
                                     "30001), (5, 1, 4, '%1', '%2', 30001);")
                          .arg(today.addDays(-5).toString(Qt::ISODate),
                               today.addDays(20).toString(Qt::ISODate));
        // Every current owner of house 1 registered in meeting 3, absent or present.
        sql += QStringLiteral("INSERT INTO vt_meeting_participants (participant_key, meeting_key, "
                              "participant_type, owner_key) SELECT 10000 + owner_key, 3, "
                              "CASE WHEN owner_key % 3 = 0 THEN 30020 ELSE 30012 END, owner_key "
                              "FROM vt_owners WHERE archive = 0 AND account_code IN (SELECT "
                              "account_code FROM accounts WHERE house_code = 1);");
        // House 3 given 520 premises of one owner each, all registered in meeting 4.
        const int owners = 520;
        // The four lists collect the value groups for one INSERT per table, instead of 520
        // separate statements for each.
        QStringList accounts;
        QStringList persons;
        QStringList ownerships;
        QStringList registered;
        for (int flat = 1; flat <= owners; ++flat) {
            // One number serves as the key of the premises, the person, the ownership and the
            // participant: flat 1 gets 30001 and flat 520 gets 30520. The owner's key minus 30000
            // is therefore the flat, and the ballot number expected further down.
            const int key = 30000 + flat;
            accounts << QStringLiteral("(%1, 3, '%2')").arg(key).arg(flat);
            persons << QStringLiteral("(%1, 'Собственник %2')").arg(key).arg(flat);
            ownerships << QStringLiteral("(%1, %1, %1, 0, 40.00, 1, 1)").arg(key);
            registered << QStringLiteral("(%1, 4, 30012, %1)").arg(key);
        }
        // Filled from the premises and persons to the ownerships that point at them and then the
        // participants that point at the ownerships. All four lists are passed to one arg() call,
        // which replaces the markers in a single pass and does not look for markers inside the
        // inserted text.
        sql += QStringLiteral("INSERT INTO accounts (account_code, house_code, flat) VALUES %1;"
                              "INSERT INTO persons (person_code, person_name) VALUES %2;"
                              "INSERT INTO vt_owners (owner_key, person_code, account_code, "
                              "archive, area, share_numerator, share_denominator) VALUES %3;"
                              "INSERT INTO vt_meeting_participants (participant_key, meeting_key, "
                              "participant_type, owner_key) VALUES %4;")
                   .arg(accounts.join(QLatin1Char(',')), persons.join(QLatin1Char(',')),
                        ownerships.join(QLatin1Char(',')), registered.join(QLatin1Char(',')));
        // Meeting 5, printed by the last release, keeps its numbers.
        sql += QStringLiteral("INSERT INTO vt_meeting_participants (participant_key, meeting_key, "
                              "participant_type, owner_key) VALUES (40001, 5, 30012, 1), (40002, "
                              "5, 30012, 2);");
        // Possible only in this case, as the script has already made the table when this SQL runs.
        // The numbers 7 and 9 neither begin at 1 nor follow each other, so any renumbering of
        // meeting 5 would show.
        if (lastReleaseScript)
            sql += QStringLiteral("INSERT INTO vt_meeting_ballots (meeting_key, owner_key, "
                                  "ballot_number) VALUES (5, 1, 7), (5, 2, 9);");
        QVERIFY(makePreviousDatabase(sql, lastReleaseScript));

        // rowTexts and selectText take no connection, so the current database has to be set before
        // they are used.
        QSqlDatabase db = open(QStringLiteral("VT_BASE"));
        setCurrentDatabase(QStringLiteral("VT_BASE"));
        const MainSchema::Upgrade upgrade = MainSchema::bringUpToDate(db);
        // For each meeting: rows, lowest number, highest number, different numbers, different
        // owners. A lowest number of 1, with the other four all equal, means numbers from 1
        // without a gap or repeat and one ballot for each owner, as in "4|520|1|520|520|520".
        const QStringList numbered = TestDb::rowTexts(QStringLiteral(
            "SELECT meeting_key, count(*), min(ballot_number), max(ballot_number), count(DISTINCT "
            "ballot_number), count(DISTINCT owner_key) FROM vt_meeting_ballots GROUP BY "
            "meeting_key ORDER BY meeting_key"));
        // Each premises becomes a sortable text: flat and room are padded on the left to 50
        // characters each, so flat 2 comes before flat 10, which plain text would put first. A
        // room that is NULL becomes blanks and sorts before any numbered room of the same flat.
        QStringList meetingThree;
        for (const QString &premises : TestDb::rowTexts(QStringLiteral(
                 "SELECT A.flat, A.room FROM vt_meeting_ballots B JOIN vt_owners O ON O.owner_key "
                 "= B.owner_key JOIN accounts A ON A.account_code = O.account_code WHERE "
                 "B.meeting_key = 3 ORDER BY B.ballot_number")))
            meetingThree << premises.section(QLatin1Char('|'), 0, 0).rightJustified(50)
                    + premises.section(QLatin1Char('|'), 1)
                          .replace(QLatin1String("NULL"), QString())
                          .rightJustified(50);
        // Counts the owners in house 3 whose number equals their flat; all 520 must match, which
        // fails if flats are ordered as text, with 10 before 2.
        const QString ownNumbers = selectText(
            QStringLiteral("SELECT count(*) FROM vt_meeting_ballots WHERE meeting_key = 4 AND "
                           "ballot_number = owner_key - 30000"));
        QCOMPARE(upgrade.outcome, MainSchema::Upgrade::BroughtUp);
        // The message counts the meetings given numbers: 3, 4 and 5 without the table, but only 3
        // and 4 when meeting 5 already has its own.
        QVERIFY2(
            upgrade.text.contains(QStringLiteral("(собраний: %1)").arg(lastReleaseScript ? 2 : 3)),
            qPrintable(upgrade.text));
        const int houseOne = meetingThree.size();
        // Makes sure that house 1 is large enough for the check of the order to mean something; an
        // empty list would pass it.
        QVERIFY(houseOne > 40);
        // Meeting 5 tells the two cases apart: "5|2|7|9|2|2" keeps the numbers it had,
        // "5|2|1|2|2|2" has been given new ones from 1.
        QCOMPARE(numbered,
                 QStringList({ QStringLiteral("3|%1|1|%1|%1|%1").arg(houseOne),
                               QStringLiteral("4|520|1|520|520|520"),
                               lastReleaseScript ? QStringLiteral("5|2|7|9|2|2")
                                                 : QStringLiteral("5|2|1|2|2|2") }));
        // In the order of the premises, as the release before printed them.
        QStringList inOrder = meetingThree;
        // Owners of the same premises give equal texts, so their order among themselves is not
        // checked, only that of the premises.
        std::stable_sort(inOrder.begin(), inOrder.end());
        QCOMPARE(meetingThree, inOrder);
        QCOMPARE(ownNumbers, QString::number(owners));
    }

    // A login that may create tables and work on every table but owns none brings the database
    // up for every operator: each keeps on the new tables the rights he has on the meetings'
    // participants, by a group role too, and starts the program.
    void anAdministratorWhoOwnsNoTableBringsItUpForAll()
    {
        // SQLite has no logins, so there are no rights to pass on.
        if (!TestDb::onServer())
            QSKIP("rights of a server's logins");
        QVERIFY(makePreviousDatabase());
        // Four ways of holding rights: vt_admin may create tables and change rows but owns none,
        // vt_staffer has his rights only through the group vt_staff, and vt_auditor may only read.
        // All grants are made before the upgrade, so they do not reach the new tables by
        // themselves; vt_admin can give rights there because he owns what he creates.
        QVERIFY(m_server.execute(
            QStringLiteral("vt_demo"),
            QStringLiteral("DROP ROLE IF EXISTS vt_admin; DROP ROLE IF EXISTS vt_staffer; DROP "
                           "ROLE IF EXISTS vt_staff; DROP ROLE IF EXISTS vt_auditor; CREATE ROLE "
                           "vt_admin LOGIN; GRANT CREATE ON SCHEMA public TO vt_admin; GRANT "
                           "SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO "
                           "vt_admin; CREATE ROLE vt_staff; GRANT SELECT, INSERT, UPDATE, DELETE "
                           "ON ALL TABLES IN SCHEMA public TO vt_staff; CREATE ROLE vt_staffer "
                           "LOGIN IN ROLE vt_staff; CREATE ROLE vt_auditor LOGIN; GRANT SELECT ON "
                           "ALL TABLES IN SCHEMA public TO vt_auditor")));

        const ProgramRun::Result run = startProgram(QStringLiteral("vt_admin"));
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.seen.join(QLatin1Char('\n'))
                     .startsWith(boxLine(QMessageBox::Information, "Обновление базы данных")),
                 qPrintable(run.seen.join(QLatin1Char('\n'))));
        // The auditor, who may write nothing, has to get in as well: starting on a current
        // database must not need more than reading.
        for (const QString login : { QStringLiteral("vt_operator"), QStringLiteral("vt_staffer"),
                                     QStringLiteral("vt_auditor") }) {
            const ProgramRun::Result again = startProgram(login);
            QVERIFY(again.finished);
            QCOMPARE(again.exitCode, 0);
            QCOMPARE(again.seen, QStringList { QStringLiteral("main window") });
        }
        // One text for three logins and three new tables, each with four answers in the order
        // SELECT, INSERT, UPDATE, DELETE; "truefalsefalsefalse" is a right to read and no more.
        // has_table_privilege counts rights held through a group, so vt_staffer shows true
        // although the grant is to vt_staff.
        QCOMPARE(m_server.value(
                     QStringLiteral("vt_demo"),
                     QStringLiteral("SELECT string_agg(R.rolname || ':' || T.t || ':' || "
                                    "has_table_privilege(R.rolname, T.t, 'SELECT') || "
                                    "has_table_privilege(R.rolname, T.t, 'INSERT') || "
                                    "has_table_privilege(R.rolname, T.t, 'UPDATE') || "
                                    "has_table_privilege(R.rolname, T.t, 'DELETE'), ' ' ORDER BY "
                                    "R.rolname, T.t) FROM pg_roles R, (VALUES "
                                    "('vt_meeting_ballots'), ('vt_protocol_prints'), "
                                    "('vt_schema_version')) T(t) WHERE "
                                    "R.rolname IN ('vt_operator', 'vt_staffer', 'vt_auditor')")),
                 QStringLiteral("vt_auditor:vt_meeting_ballots:truefalsefalsefalse "
                                "vt_auditor:vt_protocol_prints:truefalsefalsefalse "
                                "vt_auditor:vt_schema_version:truefalsefalsefalse "
                                "vt_operator:vt_meeting_ballots:truetruetruetrue "
                                "vt_operator:vt_protocol_prints:truetruetruetrue "
                                "vt_operator:vt_schema_version:truetruetruetrue "
                                "vt_staffer:vt_meeting_ballots:truetruetruetrue "
                                "vt_staffer:vt_protocol_prints:truetruetruetrue "
                                "vt_staffer:vt_schema_version:truetruetruetrue"));

        // An operator writes the kept numbers.
        {
            QSqlDatabase db = open(QStringLiteral("OPERATOR"));
            // open() connected as postgres. A changed user name takes effect only when the
            // connection is opened again, hence the close before it and the second open() after.
            db.close();
            db.setUserName(QStringLiteral("vt_staffer"));
            QVERIFY(db.open());
            QSqlQuery write(db);
            // The row is removed again with the same rights, which tests INSERT and DELETE and
            // leaves the table as it was.
            QVERIFY2(write.exec(QStringLiteral("INSERT INTO vt_meeting_ballots (meeting_key, "
                                               "owner_key, ballot_number) VALUES (2, 1, 1)"))
                         && write.exec(QStringLiteral("DELETE FROM vt_meeting_ballots WHERE "
                                                      "meeting_key = 2")),
                     qPrintable(write.lastError().text()));
        }
        closeConnection(QStringLiteral("OPERATOR"));
    }

    // The tables owned by a login that is no superuser, or by a group whose member brings the
    // database up: the other logins, the group's other members among them, start the program.
    void theTablesOwnerBringsItUpForAll_data()
    {
        // The owner of the tables, the login that runs the upgrade, and the logins that must
        // afterwards start without any message.
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QStringList>("others");
        QTest::newRow("an owner who is no superuser")
            << QStringLiteral("vt_keeper") << QStringLiteral("vt_keeper")
            << QStringList { QStringLiteral("vt_operator"), QStringLiteral("postgres") };
        // What vt_alice creates would belong to her alone, so vt_bob, who relies on the group's
        // ownership, can start only if the new tables are opened to the group too.
        QTest::newRow("a member of the owning group")
            << QStringLiteral("vt_owners") << QStringLiteral("vt_alice")
            << QStringList { QStringLiteral("vt_bob"), QStringLiteral("vt_operator") };
    }
    void theTablesOwnerBringsItUpForAll()
    {
        if (!TestDb::onServer())
            QSKIP("rights of a server's logins");
        QFETCH(QString, owner);
        QFETCH(QString, login);
        QFETCH(QStringList, others);
        QVERIFY(makePreviousDatabase());
        // Changes the owner while keeping the rights vt_operator was granted, which are what the
        // upgrade has to carry over to the new tables.
        QVERIFY(giveTablesTo(owner));

        const ProgramRun::Result run = startProgram(login);
        QVERIFY(run.finished);
        QVERIFY2(run.seen.join(QLatin1Char('\n'))
                     .startsWith(boxLine(QMessageBox::Information, "Обновление базы данных")),
                 qPrintable(run.seen.join(QLatin1Char('\n'))));
        QCOMPARE(run.exitCode, 0);
        // The others start one after another on the same database; a message box for any of them
        // would make the list longer than the one entry.
        for (const QString &other : qAsConst(others)) {
            const ProgramRun::Result again = startProgram(other);
            QVERIFY(again.finished);
            QCOMPARE(again.seen, QStringList { QStringLiteral("main window") });
            QCOMPARE(again.exitCode, 0);
        }
    }

    // The database brought up by a build that left an operator no rights on the new tables: the
    // operator is told whom to ask for them, a login that can grant them.
    void anOperatorWithoutRightsIsToldWhomToAsk_data()
    {
        QTest::addColumn<QString>("owner");
        // Has to name who can grant the rights: the owner when the tables are a login's, the
        // members when they are a group's.
        QTest::addColumn<QString>("asked");
        QTest::newRow("tables of a login") << QStringLiteral("postgres")
                                           << QStringLiteral("Попросите пользователя «postgres», "
                                                             "владельца таблиц базы «vt_demo», "
                                                             "выдать пользователю «vt_operator»");
        QTest::newRow("tables of a group")
            << QStringLiteral("vt_owners")
            << QStringLiteral("Попросите одного из пользователей группы «vt_owners» (vt_alice, "
                              "vt_bob), которой принадлежат таблицы базы «vt_demo», выдать "
                              "пользователю «vt_operator»");
    }
    void anOperatorWithoutRightsIsToldWhomToAsk()
    {
        if (!TestDb::onServer())
            QSKIP("rights of a server's logins");
        QFETCH(QString, owner);
        QFETCH(QString, asked);
        QVERIFY(makePreviousDatabase());
        // For postgres nothing has to be done, as the tables are his from the start; the right
        // side runs for another owner only.
        QVERIFY(owner == QLatin1String("postgres") || giveTablesTo(owner));
        // Marks the database as current, so the program finds nothing to bring up, while the
        // marking table itself is closed to vt_operator: postgres creates it after the grants were
        // made, and no later grant covers it.
        QVERIFY(m_server.execute(QStringLiteral("vt_demo"),
                                 QStringLiteral("CREATE TABLE vt_schema_version (version INTEGER "
                                                "NOT NULL); INSERT INTO vt_schema_version VALUES "
                                                "(%1)")
                                     .arg(MainSchema::currentVersion())));

        const ProgramRun::Result run = startProgram(QStringLiteral("vt_operator"));
        QVERIFY(run.finished);
        const QString seen = run.seen.join(QLatin1Char('\n'));
        QVERIFY2(seen.contains(asked), qPrintable(seen));
        QCOMPARE(run.exitCode, 1);
    }

    // The tables of a dedicated owner login brought up by another login: the superuser hands
    // the new tables over to the owner; an administrator who owns nothing, or an operator given
    // his rights through PUBLIC, gives him every right on them with the right to give it on,
    // read from his rights on the others, default or granted. Afterwards the owner gives a new
    // operator his rights as always, and that operator starts and works on every table; a login
    // that may give its rights on keeps that on the new tables. Tables of a group are given on by
    // a member of it, as himself.
    void theOwnerGivesRightsOnTheNewTablesAfterAnUpdate_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<bool>("ownersDefaultRights");
        QTest::addColumn<QString>("setup");
        // Who must own the new tables after the upgrade. A superuser can hand them over, so they
        // go to the tables' owner; another login keeps those it created and must give the owner
        // rights on them instead.
        QTest::addColumn<QString>("newTablesOwner");
        // The tables' owner, and the login that gives the new operator his rights.
        QTest::addColumn<QString>("owner");
        // Differs from the owner where the owner is a group: vt_alice then grants as herself, and
        // needs rights that reach her through vt_owners.
        QTest::addColumn<QString>("granter");
        // A login with SELECT that he may give on. The upgrade has to copy that option along with
        // the right, and the test looks for it on each of the new tables it lists.
        const QString deputy = QStringLiteral(
            "DROP ROLE IF EXISTS vt_deputy; CREATE ROLE vt_deputy LOGIN; GRANT SELECT ON ALL "
            "TABLES IN SCHEMA public TO vt_deputy WITH GRANT OPTION;");
        QTest::newRow("the superuser")
            << QStringLiteral("postgres") << false << deputy << QStringLiteral("vt_keeper")
            << QStringLiteral("vt_keeper") << QStringLiteral("vt_keeper");
        // Has no closing semicolon, unlike deputy, so the two can only be joined as deputy +
        // admin.
        const QString admin = QStringLiteral(
            "DROP ROLE IF EXISTS vt_admin; CREATE ROLE vt_admin LOGIN; GRANT CREATE ON SCHEMA "
            "public TO vt_admin; GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA "
            "public TO vt_admin");
        QTest::newRow("an administrator who owns nothing")
            << QStringLiteral("vt_admin") << false << deputy + admin << QStringLiteral("vt_admin")
            << QStringLiteral("vt_keeper") << QStringLiteral("vt_keeper");
        // The rights belong to nobody by name here: vt_everyone can create tables and change rows
        // only because PUBLIC can.
        QTest::newRow("an operator through PUBLIC")
            << QStringLiteral("vt_everyone") << false
            << deputy
                + QStringLiteral("DROP ROLE IF EXISTS vt_everyone; CREATE ROLE vt_everyone LOGIN; "
                                 "GRANT CREATE ON SCHEMA public TO PUBLIC; GRANT SELECT, INSERT, "
                                 "UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO PUBLIC")
            << QStringLiteral("vt_everyone") << QStringLiteral("vt_keeper")
            << QStringLiteral("vt_keeper");
        // No table is granted to anyone: vt_admin gets his rights from the predefined groups, so
        // the access lists give the upgrade no entries to copy and the owner's rights have to be
        // taken from the defaults. vt_deputy is not given anything in this row, and his check
        // below is left out.
        QTest::newRow("an administrator, the owner's default rights")
            << QStringLiteral("vt_admin") << true
            << QStringLiteral("DROP ROLE IF EXISTS vt_admin; CREATE ROLE vt_admin LOGIN IN ROLE "
                              "pg_read_all_data, pg_write_all_data; GRANT CREATE ON SCHEMA public "
                              "TO vt_admin")
            << QStringLiteral("vt_admin") << QStringLiteral("vt_keeper")
            << QStringLiteral("vt_keeper");
        // A member of the owning group gives the rights as himself.
        QTest::newRow("the superuser, the tables of a group")
            << QStringLiteral("postgres") << false << deputy << QStringLiteral("vt_owners")
            << QStringLiteral("vt_owners") << QStringLiteral("vt_alice");
        QTest::newRow("an administrator, the tables of a group")
            << QStringLiteral("vt_admin") << false << deputy + admin << QStringLiteral("vt_admin")
            << QStringLiteral("vt_owners") << QStringLiteral("vt_alice");
        // Both logins belong to vt_owners, but the tables are made by one and granted on by the
        // other.
        QTest::newRow("a member of the owning group, another member giving")
            << QStringLiteral("vt_bob") << false << deputy << QStringLiteral("vt_owners")
            << QStringLiteral("vt_owners") << QStringLiteral("vt_alice");
        // Here vt_deputy runs the upgrade himself, and holds all four rights with the option to
        // give them on, not only SELECT.
        QTest::newRow("an operator who may give his rights on")
            << QStringLiteral("vt_deputy") << false
            << QStringLiteral("DROP ROLE IF EXISTS vt_deputy; CREATE ROLE vt_deputy LOGIN; GRANT "
                              "CREATE ON SCHEMA public TO vt_deputy; GRANT SELECT, INSERT, "
                              "UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO vt_deputy WITH "
                              "GRANT OPTION;")
            << QStringLiteral("vt_deputy") << QStringLiteral("vt_keeper")
            << QStringLiteral("vt_keeper");
    }
    void theOwnerGivesRightsOnTheNewTablesAfterAnUpdate()
    {
        if (!TestDb::onServer())
            QSKIP("rights of a server's logins");
        QFETCH(QString, login);
        QFETCH(bool, ownersDefaultRights);
        QFETCH(QString, setup);
        QFETCH(QString, newTablesOwner);
        QFETCH(QString, owner);
        QFETCH(QString, granter);
        // The order matters: the tables are made, then given to their owner, and the setup's
        // grants come last, so that they are made on tables already in the owner's hands.
        QVERIFY(makePreviousDatabase(QString(), false, ownersDefaultRights));
        QVERIFY(giveTablesTo(owner));
        QVERIFY(m_server.execute(QStringLiteral("vt_demo"), setup));

        const ProgramRun::Result run = startProgram(login);
        QVERIFY(run.finished);
        QVERIFY2(run.seen.join(QLatin1Char('\n'))
                     .startsWith(boxLine(QMessageBox::Information, "Обновление базы данных")),
                 qPrintable(run.seen.join(QLatin1Char('\n'))));
        QCOMPARE(run.exitCode, 0);
        // Written as rows for a VALUES list, which both queries below put in for %1.
        const QString newTables
            = QStringLiteral("('vt_meeting_ballots'), ('vt_given_keys'), ('vt_schema_version')");
        // DISTINCT joins the different owners into one text, so a single name comes out only if
        // all the listed tables have that same owner; two owners would give two names.
        QCOMPARE(m_server.value(QStringLiteral("vt_demo"),
                                QStringLiteral("SELECT string_agg(DISTINCT tableowner, ' ') FROM "
                                               "pg_tables WHERE tablename IN (SELECT t FROM "
                                               "(VALUES %1) N(t))")
                                    .arg(newTables)),
                 newTablesOwner);
        // Lists the tables on which the option is missing. With none missing string_agg gives
        // NULL, which is expected to read as an empty string.
        if (!ownersDefaultRights)
            QCOMPARE(m_server.value(
                         QStringLiteral("vt_demo"),
                         QStringLiteral("SELECT string_agg(t, ' ' ORDER BY t) FROM (VALUES %1) "
                                        "N(t) WHERE NOT has_table_privilege('vt_deputy', t, "
                                        "'SELECT WITH GRANT OPTION')")
                             .arg(newTables)),
                     QString());

        // The owner gives a new operator his rights as always.
        QVERIFY(m_server.execute(
            QStringLiteral("vt_demo"),
            QStringLiteral("DROP ROLE IF EXISTS vt_newcomer; CREATE ROLE vt_newcomer LOGIN; SET "
                           "ROLE %1; GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN "
                           "SCHEMA public TO vt_newcomer; RESET ROLE")
                .arg(granter)));
        // Looks for tables where vt_newcomer was not given all four rights by name. The GRANT's
        // success is not enough: PostgreSQL gives what the granter may give and only warns about
        // the rest. has_table_privilege would not do either, as in the PUBLIC row it is true
        // without any grant to him.
        QCOMPARE(
            m_server.value(
                QStringLiteral("vt_demo"),
                QStringLiteral("SELECT string_agg(C.relname, ' ' ORDER BY C.relname) FROM "
                               "pg_class C WHERE C.relnamespace = 'public'::regnamespace AND "
                               "C.relkind = 'r' AND (SELECT count(*) FROM "
                               "aclexplode(C.relacl) R WHERE R.grantee = 'vt_newcomer'::regrole "
                               "AND R.privilege_type IN ('SELECT', 'INSERT', 'UPDATE', "
                               "'DELETE')) <> 4")),
            QString());
        const ProgramRun::Result again = startProgram(QStringLiteral("vt_newcomer"));
        QVERIFY(again.finished);
        QCOMPARE(again.seen, QStringList { QStringLiteral("main window") });
        QCOMPARE(again.exitCode, 0);
        {
            QSqlDatabase db = open(QStringLiteral("NEWCOMER"), QStringLiteral("vt_newcomer"));
            QVERIFY(db.isOpen());
            // Every table is read, old and new, so one the grants passed by is named in the
            // failure.
            for (const QString &table : db.tables()) {
                QSqlQuery read(db);
                QVERIFY2(read.exec(QStringLiteral("SELECT * FROM %1").arg(table)),
                         qPrintable(read.lastError().text()));
            }
            // Each insert is followed by its deletion, and the version is set to itself: all
            // rights are used, while the version stays as the program expects it.
            QSqlQuery write(db);
            for (const QString &statement :
                 { QStringLiteral("INSERT INTO vt_meeting_ballots (meeting_key, owner_key, "
                                  "ballot_number) VALUES (2, 1, 1)"),
                   QStringLiteral("DELETE FROM vt_meeting_ballots WHERE meeting_key = 2"),
                   QStringLiteral("INSERT INTO vt_given_keys (table_name, last_key) VALUES "
                                  "('vt_inviteds', 1)"),
                   QStringLiteral("DELETE FROM vt_given_keys"),
                   QStringLiteral("UPDATE vt_schema_version SET version = version") })
                QVERIFY2(write.exec(statement), qPrintable(write.lastError().text()));
        }
        closeConnection(QStringLiteral("NEWCOMER"));
    }

    // The table of kept numbers made empty by the owner with the last release's script, no
    // right given on it: the update gives each operator, granted directly, through a group or
    // through PUBLIC, what he holds on the others, and every operator prints ballots.
    void aTableOfKeptNumbersMadeByHandIsGivenItsRights_data()
    {
        // The operator whose rights are tested, and the SQL that gives them to him on the old
        // tables; the vt_operator row needs none, as makePreviousDatabase has already granted his.
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("setup");
        QTest::newRow("granted directly") << QStringLiteral("vt_operator") << QString();
        QTest::newRow("through a group")
            << QStringLiteral("vt_staffer")
            << QStringLiteral("DROP ROLE IF EXISTS vt_staffer; DROP ROLE IF EXISTS vt_staff; "
                              "CREATE ROLE vt_staff; GRANT SELECT, INSERT, UPDATE, DELETE ON ALL "
                              "TABLES IN SCHEMA public TO vt_staff; CREATE ROLE vt_staffer LOGIN "
                              "IN ROLE vt_staff;");
        QTest::newRow("through PUBLIC")
            << QStringLiteral("vt_everyone")
            << QStringLiteral("DROP ROLE IF EXISTS vt_everyone; CREATE ROLE vt_everyone LOGIN; "
                              "GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA "
                              "public TO PUBLIC;");
    }
    void aTableOfKeptNumbersMadeByHandIsGivenItsRights()
    {
        if (!TestDb::onServer())
            QSKIP("rights of a server's logins");
        QFETCH(QString, login);
        QFETCH(QString, setup);
        QVERIFY(makePreviousDatabase());
        // The script is not run through makePreviousDatabase, which would grant vt_operator rights
        // on its table as well. Run here, after those grants, it leaves a table on which nobody
        // but its owner has any.
        const QString script = QString::fromUtf8(
            TestFiles::read(TestDb::sourcePath(QStringLiteral("tests/db/last/upgrade_main.sql"))));
        QVERIFY(!script.isEmpty());
        // The setup comes first for the same reason: its GRANT ON ALL TABLES must not find the
        // script's table. Being joined to the script, each setup has to end with a semicolon.
        QVERIFY(m_server.execute(QStringLiteral("vt_demo"), setup + script));
        // Proves the starting point, that the operator cannot read the table yet. The server's
        // true begins with "t".
        QVERIFY(!m_server
                     .value(QStringLiteral("vt_demo"),
                            QStringLiteral("SELECT has_table_privilege(%1, 'vt_meeting_ballots', "
                                           "'SELECT')")
                                .arg(sqlQuoted(login)))
                     .startsWith(QLatin1Char('t')));

        const ProgramRun::Result run = startProgram();
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 0);
        DocumentFolder folder;
        QVERIFY(folder.isValid());
        {
            // Connected as the operator and not as postgres, so the ballots are built with his
            // rights alone. The returned handle is not needed; the connection stays registered
            // under its name.
            open(QStringLiteral("VT_BASE"), login);
            setCurrentDatabase(QStringLiteral("VT_BASE"));
            for (const QString meeting : { QStringLiteral("1"), QStringLiteral("2") })
                QVERIFY2(!buildMeetingDocument(QStringLiteral("ballots"), meeting).isEmpty(),
                         qPrintable(meeting));
        }
        QCOMPARE(errorWindowMessages(), QStringList());
        QVERIFY(selectText(QStringLiteral("SELECT count(*) FROM vt_meeting_ballots WHERE "
                                          "meeting_key = 2"))
                    .toInt()
                > 0);
    }

    // The superuser ran the last release's script on the tables of a dedicated owner: the owner
    // may neither hand the table of kept numbers over nor give rights on it, and is told to start
    // the program once as the superuser, who brings the database up for all.
    void aTableOfKeptNumbersTheSuperuserMadeNamesHim_data()
    {
        QTest::addColumn<QString>("setup");
        // The part of the message that differs between the rows; the advice to start once as
        // postgres is the same for both and is checked in the test.
        QTest::addColumn<QString>("said");
        QTest::newRow("no right on it")
            << QString()
            << QStringLiteral("База данных «vt_demo» не прочитана: у пользователя «vt_keeper» нет "
                              "прав на таблицы vt_schema_version и vt_meeting_ballots");
        // GRANT ALL without the grant option: vt_keeper can read and write the table but cannot
        // pass on vt_operator's rights, so he gets further than in the first row and is stopped at
        // a later step.
        QTest::newRow("rights it may not give on")
            << QStringLiteral("GRANT ALL ON vt_meeting_ballots TO vt_keeper")
            << QStringLiteral("Пользователь «vt_keeper» не может выдать на новые таблицы права, "
                              "которые есть на таблицу участников собраний у пользователей: "
                              "vt_operator.");
    }
    void aTableOfKeptNumbersTheSuperuserMadeNamesHim()
    {
        if (!TestDb::onServer())
            QSKIP("rights of a server's logins");
        QFETCH(QString, setup);
        QFETCH(QString, said);
        QVERIFY(makePreviousDatabase());
        // The tables are handed over before the script runs, so the table it makes stays with
        // postgres while the rest belong to vt_keeper.
        QVERIFY(giveTablesTo(QStringLiteral("vt_keeper")));
        QVERIFY(m_server.execute(QStringLiteral("vt_demo"),
                                 QString::fromUtf8(TestFiles::read(TestDb::sourcePath(
                                     QStringLiteral("tests/db/last/upgrade_main.sql"))))
                                     + setup));
        // The script has already run, so the schema compared afterwards includes its table.
        const State before = state();

        const ProgramRun::Result run = startProgram(QStringLiteral("vt_keeper"));
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 1);
        const QString seen = run.seen.join(QLatin1Char('\n'));
        for (const QString &words :
             { said,
               QStringLiteral("Запустите программу один раз под пользователем «postgres», "
                              "создавшим таблицу vt_meeting_ballots, или под суперпользователем "
                              "сервера") })
            QVERIFY2(seen.contains(words), qPrintable(seen));
        const State after = state(before.tables);
        QCOMPARE(after.schema, before.schema);
        QCOMPARE(after.rows, before.rows);

        // Follows the advice in the message: one start as the superuser must be enough for
        // vt_keeper and vt_operator to start without a word.
        const ProgramRun::Result told = startProgram();
        QVERIFY(told.finished);
        QCOMPARE(told.exitCode, 0);
        for (const QString login : { QStringLiteral("vt_keeper"), QStringLiteral("vt_operator") }) {
            const ProgramRun::Result again = startProgram(login);
            QVERIFY(again.finished);
            QCOMPARE(again.seen, QStringList { QStringLiteral("main window") });
            QCOMPARE(again.exitCode, 0);
        }
        // The superuser has also handed the table over, so the owner can give rights on it himself
        // from now on.
        QCOMPARE(m_server.value(QStringLiteral("vt_demo"),
                                QStringLiteral("SELECT tableowner FROM pg_tables WHERE tablename "
                                               "= 'vt_meeting_ballots'")),
                 QStringLiteral("vt_keeper"));
    }

    // A server open for reading only, or one that drops the connection during the update, is
    // told as such, not as a login lacking rights; rights that do not pass to the new tables
    // (an event trigger takes them back here) name the login to run it. Nothing changes.
    void aServerThatCannotTakeTheUpdateIsToldAsSuch_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("said");
        // The sentence the message has to end with. "Unchanged" may be promised only where the
        // update was surely not committed; when the connection goes during the commit the user is
        // told to start again and let the program find out.
        QTest::addColumn<QString>("outcome");
        const QString unchanged = QStringLiteral("База не изменена.");
        // The setting applies to sessions begun after it, so the program started below gets it.
        QTest::newRow("read only")
            << QStringLiteral("ALTER DATABASE vt_demo SET default_transaction_read_only = on")
            << QStringLiteral("Сервер базы данных «vt_demo» открыт только для чтения (резервный "
                              "сервер или база, закрытая для записи): дополнить её на нём "
                              "нельзя.")
            << unchanged;
        // The trigger ends its own session at the first command that would create or alter
        // something, when no part of the update has been committed yet.
        QTest::newRow("connection lost")
            << QStringLiteral("CREATE FUNCTION vt_cut() RETURNS event_trigger LANGUAGE plpgsql "
                              "AS $$ BEGIN PERFORM pg_terminate_backend(pg_backend_pid()); END "
                              "$$; CREATE EVENT TRIGGER vt_cut ON ddl_command_start EXECUTE "
                              "FUNCTION vt_cut()")
            << QStringLiteral("Связь с сервером базы данных прервалась. Проверьте, что сервер "
                              "работает и доступен, и запустите программу снова.")
            << unchanged;
        // The server ends the connection as the update commits: whether it was kept is unknown.
        QTest::newRow("connection lost at commit")
            << QStringLiteral("CREATE TABLE vt_meeting_ballots (meeting_key INTEGER NOT NULL, "
                              "owner_key INTEGER NOT NULL, ballot_number INTEGER NOT NULL, "
                              "PRIMARY KEY (meeting_key, owner_key)); INSERT INTO vt_meetings "
                              "(meeting_key, house_code, meeting_number, meeting_date, "
                              "decision_date, voting_form) VALUES (3, 1, 3, CURRENT_DATE - 5, "
                              "CURRENT_DATE + 20, 30001); INSERT INTO vt_meeting_participants "
                              "(participant_key, meeting_key, participant_type, owner_key) VALUES "
                              "(40001, 3, 30012, 1); CREATE FUNCTION vt_cut() RETURNS trigger "
                              "LANGUAGE plpgsql AS $$ BEGIN PERFORM "
                              "pg_terminate_backend(pg_backend_pid()); RETURN NULL; END $$; "
                              "CREATE CONSTRAINT TRIGGER vt_cut AFTER INSERT ON "
                              "vt_meeting_ballots DEFERRABLE INITIALLY DEFERRED FOR EACH ROW "
                              "EXECUTE FUNCTION vt_cut()")
            << QStringLiteral("Связь с сервером базы данных прервалась, когда обновление "
                              "сохранялось: неизвестно, дополнена ли база.")
            << QStringLiteral("Запустите программу снова: она проверит базу и, если нужно, "
                              "дополнит её.");
        // The GRANT itself succeeds and the trigger takes the right back straight after, so only a
        // look at the rights really held shows that they did not pass. The trigger reacts to GRANT
        // alone, so its own REVOKE does not set it off again.
        QTest::newRow("rights withheld")
            << QStringLiteral("CREATE FUNCTION vt_withhold() RETURNS event_trigger LANGUAGE "
                              "plpgsql AS $$ BEGIN REVOKE ALL ON vt_meeting_ballots FROM "
                              "vt_operator; END $$; CREATE EVENT TRIGGER vt_withhold ON "
                              "ddl_command_end WHEN TAG IN ('GRANT') EXECUTE FUNCTION "
                              "vt_withhold()")
            << QStringLiteral("Пользователь «postgres» не может выдать на новые таблицы права, "
                              "которые есть на таблицу участников собраний у пользователей: "
                              "vt_operator.\nЗапустите программу один раз под пользователем "
                              "«postgres», владельцем таблиц базы «vt_demo»")
            << unchanged;
    }
    void aServerThatCannotTakeTheUpdateIsToldAsSuch()
    {
        if (!TestDb::onServer())
            QSKIP("a server's state");
        QFETCH(QString, setup);
        QFETCH(QString, said);
        QFETCH(QString, outcome);
        QVERIFY(makePreviousDatabase());
        // In the row cut at commit the trigger is deferred, so it fires only when the transaction
        // commits, and only if a number was inserted. That is why its setup adds meeting 3, still
        // voting, with one participant: the upgrade has a ballot number to write for him.
        QVERIFY(m_server.execute(QStringLiteral("vt_demo"), setup));
        const State before = state();

        const ProgramRun::Result run = startProgram();
        QVERIFY(run.finished);
        const QString seen = run.seen.join(QLatin1Char('\n'));
        QVERIFY2(seen.contains(said), qPrintable(seen));
        QCOMPARE(run.exitCode, 1);
        // Neither blames the login's rights nor claims that the database has been brought up.
        QVERIFY2(!seen.contains(QStringLiteral("не может дополнить базу"))
                     && !seen.contains(QStringLiteral("дополнила")),
                 qPrintable(seen));
        QVERIFY2(seen.endsWith(outcome), qPrintable(seen));
        QCOMPARE(seen.count(QStringLiteral("box|")), 1);
        // This holds for the loss at commit too: deferred triggers run before the commit is
        // complete, so ending the session there rolls the update back, though the program cannot
        // know it.
        const State after = state(before.tables);
        QCOMPARE(after.tables, before.tables);
        QCOMPARE(after.schema, before.schema);
        QCOMPARE(after.rows, before.rows);
    }

    // A file the user may only read is told in words, not in SQLite's English.
    void aReadOnlyFileIsToldInWords()
    {
        if (TestDb::onServer())
            QSKIP("a file of SQLite");
        QVERIFY(makePreviousDatabase());
        const State before = state();
        // Kept outside the block, so the connection can be closed before its text is examined.
        MainSchema::Upgrade upgrade;
        {
            // Opened by hand because open() sets no connect options, and they have to be in place
            // before the connection is opened. The file itself stays writable, so state() can go
            // on using it as usual.
            QSqlDatabase db
                = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("READ"));
            db.setDatabaseName(databasePath());
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            QVERIFY(db.open());
            upgrade = MainSchema::bringUpToDate(db);
        }
        closeConnection(QStringLiteral("READ"));
        QCOMPARE(upgrade.outcome, MainSchema::Upgrade::Refused);
        QVERIFY2(upgrade.text.contains(QStringLiteral(
                     "Файл базы «vt_demo» открыт только для чтения: программе не разрешено "
                     "записывать в него.\nРазрешите запись в файл базы и в его папку и "
                     "запустите программу снова.")),
                 qPrintable(upgrade.text));
        // SQLite's own error speaks of a "readonly database"; finding that word would mean its
        // text was passed on to the user.
        QVERIFY2(!upgrade.text.contains(QStringLiteral("readonly")), qPrintable(upgrade.text));
        QCOMPARE(state(before.tables).rows, before.rows);
        QCOMPARE(copiesBeside(), QStringList());
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the code moc generates for it has to be
// included here, after the class is complete.
VT_PROGRAM_RUN_MAIN(TestSchemaUpgrade)
#include "tst_schemaupgrade.moc"
