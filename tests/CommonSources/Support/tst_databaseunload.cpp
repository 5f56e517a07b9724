/*
 * Checks the saving and loading of a database through the PostgreSQL client programs: when a dump
 * is made, what the backup is called, which arguments and password the client gets, and what the
 * user sees meanwhile. Shell scripts take the place of pg_dump and pg_restore and leave small text
 * files in their folder, which the tests read back. The same folder carries orders the other way:
 * "exitcode", "hold" and "go" steer a script while it runs. init() removes all these files before
 * every row, and the database name comes from the shared mainDatabase.
 */
#include "QGUIExtender.h"
#include "commonSupport.h"
#include "databaseunload.h"
#include "testsupport.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QHostInfo>
#include <QRegularExpression>
#include <QSplashScreen>
#include <QTemporaryDir>
#include <QtTest>

// Registers the resource by hand before a test loads a picture. The macro declares a global
// function, so it has to be used outside any namespace.
static void initUnloadResources()
{
    Q_INIT_RESOURCE(unload);
}

// pg_dump and pg_restore are stand-ins that note their arguments (one a line), the password
// they were given and each run, write the file named after -f, and end with the code (or the
// signal, "kill") found in the file "exitcode" beside them. While a file "hold" is beside them
// they wait for a file "go" (half a minute at most).
static const char fakeClient[] = "#!/bin/sh\n"
                                 "dir=$(dirname \"$0\")\n"
                                 "printf '%s\\n' \"$@\" > \"$dir/argv.txt\"\n"
                                 "printf '%s' \"${PGPASSWORD-<unset>}\" > \"$dir/password.txt\"\n"
                                 "echo run >> \"$dir/runs.txt\"\n"
                                 "tries=0\n"
                                 "while [ -e \"$dir/hold\" ] && [ ! -e \"$dir/go\" ] \\\n"
                                 "    && [ $tries -lt 600 ]; do\n"
                                 "    sleep 0.05\n"
                                 "    tries=$((tries + 1))\n"
                                 "done\n"
                                 "previous=\n"
                                 "for argument in \"$@\"; do\n"
                                 "    [ \"$previous\" = -f ] && printf 'PGDMP' > \"$argument\"\n"
                                 "    previous=$argument\n"
                                 "done\n"
                                 "code=$(cat \"$dir/exitcode\" 2>/dev/null || echo 0)\n"
                                 "[ \"$code\" = kill ] && kill -KILL $$\n"
                                 "exit \"$code\"\n";

// Counts the paint events of the splash screens.
class SplashPaints : public QObject
{
public:
    int count = 0;

    // Installed on the application, the filter sees the events of every object, so the type of the
    // receiver is checked. Returning false lets the event go on; true would keep the splash from
    // being drawn at all.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && qobject_cast<QSplashScreen *>(watched))
            ++count;
        return false;
    }
};

class TestDatabaseUnload : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Ends with a slash, because the program and file names are simply appended to it.
    QString m_binDir;

    static QString readFile(const QString &path)
    {
        return QString::fromUtf8(TestFiles::read(path));
    }

    // Each start of a script adds one line to runs.txt, so the line breaks are the number of runs.
    // Right after init() there is no such file and the count is 0.
    int runs() const { return readFile(m_binDir + QStringLiteral("runs.txt")).count('\n'); }
    QStringList arguments() const
    {
        // The scripts end each argument with a line break, which leaves an empty last piece to
        // skip. An argument that is itself empty would therefore not show up here.
        return readFile(m_binDir + QStringLiteral("argv.txt")).split('\n', Qt::SkipEmptyParts);
    }
    // Reads "<unset>" when the variable was missing in the script's environment, which is
    // different from an empty password.
    QString passwordSeen() const { return readFile(m_binDir + QStringLiteral("password.txt")); }

    // Stays in force for every later script start in the same row; without the file a script ends
    // with 0.
    bool setExitCode(const QByteArray &code)
    {
        return TestFiles::write(m_binDir + QStringLiteral("exitcode"), code);
    }

    // The arguments of a dump on host db1 as user u1; "FILE" stands for the backup file.
    static QStringList dumpArguments(const QString &database)
    {
        // The database is joined to its option in one argument, so a name that begins with a dash
        // remains a value.
        return {
            "-h", "db1", "-U", "u1", "-F", "c", "-b", "-v", "-f", "FILE", "--dbname=" + database
        };
    }

    static QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }

    // value(0) gives a null pointer when no splash is up, so callers can test the result directly.
    static QSplashScreen *shownSplash() { return topLevelWindows<QSplashScreen>().value(0); }

private slots:
    void initTestCase()
    {
        initUnloadResources();
        // The scripts inherit the environment of this test, and a password set on the machine
        // would show up in the rows that expect none.
        qunsetenv("PGPASSWORD");
        QVERIFY(m_dir.isValid());
        // A blank in the folder of the client programs must stay inside the program's path.
        m_binDir = m_dir.filePath(QStringLiteral("pg bin")) + QLatin1Char('/');
        QVERIFY(QDir().mkdir(m_binDir));
        for (const QString &name : { QStringLiteral("pg_dump"), QStringLiteral("pg_restore") }) {
            const QString script = m_binDir + name;
            QVERIFY(TestFiles::write(script, fakeClient));
            // A newly written file is not executable, and without this bit the scripts could not
            // be started.
            QVERIFY(
                QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner));
        }
        // The connection is only named here and not opened; the tests need it for the database
        // name, which becomes part of the backup's name and of --dbname.
        mainDatabase
            = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("VT_BASE"));
        mainDatabase.setDatabaseName(QStringLiteral("vt_demo"));
    }

    void init()
    {
        // Removing a file that is not there just returns false, so no check is needed. A leftover
        // "hold" would make the next script wait, and a leftover "exitcode" would change its
        // result.
        for (const QString &name : { QStringLiteral("runs.txt"), QStringLiteral("argv.txt"),
                                     QStringLiteral("password.txt"), QStringLiteral("exitcode"),
                                     QStringLiteral("hold"), QStringLiteral("go") })
            QFile::remove(m_binDir + name);
    }

    void decidesWhetherToDump_data()
    {
        QTest::addColumn<QString>("autoUnload");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("present");
        QTest::addColumn<bool>("uniqueName");
        QTest::addColumn<bool>("keepExisting");
        QTest::addColumn<bool>("dumps");
        QTest::addColumn<QString>("nameTail"); // after "vt_demo_", before ".backup"

        // The tail becomes part of a regular expression in the test, so fixed text is escaped
        // while the stamp below is a pattern of its own.
        const QString day = QRegularExpression::escape(today());
        // Date, hour, minute, second and milliseconds, which form the name when a unique one is
        // asked for.
        const QString stamp = QStringLiteral(R"(\d{4}-\d\d-\d\d-\d\d\.\d\d\.\d\d\.\d{3})");
        // With mode "before" an existing backup of the day is enough and is left alone; the next
        // row shows that only its absence starts a dump.
        QTest::newRow("on, before, file present")
            << "1"
            << "before" << true << false << false << false << day + "_before";
        QTest::newRow("on, before, file absent")
            << "1"
            << "before" << false << false << false << true << day + "_before";
        // With mode "after" the dump is made even though the file exists, and replaces it.
        QTest::newRow("on, after, file present")
            << "1"
            << "after" << true << false << false << true << day + "_after";
        // The mode is recognised in any letter case, but goes into the file name exactly as given.
        QTest::newRow("on, the mode keeps its case")
            << "1"
            << "Before" << false << false << false << true << day + "_Before";
        // An unknown mode makes no dump, yet the name is still built and returned.
        QTest::newRow("on, an unknown mode")
            << "1"
            << "weekly" << false << false << false << false << day + "_weekly";
        // A call without a mode dumps whatever the automatic setting says, as the row with a
        // missing setting shows too, and the name gets no tail.
        QTest::newRow("on, no mode") << "1" << QString() << true << false << false << true << day;
        QTest::newRow("off, before")
            << "0"
            << "before" << false << false << false << false << day + "_before";
        QTest::newRow("off, after") << "0"
                                    << "after" << true << false << false << false << day + "_after";
        // Only the exact text "1" switches the automatic dump on; a trailing blank already counts
        // as off.
        QTest::newRow("not exactly 1")
            << "1 "
            << "after" << false << false << false << false << day + "_after";
        QTest::newRow("missing, before")
            << QString() << "before" << false << false << false << false << day + "_before";
        QTest::newRow("missing, no mode")
            << QString() << QString() << false << false << false << true << day;
        // The file that is present has the plain name, while the stamped name is new, so neither
        // "before" nor keepExisting stops the dump.
        QTest::newRow("unique name, file present, keep existing")
            << "1"
            << "before" << true << true << true << true << stamp + "_before";
        // keepExisting protects the file even in a call without a mode, which would otherwise
        // overwrite it.
        QTest::newRow("keep existing, file present, no mode")
            << QString() << QString() << true << false << true << false << day;
        QTest::newRow("keep existing, file present, after")
            << "1"
            << "after" << true << false << true << false << day + "_after";
        QTest::newRow("keep existing, file absent, after")
            << "1"
            << "after" << false << false << true << true << day + "_after";
    }

    void decidesWhetherToDump()
    {
        QFETCH(QString, autoUnload);
        QFETCH(QString, mode);
        QFETCH(bool, present);
        QFETCH(bool, uniqueName);
        QFETCH(bool, keepExisting);
        QFETCH(bool, dumps);
        QFETCH(QString, nameTail);

        QTemporaryDir dir;
        // The folder is created below only for rows with a file present. In the others
        // unloadBase() has to make it, and the blank in its name must survive.
        const QString unloadPath = dir.filePath(QStringLiteral("un load")) + QLatin1Char('/');
        const QString plainName
            = QStringLiteral("%1vt_demo_%2%3.backup")
                  .arg(unloadPath, today(), mode.isEmpty() ? QString() : QLatin1Char('_') + mode);
        if (present) {
            QVERIFY(QDir().mkdir(unloadPath));
            QVERIFY(TestFiles::write(plainName, "old"));
        }

        const QString name = spaceCommonSupport::unloadBase(
            unloadPath, m_binDir, QStringLiteral("db1"), QStringLiteral("u1"),
            QStringLiteral("s3cr3t"), mode, autoUnload, uniqueName, keepExisting);

        // The folder is escaped, since a path may hold characters with a meaning in patterns. The
        // tail is inserted as it is, because the rows already hold it as a pattern.
        QVERIFY2(QRegularExpression(QStringLiteral("^%1vt_demo_%2\\.backup$")
                                        .arg(QRegularExpression::escape(unloadPath), nameTail))
                     .match(name)
                     .hasMatch(),
                 qPrintable(name));
        // The folder must exist afterwards in every row, also when no dump was made.
        QVERIFY(QFileInfo(unloadPath).isDir());
        QCOMPARE(runs(), dumps ? 1 : 0);
        if (dumps)
            QCOMPARE(readFile(name), QStringLiteral("PGDMP"));
        // The old file may change only if a dump ran and aimed at this very name; with a unique
        // name it must still read "old".
        if (present)
            QCOMPARE(readFile(plainName),
                     dumps && name == plainName ? QStringLiteral("PGDMP") : QStringLiteral("old"));
    }

    void unloadPathIsAPlainPrefix()
    {
        QTemporaryDir dir;
        const QString withoutSeparator = dir.filePath(QStringLiteral("backup"));
        // The path is put in front of the name as it stands. For ".../backup" the folder "backup"
        // is made, but the file is ".../backupvt_demo_<day>.backup", beside the folder and not in
        // it.
        QCOMPARE(spaceCommonSupport::unloadBase(withoutSeparator, m_binDir, QString(), QString(),
                                                QString(), QString(), QString(), false, false),
                 withoutSeparator + QStringLiteral("vt_demo_%1.backup").arg(today()));
        QVERIFY(QFileInfo(withoutSeparator).isDir());
        QVERIFY(QFile::exists(withoutSeparator + QStringLiteral("vt_demo_%1.backup").arg(today())));

        const QString previous = QDir::currentPath();
        // An empty path leaves a bare file name, which lands in the current folder, so the test
        // moves into a temporary one for the call.
        QVERIFY(QDir::setCurrent(dir.path()));
        const QString name
            = spaceCommonSupport::unloadBase(QString(), m_binDir, QString(), QString(), QString(),
                                             QString(), QString(), false, false);
        QVERIFY(QDir::setCurrent(previous));
        QCOMPARE(name, QStringLiteral("vt_demo_%1.backup").arg(today()));
        QVERIFY(QFile::exists(dir.filePath(name)));
    }

    void passesOneArgumentPerValue_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QStringList>("expected"); // "FILE" stands for the backup file
        QTest::addColumn<QString>("childPassword");

        QTest::newRow("dump") << false << "db1"
                              << "u1"
                              << "s3cr3t"
                              << "vt_demo" << dumpArguments("vt_demo") << "s3cr3t";
        // Blanks, a quote and a dollar sign must arrive unchanged, which they would not if a shell
        // read the value on the way. A null host drops "-h" together with its value.
        QTest::newRow("dump without host")
            << false << QString() << "u1"
            << "p@ss w'rd $HOME"
            << "vt_demo"
            << QStringList { "-U", "u1", "-F", "c", "-b", "-v", "-f", "FILE", "--dbname=vt_demo" }
            << "p@ss w'rd $HOME";
        // Without a password the variable is not set at all, and without a user "-U" is left out.
        QTest::newRow("dump without user and password")
            << false << "db1" << QString() << QString() << "vt_demo"
            << QStringList { "-h", "db1", "-F", "c", "-b", "-v", "-f", "FILE", "--dbname=vt_demo" }
            << "<unset>";
        QTest::newRow("database name with a blank and a dash")
            << false << "db1"
            << "u1"
            << "s3cr3t"
            << "-my base" << dumpArguments("-my base") << "s3cr3t";
        QTest::newRow("database named like an option")
            << false << "db1"
            << "u1"
            << "s3cr3t"
            << "--schema-only" << dumpArguments("--schema-only") << "s3cr3t";
        // The restore names its file as a plain argument after "--", so the name cannot be taken
        // for an option.
        QTest::newRow("restore") << true << "db1"
                                 << "u1"
                                 << "s3cr3t"
                                 << "my base"
                                 << QStringList { "-h", "db1", "-U", "u1", "-v", "--dbname=my base",
                                                  "--", "FILE" }
                                 << "s3cr3t";
        QTest::newRow("restore into a database named like an option")
            << true << "db1"
            << "u1"
            << "s3cr3t"
            << "--clean"
            << QStringList { "-h", "db1", "-U", "u1", "-v", "--dbname=--clean", "--", "FILE" }
            << "s3cr3t";
    }

    void passesOneArgumentPerValue()
    {
        QFETCH(bool, restore);
        QFETCH(QString, host);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, database);
        QFETCH(QStringList, expected);
        QFETCH(QString, childPassword);

        QTemporaryDir dir;
        const QString unloadPath = dir.filePath(QStringLiteral("un load")) + QLatin1Char('/');
        // unloadBase() has no parameter for the database and takes the name from this connection.
        mainDatabase.setDatabaseName(database);
        DebugCapture debug;
        QString file;
        if (restore) {
            file = unloadPath + QStringLiteral("my file.backup");
            QVERIFY(restoreDatabase(m_binDir, host, user, password, file, database, true));
        } else {
            // The entry's call after the run.
            file = spaceCommonSupport::unloadBase(unloadPath, m_binDir, host, user, password,
                                                  QStringLiteral("after"), QStringLiteral("1"),
                                                  false, false);
            QCOMPARE(file,
                     QStringLiteral("%1%2_%3_after.backup").arg(unloadPath, database, today()));
        }
        // Later tests expect this name in their files, and the connection is shared by all of
        // them.
        mainDatabase.setDatabaseName(QStringLiteral("vt_demo"));

        // A dump writes beside the backup, into a file of this copy of the program, and is put
        // in its place once complete.
        const QString written = restore ? file
                                        : QStringLiteral("%1.%2-%3.part")
                                              .arg(file, QHostInfo::localHostName())
                                              .arg(QCoreApplication::applicationPid());
        // The anchors replace only an argument that is exactly FILE, not one that merely contains
        // the word.
        expected.replaceInStrings(QRegularExpression(QStringLiteral("^FILE$")), written);
        QCOMPARE(arguments(), expected);
        if (!restore) {
            QCOMPARE(TestFiles::read(file), QByteArray("PGDMP"));
            // The temporary file must have been moved away, leaving only the finished backup.
            QVERIFY(!QFile::exists(written));
        }
        QCOMPARE(passwordSeen(), childPassword);
        // Each debug message is searched for the password. An empty password is skipped, because
        // every text contains the empty text and the check would fail on any message.
        if (!password.isEmpty()) {
            for (const QString &message : debug.messages())
                QVERIFY2(!message.contains(password), qPrintable(message));
        }
    }

    void succeedsOnlyOnExitCodeZero_data()
    {
        QTest::addColumn<QByteArray>("exitCode");
        QTest::addColumn<bool>("programPresent");
        QTest::addColumn<bool>("result");

        QTest::newRow("exit 0") << QByteArray("0") << true << true;
        QTest::newRow("exit 1") << QByteArray("1") << true << false;
        // A client ended by a signal has no normal exit code and must count as failed.
        QTest::newRow("killed") << QByteArray("kill") << true << false;
        QTest::newRow("no such program") << QByteArray("0") << false << false;
    }

    void succeedsOnlyOnExitCodeZero()
    {
        QFETCH(QByteArray, exitCode);
        QFETCH(bool, programPresent);
        QFETCH(bool, result);

        QTemporaryDir dir;
        QVERIFY(setExitCode(exitCode));
        // For the last row the programs are looked for in an empty folder, so the start itself
        // fails.
        const QString binDir = programPresent ? m_binDir : dir.path() + QLatin1Char('/');
        const QString file = dir.filePath(QStringLiteral("x.backup"));
        QCOMPARE(backupDatabase(binDir, QString(), QString(), QString(), file,
                                QStringLiteral("vt_demo"), true),
                 result);
        // The scripts do not read the backup, so the restore depends on the exit code alone, even
        // when the failed dump left no file.
        QCOMPARE(restoreDatabase(binDir, QString(), QString(), QString(), file,
                                 QStringLiteral("vt_demo"), true),
                 result);
        // The wait cursor must be gone after a failure as well as after a success.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // pg_restore starts before its splash, so it may end while the splash lets events through,
    // as it does on a loaded machine: its result still counts.
    void countsAClientThatEndsWhileTheSplashIsUp_data()
    {
        QTest::addColumn<QByteArray>("exitCode");
        QTest::addColumn<bool>("result");

        QTest::newRow("exit 0") << QByteArray("0") << true;
        QTest::newRow("exit 1") << QByteArray("1") << false;
        QTest::newRow("killed") << QByteArray("kill") << false;
    }

    void countsAClientThatEndsWhileTheSplashIsUp()
    {
        QFETCH(QByteArray, exitCode);
        QFETCH(bool, result);

        QVERIFY(setExitCode(exitCode));
        QTemporaryDir dir;
        bool waited = false;
        QTimer probe;
        connect(&probe, &QTimer::timeout, this, [&] {
            // The waits below run the event loop themselves, so this timer fires again inside
            // them. Setting the flag first keeps those calls from waiting too.
            if (waited || !shownSplash())
                return;
            waited = true;
            // The client has run once it noted its run; a while later it has ended and the
            // event loop has seen it end.
            if (QTest::qWaitFor([&] { return runs() == 1; }))
                QTest::qWait(300);
        });
        probe.start(0);
        const bool restored = restoreDatabase(m_binDir, QString(), QString(), QString(),
                                              dir.filePath(QStringLiteral("x.backup")),
                                              QStringLiteral("vt_demo"), false);
        probe.stop();
        // Without this check the test would also pass if the splash had never been seen and the
        // early end never tried.
        QVERIFY(waited);
        QCOMPARE(runs(), 1);
        QCOMPARE(restored, result);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // The wait window is drawn while the client runs, not only before it starts: asked to
    // draw itself again once the client runs, it does, and only then the client ends.
    void drawsTheWaitWindowWhileTheClientRuns_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::newRow("dump") << false;
        QTest::newRow("restore") << true;
    }
    void drawsTheWaitWindowWhileTheClientRuns()
    {
        QFETCH(bool, restore);
        // Keeps the script running until "go" appears, so the window can be watched for as long as
        // the test needs.
        QVERIFY(TestFiles::write(m_binDir + QStringLiteral("hold"), ""));
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("x.backup"));
        SplashPaints paints;
        qApp->installEventFilter(&paints);
        // -1 means that no new drawing has been asked for yet; after that it holds the paint count
        // at the moment of asking.
        int paintsAsked = -1;
        bool drawn = false;
        QTimer probe;
        connect(&probe, &QTimer::timeout, this, [&] {
            QSplashScreen *splash = shownSplash();
            // Paints before the script's start do not count, so nothing happens until its one run
            // is noted.
            if (drawn || !splash || runs() != 1)
                return;
            if (paintsAsked < 0) {
                paintsAsked = paints.count;
                // update() only queues a paint event. The count grows on a later round of the
                // event loop, and that is what proves the loop runs beside the client.
                splash->update();
            } else if (paints.count > paintsAsked) {
                // Lets the script end. If the window were never drawn, the script would give up by
                // itself after 600 waits of 0.05 s, 30 seconds, and drawn would stay false.
                drawn = TestFiles::write(m_binDir + QStringLiteral("go"), "");
            }
        });
        probe.start(10);
        const bool result = restore ? restoreDatabase(m_binDir, QString(), QString(), QString(),
                                                      file, QStringLiteral("vt_demo"), false)
                                    : backupDatabase(m_binDir, QString(), QString(), QString(),
                                                     file, QStringLiteral("vt_demo"), false);
        probe.stop();
        // The filter is a local object, so it is taken off the application as soon as the call is
        // over.
        qApp->removeEventFilter(&paints);
        QVERIFY(result);
        QVERIFY(drawn);
    }

    void showsSplashAndWaitCursorWhileRunning_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("message");

        QTest::newRow("dump") << false << false << ":/img/res/backup_static.png"
                              << "Идет выгрузка базы";
        // A silent call has neither picture nor message, so these columns stay empty and are not
        // compared.
        QTest::newRow("dump, silent") << false << true << QString() << QString();
        QTest::newRow("restore") << true << false << ":/img/res/restore_static.png"
                                 << "Идет загрузка базы";
        QTest::newRow("restore, silent") << true << true << QString() << QString();
    }

    // The call lets events be processed while its splash is up, and only then: a zero timer
    // running across the call sees the splash and the cursor from inside.
    void showsSplashAndWaitCursorWhileRunning()
    {
        QFETCH(bool, restore);
        QFETCH(bool, silent);
        QFETCH(QString, picture);
        QFETCH(QString, message);

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("x.backup"));
        bool firedWhileRunning = false;
        QString messageSeen;
        QImage pictureSeen;
        // Starts with a shape other than the expected one, so a wait cursor that was never set is
        // noticed.
        Qt::CursorShape cursorSeen = Qt::ArrowCursor;
        QTimer probe;
        connect(&probe, &QTimer::timeout, this, [&] {
            firedWhileRunning = true;
            // The timer may also fire when no splash is up, so the values seen last are kept and
            // not cleared.
            if (QSplashScreen *splash = shownSplash()) {
                messageSeen = splash->message();
                pictureSeen = splash->pixmap().toImage();
            }
            if (QApplication::overrideCursor())
                cursorSeen = QApplication::overrideCursor()->shape();
        });
        probe.start(0);
        const bool result = restore ? restoreDatabase(m_binDir, QString(), QString(), QString(),
                                                      file, QStringLiteral("vt_demo"), silent)
                                    : backupDatabase(m_binDir, QString(), QString(), QString(),
                                                     file, QStringLiteral("vt_demo"), silent);
        probe.stop();
        QVERIFY(result);
        // Splash and cursor must both be gone once the call returns, in silent rows too.
        QCOMPARE(shownSplash(), nullptr);
        QCOMPARE(QApplication::overrideCursor(), nullptr);

        // A silent call must not process events, so the zero timer gets no chance to fire during
        // it.
        QCOMPARE(firedWhileRunning, !silent);
        if (!silent) {
            QCOMPARE(messageSeen, message);
            // Two null images are equal, so without this check a missing picture would pass the
            // comparison below.
            QVERIFY(!pictureSeen.isNull());
            QCOMPARE(pictureSeen, QPixmap(picture).toImage());
            QCOMPARE(cursorSeen, Qt::WaitCursor);
        }
    }
};

// Splash screens, pixmaps and the override cursor need a full QApplication.
QTEST_MAIN(TestDatabaseUnload)
#include "tst_databaseunload.moc"
