// The spreadsheet-program outputs over recording stand-ins of soffice and lp, and once over the
// real LibreOffice up to the PDF the printer receives.

#include "printoutput.h"
#include "reportfixtures.h"
#include "standins.h"
#include "testsupport.h"
#include "xlapplication.h"
#include "xmlreport.h"

#include <QMessageBox>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QtTest>

using namespace ReportFixtures;

namespace {

// The argument after option in a recorded call.
QString argumentAfter(const QStringList &call, const QString &option)
{
    // A missing option gives an index of -1 and an option at the end of the call has nothing after
    // it; both yield a null string, so the caller's comparison fails instead of at() reading past
    // the list. In { "--convert-to", "fods" } the index is 0 and "fods" comes back.
    const int index = call.indexOf(option);
    return index >= 0 && index + 1 < call.size() ? call.at(index + 1) : QString();
}

// A workbook of two sheets, each with one line of text.
QString twoSheets()
{
    // The order and the wording matter to the tests: they look for the sheets by position and
    // name, and in a PDF by the two texts, which therefore must differ.
    return workbook(
        worksheet(QStringLiteral("Первый"), row({ QStringLiteral("Текст первого") }))
        + worksheet(QStringLiteral("Второй"), row({ QStringLiteral("Текст второго") })));
}

} // namespace

// Qt Test runs initTestCase() once, and init() and cleanup() around every test function and every
// row of its _data function. Each row thus starts with a new folder and no recorded calls, and no
// test may rely on files left by the one before. The program's profile folder is the exception: it
// lies outside the temporary folder and outlives a test.
class TestXlApplication : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void printArguments_data();
    void printArguments();
    void sheetNameLeavesOnlyThatSheet();
    void emptyCellsKeepTheirStyle();
    void manyEmptyCellsAreQuick();
    void printShowsProgressAndKeepsProfile();
    void previewStartsProgramAndReturns();
    void missingProgramShowsBox_data();
    void missingProgramShowsBox();
    void missingFileShowsBox();
    void failingProgramShowsBox_data();
    void failingProgramShowsBox();
    void windowThatCannotOpenIsToldInWords_data();
    void windowThatCannotOpenIsToldInWords();
    void refusingPrinterShowsBox_data();
    void refusingPrinterShowsBox();
    void hungConversionIsEndedAndNextOneRuns();
    void largeSourceIsGivenLonger();
    void errorTexts_data();
    void errorTexts();
    void references();
    void realProgramPrintsReportAndCopy();
    void realProgramPrintsPagesAcrossSheets();

private:
    // Returns the full path, because the same string is then handed to xlPrintReport() and is
    // expected back in the texts of the error boxes.
    QString writeReport(const QString &name, const QString &xml);

    // Both objects are owned here and live for one test row. The programs are placed in a folder
    // inside m_dir, which decides the order of making and deleting them.
    QTemporaryDir *m_dir = nullptr;
    ProgramStandIns *m_programs = nullptr;
};

void TestXlApplication::initTestCase()
{
    // The program's LibreOffice profile goes to a test data folder, not the user's.
    QStandardPaths::setTestModeEnabled(true);
}

void TestXlApplication::init()
{
    m_dir = new QTemporaryDir;
    // The path is taken from m_dir, so the folder has to be made first.
    m_programs = new ProgramStandIns(m_dir->filePath(QStringLiteral("bin")));
}

void TestXlApplication::cleanup()
{
    // Deleted in the reverse order of init(): the programs' folder lies within m_dir and should
    // still be there when they go.
    delete m_programs;
    delete m_dir;
}

QString TestXlApplication::writeReport(const QString &name, const QString &xml)
{
    const QString path = m_dir->filePath(name);
    // Opening a file for writing does not create its folder, which a name such as
    // "Отчёты/Реестр.xml" needs. For a plain name the folder is the temporary one and mkpath() has
    // nothing to do.
    QDir().mkpath(QFileInfo(path).path());
    writeUtf8(path, xml);
    return path;
}

void TestXlApplication::printArguments_data()
{
    QTest::addColumn<int>("copies");
    QTest::addColumn<int>("fromPage");
    QTest::addColumn<int>("toPage");
    QTest::addColumn<QString>("filter");
    // Page numbers of 0 and 0 mean the whole document, so the export filter carries no options.
    QTest::newRow("all pages") << 1 << 0 << 0 << "pdf:calc_pdf_Export";
    // A start of 0 switches the range off even though an end of 3 is given.
    QTest::newRow("from 0") << 1 << 0 << 3 << "pdf:calc_pdf_Export";
    // Only a real range is passed on, as JSON options after the filter's name: 2 and 3 become
    // "2-3".
    QTest::newRow("pages 2-3")
        << 1 << 2 << 3 << R"(pdf:calc_pdf_Export:{"PageRange":{"type":"string","value":"2-3"}})";
    // Pages 1 to 32767 count as the whole document, so no range is written. The number of copies
    // is never part of the filter; it is checked in the call of lp.
    QTest::newRow("three copies") << 3 << 1 << 32767 << "pdf:calc_pdf_Export";
}

void TestXlApplication::printArguments()
{
    QFETCH(int, copies);
    QFETCH(int, fromPage);
    QFETCH(int, toPage);
    QFETCH(QString, filter);
    m_programs->addSoffice();
    m_programs->addLp();
    const QString report = writeReport(QStringLiteral("Отчёты/Реестр.xml"), twoSheets());
    DialogWatcher watcher;

    // The arguments are the file, whether it is a preview, the copies, the sheet (none named here)
    // and the first and last page.
    xlPrintReport(report, false, copies, QString(), fromPage, toPage);

    // A count of 0 is what the watcher starts with, so a waiting comparison would pass at once;
    // the watcher is asked to look now, before its count is read.
    watcher.poll();
    QCOMPARE(watcher.count(), 0);
    // The report is read into the flat OpenDocument form, where its pages are set up, and that
    // is printed.
    const QList<QStringList> soffice = m_programs->calls(QStringLiteral("soffice"));
    // One run reads the report into the flat form and a second makes the PDF from it. The first
    // and last entries below rely on there being exactly these two.
    QCOMPARE(soffice.size(), 2);
    const QStringList reading = soffice.first();
    // Without its import filter LibreOffice loses the report's wrapping and fonts.
    QVERIFY(reading.contains(QStringLiteral("--infilter=MS Excel 2003 XML")));
    QCOMPARE(argumentAfter(reading, QStringLiteral("--convert-to")), QStringLiteral("fods"));
    // The recorded call ends with the "[exists]" mark, checked below for the second run, so the
    // source file is the last but one entry.
    QCOMPARE(QFileInfo(reading.at(reading.size() - 2)).fileName(), QStringLiteral("Реестр.xml"));
    const QStringList call = soffice.last();
    // The profile comes first in the call and as a file URL. writeHangingSoffice() relies on this
    // place when it takes the profile's path from its first argument.
    QVERIFY(call.first().startsWith(QStringLiteral("-env:UserInstallation=file:///")));
    QVERIFY(call.contains(QStringLiteral("--headless")));
    QVERIFY(call.contains(QStringLiteral("--infilter=OpenDocument Spreadsheet Flat XML")));
    QCOMPARE(argumentAfter(call, QStringLiteral("--convert-to")), filter);
    // The Cyrillic name arrives as it is, and the file existed when the program ran.
    QCOMPARE(QFileInfo(call.at(call.size() - 2)).fileName(), QStringLiteral("Реестр.fods"));
    QCOMPARE(call.last(), QStringLiteral("[exists]"));
    // No sheet named: every sheet, as the program's own painter prints them.
    XmlReport printed;
    // The source that soffice was given is kept beside its log and loads as a workbook, so the
    // sheets that reached the program can be counted even after the work folder has gone.
    QVERIFY(printed.load(QDir(m_programs->dir).filePath(QStringLiteral("soffice.log.source"))));
    const QDomNodeList sheets = printed.workbook.elementsByTagName(QStringLiteral("Worksheet"));
    QCOMPARE(sheets.size(), 2);
    QCOMPARE(sheets.at(0).toElement().attribute(QStringLiteral("ss:Name")),
             QStringLiteral("Первый"));
    QCOMPARE(sheets.at(1).toElement().attribute(QStringLiteral("ss:Name")),
             QStringLiteral("Второй"));

    const QList<QStringList> lp = m_programs->calls(QStringLiteral("lp"));
    QCOMPARE(lp.size(), 1);
    // The PDF keeps the base name of the source and lies in the folder given with --outdir:
    // "Реестр.fods" becomes "Реестр.pdf" there.
    const QString pdf
        = QDir(argumentAfter(call, QStringLiteral("--outdir"))).filePath("Реестр.pdf");
    // The whole list is compared, so any further option to lp fails the test. For three copies it
    // is "-n", "3" and the path of the PDF.
    QCOMPARE(lp.first(), QStringList({ "-n", QString::number(copies), pdf }));
    // The work folder goes with the call.
    QVERIFY(!QFileInfo::exists(pdf));
}

void TestXlApplication::sheetNameLeavesOnlyThatSheet()
{
    m_programs->addSoffice();
    m_programs->addLp();
    const QString report = writeReport(QStringLiteral("Реестр.xml"), twoSheets());
    DialogWatcher watcher;

    xlPrintReport(report, false, 1, QStringLiteral("Второй"), 2, 3);

    watcher.poll();
    QCOMPARE(watcher.count(), 0);
    const QList<QStringList> soffice = m_programs->calls(QStringLiteral("soffice"));
    QCOMPARE(soffice.size(), 2);
    const QString printed = soffice.last().at(soffice.last().size() - 2);
    QCOMPARE(QFileInfo(printed).fileName(), QStringLiteral("Реестр.fods"));
    XmlReport copy;
    QVERIFY(copy.load(QDir(m_programs->dir).filePath(QStringLiteral("soffice.log.source"))));
    const QDomNodeList sheets = copy.workbook.elementsByTagName(QStringLiteral("Worksheet"));
    // One sheet of the two is left, and the name checked next shows that it is the right one.
    QCOMPARE(sheets.size(), 1);
    QCOMPARE(sheets.at(0).toElement().attribute(QStringLiteral("ss:Name")),
             QStringLiteral("Второй"));
    QCOMPARE(m_programs->calls(QStringLiteral("lp")).size(), 1);

    // A sheet the workbook lacks: a box, nothing printed.
    xlPrintReport(report, false, 1, QStringLiteral("Третий"), 0, 0);
    // The first print raised no box, so a count of 1 can only come from this one.
    QTRY_COMPARE(watcher.count(), 1);
    QCOMPARE(watcher.last().title, QStringLiteral("Ошибка"));
    QCOMPARE(watcher.last().name, QStringLiteral("CXlApplication::ActivateWorksheet"));
    QVERIFY(watcher.last().text.contains(QStringLiteral("Третий")));
    // Still the two runs of the first print: the sheet is looked for before LibreOffice is
    // started.
    QCOMPARE(m_programs->calls(QStringLiteral("soffice")).size(), 2);
}

// LibreOffice drops a cell without Data with its style: the empty columns of a register, bordered
// for dates and signatures, reach it with an empty text and keep their borders.
void TestXlApplication::emptyCellsKeepTheirStyle()
{
    m_programs->addSoffice();
    m_programs->addLp();
    const QString styles = QStringLiteral(
        "<Style ss:ID=\"sCell\"><Borders><Border ss:Position=\"Left\" ss:LineStyle=\"Continuous\" "
        "ss:Weight=\"1\"/></Borders></Style>");
    // Three cells, one for each case: a style with text, a style without data, and neither style
    // nor data. Only the second should be changed.
    const QString rows = QStringLiteral("<Row><Cell ss:StyleID=\"sCell\"><Data ss:Type=\"String\">"
                                        "Иванов</Data></Cell><Cell ss:StyleID=\"sCell\"/><Cell/>"
                                        "</Row>");
    const QString report = writeReport(QStringLiteral("Реестр.xml"),
                                       workbook(worksheet(QStringLiteral("Лист"), rows), styles));

    xlPrintReport(report, false, 1, QString(), 0, 0);

    XmlReport printed;
    QVERIFY(printed.load(QDir(m_programs->dir).filePath(QStringLiteral("soffice.log.source"))));
    const QDomNodeList cells = printed.workbook.elementsByTagName(QStringLiteral("Cell"));
    // Filling in the data must not add or drop cells, or the columns after them would shift. The
    // count also makes the positions used below valid.
    QCOMPARE(cells.size(), 3);
    const QDomElement empty = cells.item(1).toElement();
    QCOMPARE(empty.attribute(QStringLiteral("ss:StyleID")), QStringLiteral("sCell"));
    QCOMPARE(empty.firstChildElement(QStringLiteral("Data")).text(), QString());
    // The text of a missing element is an empty string too, so the comparison above would pass
    // without any Data. This check is what proves that the element was added.
    QVERIFY(!empty.firstChildElement(QStringLiteral("Data")).isNull());
    // A cell of no style has nothing to keep.
    QVERIFY(cells.item(2).firstChildElement(QStringLiteral("Data")).isNull());
}

// A large house's register holds hundreds of thousands of empty bordered cells: each is given
// its data in one pass, not by walking the sheet again for every cell.
void TestXlApplication::manyEmptyCellsAreQuick()
{
    m_programs->addSoffice();
    m_programs->addLp();
    const QString styles = QStringLiteral(
        "<Style ss:ID=\"sCell\"><Borders><Border ss:Position=\"Left\" ss:LineStyle=\"Continuous\" "
        "ss:Weight=\"1\"/></Borders></Style>");
    // Ten cells to a row and 10000 rows make 100000 cells, all styled and none with Data.
    const QString emptyRow = QStringLiteral("<Row>")
        + QString(QStringLiteral("<Cell ss:StyleID=\"sCell\"/>")).repeated(10)
        + QStringLiteral("</Row>");
    const QString report = writeReport(
        QStringLiteral("Реестр.xml"),
        workbook(worksheet(QStringLiteral("Лист"), emptyRow.repeated(10000)), styles));
    QElapsedTimer timer;
    timer.start();
    xlPrintReport(report, false, 1, QString(), 0, 0);
    // The limit is 200 seconds, wide enough for a slow machine. It is there to catch work that
    // grows with the square of the number of cells, not to measure speed.
    QVERIFY2(timer.elapsed() < 200000, qPrintable(QString::number(timer.elapsed())));
    XmlReport printed;
    QVERIFY(printed.load(QDir(m_programs->dir).filePath(QStringLiteral("soffice.log.source"))));
    // The report held no Data at all, so 100000 means exactly one was added to each cell.
    QCOMPARE(printed.workbook.elementsByTagName(QStringLiteral("Data")).size(), 100000);
}

void TestXlApplication::printShowsProgressAndKeepsProfile()
{
    m_programs->addSoffice();
    m_programs->addLp();
    // A slow program, as LibreOffice is: the window shows that it waits.
    const QString script = QDir(m_programs->dir).filePath(QStringLiteral("soffice"));
    QString body = QString::fromUtf8(ReportFixtures::fileBytes(script));
    // The line goes in right after the first line break, because the interpreter line has to stay
    // the first line of the script.
    body.insert(body.indexOf(QLatin1Char('\n')) + 1, QStringLiteral("sleep 0.5\n"));
    QVERIFY(writeUtf8(script, body));
    const QString report = writeReport(QStringLiteral("Реестр.xml"), twoSheets());
    // These two are declared before the timer and so outlive it, which the lambda needs as it
    // holds them by reference.
    bool waitCursor = false;
    QString progressText;
    QTimer watch;
    // xlPrintReport() does not return until the print is over, so the window and the cursor can
    // only be seen from a timer that fires meanwhile. That works only if the print keeps handling
    // events while it waits for the program.
    connect(&watch, &QTimer::timeout, [&] {
        // overrideCursor() returns null when no such cursor is set, so it is tested before its
        // shape is read.
        if (QApplication::overrideCursor()
            && QApplication::overrideCursor()->shape() == Qt::WaitCursor)
            waitCursor = true;
        // The print gives out no pointer to its progress window; it is found among the
        // application's top-level widgets.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *progress = qobject_cast<QProgressDialog *>(widget);
            if (progress && progress->isVisible())
                progressText = progress->labelText();
        }
    });
    // With a look every 20 ms and a program that sleeps 500 ms, there is time for about 25 looks
    // in each run.
    watch.start(20);
    DialogWatcher watcher;

    xlPrintReport(report, false, 1, QString(), 0, 0);
    // The second print is there for the profile: only two separate prints can show that it is used
    // again.
    xlPrintReport(report, false, 1, QString(), 0, 0);

    watcher.poll();
    QCOMPARE(watcher.count(), 0);
    QVERIFY(waitCursor);
    QVERIFY2(progressText.contains(QStringLiteral("LibreOffice")), qPrintable(progressText));
    // The waiting cursor is set for the whole application, so one left behind would stay after the
    // print.
    QVERIFY(!QApplication::overrideCursor());
    // One profile, kept in the user's data folder, serves every run.
    const QList<QStringList> calls = m_programs->calls(QStringLiteral("soffice"));
    // Two prints of two runs each.
    QCOMPARE(calls.size(), 4);
    const QString profile = calls.at(0).first();
    for (const QStringList &call : calls)
        QCOMPARE(call.first(), profile);
    // The argument holds a URL, so the folder is turned into one as well; comparing with the plain
    // path would fail. The slash added in the check below keeps a neighbouring folder whose name
    // merely begins alike from passing.
    const QString dataFolder = QUrl::fromLocalFile(QStandardPaths::writableLocation(
                                                       QStandardPaths::AppLocalDataLocation))
                                   .toString();
    QVERIFY2(profile.startsWith(QStringLiteral("-env:UserInstallation=") + dataFolder + "/"),
             qPrintable(profile));
}

void TestXlApplication::previewStartsProgramAndReturns()
{
    m_programs->addSoffice();
    m_programs->addLp();
    const QString report = writeReport(QStringLiteral("Папка с отчётом/Реестр.xml"), twoSheets());

    // A preview returns without waiting for the window's program, so the results below are waited
    // for and not read at once.
    xlPrintReport(report, true, 2, QStringLiteral("Второй"), 0, 0);

    // The window shows the file the print prints: the report's sheet in the flat form, its
    // pages set up there, kept until the window's program has ended.
    QTRY_COMPARE_WITH_TIMEOUT(m_programs->calls(QStringLiteral("soffice")).size(), 2, 60000);
    const QStringList window = m_programs->calls(QStringLiteral("soffice")).last();
    // Three options, the file and the "[exists]" mark. The exact size shows that neither a
    // conversion option nor a profile is passed to the window.
    QCOMPARE(window.size(), 5);
    QCOMPARE(window.mid(0, 3),
             QStringList({ "--calc", "--nologo", "--infilter=OpenDocument Spreadsheet Flat XML" }));
    QCOMPARE(QFileInfo(window.at(3)).fileName(), QStringLiteral("Реестр.fods"));
    QCOMPARE(window.last(), QStringLiteral("[exists]"));
    // The file must exist when the window's program starts and go only after it has ended, hence a
    // wait and not an immediate check.
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(window.at(3)), 60000);
    XmlReport shown;
    QVERIFY(shown.load(QDir(m_programs->dir).filePath(QStringLiteral("soffice.log.source"))));
    const QDomNodeList sheets = shown.workbook.elementsByTagName(QStringLiteral("Worksheet"));
    QCOMPARE(sheets.size(), 1);
    QCOMPARE(sheets.at(0).toElement().attribute(QStringLiteral("ss:Name")),
             QStringLiteral("Второй"));
    QVERIFY(m_programs->calls(QStringLiteral("lp")).isEmpty());
}

// Printed and shown alike.
static void addOutputs()
{
    // Call this only from a _data function: columns and rows are added to the table of the test
    // that is about to run.
    QTest::addColumn<bool>("preview");
    QTest::newRow("print") << false;
    QTest::newRow("preview") << true;
}

void TestXlApplication::missingProgramShowsBox_data()
{
    addOutputs();
}

void TestXlApplication::missingProgramShowsBox()
{
    QFETCH(bool, preview);
    m_programs->addLp();
    // No soffice is added here, and a LibreOffice installed on the machine must not be found in
    // its place, or the test would pass or fail by machine.
    m_programs->hideOtherPrograms();
    const QString report = writeReport(QStringLiteral("Реестр.xml"), twoSheets());
    DialogWatcher watcher;

    xlPrintReport(report, preview, 1, QString(), 0, 0);

    QTRY_COMPARE(watcher.count(), 1);
    QCOMPARE(watcher.last().title, QStringLiteral("Ошибка"));
    QCOMPARE(watcher.last().name, QStringLiteral("CXlApplication::CXlApplication"));
    QCOMPARE(watcher.last().icon, int(QMessageBox::Critical));
    QVERIFY(watcher.last().text.contains(QStringLiteral("Не установлена программа")));
    QVERIFY(watcher.last().text.contains(QStringLiteral("LibreOffice Calc")));
    QVERIFY(m_programs->calls(QStringLiteral("lp")).isEmpty());
}

void TestXlApplication::missingFileShowsBox()
{
    m_programs->addSoffice();
    DialogWatcher watcher;

    // The file is never written. The check at the end, that soffice was not called, shows that its
    // absence is noticed before the program is started.
    xlPrintReport(m_dir->filePath(QStringLiteral("нет.xml")), true, 1, QString(), 0, 0);

    QTRY_COMPARE(watcher.count(), 1);
    QCOMPARE(watcher.last().title, QStringLiteral("Ошибка"));
    QCOMPARE(watcher.last().name, QStringLiteral("CXlApplication::Open"));
    QVERIFY(watcher.last().text.contains(QStringLiteral("нет.xml")));
    QVERIFY(m_programs->calls(QStringLiteral("soffice")).isEmpty());
}

void TestXlApplication::failingProgramShowsBox_data()
{
    // Two outputs by three ways of failing. The scripts have no interpreter line; the test puts it
    // in front.
    QTest::addColumn<bool>("preview");
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QString>("reason");
    // A failure with an exit code: the box is expected to give the code and, in brackets, what the
    // program wrote to its error output.
    const QByteArray fails("echo 'Error: source file could not be loaded' >&2\nexit 1\n");
    const QString failed
        = QStringLiteral("она завершилась с кодом 1 (Error: source file could not be loaded)");
    // LibreOffice ends as if it had converted the file when it gives it up.
    const QByteArray givesUp("echo 'Error: source file could not be loaded' >&2\n");
    const QString gaveUp = QStringLiteral("она не смогла прочитать файл");
    QTest::newRow("print, failed") << false << fails << failed;
    QTest::newRow("preview, failed") << true << fails << failed;
    QTest::newRow("print, given up") << false << givesUp << gaveUp;
    QTest::newRow("preview, given up") << true << givesUp << gaveUp;
    // The shell sends the signal to itself, so the process ends by a signal and not with an exit
    // code, which the box words differently.
    const QByteArray crashes("echo 'Fatal exception: Signal 11' >&2\nkill -SEGV $$\n");
    const QString crashed = QStringLiteral("она завершилась аварийно (Fatal exception: Signal 11)");
    QTest::newRow("print, crashed") << false << crashes << crashed;
    QTest::newRow("preview, crashed") << true << crashes << crashed;
}

// The box says in words what failed, and that the program's own print does without LibreOffice.
void TestXlApplication::failingProgramShowsBox()
{
    QFETCH(bool, preview);
    QFETCH(QByteArray, script);
    QFETCH(QString, reason);
    QFile soffice(QDir(m_programs->dir).filePath(QStringLiteral("soffice")));
    QVERIFY(soffice.open(QIODevice::WriteOnly));
    soffice.write("#!/bin/sh\n" + script);
    soffice.close();
    // A file made by QFile is not executable, and without this permission the script could not be
    // started as a program.
    soffice.setPermissions(soffice.permissions() | QFileDevice::ExeOwner);
    m_programs->addLp();
    const QString report = writeReport(QStringLiteral("Реестр.xml"), twoSheets());
    DialogWatcher watcher;

    xlPrintReport(report, preview, 1, QString(), 0, 0);

    QTRY_COMPARE(watcher.count(), 1);
    QCOMPARE(watcher.last().title, QStringLiteral("Ошибка"));
    // The script fails in the same way for both outputs; only the member named in the box tells a
    // preview from a print.
    QCOMPARE(watcher.last().name,
             preview ? QStringLiteral("CXlApplication::SetVisible")
                     : QStringLiteral("CXlApplication::PrintOut"));
    const QString text = watcher.last().text;
    // arg() with two strings fills both places in one pass, so a percent sign in the path is not
    // taken for a place to fill.
    QVERIFY2(
        text.startsWith(QStringLiteral("LibreOffice Calc не подготовила к печати документ «%1»: %2")
                            .arg(report, reason)),
        qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Тот же документ печатает кнопка «Печать»")),
             qPrintable(text));
    // The comparison minds the case, so the "Error:" quoted from the program's own output does not
    // trip it.
    QVERIFY2(!text.contains(QStringLiteral("ERROR")), qPrintable(text));
    QVERIFY(m_programs->calls(QStringLiteral("lp")).isEmpty());
}

void TestXlApplication::windowThatCannotOpenIsToldInWords_data()
{
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<bool>("windowPlugin");
    QTest::addColumn<QString>("reason");
    // The plugin file is there in this row, so the missing display alone has to give the reason.
    QTest::newRow("no display") << QByteArray() << true
                                << QStringLiteral(
                                       "у сеанса нет экрана, на котором она могла бы открыть окно");
    // A display is named but the plugin file is missing, which is what tells the build without
    // windows.
    QTest::newRow("the build without windows")
        << QByteArray(":99") << false
        << QStringLiteral("установлена её сборка без окон (libreoffice-calc-nogui)");
    // With both a display and the plugin neither special reason applies, and the box falls back to
    // the exit code and the program's message. The script writes two error lines, and the last is
    // the one quoted.
    QTest::newRow("a build with windows fails for its own reason")
        << QByteArray(":99") << true
        << QStringLiteral("она завершилась с кодом 1 (Unspecified Application Error)");
}

// The build without windows ends at once with a code and a line that say nothing to a user.
void TestXlApplication::windowThatCannotOpenIsToldInWords()
{
    QFETCH(QByteArray, display);
    QFETCH(bool, windowPlugin);
    QFETCH(QString, reason);
    // The first loop leaves the last argument, the source file, in last. A call with --convert-to
    // succeeds by copying the source into the --outdir folder, "Реестр.xml" as "Реестр.fods"; any
    // other call fails with code 1. The reading step thus passes and only the opening of the
    // window fails, which is the case under test.
    m_programs->writeScript(QStringLiteral("soffice"), QStringLiteral(R"(for last; do :; done
case " $* " in *" --convert-to "*)
    outdir=; prev=
    for a in "$@"; do [ "$prev" = --outdir ] && outdir=$a; prev=$a; done
    base=$(basename "$last"); cp "$last" "$outdir/${base%.*}.fods" ;;
*) echo 'Application Error' >&2; echo 'Unspecified Application Error' >&2; exit 1 ;;
esac
)"));
    // An empty file will do: its presence beside soffice is what counts, not its content.
    if (windowPlugin)
        writeUtf8(QDir(m_programs->dir).filePath(QStringLiteral("libvclplug_genlo.so")), QString());
    const QByteArray savedDisplay = qgetenv("DISPLAY");
    const QByteArray savedWayland = qgetenv("WAYLAND_DISPLAY");
    // A failed check returns from the test at once. The guard puts the variables back on that way
    // out too, so the later tests do not run with this row's display.
    const auto restored = qScopeGuard([&] {
        qputenv("DISPLAY", savedDisplay);
        qputenv("WAYLAND_DISPLAY", savedWayland);
    });
    qputenv("DISPLAY", display);
    // A Wayland session would count as a screen of its own; without it the row's DISPLAY alone
    // decides.
    qunsetenv("WAYLAND_DISPLAY");
    const QString report = writeReport(QStringLiteral("Реестр.xml"), twoSheets());
    DialogWatcher watcher;

    xlPrintReport(report, true, 1, QString(), 0, 0);

    QTRY_COMPARE_WITH_TIMEOUT(watcher.count(), 1, 60000);
    QCOMPARE(watcher.last().name, QStringLiteral("CXlApplication::SetVisible"));
    const QString text = watcher.last().text;
    QVERIFY2(
        text.startsWith(
            QStringLiteral("LibreOffice Calc не открыла документ «%1»: %2").arg(report, reason)),
        qPrintable(text));
}

void TestXlApplication::refusingPrinterShowsBox_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QString>("reason");
    QTest::newRow("refused") << QByteArray("echo 'lp: Error - The printer or class does not "
                                           "exist.' >&2\nexit 1\n")
                             << QStringLiteral("она завершилась с кодом 1 (lp: Error - The "
                                               "printer or class does not exist.)");
    QTest::newRow("crashed") << QByteArray("echo 'lp: out of memory' >&2\nkill -SEGV $$\n")
                             << QStringLiteral("она завершилась аварийно (lp: out of memory)");
}

// A document the print system does not take is said in words, with the way to print it all the
// same.
void TestXlApplication::refusingPrinterShowsBox()
{
    QFETCH(QByteArray, script);
    QFETCH(QString, reason);
    // The conversion has to succeed here, so that the only thing that fails is lp.
    m_programs->addSoffice();
    QFile lp(QDir(m_programs->dir).filePath(QStringLiteral("lp")));
    QVERIFY(lp.open(QIODevice::WriteOnly));
    lp.write("#!/bin/sh\n" + script);
    lp.close();
    lp.setPermissions(lp.permissions() | QFileDevice::ExeOwner);
    const QString report = writeReport(QStringLiteral("Реестр.xml"), twoSheets());
    DialogWatcher watcher;

    xlPrintReport(report, false, 1, QString(), 0, 0);

    QTRY_COMPARE(watcher.count(), 1);
    QCOMPARE(watcher.last().title, QStringLiteral("Ошибка"));
    QCOMPARE(watcher.last().name, QStringLiteral("CXlApplication::PrintOut"));
    // The whole text is compared, not just its beginning, so any change to the wording of this box
    // has to be made here as well.
    QCOMPARE(watcher.last().text,
             QStringLiteral("Программа печати lp не приняла документ «%1»: %2. Тот же документ "
                            "печатает кнопка «Печать» окна печати и показывает кнопка "
                            "«Просмотр».")
                 .arg(QDir::toNativeSeparators(report), reason));
}

// A converter that never answers, as LibreOffice hanging on a document: its starter holds the
// profile and leaves a converter process of its own running.
static void writeHangingSoffice(const QString &dir)
{
    QFile script(QDir(dir).filePath(QStringLiteral("soffice")));
    // QVERIFY leaves only this helper when it fails: the test is marked as failed, but the caller
    // goes on.
    QVERIFY(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
    script.write("#!/bin/sh\nprofile=${1#-env:UserInstallation=file://}\n"
                 "mkdir -p \"$profile/user\" && echo held > \"$profile/user/.lock\"\n"
                 "sleep 300 &\necho $! > '"
                 + QFile::encodeName(QDir(dir).filePath(QStringLiteral("converter.pid")))
                 + "'\nwait\n");
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
}

static bool processRuns(qint64 pid)
{
    // An ended process whose parent has not collected it is a zombie: it runs no more.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    // No such entry means that the process has ended and been collected.
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // The state follows the name in brackets, and the name may itself hold spaces or brackets, so
    // the last ")" is searched for. In "123 (sleep) S 1" it stands at 10, and two further on, at
    // 12, is the "S".
    return line.mid(line.lastIndexOf(')') + 2, 1) != "Z";
}

// A conversion that does not answer in time is ended with every process it started and its hold
// on the profile, the user is told, and the next print converts with LibreOffice itself.
void TestXlApplication::hungConversionIsEndedAndNextOneRuns()
{
    // Asked before the hanging script is written, so that the answer is about an installed
    // LibreOffice, which the second half of the test needs.
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        QSKIP("LibreOffice is not installed");
    writeHangingSoffice(m_programs->dir);
    m_programs->addLp();
    const QString report = writeReport(QStringLiteral("Реестр.xml"), twoSheets());
    DialogWatcher watcher;
    {
        // The block ends the application object before the checks below look at what its run has
        // left behind.
        CXlApplication application;
        application.conversionWait = 1500;
        QVERIFY(application.Open(report));
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!application.PrintOut(1, 1, 32767));
        // Ended after its own wait, not the usual three minutes.
        QVERIFY2(timer.elapsed() < 200000, qPrintable(QString::number(timer.elapsed())));
    }
    QTRY_COMPARE(watcher.count(), 1);
    QCOMPARE(watcher.last().name, QStringLiteral("CXlApplication::PrintOut"));
    // The wait of 1500 ms is told in whole seconds, as 2.
    QVERIFY2(watcher.last().text.contains(QStringLiteral("она не ответила за 2 с")),
             qPrintable(watcher.last().text));
    QFile pidFile(QDir(m_programs->dir).filePath(QStringLiteral("converter.pid")));
    QVERIFY(pidFile.open(QIODevice::ReadOnly));
    const qint64 converter = pidFile.readAll().trimmed().toLongLong();
    QVERIFY(converter > 0);
    // The sleeping process was started by the script, not by the test, so ending the script alone
    // would leave it running. It may take a moment to go, hence the wait.
    QTRY_VERIFY_WITH_TIMEOUT(!processRuns(converter), 60000);
    const QString profile = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    // This is the lock the script wrote. Left in place, it would make the profile look in use to
    // the next run.
    QVERIFY(!QFile::exists(profile + QStringLiteral("/libreoffice-profile/user/.lock")));

    // With the script gone, the name soffice leads to the installed LibreOffice.
    QVERIFY(QFile::remove(QDir(m_programs->dir).filePath(QStringLiteral("soffice"))));
    // Forgets the box of the hung run, so that the count below tells of the second print alone.
    watcher.clear();
    xlPrintReport(report, false, 1, QString(), 0, 0);
    watcher.poll();
    QVERIFY2(watcher.count() == 0, qPrintable(watcher.last().text));
    QVERIFY(pdfText(QDir(m_programs->dir).filePath(QStringLiteral("printed.pdf")))
                .contains(QStringLiteral("Текст второго")));
}

// A source of more than a MiB is given longer than a small one before it counts as hung.
void TestXlApplication::largeSourceIsGivenLonger()
{
    m_programs->addSoffice();
    m_programs->addLp();
    const QString script = QDir(m_programs->dir).filePath(QStringLiteral("soffice"));
    QString body = QString::fromUtf8(ReportFixtures::fileBytes(script));
    // Each run now takes at least 2 seconds, longer than the wait of 1000 ms set below. Only a
    // wait stretched for the size of the source lets the print through.
    body.insert(body.indexOf(QLatin1Char('\n')) + 1, QStringLiteral("sleep 2\n"));
    QVERIFY(writeUtf8(script, body));
    QString rows;
    for (int r = 0; r < 12000; ++r)
        rows += row({ QStringLiteral("Строка %1 реестра с текстом подлиннее").arg(r) });
    const QString large = writeReport(QStringLiteral("Большой.xml"),
                                      workbook(worksheet(QStringLiteral("Лист"), rows)));
    // Guards the premise of the test. 1048576 bytes over 12000 rows is about 88 bytes a row, so
    // shorter text or fewer rows could bring the file under the limit.
    QVERIFY(QFileInfo(large).size() > 1024 * 1024);
    const QString small = writeReport(QStringLiteral("Малый.xml"), twoSheets());
    DialogWatcher watcher;
    for (const QString &report : { large, small }) {
        CXlApplication application;
        application.conversionWait = 1000;
        QVERIFY(application.Open(report));
        // The expected result is true for the large report and false for the small one, although
        // both use the same slow program and the same base wait.
        QCOMPARE(application.PrintOut(1, 1, 32767), report == large);
    }
    watcher.poll();
    // The single box belongs to the small report.
    QCOMPARE(watcher.count(), 1);
    QVERIFY(watcher.last().text.contains(QStringLiteral("она не ответила за 1 с")));
}

void TestXlApplication::errorTexts_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("member");
    // The codes are written as signed 32-bit numbers, so those with the top bit set are negative:
    // -2147221005 is 0x800401F3.
    QTest::addColumn<qlonglong>("code");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QString>("text");
    // Without a member the brackets after the operation stay, but empty. The same holds for the
    // extra text at the end.
    QTest::newRow("class string")
        << "CLSIDFromProgID"
        << "" << -2147221005LL << ""
        << "CLSIDFromProgID() failed with error -2147221005 - CO_E_CLASSSTRING - ()";
    QTest::newRow("exception")
        << "IDispatch::Invoke"
        << "Open" << -2147352567LL << "1004 - Файл не найден"
        << "IDispatch::Invoke(Open) failed with error -2147352567 - DISP_E_EXCEPTION - "
           "(1004 - Файл не найден)";
    QTest::newRow("access violation") << "x"
                                      << "y" << -1073741819LL << ""
                                      << "x(y) failed with error -1073741819 - "
                                         "STATUS_ACCESS_VIOLATION - ()";
    // A code that is not in the table of names still gives its number, followed by a fixed phrase.
    QTest::newRow("unknown") << "x"
                             << "y" << 5LL << "z"
                             << "x(y) failed with error 5 - UNKNOWN ERROR - (z)";
    // Code 0 means there is no error number to tell, so the member's text stands alone, without
    // brackets or the phrase about failing.
    QTest::newRow("code 0") << ""
                            << "NULL IDispatch passed" << 0LL << ""
                            << "NULL IDispatch passed";
}

void TestXlApplication::errorTexts()
{
    QFETCH(QString, operation);
    QFETCH(QString, member);
    QFETCH(qlonglong, code);
    QFETCH(QString, extra);
    QFETCH(QString, text);
    // All the codes fit in 32 bits, so nothing is lost where long is no wider than that.
    QCOMPARE(dispErrorText(operation, member, long(code), extra), text);
}

void TestXlApplication::references()
{
    // The order is row, column, row, column. When both corners are the same, one cell is written
    // and not a range.
    QCOMPARE(a1Reference(1, 1, 1, 1), QStringLiteral("A1"));
    // Columns past Z take two letters: 28 is 26 + 2, so AB, and 30 is 26 + 4, so AD.
    QCOMPARE(a1Reference(5, 28, 7, 30), QStringLiteral("AB5:AD7"));
    // Column 0 is raised to the first column here, while r1c1Reference() below leaves the column
    // out and names the whole row.
    QCOMPARE(a1Reference(3, 0, 3, 0), QStringLiteral("A3"));
    // Rows are held to 65535 at most; column 26 is the last with a single letter.
    QCOMPARE(a1Reference(70000, 26, 70000, 26), QStringLiteral("Z65535"));
    // Row 0 is raised to 1. Columns 27 and 52 are the two ends of the letters that begin with A.
    QCOMPARE(a1Reference(0, 27, 2, 52), QStringLiteral("AA1:AZ2"));
    QCOMPARE(r1c1Reference(5, 0, 5, 0), QStringLiteral("R5"));
    QCOMPARE(r1c1Reference(1, 2, 3, 4), QStringLiteral("R1C2:R3C4"));
    // Both ends are limited: -1 and -3 become 1, and 70000 becomes 65535.
    QCOMPARE(r1c1Reference(-1, -3, 70000, 2), QStringLiteral("R1C1:R65535C2"));

    int first = 0;
    int last = 0;
    referenceColumnNumbers(QStringLiteral("AB5:AD7"), &first, &last);
    QCOMPARE(QList<int>({ first, last }), QList<int>({ 28, 30 }));
    // A reference to one cell gives the same row for first and last.
    referenceRows(QStringLiteral("B7"), &first, &last);
    QCOMPARE(QList<int>({ first, last }), QList<int>({ 7, 7 }));
    // The dollar signs of an absolute reference are skipped.
    referenceRows(QStringLiteral("$B$7:$C$12"), &first, &last);
    QCOMPARE(QList<int>({ first, last }), QList<int>({ 7, 12 }));
    QString firstColumn;
    QString lastColumn;
    referenceColumns(QStringLiteral("$B$7:$AC$12"), &firstColumn, &lastColumn);
    QCOMPARE(firstColumn + QLatin1Char(' ') + lastColumn, QStringLiteral("B AC"));

    // The rows come first, then the columns: 2 down and 1 to the right takes B2 to C4 and C3 to
    // D5.
    QCOMPARE(offsetReference(QStringLiteral("B2:C3"), 2, 1), QStringLiteral("C4:D5"));
    // An offset of nothing returns the reference as it was written, dollar signs included.
    QCOMPARE(offsetReference(QStringLiteral("$B$2"), 0, 0), QStringLiteral("$B$2"));
    QCOMPARE(offsetReference(QStringLiteral("B2"), -1, 0), QStringLiteral("B1"));

    // A centimetre is 72 / 2.54, about 28.35 points, and the result is rounded to the nearest
    // whole: 56.69 gives 57 and 19.84 gives 20, where cutting off would give 56 and 19.
    QCOMPARE(cmToPoints(1.0f), 28);
    QCOMPARE(cmToPoints(2.0f), 57);
    QCOMPARE(cmToPoints(0.7f), 20);
}

void TestXlApplication::realProgramPrintsReportAndCopy()
{
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        QSKIP("LibreOffice is not installed");
    // Only lp is replaced, so the real LibreOffice converts but no paper is printed, and the PDF
    // that lp was given can be read afterwards.
    m_programs->addLp();
    const QString report = writeReport(QStringLiteral("Отчёты/Реестр собраний.xml"), twoSheets());
    const QString printed = QDir(m_programs->dir).filePath(QStringLiteral("printed.pdf"));
    DialogWatcher watcher;

    // The report file, one sheet of it.
    xlPrintReport(report, false, 2, QStringLiteral("Второй"), 0, 0);
    watcher.poll();
    // value(0) gives a default entry when no box was seen, so the message can be built whether or
    // not the check holds.
    QVERIFY2(watcher.count() == 0, qPrintable(watcher.seen.value(0).text));
    QString text = pdfText(printed);
    QVERIFY2(text.contains(QStringLiteral("Текст второго")), qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("Текст первого")));
    QCOMPARE(m_programs->calls(QStringLiteral("lp")).first().mid(0, 2), QStringList({ "-n", "2" }));

    // Its .xlsx copy, read with its own filter; no sheet named: both are printed.
    XmlReport copy;
    QVERIFY(copy.load(report));
    const QString xlsx = m_dir->filePath(QStringLiteral("Отчёты/Реестр собраний.xlsx"));
    QVERIFY(copy.save(xlsx, true));
    // Without this the PDF of the first print could be read again if the second never reached lp.
    QFile::remove(printed);
    xlPrintReport(xlsx, false, 1, QString(), 0, 0);
    watcher.poll();
    QVERIFY2(watcher.count() == 0, qPrintable(watcher.seen.value(0).text));
    text = pdfText(printed);
    QVERIFY2(text.contains(QStringLiteral("Текст первого")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Текст второго")));
}

// Each sheet is converted as a file of its own; a page range counts on through them, and a
// sheet it cuts gives only its pages in the range.
void TestXlApplication::realProgramPrintsPagesAcrossSheets()
{
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        QSKIP("LibreOffice is not installed");
    m_programs->addLp();
    // Two sheets of three pages, a row each.
    const auto threePages = [](const QString &name) {
        QString rows;
        for (int page = 1; page <= 3; ++page)
            rows += row({ QStringLiteral("%1 лист, страница %2").arg(name).arg(page) });
        const QString breaks = QStringLiteral(
            "<PageBreaks xmlns=\"urn:schemas-microsoft-com:office:excel\"><RowBreaks>"
            "<RowBreak><Row>1</Row></RowBreak><RowBreak><Row>2</Row></RowBreak></RowBreaks>"
            "</PageBreaks>");
        return worksheet(name, rows, QString(), breaks);
    };
    const QString report = writeReport(
        QStringLiteral("Реестр.xml"),
        workbook(threePages(QStringLiteral("Первый")) + threePages(QStringLiteral("Второй"))));
    const QString printed = QDir(m_programs->dir).filePath(QStringLiteral("printed.pdf"));
    DialogWatcher watcher;

    // Pages 2 to 5 take the last two pages of the first sheet and the first two of the second, so
    // the range cuts both.
    xlPrintReport(report, false, 1, QString(), 2, 5);

    watcher.poll();
    QVERIFY2(watcher.count() == 0, qPrintable(watcher.seen.value(0).text));
    // "-n", the number of copies and two files: one PDF for each sheet, in a single call of lp.
    QCOMPARE(m_programs->calls(QStringLiteral("lp")).first().size(), 4);
    QStringList pages = pdfText(printed).split(QLatin1Char('\f'));
    // Each page's text ends with a form feed, so splitting leaves an empty piece after the last
    // page.
    pages.removeLast();
    QStringList shown;
    for (const QString &page : qAsConst(pages))
        shown << page.simplified();
    QCOMPARE(shown,
             QStringList({ "Первый лист, страница 2", "Первый лист, страница 3",
                           "Второй лист, страница 1", "Второй лист, страница 2" }));

    // Pages past the workbook's end: the user is told, nothing is printed.
    xlPrintReport(report, false, 1, QString(), 7, 8);
    QTRY_COMPARE(watcher.count(), 1);
    QCOMPARE(watcher.last().name, QStringLiteral("CXlApplication::PrintOut"));
    QVERIFY2(watcher.last().text.contains(QStringLiteral("нет страниц 7–8")),
             qPrintable(watcher.last().text));
    // Still the one call of the first print.
    QCOMPARE(m_programs->calls(QStringLiteral("lp")).size(), 1);
}

// The tests need a QApplication for the boxes, the progress window and the cursor; the macro makes
// one when the Qt Widgets headers are included, as they are above.
QTEST_MAIN(TestXlApplication)
#include "tst_xlapplication.moc"
