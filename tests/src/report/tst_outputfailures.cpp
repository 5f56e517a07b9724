#include "documentframe.h"
#include "printreportfile.h"
#include "qprndialog.h"
#include "reportfixtures.h"
#include "standins.h"
#include "testsupport.h"
#include "viewerrecorder.h"
#include "xmlreport.h"

#include <QDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace ReportFixtures;

namespace {

// While it lives, no file of the process grows beyond a few kilobytes: every write past that
// fails, as on a full disk.
class FullDisk
{
public:
    FullDisk()
    {
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit small = m_saved;
        small.rlim_cur = 2048;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_signal);
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

private:
    rlimit m_saved {};
    void (*m_signal)(int) = nullptr;
};

} // namespace

// Outputs that cannot be written completely: one message naming the file and the reason, and
// nothing shown or printed, neither a cut file nor an older one of the same name.
class TestOutputFailures : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir *m_dir = nullptr;
    ProgramStandIns *m_programs = nullptr;
    ViewerRecorder m_viewer;
    QString m_report;

    QString inFolder(const QString &name) const
    {
        return m_dir->filePath(QStringLiteral("Reports/") + name);
    }

    // A report of many rows, so that every output of it is larger than a full disk takes.
    static QString longReport()
    {
        QString rows;
        for (int number = 1; number <= 300; ++number)
            rows += row(
                { QStringLiteral("Строка отчёта номер %1").arg(number), QString::number(number) });
        return workbook(worksheet(QStringLiteral("Лист1"), rows));
    }

private slots:
    void init()
    {
        m_dir = new QTemporaryDir;
        m_programs = new ProgramStandIns(m_dir->filePath(QStringLiteral("bin")));
        m_programs->addSoffice();
        m_programs->addLp();
        m_viewer.opened.clear();
        m_report = inFolder(QStringLiteral("Reestr_20240102.xml"));
        QVERIFY(QDir().mkpath(inFolder(QString())));
        QVERIFY(writeUtf8(m_report, longReport()));
    }

    void cleanup()
    {
        delete m_programs;
        delete m_dir;
    }

    void aCutOutputIsNeitherShownNorPutInPlace_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<unsigned int>("options");
        QTest::addColumn<QString>("output");
        QTest::newRow("PDF") << int(PrnPrint) << unsigned(PrnSavePdf)
                             << QStringLiteral("Reestr_20240102.pdf");
        QTest::newRow("PDF of the preview, with a copy")
            << int(PrnPreview) << unsigned(PrnSavePdf | PrnSaveXlsx)
            << QStringLiteral("Reestr_20240102.pdf");
        QTest::newRow(".xlsx copy shown by the spreadsheet")
            << int(PrnXlPreview) << unsigned(PrnSaveXlsx) << QStringLiteral("Reestr_20240102.xlsx");
    }

    void aCutOutputIsNeitherShownNorPutInPlace()
    {
        QFETCH(int, action);
        QFETCH(unsigned int, options);
        QFETCH(QString, output);
        // The same output of the day before.
        QVERIFY(TestFiles::write(inFolder(output), "yesterday"));
        const QStringList before = QDir(inFolder(QString())).entryList(QDir::Files, QDir::Name);
        PrnSettings settings;
        settings.action = action;
        settings.options = options;
        DialogWatcher watcher;

        {
            FullDisk disk;
            printReportFile(m_report, &settings);
        }

        watcher.poll();
        QCOMPARE(watcher.count(), 1);
        QCOMPARE(watcher.last().title, QStringLiteral("Ошибка"));
        QVERIFY2(watcher.last().text.startsWith(QStringLiteral("Не удалось записать файл ")
                                                + QDir::toNativeSeparators(inFolder(output))
                                                + QStringLiteral(": ")),
                 qPrintable(watcher.last().text));
        QVERIFY(m_viewer.opened.isEmpty());
        QVERIFY(m_programs->calls(QStringLiteral("soffice")).isEmpty());
        QVERIFY(m_programs->calls(QStringLiteral("lp")).isEmpty());
        // No temporary file is left behind, and the older output is not touched.
        QCOMPARE(QDir(inFolder(QString())).entryList(QDir::Files, QDir::Name), before);
        QCOMPARE(TestFiles::read(inFolder(output)), QByteArray("yesterday"));
    }

    // Outputs are put in place with the permissions any new file of the user gets, so that the
    // other operators of a shared Reports folder open them.
    void outputsTakeTheUsersPermissions_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<unsigned int>("options");
        QTest::addColumn<QString>("output");
        QTest::addColumn<unsigned int>("mask");
        QTest::addColumn<unsigned int>("mode");
        for (const unsigned int mask : { 022u, 027u }) {
            const unsigned int mode = 0666u & ~mask;
            QTest::addRow("PDF, umask %o", mask)
                << int(PrnPrint) << unsigned(PrnSavePdf) << QStringLiteral("Reestr_20240102.pdf")
                << mask << mode;
            QTest::addRow(".xlsx copy, umask %o", mask)
                << int(PrnXlPreview) << unsigned(PrnSaveXlsx)
                << QStringLiteral("Reestr_20240102.xlsx") << mask << mode;
        }
    }

    void outputsTakeTheUsersPermissions()
    {
        QFETCH(int, action);
        QFETCH(unsigned int, options);
        QFETCH(QString, output);
        QFETCH(unsigned int, mask);
        QFETCH(unsigned int, mode);
        PrnSettings settings;
        settings.action = action;
        settings.options = options;
        // The window is given a file LibreOffice itself has made of the copy.
        if (action == PrnXlPreview)
            m_programs->addSofficeWindow();
        DialogWatcher watcher;
        const mode_t saved = ::umask(mask);
        printReportFile(m_report, &settings);
        ::umask(saved);
        if (action == PrnXlPreview) {
            // The spreadsheet program is not waited on: its stand-in's end is, so that no later
            // test's full disk makes it fail.
            const QString shown
                = QDir(m_programs->dir).filePath(QStringLiteral("soffice.log.source"));
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(shown), 60000);
        }
        watcher.poll();
        QCOMPARE(watcher.count(), 0);
        struct stat written
        {
        };
        QCOMPARE(::stat(QFile::encodeName(inFolder(output)).constData(), &written), 0);
        QCOMPARE(unsigned(written.st_mode & 0777u), mode);
    }

    // A report file cut short would print part of the document: the builder hands on none.
    void aReportFileCutShortIsNotHandedOn()
    {
        XmlReport report;
        QVERIFY(load(report, longReport()));
        QVERIFY(TestFiles::write(m_report, "yesterday"));
        DialogWatcher watcher;
        QString path;

        {
            FullDisk disk;
            path = saveDocument(report, m_report, SqlFailureWatch());
        }

        QVERIFY(path.isEmpty());
        watcher.poll();
        QCOMPARE(watcher.count(), 1);
        QVERIFY(watcher.last().text.contains(QDir::toNativeSeparators(m_report)));
        QCOMPARE(TestFiles::read(m_report), QByteArray("yesterday"));
        QCOMPARE(QDir(inFolder(QString())).entryList(QDir::Files),
                 QStringList { "Reestr_20240102.xml" });
    }

    // The folder cannot take the file at all: the message says so, and nothing is handed on.
    void aFolderThatTakesNoFile()
    {
        XmlReport report;
        QVERIFY(load(report, longReport()));
        QVERIFY(TestFiles::write(m_dir->filePath(QStringLiteral("Blocked")), "a file"));
        const QString target = m_dir->filePath(QStringLiteral("Blocked/Reestr_20240102.xml"));
        DialogWatcher watcher;

        QVERIFY(saveDocument(report, target, SqlFailureWatch()).isEmpty());

        watcher.poll();
        QCOMPARE(watcher.count(), 1);
        QVERIFY(watcher.last().text.startsWith(QStringLiteral("Не удалось записать файл ")
                                               + QDir::toNativeSeparators(target)));
    }
};

QTEST_MAIN(TestOutputFailures)
#include "tst_outputfailures.moc"
