#include "QGUIExtender.h"
#include "commonSupport.h"
#include "testsupport.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

// A pg_dump that empties its file at once, as the real one does before it connects, writes a
// little and ends with the code found in the file "exitcode" beside it.
static const char failingDump[] = "#!/bin/sh\n"
                                  "dir=$(dirname \"$0\")\n"
                                  "previous=\n"
                                  "for argument in \"$@\"; do\n"
                                  "    [ \"$previous\" = -f ] && printf 'PGD' > \"$argument\"\n"
                                  "    previous=$argument\n"
                                  "done\n"
                                  "echo 'pg_dump: error: connection to server failed' >&2\n"
                                  "exit $(cat \"$dir/exitcode\")\n";

// The automatic unload when the dump fails: the day's backup stays as it was, no empty file
// blocks the next dump, and the failure is kept in the operation log.
class TestUnloadFailures : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_binDir;
    QString m_unloadPath;

    QString backup(const QString &mode) const
    {
        return QStringLiteral("%1vt_demo_%2_%3.backup")
            .arg(m_unloadPath, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")), mode);
    }

    QString unload(const QString &mode, const QString &server = QStringLiteral("db1")) const
    {
        return spaceCommonSupport::unloadBase(m_unloadPath, m_binDir, server, QStringLiteral("u1"),
                                              QString(), mode, QStringLiteral("1"), false, false);
    }

    static QStringList loggedFailures()
    {
        return TestDb::rowTexts(QStringLiteral(
            "SELECT Operation_Type, Table_Name, Column_Name, Column_New_Value FROM Operation_Log L "
            "JOIN Operation_Log_Lines LL ON LL.Log_Code = L.Log_Code ORDER BY L.Log_Code"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir::setCurrent(m_dir.path()));
        m_binDir = m_dir.filePath(QStringLiteral("bin")) + QLatin1Char('/');
        QVERIFY(TestFiles::write(m_binDir + QStringLiteral("pg_dump"), failingDump));
        QVERIFY(QFile::setPermissions(m_binDir + QStringLiteral("pg_dump"),
                                      QFile::permissions(m_binDir + QStringLiteral("pg_dump"))
                                          | QFileDevice::ExeOwner));
        QVERIFY(TestFiles::write(m_binDir + QStringLiteral("exitcode"), "1"));
        m_unloadPath = m_dir.filePath(QStringLiteral("unload")) + QLatin1Char('/');
    }

    void init()
    {
        // The dump is named after the main database: a file "vt_demo" in the working folder.
        TestDb::createMainFile(QStringLiteral("vt_demo"));
        QDir(m_unloadPath).removeRecursively();
    }

    void cleanup() { TestDb::drop(QStringLiteral("VT_BASE")); }

    void aFailedDumpKeepsTheDaysBackup()
    {
        QVERIFY(TestFiles::write(backup(QStringLiteral("after")), "PGDMP the morning's dump"));

        unload(QStringLiteral("after"));

        QCOMPARE(TestFiles::read(backup(QStringLiteral("after"))),
                 QByteArray("PGDMP the morning's dump"));
        QCOMPARE(QDir(m_unloadPath).entryList(QDir::Files),
                 QStringList { QFileInfo(backup(QStringLiteral("after"))).fileName() });
        QCOMPARE(loggedFailures(),
                 QStringList { QStringLiteral("4|backup|%1|сервер базы данных не принял "
                                              "подключение для выгрузки (pg_dump: error: "
                                              "connection to server failed)")
                                   .arg(backup(QStringLiteral("after"))) });
    }

    // No empty file of a failed first dump passes for the day's "before" backup.
    void aFailedFirstDumpLeavesNoFileBehind()
    {
        unload(QStringLiteral("before"));
        QVERIFY(QDir(m_unloadPath).entryList(QDir::Files).isEmpty());

        QVERIFY(TestFiles::write(m_binDir + QStringLiteral("exitcode"), "0"));
        unload(QStringLiteral("before"));
        QVERIFY(TestFiles::write(m_binDir + QStringLiteral("exitcode"), "1"));
        QCOMPARE(TestFiles::read(backup(QStringLiteral("before"))), QByteArray("PGD"));
        QCOMPARE(loggedFailures().size(), 1);
    }

    // A dump that cannot be made is told by its reason in words, not by the system's or the
    // client's English.
    void theReasonIsToldInWords_data()
    {
        QTest::addColumn<QString>("binDir");
        QTest::addColumn<QString>("unloadPath");
        QTest::addColumn<QString>("said");
        const QString missing = m_dir.filePath(QStringLiteral("nowhere")) + QLatin1Char('/');
        QTest::newRow("no client in the folder")
            << missing << QString()
            << QStringLiteral("программа pg_dump не найдена в папке «%1» (настройка DumpPath)")
                   .arg(m_dir.filePath(QStringLiteral("nowhere")));
        QTest::newRow("no client on the search path")
            << QString() << QString()
            << QStringLiteral("программа pg_dump не найдена: её нет в папках поиска программ "
                              "системы, а папка программ PostgreSQL в настройке DumpPath не "
                              "указана");
        QTest::newRow("a client that may not run")
            << m_dir.filePath(QStringLiteral("plain")) + QLatin1Char('/') << QString()
            << QStringLiteral("программу «%1» нельзя запустить: у файла нет права на запуск")
                   .arg(m_dir.filePath(QStringLiteral("plain/pg_dump")));
        // A file where the folder's parent should be: the folder cannot be made.
        const QString blocked = m_dir.filePath(QStringLiteral("blocker/unload"));
        QTest::newRow("no folder to write in")
            << m_binDir << blocked + QLatin1Char('/')
            << QStringLiteral("папки выгрузки «%1» нет, и создать её не удалось (настройка "
                              "UnloadPath)")
                   .arg(blocked);
    }
    void theReasonIsToldInWords()
    {
        QFETCH(QString, binDir);
        QFETCH(QString, unloadPath);
        QFETCH(QString, said);
        QVERIFY(TestFiles::write(m_dir.filePath(QStringLiteral("blocker")), "a file"));
        QVERIFY(TestFiles::write(m_dir.filePath(QStringLiteral("plain/pg_dump")), "#!/bin/sh\n"));
        const QByteArray path = qgetenv("PATH");
        const auto restore = qScopeGuard([&] { qputenv("PATH", path); });
        // The search path of a system without the PostgreSQL clients.
        qputenv("PATH", QFile::encodeName(m_dir.filePath(QStringLiteral("plain/none"))));
        QString failure;
        spaceCommonSupport::unloadBase(unloadPath.isEmpty() ? m_unloadPath : unloadPath, binDir,
                                       QStringLiteral("db1"), QStringLiteral("u1"), QString(),
                                       QString(), QStringLiteral("1"), false, false, &failure);
        QCOMPARE(failure, said);
        QCOMPARE(loggedFailures().size(), 1);
        QVERIFY2(loggedFailures().first().endsWith(said), qPrintable(loggedFailures().first()));
    }

    // A server that takes the connection and never answers does not hold the program for good.
    void aSilentServerEndsTheDumpInBoundedTime()
    {
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        qputenv("PGPORT", QByteArray::number(silent.serverPort()));
        // The program's own bound, not one the environment sets.
        qunsetenv("PGCONNECT_TIMEOUT");
        const QString realClients;
        QElapsedTimer clock;
        clock.start();

        spaceCommonSupport::unloadBase(m_unloadPath, realClients, QStringLiteral("127.0.0.1"),
                                       QStringLiteral("u1"), QString(), QStringLiteral("after"),
                                       QStringLiteral("1"), false, false);

        qunsetenv("PGPORT");
        QVERIFY2(clock.elapsed() < 30000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(QDir(m_unloadPath).entryList(QDir::Files).isEmpty());
        QCOMPARE(loggedFailures().size(), 1);
    }
};

QTEST_MAIN(TestUnloadFailures)
#include "tst_unloadfailures.moc"
