// The output of a report file by action and option, with the real painter and recording
// stand-ins of the spreadsheet program, the printer and the PDF viewer.

#include "pagepreview.h"
#include "printreportfile.h"
#include "qprndialog.h"
#include "reportfixtures.h"
#include "standins.h"
#include "testsupport.h"
#include "viewerrecorder.h"

#include <QtTest>

using namespace ReportFixtures;

class TestPrintReportFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void xlsxCopyAfterPreviewCloses();
    void xlsxCopyFirstForSpreadsheetPreview();
    void pdfAndCopyBesideFileInXmlFolder_data();
    void pdfAndCopyBesideFileInXmlFolder();
    void spreadsheetPrintForOtherActions_data();
    void spreadsheetPrintForOtherActions();
    void nothingWithoutNameOrSettings();
    void reportShownAsItsCopy();

private:
    // The spreadsheet program was started once, on the report's .xlsx copy, already written.
    void copyShownInCalc();

    QTemporaryDir *m_dir = nullptr;
    ProgramStandIns *m_programs = nullptr;
    ViewerRecorder m_viewer;
    QString m_report;
};

void TestPrintReportFile::init()
{
    m_dir = new QTemporaryDir;
    m_programs = new ProgramStandIns(m_dir->filePath(QStringLiteral("bin")));
    m_programs->addSoffice();
    m_programs->addLp();
    m_viewer.opened.clear();
    QDir().mkpath(m_dir->filePath(QStringLiteral("xmlout.xml")));
    m_report = m_dir->filePath(QStringLiteral("xmlout.xml/Reestr_20240101.xml"));
    QVERIFY(writeUtf8(m_report,
                      workbook(worksheet(QStringLiteral("Лист1"),
                                         row({ QStringLiteral("Реестр"), QStringLiteral("1") })))));
}

void TestPrintReportFile::cleanup()
{
    delete m_programs;
    delete m_dir;
}

// The window shows what LibreOffice made of the copy, which was written before it started.
void TestPrintReportFile::copyShownInCalc()
{
    const QString xlsx = m_dir->filePath(QStringLiteral("xmlout.xml/Reestr_20240101.xlsx"));
    QTRY_COMPARE_WITH_TIMEOUT(m_programs->calls(QStringLiteral("soffice")).size(), 2, 120000);
    const QList<QStringList> calls = m_programs->calls(QStringLiteral("soffice"));
    QCOMPARE(calls.first().last(), xlsx);
    const QStringList window = calls.last();
    QCOMPARE(window.mid(0, 3),
             QStringList({ "--calc", "--nologo", "--infilter=OpenDocument Spreadsheet Flat XML" }));
    QCOMPARE(QFileInfo(window.at(3)).fileName(), QStringLiteral("Reestr_20240101.fods"));
    QCOMPARE(window.last(), QStringLiteral("[exists]"));
}

void TestPrintReportFile::xlsxCopyAfterPreviewCloses()
{
    PrnSettings settings;
    settings.action = PrnPreview;
    settings.options = PrnSaveXlsx;
    const QString xlsx = m_dir->filePath(QStringLiteral("xmlout.xml/Reestr_20240101.xlsx"));
    bool copyWhileShown = true;
    WhenShown<PagePreview> closer([&](PagePreview *dialog) {
        copyWhileShown = QFileInfo::exists(xlsx);
        dialog->reject();
    });

    printReportFile(m_report, &settings);

    QVERIFY(closer.done());
    QVERIFY(!copyWhileShown);
    QVERIFY(QFileInfo(xlsx).size() > 0);
    QVERIFY(m_programs->calls(QStringLiteral("soffice")).isEmpty());
}

void TestPrintReportFile::xlsxCopyFirstForSpreadsheetPreview()
{
    PrnSettings settings;
    settings.action = PrnXlPreview;
    settings.options = PrnSaveXlsx;
    m_programs->addSofficeWindow();

    printReportFile(m_report, &settings);

    // Shown instead of the report file, and already written when the program started.
    copyShownInCalc();
}

void TestPrintReportFile::pdfAndCopyBesideFileInXmlFolder_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<bool>("keepClosed");
    QTest::newRow("print, opened") << int(PrnPrint) << false;
    QTest::newRow("preview, opened") << int(PrnPreview) << false;
    QTest::newRow("print, kept closed") << int(PrnPrint) << true;
}

void TestPrintReportFile::pdfAndCopyBesideFileInXmlFolder()
{
    QFETCH(int, action);
    QFETCH(bool, keepClosed);
    PrnSettings settings;
    settings.action = action;
    settings.options = PrnSavePdf | PrnSaveXlsx | (keepClosed ? 32 : 0);

    printReportFile(m_report, &settings);

    const QDir folder(m_dir->filePath(QStringLiteral("xmlout.xml")));
    QCOMPARE(folder.entryList(QDir::Files, QDir::Name),
             QStringList({ "Reestr_20240101.pdf", "Reestr_20240101.xlsx", "Reestr_20240101.xml" }));
    const QUrl pdf = QUrl::fromLocalFile(folder.filePath(QStringLiteral("Reestr_20240101.pdf")));
    QCOMPARE(m_viewer.opened, keepClosed ? QList<QUrl>() : QList<QUrl>({ pdf }));
    QVERIFY(m_programs->calls(QStringLiteral("soffice")).isEmpty());
    QVERIFY(m_programs->calls(QStringLiteral("lp")).isEmpty());
}

void TestPrintReportFile::spreadsheetPrintForOtherActions_data()
{
    QTest::addColumn<int>("action");
    QTest::newRow("spreadsheet print") << int(PrnXlPrint);
    QTest::newRow("action 0") << int(PrnNone);
    QTest::newRow("unknown action") << 9;
}

void TestPrintReportFile::spreadsheetPrintForOtherActions()
{
    QFETCH(int, action);
    PrnSettings settings;
    settings.action = action;
    settings.copies = 2;
    settings.options = PrnSavePdf;
    m_programs->addSofficeWindow();

    printReportFile(m_report, &settings);

    const QList<QStringList> soffice = m_programs->calls(QStringLiteral("soffice"));
    // The report's .xlsx copy, which LibreOffice reads in time at any size, is read, then
    // printed from a work folder.
    QCOMPARE(soffice.size(), 2);
    QCOMPARE(soffice.first().last(),
             m_dir->filePath(QStringLiteral("xmlout.xml/Reestr_20240101.xlsx")));
    QCOMPARE(QFileInfo(soffice.last().last()).fileName(), QStringLiteral("Reestr_20240101.fods"));
    QCOMPARE(m_programs->calls(QStringLiteral("lp")).size(), 1);
    QCOMPARE(m_programs->calls(QStringLiteral("lp")).first().mid(0, 2), QStringList({ "-n", "2" }));
    // The PDF option belongs to the painter alone.
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("xmlout.xml/Reestr_20240101.pdf"))));
}

void TestPrintReportFile::nothingWithoutNameOrSettings()
{
    PrnSettings settings;
    settings.action = PrnXlPrint;
    settings.options = PrnSaveXlsx;
    DialogWatcher watcher;

    printReportFile(QString(), &settings);
    printReportFile(m_report, nullptr);

    watcher.poll();
    QCOMPARE(watcher.count(), 0);
    QVERIFY(m_programs->calls(QStringLiteral("soffice")).isEmpty());
    QCOMPARE(QDir(m_dir->filePath(QStringLiteral("xmlout.xml"))).entryList(QDir::Files),
             QStringList({ "Reestr_20240101.xml" }));
}

// LibreOffice gives up on a report file of a house of a few hundred flats: the spreadsheet gets
// the report's .xlsx copy at every size, as if the user had asked for one.
void TestPrintReportFile::reportShownAsItsCopy()
{
    PrnSettings settings;
    settings.action = PrnXlPreview;
    m_programs->addSofficeWindow();

    printReportFile(m_report, &settings);

    copyShownInCalc();
}

QTEST_MAIN(TestPrintReportFile)
#include "tst_printreportfile.moc"
