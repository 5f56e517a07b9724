#include "standins.h"
#include "testsupport.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The set-up script installs what is missing without a question and never removes a package:
// a LibreOffice Calc already there, the desktop one or the one without windows, is kept.
class TestInstallDeps : public QObject
{
    Q_OBJECT

private slots:
    void theOfficeThereIsKept_data()
    {
        QTest::addColumn<QString>("installedOffice");
        QTest::addColumn<QString>("askedOffice");
        // In the first two rows an office is present and none may be asked for; in the third none
        // is present and the desktop package must be requested.
        QTest::newRow("the desktop's") << "libreoffice-calc" << QString();
        QTest::newRow("the one without windows") << "libreoffice-calc-nogui" << QString();
        QTest::newRow("none: the one that opens windows") << QString() << "libreoffice-calc";
    }

    void theOfficeThereIsKept()
    {
        QFETCH(QString, installedOffice);
        QFETCH(QString, askedOffice);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The dpkg-query below prints nothing for options and zbar-tools, and for an office
        // package answers only if it is the row's. An empty name matches none, so every office
        // then looks absent.
        ProgramStandIns programs(dir.filePath(QStringLiteral("bin")));
        // Every package is there but one of the tools and the office the row says.
        programs.writeScript(
            QStringLiteral("dpkg-query"),
            QStringLiteral("for p; do case \"$p\" in -*|zbar-tools) ;;\n"
                           "libreoffice-*) [ \"$p\" = '%1' ] && printf 'install ok installed' ;;\n"
                           "*) printf 'install ok installed' ;; esac; done\n")
                .arg(installedOffice));
        // An empty script succeeds and does nothing; what matters is the arguments it was called
        // with, read back below.
        programs.writeScript(QStringLiteral("apt-get"), QString());
        // Answers as root would, whoever runs the test.
        programs.writeScript(QStringLiteral("id"), QStringLiteral("echo 0\n"));
        programs.writeScript(QStringLiteral("locale"), QStringLiteral("echo ru_RU.utf8\n"));

        QProcess script;
        script.setProcessChannelMode(QProcess::MergedChannels);
        script.start(QStringLiteral("bash"),
                     { TestDb::sourcePath(QStringLiteral("scripts/install-deps.sh")) });
        // With its input closed, a script that stopped to ask something would read the end of
        // input instead of waiting for an answer.
        script.closeWriteChannel();
        QVERIFY(script.waitForFinished(60000));
        QVERIFY2(script.exitCode() == 0, script.readAll().constData());

        const QList<QStringList> calls = programs.calls(QStringLiteral("apt-get"));
        // Exactly two calls: the lists are refreshed, then everything missing is installed at
        // once.
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls.first(), QStringList { QStringLiteral("update") });
        const QStringList install = calls.last();
        QCOMPARE(install.mid(0, 4),
                 QStringList({ "install", "-y", "--no-remove", "--no-install-recommends" }));
        QVERIFY(install.contains(QStringLiteral("zbar-tools")));
        // Comparing the whole filtered list also catches a second office package requested beside
        // the expected one.
        QStringList offices = install.filter(QStringLiteral("libreoffice"));
        QCOMPARE(offices, askedOffice.isEmpty() ? QStringList() : QStringList { askedOffice });
    }
};

QTEST_GUILESS_MAIN(TestInstallDeps)
#include "tst_installdeps.moc"
