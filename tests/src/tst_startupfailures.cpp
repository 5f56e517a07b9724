/*
 * Puts the program's startup in front of databases it cannot use (unopenable, missing, damaged, or
 * behind a server that does not answer) and checks that it ends with a single critical box. The
 * cases that run the whole program lay out a temporary folder with an ini file, and for SQLite the
 * files vt_demo and fias_demo, start it there through ProgramRun::run and compare the exit code
 * and the entries it reports as seen. The login case calls startApplication inside the test
 * process instead, so it changes and restores the working directory itself. PGPORT and
 * PGCONNECT_TIMEOUT belong to the whole process and are cleared after use.
 */
#include "application.h"
#include "programrun.h"
#include "qlogindialog.h"
#include "qsellineedit.h"
#include "startup.h"
#include "testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

// What the entry does when one of its two databases cannot be opened.
class TestStartupFailures : public QObject
{
    Q_OBJECT

private:
    // The one entry a run reports for a failed open: icon number, title and text parted by bars.
    // QMessageBox::Critical is 3, so the entry begins with box|3|Ошибка| and goes on with SQLite's
    // own message.
    static QString failedOpenBox()
    {
        return QStringLiteral("box|%1|Ошибка|unable to open database file Ошибка открытия базы "
                              "данных")
            .arg(int(QMessageBox::Critical));
    }

private slots:
    void aMainDatabaseThatDoesNotOpenEndsTheRun()
    {
        QTemporaryDir dir;
        QVERIFY(TestFiles::write(dir.filePath(QStringLiteral("Veltrana.ini")), "AutoUnload=0\n"));
        // A folder under the database's name: something is there, so the outcome is SQLite's
        // refusal to open it and not the message about a file that was not found.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("vt_demo")));

        const ProgramRun::Result run = ProgramRun::run(dir.path());
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.seen, QStringList { failedOpenBox() });
    }

    void aFiasDatabaseThatDoesNotOpenEndsTheRun()
    {
        QTemporaryDir dir;
        QVERIFY(TestFiles::write(dir.filePath(QStringLiteral("Veltrana.ini")), "AutoUnload=0\n"));
        // The main database is sound here. Both failures show the same box, so only a sound main
        // file ties the box to fias_demo.
        QVERIFY(ProgramRun::buildSqliteDatabase(dir.filePath(QStringLiteral("vt_demo")),
                                                { QStringLiteral("db/main_schema.sql") }));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("fias_demo")));

        const ProgramRun::Result run = ProgramRun::run(dir.path());
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.seen, QStringList { failedOpenBox() });
    }

    // A server that takes the connection and never answers: the connection gives up after its
    // bound (the user's PGCONNECT_TIMEOUT, else ten seconds) with the error box and exit code 1.
    void aSilentServerEndsTheRunInBoundedTime_data()
    {
        QTest::addColumn<QByteArray>("userBound"); // empty: not set
        QTest::addColumn<int>("atLeast");
        QTest::addColumn<int>("atMost");
        // Milliseconds for the whole run. The lower limit shows that the connection really waited,
        // the upper one leaves time to start the program: a wait of ten seconds has to land
        // between 9000 and 25000.
        QTest::newRow("program's bound") << QByteArray() << 9000 << 25000;
        QTest::newRow("user's bound") << QByteArray("2") << 1500 << 8000;
    }
    void aSilentServerEndsTheRunInBoundedTime()
    {
        QFETCH(QByteArray, userBound);
        QFETCH(int, atLeast);
        QFETCH(int, atMost);
        QTcpServer silent;
        // No port is given, so the system picks a free one. Nothing in the test writes to a
        // connection, so the client gets through and then waits for an answer.
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        QTemporaryDir dir;
        QVERIFY(TestFiles::write(dir.filePath(QStringLiteral("Veltrana.ini")),
                                 QStringLiteral("[Main]\nAutoUnload=0\nAutoLogin=1\n"
                                                "Server=127.0.0.1\nBase=vt_demo\nUser=u1\n"
                                                "Password=p1\n")
                                     .toUtf8()));
        qputenv("PGPORT", QByteArray::number(silent.serverPort()));
        // Unset rather than left alone: a value from the environment the tests run in would
        // otherwise take the place of the program's own bound.
        if (userBound.isEmpty())
            qunsetenv("PGCONNECT_TIMEOUT");
        else
            qputenv("PGCONNECT_TIMEOUT", userBound);
        QElapsedTimer clock;
        clock.start();

        const ProgramRun::Result run = ProgramRun::run(dir.path(), { serverSwitch });

        const qint64 elapsed = clock.elapsed();
        // Cleared before the first check, because a failing QVERIFY returns at once and would
        // leave both variables to the tests that follow.
        qunsetenv("PGPORT");
        qunsetenv("PGCONNECT_TIMEOUT");
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 1);
        // One box; the driver's text runs over two lines.
        const QString seen = run.seen.join(QLatin1Char('\n'));
        // The words "timeout expired" come from libpq, so they tell a wait that ran out from a
        // connection that was refused at once.
        QVERIFY2(seen.startsWith(QStringLiteral("box|%1|Ошибка|").arg(int(QMessageBox::Critical)))
                     && seen.contains(QStringLiteral("timeout expired"))
                     && seen.count(QStringLiteral("box|")) == 1
                     && !seen.contains(QStringLiteral("main window")),
                 qPrintable(seen));
        QVERIFY2(elapsed >= atLeast && elapsed <= atMost, qPrintable(QString::number(elapsed)));
    }

    // The login dialog's attempt is bounded the same way.
    void aSilentServerEndsTheLoginInBoundedTime()
    {
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        QTemporaryDir dir;
        QVERIFY(TestFiles::write(dir.filePath(QStringLiteral("Veltrana.ini")),
                                 "[Main]\nAutoLogin=0\nServer=127.0.0.1\nBase=vt_demo\n"
                                 "User=u1\n"));
        const QString previous = QDir::currentPath();
        // startApplication is given the bare name Veltrana.ini, which resolves against the working
        // directory.
        QVERIFY(QDir::setCurrent(dir.path()));
        qputenv("PGPORT", QByteArray::number(silent.serverPort()));
        qputenv("PGCONNECT_TIMEOUT", "2");
        // Armed beforehand, because the dialog comes up and is answered while startApplication is
        // still running.
        const WhenShown<QLoginDialog> login([](QLoginDialog *dialog) {
            QTest::keyClicks(dialog->edPass, QStringLiteral("p1"));
            QTest::mouseClick(dialog->pbOk, Qt::LeftButton);
        });
        DialogWatcher boxes;
        QElapsedTimer clock;
        clock.start();

        const bool started = startApplication(
            static_cast<QApplication *>(QCoreApplication::instance()),
            QStringLiteral("Veltrana.ini"), QStringLiteral("QPSQL"), QStringLiteral("VT_BASE"));

        const qint64 elapsed = clock.elapsed();
        qunsetenv("PGPORT");
        qunsetenv("PGCONNECT_TIMEOUT");
        // The old directory is back before a check can leave the function; the temporary folder is
        // removed when dir goes out of scope.
        QDir::setCurrent(previous);
        closeConnection(QStringLiteral("VT_BASE"));
        QVERIFY(login.done());
        QVERIFY(!started);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().title, QStringLiteral("Ошибка"));
        QVERIFY2(elapsed < 8000, qPrintable(QString::number(elapsed)));
    }

    // A database that is missing is not made, and one that is damaged or not the program's is
    // not worked on: one box, exit code 1, no main window.
    void aMissingOrDamagedDatabaseEndsTheRun_data()
    {
        // The first two columns name the state in which make() leaves each file; the third is a
        // fragment the box has to contain.
        QTest::addColumn<QString>("mainDatabase");
        QTest::addColumn<QString>("fiasDatabase");
        QTest::addColumn<QString>("message");
        QTest::newRow("main missing") << "missing"
                                      << "sound"
                                      << "Не найден файл базы данных vt_demo";
        QTest::newRow("FIAS missing") << "sound"
                                      << "missing"
                                      << "Не найден файл базы данных fias_demo";
        QTest::newRow("main is no database") << "garbage"
                                             << "sound"
                                             << "file is not a database";
        // "foreign" builds the main file from the FIAS schema: it is a valid SQLite file, so only
        // a query on one of the program's tables can tell.
        QTest::newRow("main without the program's tables") << "foreign"
                                                           << "sound"
                                                           << "no such table";
        QTest::newRow("main damaged inside") << "damaged"
                                             << "sound"
                                             << "malformed";
        QTest::newRow("FIAS is no database") << "sound"
                                             << "garbage"
                                             << "file is not a database";
    }

    void aMissingOrDamagedDatabaseEndsTheRun()
    {
        QFETCH(QString, mainDatabase);
        QFETCH(QString, fiasDatabase);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QVERIFY(TestFiles::write(dir.filePath(QStringLiteral("Veltrana.ini")), "AutoUnload=0\n"));
        const auto make = [&](const QString &name, const QString &state, const QString &schema) {
            const QString path = dir.filePath(name);
            if (state == QLatin1String("missing"))
                return true;
            if (state == QLatin1String("garbage"))
                return TestFiles::write(path, QByteArray(8192, 'x'));
            if (state == QLatin1String("foreign"))
                return ProgramRun::buildSqliteDatabase(path,
                                                       { QStringLiteral("db/fias_schema.sql") });
            QStringList sql { schema };
            // The demo rows make the file long enough to have pages behind the schema that can be
            // spoiled.
            if (state == QLatin1String("damaged"))
                sql << QStringLiteral("db/demo_main.sql");
            if (!ProgramRun::buildSqliteDatabase(path, sql))
                return false;
            if (state == QLatin1String("sound"))
                return true;
            // Pages after the schema overwritten, as a disk or a copy gone wrong leaves them.
            QFile file(path);
            // Overwrites bytes 16384 to 32767. What lies before them stays, the SQLite header
            // included, so the file still opens as a database and the damage shows only when those
            // pages are read.
            return file.open(QIODevice::ReadWrite) && file.seek(4096 * 4)
                && file.write(QByteArray(4096 * 4, char(0xA5))) == 4096 * 4;
        };
        QVERIFY(
            make(QStringLiteral("vt_demo"), mainDatabase, QStringLiteral("db/main_schema.sql")));
        QVERIFY(
            make(QStringLiteral("fias_demo"), fiasDatabase, QStringLiteral("db/fias_schema.sql")));

        const ProgramRun::Result run = ProgramRun::run(dir.path());
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 1);
        // Checked before first() is used, which must not be called on an empty list.
        QCOMPARE(run.seen.size(), 1);
        QVERIFY2(run.seen.first().startsWith(
                     QStringLiteral("box|%1|Ошибка|").arg(int(QMessageBox::Critical))),
                 qPrintable(run.seen.first()));
        QVERIFY2(run.seen.first().contains(message), qPrintable(run.seen.first()));
        // SQLite creates a missing file when it opens one for writing; a file that was missing
        // before the run has to be missing after it.
        QCOMPARE(QFile::exists(dir.filePath(QStringLiteral("vt_demo"))), mainDatabase != "missing");
        QCOMPARE(QFile::exists(dir.filePath(QStringLiteral("fias_demo"))),
                 fiasDatabase != "missing");
    }
};

VT_PROGRAM_RUN_MAIN(TestStartupFailures)

#include "tst_startupfailures.moc"
