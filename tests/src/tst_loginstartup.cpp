/*
 * Runs startApplication() and the whole program against a PostgreSQL server started for the tests,
 * and checks which session results, what dialogs appear and how typed text reaches the tables. One
 * server with the demo database serves all tests, from initTestCase() to cleanupTestCase(). The
 * usual order is to write Veltrana.ini in the temporary current folder, prepare a handler for the
 * login dialog, and only then call startApplication(), which opens VT_BASE from those settings.
 */
#include "QGUIExtender.h"
#include "application.h"
#include "pgtestserver.h"
#include "programrun.h"
#include "qlogindialog.h"
#include "qsellineedit.h"
#include "startup.h"
#include "testsupport.h"

#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

// The login start-up against a real PostgreSQL server through the QPSQL driver.
class TestLoginStartup : public QObject
{
    Q_OBJECT

private:
    PgTestServer m_server;
    QTemporaryDir m_dir;
    const QString m_password = QStringLiteral("Login-Pass-3");

    static QApplication *app() { return static_cast<QApplication *>(QCoreApplication::instance()); }

    static bool writeSettings(const QString &content)
    {
        return TestFiles::write(QStringLiteral("Veltrana.ini"), content.toUtf8());
    }

    // Tells who is connected to what, for example "vt_login@vt_demo/5" when vt_owners has five
    // rows. On failure it returns the error text instead, so a failed comparison shows the cause.
    static QString sessionOf(const QString &connectionName)
    {
        // The false keeps database() from opening a closed connection, which would hide a start-up
        // that left it closed.
        QSqlQuery query(QSqlDatabase::database(connectionName, false));
        if (!query.exec(QStringLiteral("SELECT current_user || '@' || current_database() || '/' "
                                       "|| (SELECT count(*) FROM vt_owners)"))
            || !query.next())
            return query.lastError().text();
        return query.value(0).toString();
    }

private slots:
    void initTestCase()
    {
        // libpq takes a missing password from PGPASSWORD or the password file. With both out of
        // the way, the password has to come from the settings or the dialog.
        qunsetenv("PGPASSWORD");
        qputenv("PGPASSFILE", "/dev/null");
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir::setCurrent(m_dir.path()));
        QVERIFY2(m_server.startWithDemo(QStringLiteral("vt_login"), m_password),
                 qPrintable(m_server.errorString()));
    }

    void cleanupTestCase() { m_server.stop(); }

    // Runs after every test function and data row, failed ones included, so that no connection or
    // settings file reaches the next.
    void cleanup()
    {
        closeConnection(QStringLiteral("VT_BASE"));
        QFile::remove(QStringLiteral("Veltrana.ini"));
    }

    void autoLoginOpensTheServerConnection()
    {
        QVERIFY(writeSettings(QStringLiteral("[Main]\nAutoLogin=1\nServer=%1\nBase=vt_demo\n"
                                             "User=vt_login\nPassword=%2\n")
                                  .arg(PgTestServer::host(), m_password)));
        // Rejecting the dialog keeps a failing test from waiting on it for ever; login.done()
        // below shows that none appeared.
        const WhenShown<QLoginDialog> login([](QLoginDialog *dialog) { dialog->reject(); });
        DialogWatcher watcher;
        QVERIFY(startApplication(app(), QStringLiteral("Veltrana.ini"), QStringLiteral("QPSQL"),
                                 QStringLiteral("VT_BASE")));
        QVERIFY(!login.done());
        QVERIFY(QSqlDatabase::database(QStringLiteral("VT_BASE"), false).isOpen());
        // The row count is read from the server itself, so the check still holds when the demo
        // data changes.
        QCOMPARE(sessionOf(QStringLiteral("VT_BASE")),
                 QStringLiteral("vt_login@vt_demo/")
                     + m_server.value(QStringLiteral("vt_demo"),
                                      QStringLiteral("SELECT count(*) FROM vt_owners")));
        QCOMPARE(watcher.count(), 0);
    }

    // The program itself started with the server switch: its main database is the server's,
    // its FIAS database the demo file beside it.
    void serverSwitchStartsTheProgramOnTheServer()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QVERIFY(TestFiles::write(folder.filePath(QStringLiteral("Veltrana.ini")),
                                 QStringLiteral("[Main]\nAutoUnload=0\nAutoLogin=1\nServer=%1\n"
                                                "Base=vt_demo\nUser=vt_login\nPassword=%2\n")
                                     .arg(PgTestServer::host(), m_password)
                                     .toUtf8()));
        QVERIFY(ProgramRun::buildSqliteDatabase(
            folder.filePath(QStringLiteral("fias_demo")),
            { QStringLiteral("db/fias_schema.sql"), QStringLiteral("db/demo_fias.sql") }));

        const ProgramRun::Result run = ProgramRun::run(folder.path(), { serverSwitch });
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.seen, QStringList { QStringLiteral("main window") });
        // SQLite would create a file named after the base when asked to open a missing one, so its
        // absence shows that the main database was not opened locally.
        QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("vt_demo"))));
    }

    void theDialogChoosesTheBase()
    {
        // Base and Comment are lists paired by position: vt_archive goes with Архив and vt_demo
        // with Рабочая база. AutoLogin=0 brings up the dialog, and the empty Password leaves that
        // field to be typed.
        QVERIFY(
            writeSettings(QStringLiteral("[Main]\nAutoLogin=0\nServer=%1\nBase=vt_archive,vt_demo\n"
                                         "Comment=Архив,Рабочая база\nUser=vt_login\nPassword=\n")
                              .arg(PgTestServer::host())));
        QStringList listed;
        // Must exist before startApplication(), which does not return until the dialog is closed.
        // The list is copied inside the handler, while the dialog still exists; index 1 is
        // vt_demo.
        const WhenShown<QLoginDialog> login([&](QLoginDialog *dialog) {
            listed = comboTexts(dialog->cmbBase);
            dialog->cmbBase->setCurrentIndex(1);
            QTest::keyClicks(dialog->edPass, m_password);
            QTest::mouseClick(dialog->pbOk, Qt::LeftButton);
        });
        QVERIFY(startApplication(app(), QStringLiteral("Veltrana.ini"), QStringLiteral("QPSQL"),
                                 QStringLiteral("VT_BASE")));
        QCOMPARE(listed,
                 QStringList({ QStringLiteral("vt_archive - Архив"),
                               QStringLiteral("vt_demo - Рабочая база") }));
        QVERIFY(
            sessionOf(QStringLiteral("VT_BASE")).startsWith(QStringLiteral("vt_login@vt_demo/")));
    }

    // A server that reads backslashes in string literals as escapes (standard_conforming_strings
    // off for the database) gets the program's texts as typed, a reconnection's too: no typed
    // text changes a statement.
    void typedTextReachesNoStatementOnAnyServer()
    {
        const QString place
            = QStringLiteral("SELECT meeting_place FROM vt_meetings WHERE meeting_key = %1");
        // Row 2 is the witness: the UPDATE inside one of the texts has no WHERE, so if it ran it
        // would change this row too.
        const QString otherPlace = m_server.value(QStringLiteral("vt_demo"), place.arg(2));
        // PostgreSQL applies a database's setting to new sessions only, so this has to come before
        // startApplication(). The grant lets vt_login run the updates.
        QVERIFY(m_server.execute(QStringLiteral("vt_demo"),
                                 QStringLiteral("GRANT pg_write_all_data TO vt_login; ALTER "
                                                "DATABASE vt_demo SET "
                                                "standard_conforming_strings = off")));
        // QVERIFY returns from the function on failure; the guard resets the shared server on that
        // path as well.
        const auto reset = qScopeGuard([&] {
            m_server.execute(QStringLiteral("vt_demo"),
                             QStringLiteral("ALTER DATABASE vt_demo RESET "
                                            "standard_conforming_strings"));
        });
        QCOMPARE(m_server.value(QStringLiteral("vt_demo"),
                                QStringLiteral("SHOW standard_conforming_strings")),
                 QStringLiteral("off"));
        QVERIFY(writeSettings(QStringLiteral("[Main]\nAutoLogin=1\nServer=%1\nBase=vt_demo\n"
                                             "User=vt_login\nPassword=%2\n")
                                  .arg(PgTestServer::host(), m_password)));
        QVERIFY(startApplication(app(), QStringLiteral("Veltrana.ini"), QStringLiteral("QPSQL"),
                                 QStringLiteral("VT_BASE")));
        setCurrentDatabase(QStringLiteral("VT_BASE"));
        // In the fourth text, doubling the quote alone would give '\''; UPDATE and so on. With
        // backslash escapes, \' is a quote character and the next ' ends the literal, so the rest
        // would run as a statement. A final backslash would likewise swallow the closing quote.
        const QStringList texts { QStringLiteral("12\\3"), QStringLiteral("C:\\new\\table"),
                                  QStringLiteral("ends in a backslash \\"),
                                  QStringLiteral("\\'; UPDATE vt_meetings SET meeting_place = "
                                                 "'taken'; --"),
                                  QStringLiteral("O\\'Brien's \\\\ \\n") };
        // Row 1 is read back through m_server and not through the program's own connection, so a
        // quoting error cannot be masked by reading the text the same way.
        const auto storedAsTyped = [&](const QString &text) {
            return execSql(QStringLiteral("UPDATE vt_meetings SET meeting_place = %1 WHERE "
                                          "meeting_key = 1")
                               .arg(sqlQuoted(text)))
                && m_server.value(QStringLiteral("vt_demo"), place.arg(1)) == text
                && m_server.value(QStringLiteral("vt_demo"), place.arg(2)) == otherPlace;
        };
        for (const QString &text : texts)
            QVERIFY2(storedAsTyped(text), qPrintable(text));

        // Opened anew after the server's restart, the connection reads them alike.
        QVERIFY2(m_server.restart(), qPrintable(m_server.errorString()));
        QVERIFY(restoreConnection(mainDatabase));
        // The database default is still off here, as the reset runs only at the end, so the "on"
        // comes from the session the program set up.
        QCOMPARE(selectText(QStringLiteral("SHOW standard_conforming_strings")),
                 QStringLiteral("on"));
        for (const QString &text : texts)
            QVERIFY2(storedAsTyped(text), qPrintable(text));
    }

    void failuresOpenNoConnection_data()
    {
        QTest::addColumn<QString>("settings"); // empty: no settings file at all
        QTest::addColumn<bool>("cancelDialog");
        QTest::addColumn<bool>("errorShown");

        QTest::newRow("wrong password")
            << QStringLiteral("[Main]\nAutoLogin=1\nServer=%1\nBase=vt_demo\nUser=vt_login\n"
                              "Password=not-the-password\n")
                   .arg(PgTestServer::host())
            << false << true;
        QTest::newRow("no such database")
            << QStringLiteral("[Main]\nAutoLogin=1\nServer=%1\nBase=vt_missing\nUser=vt_login\n"
                              "Password=%2\n")
                   .arg(PgTestServer::host(), m_password)
            << false << true;
        QTest::newRow("dialog cancelled")
            << QStringLiteral("[Main]\nServer=%1\nBase=vt_demo\nUser=vt_login\n")
                   .arg(PgTestServer::host())
            << true << false;
        // Without a settings file the start fails silently: neither dialog nor message.
        QTest::newRow("no settings file") << QString() << false << false;
    }

    void failuresOpenNoConnection()
    {
        QFETCH(QString, settings);
        QFETCH(bool, cancelDialog);
        QFETCH(bool, errorShown);

        if (!settings.isEmpty())
            QVERIFY(writeSettings(settings));
        const WhenShown<QLoginDialog> login([](QLoginDialog *dialog) { dialog->reject(); });
        DialogWatcher watcher;
        QVERIFY(!startApplication(app(), QStringLiteral("Veltrana.ini"), QStringLiteral("QPSQL"),
                                  QStringLiteral("VT_BASE")));
        QCOMPARE(login.done(), cancelDialog);
        QVERIFY(!QSqlDatabase::database(QStringLiteral("VT_BASE"), false).isOpen());
        // After a cancelled dialog the name must not even be registered; the other rows require
        // only that the connection is not open.
        if (cancelDialog)
            QVERIFY(!QSqlDatabase::contains(QStringLiteral("VT_BASE")));
        QCOMPARE(watcher.count(), errorShown ? 1 : 0);
        if (errorShown) {
            QCOMPARE(watcher.last().title, QStringLiteral("Ошибка"));
            QCOMPARE(watcher.last().icon, int(QMessageBox::Critical));
            QVERIFY(!watcher.last().text.contains(m_password));
            QVERIFY(!watcher.last().text.contains(QStringLiteral("not-the-password")));
        }
    }
};

VT_PROGRAM_RUN_MAIN(TestLoginStartup)
#include "tst_loginstartup.moc"
