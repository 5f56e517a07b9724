#include "pgtestserver.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

// The working folder and the demo server that the README's commands lay out hold the user's
// data from start to start: laid out or started again they keep it, and only the fresh-demo
// request gives the demo back.
class TestKeptDemo : public QObject
{
    Q_OBJECT

private:
    struct Run
    {
        int exitCode = -1;
        QString output; // standard output and error
    };

    // A program run to its end; a program still running after two minutes is a failure.
    static Run run(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        Run result;
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished();
            result.output = QStringLiteral("%1 did not finish").arg(program);
            return result;
        }
        result.output = QString::fromUtf8(process.readAll());
        if (process.exitStatus() == QProcess::NormalExit)
            result.exitCode = process.exitCode();
        return result;
    }

    static Run script(const QString &name, const QStringList &arguments)
    {
        return run(QStringLiteral("bash"),
                   QStringList { TestDb::sourcePath(QStringLiteral("scripts/") + name) }
                       + arguments);
    }

    // What the sqlite3 client prints for a statement on a database file.
    static QString sqlite(const QString &path, const QString &sql)
    {
        const Run result = run(QStringLiteral("sqlite3"), { QStringLiteral("-bail"), path, sql });
        return result.exitCode == 0 ? result.output.trimmed()
                                    : QStringLiteral("failed: ") + result.output;
    }

    // What psql prints for a statement on the demo server's vt_demo.
    static QString psql(const QString &server, int port, const QString &sql)
    {
        const Run result
            = run(QStringLiteral("psql"),
                  { QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"),
                    QStringLiteral("-t"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                    QStringLiteral("-h"), server, QStringLiteral("-p"), QString::number(port),
                    QStringLiteral("-U"), QStringLiteral("postgres"), QStringLiteral("-d"),
                    QStringLiteral("vt_demo"), QStringLiteral("-c"), sql });
        return result.exitCode == 0 ? result.output.trimmed()
                                    : QStringLiteral("failed: ") + result.output;
    }

    // A user's work: a meeting added, an owner's name changed.
    static QString usersWork()
    {
        return QStringLiteral(
            "INSERT INTO vt_meetings (meeting_key, house_code, meeting_number, meeting_date, "
            "meeting_place) VALUES (3, 1, 1, '2026-11-20', 'Актовый зал школы № 2'); "
            "UPDATE persons SET person_name = 'Иванов-Петров Сергей Петрович' WHERE "
            "person_code = 1;");
    }
    static QString usersWorkRead()
    {
        return QStringLiteral("SELECT (SELECT count(*) FROM vt_meetings) || '|' || (SELECT "
                              "coalesce(max(meeting_place), "
                              "'') FROM vt_meetings WHERE meeting_key = 3) || '|' || (SELECT "
                              "person_name FROM persons "
                              "WHERE person_code = 1);");
    }
    static QString usersWorkSeen()
    {
        return QStringLiteral("3|Актовый зал школы № 2|Иванов-Петров Сергей Петрович");
    }
    static QString demoSeen() { return QStringLiteral("2||Иванов Сергей Петрович"); }

    static QString streetRead()
    {
        return QStringLiteral("SELECT count(*) FROM AddrOb WHERE FormalName = 'Садовая';");
    }

    static QString buildFolder() { return QFileInfo(QStringLiteral(VT_PROGRAM_PATH)).path(); }

    static QByteArray fileText(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
    }
    static bool writeFile(const QString &path, const QByteArray &text)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    }

    // The server in the folder ends as in a crash: its postmaster killed, its lock file left.
    static bool crash(const QString &dir)
    {
        const QByteArray lockFile = fileText(dir + QStringLiteral("/data/postmaster.pid"));
        bool number = false;
        const pid_t postmaster = lockFile.left(lockFile.indexOf('\n')).toInt(&number);
        return number && postmaster > 0 && ::kill(postmaster, SIGKILL) == 0;
    }

    // After a reboot the lock file a crash left may name another program's process of the
    // server's own user: the stand-in's.
    static bool rebootedUnder(const QString &dir, const QProcess &standIn)
    {
        const QString path = dir + QStringLiteral("/data/postmaster.pid");
        QByteArray lockFile = fileText(path);
        if (!crash(dir) || standIn.processId() <= 0)
            return false;
        lockFile.replace(0, lockFile.indexOf('\n'), QByteArray::number(standIn.processId()));
        return writeFile(path, lockFile);
    }

private slots:
    // Laid out again, the folder keeps its databases, its settings and the user's own templates
    // and documents; the shipped templates follow the build. --fresh gives the demo back and
    // nothing else of the user's goes.
    void aWorkingFolderKeepsItsData()
    {
        QTemporaryDir temporary;
        QVERIFY(temporary.isValid());
        const QString work = temporary.filePath(QStringLiteral("demo"));
        const QStringList layOut { work, buildFolder() };
        Run laid = script(QStringLiteral("prepare-workdir.sh"), layOut);
        QVERIFY2(laid.exitCode == 0, qPrintable(laid.output));
        const QString main = work + QStringLiteral("/vt_demo");
        const QString fias = work + QStringLiteral("/fias_demo");
        QCOMPARE(sqlite(main, usersWorkRead()), demoSeen());

        QCOMPARE(sqlite(main, usersWork()), QString());
        QCOMPARE(sqlite(fias,
                        "UPDATE AddrOb SET FormalName = 'Вишнёвая' WHERE FormalName = "
                        "'Садовая'"),
                 QString());
        const QByteArray settings = fileText(work + QStringLiteral("/Veltrana.ini"))
                                        .replace("Base=vt_demo", "Base=vt_demo\nAutoLogin=1");
        const QStringList ownFiles { QStringLiteral("/Templates/Local/WB.xml"),
                                     QStringLiteral("/Reports/Local/WO.xml"),
                                     QStringLiteral("/Reports/Протокол 2026.pdf") };
        QVERIFY(writeFile(work + QStringLiteral("/Veltrana.ini"), settings));
        for (const QString &file : ownFiles)
            QVERIFY(writeFile(work + file, "the user's own " + file.toUtf8()));
        const QString shipped = work + QStringLiteral("/Templates/WB.xml");
        QVERIFY(writeFile(shipped, "an older build's template"));

        laid = script(QStringLiteral("prepare-workdir.sh"), layOut);
        QVERIFY2(laid.exitCode == 0, qPrintable(laid.output));
        QCOMPARE(sqlite(main, usersWorkRead()), usersWorkSeen());
        QCOMPARE(sqlite(fias, streetRead()), QStringLiteral("0"));
        QCOMPARE(fileText(work + QStringLiteral("/Veltrana.ini")), settings);
        for (const QString &file : ownFiles)
            QCOMPARE(fileText(work + file), "the user's own " + file.toUtf8());
        QCOMPARE(fileText(shipped),
                 fileText(TestDb::sourcePath(QStringLiteral("site/Templates/WB.xml"))));

        // The large house is made only over a folder given up for it.
        const Run large = script(QStringLiteral("make-large-house.sh"),
                                 { work, QStringLiteral("10"), buildFolder() });
        QVERIFY2(large.exitCode != 0, qPrintable(large.output));
        QVERIFY2(large.output.contains(QLatin1String("--fresh")), qPrintable(large.output));
        QCOMPARE(sqlite(main, usersWorkRead()), usersWorkSeen());

        laid = script(QStringLiteral("prepare-workdir.sh"), QStringList { "--fresh" } + layOut);
        QVERIFY2(laid.exitCode == 0, qPrintable(laid.output));
        QCOMPARE(sqlite(main, usersWorkRead()), demoSeen());
        QCOMPARE(sqlite(fias, streetRead()), QStringLiteral("1"));
        QCOMPARE(fileText(work + QStringLiteral("/Veltrana.ini")), settings);
        for (const QString &file : ownFiles)
            QCOMPARE(fileText(work + file), "the user's own " + file.toUtf8());
    }

    // A database missing, or the empty file that opening a missing one leaves, gets the demo;
    // the other database of the folder is kept.
    void aMissingDatabaseGetsTheDemo()
    {
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString main = work.filePath(QStringLiteral("vt_demo"));
        const QString fias = work.filePath(QStringLiteral("fias_demo"));
        Run made = script(QStringLiteral("make-demo-db.sh"), { work.path() });
        QVERIFY2(made.exitCode == 0, qPrintable(made.output));
        QCOMPARE(sqlite(main, usersWork()), QString());
        QVERIFY(QFile::remove(fias));
        made = script(QStringLiteral("make-demo-db.sh"), { work.path() });
        QVERIFY2(made.exitCode == 0, qPrintable(made.output));
        QCOMPARE(sqlite(main, usersWorkRead()), usersWorkSeen());
        QCOMPARE(sqlite(fias, streetRead()), QStringLiteral("1"));

        QVERIFY(QFile(main).resize(0));
        made = script(QStringLiteral("make-demo-db.sh"), { work.path() });
        QVERIFY2(made.exitCode == 0, qPrintable(made.output));
        QCOMPARE(sqlite(main, usersWorkRead()), demoSeen());
    }

    // The demo server made once is started again with its data by the README's command, after
    // its stop as after a power cut; made again over itself it is refused unless
    // asked for with --fresh.
    void theDemoServerKeepsItsData()
    {
        QTemporaryDir server;
        QVERIFY(server.isValid());
        const int port = PgTestServer::freeLoopbackPort();
        QVERIFY(port > 0);
        const QString portText = QString::number(port);
        const QString dir = server.path();
        const auto stop = qScopeGuard([&] {
            script(QStringLiteral("make-demo-server.sh"), { QStringLiteral("stop"), dir });
        });

        Run step = script(QStringLiteral("make-demo-server.sh"), { dir, portText });
        QVERIFY2(step.exitCode == 0, qPrintable(step.output));
        QCOMPARE(psql(dir, port, usersWorkRead()), demoSeen());
        QCOMPARE(psql(dir, port, usersWork()), QString());

        step = script(QStringLiteral("make-demo-server.sh"), { QStringLiteral("stop"), dir });
        QVERIFY2(step.exitCode == 0, qPrintable(step.output));
        QVERIFY(psql(dir, port, usersWorkRead()).startsWith(QLatin1String("failed")));
        step = script(QStringLiteral("make-demo-server.sh"), { QStringLiteral("start"), dir });
        QVERIFY2(step.exitCode == 0, qPrintable(step.output));
        QCOMPARE(psql(dir, port, usersWorkRead()), usersWorkSeen());
        // A power cut gives the server no time to shut down: it starts again from its log.
        step = script(QStringLiteral("pg-test-server.sh"), { QStringLiteral("stop"), dir });
        QVERIFY2(step.exitCode == 0, qPrintable(step.output));
        step = script(QStringLiteral("make-demo-server.sh"), { QStringLiteral("start"), dir });
        QVERIFY2(step.exitCode == 0, qPrintable(step.output));
        QCOMPARE(psql(dir, port, usersWorkRead()), usersWorkSeen());

        step = script(QStringLiteral("make-demo-server.sh"), { dir, portText });
        QVERIFY2(step.exitCode != 0, qPrintable(step.output));
        QVERIFY2(step.output.contains(QLatin1String("make-demo-server.sh start ") + dir),
                 qPrintable(step.output));
        QCOMPARE(psql(dir, port, usersWorkRead()), usersWorkSeen());

        step = script(QStringLiteral("make-demo-server.sh"),
                      { QStringLiteral("--fresh"), dir, portText });
        QVERIFY2(step.exitCode == 0, qPrintable(step.output));
        QCOMPARE(psql(dir, port, usersWorkRead()), demoSeen());
    }

    // Started at once after a crash, the server is started again and serves the user's data
    // when the command says so; --fresh makes it anew over a crashed or stopped server, on the
    // port it was made with unless another is given.
    void theDemoServerComesBackAfterACrash()
    {
        QTemporaryDir server;
        QVERIFY(server.isValid());
        const int port = PgTestServer::freeLoopbackPort();
        QVERIFY(port > 0);
        const QString dir = server.path();
        const auto stop = qScopeGuard([&] {
            script(QStringLiteral("make-demo-server.sh"), { QStringLiteral("stop"), dir });
        });
        Run step = script(QStringLiteral("make-demo-server.sh"), { dir, QString::number(port) });
        QVERIFY2(step.exitCode == 0, qPrintable(step.output));
        QCOMPARE(psql(dir, port, usersWork()), QString());

        QVERIFY(crash(dir));
        step = script(QStringLiteral("make-demo-server.sh"), { QStringLiteral("start"), dir });
        QVERIFY2(step.exitCode == 0, qPrintable(step.output));
        QCOMPARE(psql(dir, port, usersWorkRead()), usersWorkSeen());

        QVERIFY(crash(dir));
        step = script(QStringLiteral("make-demo-server.sh"), { QStringLiteral("--fresh"), dir });
        QVERIFY2(step.exitCode == 0, qPrintable(step.output));
        QCOMPARE(psql(dir, port, usersWorkRead()), demoSeen());
        QCOMPARE(psql(dir, port, usersWork()), QString());

        step = script(QStringLiteral("make-demo-server.sh"), { QStringLiteral("stop"), dir });
        QVERIFY2(step.exitCode == 0, qPrintable(step.output));
        step = script(QStringLiteral("make-demo-server.sh"), { QStringLiteral("--fresh"), dir });
        QVERIFY2(step.exitCode == 0, qPrintable(step.output));
        QCOMPARE(psql(dir, port, usersWorkRead()), demoSeen());
        QCOMPARE(psql(dir, port, usersWork()), QString());

        const int otherPort = PgTestServer::freeLoopbackPort();
        QVERIFY(otherPort > 0 && otherPort != port);
        QVERIFY(crash(dir));
        step = script(QStringLiteral("make-demo-server.sh"),
                      { QStringLiteral("--fresh"), dir, QString::number(otherPort) });
        QVERIFY2(step.exitCode == 0, qPrintable(step.output));
        QCOMPARE(psql(dir, otherPort, usersWorkRead()), demoSeen());
        step = script(QStringLiteral("make-demo-server.sh"), { QStringLiteral("stop"), dir });
        QVERIFY2(step.exitCode == 0, qPrintable(step.output));
        step = script(QStringLiteral("make-demo-server.sh"), { QStringLiteral("start"), dir });
        QVERIFY2(step.exitCode == 0, qPrintable(step.output));
        QCOMPARE(psql(dir, otherPort, usersWorkRead()), demoSeen());
    }

    // A port another program holds, or one the server may not take, is refused at once in
    // words, before anything changes: made anew, the old server's data stays where it is.
    void theDemoServerRefusesAPortItCannotTake()
    {
        QTemporaryDir made;
        QTemporaryDir never;
        QVERIFY(made.isValid() && never.isValid());
        // What a server made before holds; refused, the script touches none of it.
        const QString kept = made.filePath(QStringLiteral("data/PG_VERSION"));
        QVERIFY(writeFile(kept, "15\n"));
        QVERIFY(writeFile(made.filePath(QStringLiteral("port")), "55432\n"));
        QTcpServer holder;
        QVERIFY(holder.listen(QHostAddress::LocalHost));
        const QString held = QString::number(holder.serverPort());

        const struct
        {
            QString port;
            QString said;
        } refused[] = { { held, QStringLiteral("port %1 of 127.0.0.1 is taken").arg(held) },
                        { QStringLiteral("99999"), QStringLiteral("\"99999\" is no port") },
                        { QStringLiteral("80"), QStringLiteral("\"80\" is no port") } };
        for (const auto &attempt : refused) {
            for (const QStringList &arguments :
                 { QStringList { never.path(), attempt.port },
                   QStringList { QStringLiteral("--fresh"), made.path(), attempt.port } }) {
                const QString asked = arguments.join(QLatin1Char(' '));
                const Run step = script(QStringLiteral("make-demo-server.sh"), arguments);
                QVERIFY2(step.exitCode > 0, qPrintable(asked + QLatin1Char('\n') + step.output));
                QVERIFY2(step.output.contains(attempt.said), qPrintable(step.output));
                // No server was started and waited for: the words alone.
                QVERIFY2(step.output.count(QLatin1Char('\n')) <= 2, qPrintable(step.output));
                QVERIFY2(QDir(never.path()).isEmpty(), qPrintable(asked));
                QCOMPARE(fileText(kept), QByteArray("15\n"));
                QCOMPARE(QDir(made.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                         (QStringList { "data", "port" }));
            }
        }
    }

    // Started again or made anew after a reboot, the server is not taken for the process that
    // now bears its old number, and that process is left alone.
    void theDemoServerComesBackAfterAReboot()
    {
        QTemporaryDir server;
        QVERIFY(server.isValid());
        const int port = PgTestServer::freeLoopbackPort();
        QVERIFY(port > 0);
        const QString dir = server.path();
        const auto stop = qScopeGuard([&] {
            script(QStringLiteral("make-demo-server.sh"), { QStringLiteral("stop"), dir });
        });
        QProcess standIn;
        const QStringList sleeping { QStringLiteral("sleep"), QStringLiteral("600") };
        // Run as root, the server runs as postgres.
        if (::geteuid() == 0)
            standIn.start(QStringLiteral("setpriv"),
                          QStringList { QStringLiteral("--reuid=postgres"),
                                        QStringLiteral("--regid=postgres"),
                                        QStringLiteral("--clear-groups") }
                              + sleeping);
        else
            standIn.start(sleeping.first(), sleeping.mid(1));
        QVERIFY(standIn.waitForStarted());
        const auto standInEnds = qScopeGuard([&] {
            standIn.kill();
            standIn.waitForFinished();
        });
        Run step = script(QStringLiteral("make-demo-server.sh"), { dir, QString::number(port) });
        QVERIFY2(step.exitCode == 0, qPrintable(step.output));
        QCOMPARE(psql(dir, port, usersWork()), QString());

        QVERIFY(rebootedUnder(dir, standIn));
        step = script(QStringLiteral("make-demo-server.sh"), { QStringLiteral("start"), dir });
        QVERIFY2(step.exitCode == 0, qPrintable(step.output));
        QCOMPARE(psql(dir, port, usersWorkRead()), usersWorkSeen());

        QVERIFY(rebootedUnder(dir, standIn));
        step = script(QStringLiteral("make-demo-server.sh"), { QStringLiteral("--fresh"), dir });
        QVERIFY2(step.exitCode == 0, qPrintable(step.output));
        QCOMPARE(psql(dir, port, usersWorkRead()), demoSeen());
        QCOMPARE(standIn.state(), QProcess::Running);
    }
};

QTEST_GUILESS_MAIN(TestKeptDemo)
#include "tst_keptdemo.moc"
