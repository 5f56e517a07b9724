#include "programrun.h"
#include "testsupport.h"

#include <QDir>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>

// What the entry does when one of its two databases cannot be opened.
class TestStartupFailures : public QObject
{
    Q_OBJECT

private:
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
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("vt_demo")));

        const ProgramRun::Result run = ProgramRun::run(dir.path());
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.seen, QStringList { failedOpenBox() });
    }

    void aFiasDatabaseThatDoesNotOpenIsReportedAndTheRunGoesOn()
    {
        QTemporaryDir dir;
        QVERIFY(TestFiles::write(dir.filePath(QStringLiteral("Veltrana.ini")), "AutoUnload=0\n"));
        QVERIFY(ProgramRun::buildSqliteDatabase(dir.filePath(QStringLiteral("vt_demo")),
                                                { QStringLiteral("db/main_schema.sql") }));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("fias_demo")));

        const ProgramRun::Result run = ProgramRun::run(dir.path());
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.seen, QStringList({ failedOpenBox(), QStringLiteral("main window") }));
    }
};

VT_PROGRAM_RUN_MAIN(TestStartupFailures)

#include "tst_startupfailures.moc"
