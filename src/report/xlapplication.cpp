#include "xlapplication.h"

#include "flatsheets.h"
#include "xmlreport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTimer>
#include <QUrl>
#include <QVector>

#include <limits>

#include <signal.h>
#include <unistd.h>

namespace {

// How long a program may take; a conversion is given more for every MiB of its source.
const int conversionWaitMs = 180000;
const int conversionWaitPerMiBMs = 20000;
// LibreOffice now and then fails a conversion on a kept profile that the next run passes.
const int conversionAttempts = 2;
// A lock left by a run that ended badly is not waited on longer.
const int profileWaitMs = 10000;
const int lastRow = 65535;
const int allPagesEnd = 32767;

QString notInstalledText(const QString &what)
{
    return QStringLiteral("Не установлена программа %1.").arg(what);
}

// The last line a program wrote on its error channel, for the failure box; the process's own
// error text when it wrote none.
QString lastErrorLine(const QProcess &process, const QByteArray &errors)
{
    const QStringList lines
        = QString::fromLocal8Bit(errors).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines.isEmpty() ? process.errorString() : lines.last().trimmed();
}

QString lastErrorLine(QProcess &process)
{
    return lastErrorLine(process, process.readAllStandardError());
}

// A zip archive: the .xlsx copy of a report.
bool isXlsxCopy(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) && file.read(2) == "PK";
}

// The import filter by the file's own format: a ".fods" file is a sheet taken from a workbook,
// anything but the .xlsx copy a report file, which LibreOffice otherwise reads without its
// wrapping and fonts.
QString importFilterArgument(const QString &fileName)
{
    QString filter = QStringLiteral("MS Excel 2003 XML");
    if (fileName.endsWith(QLatin1String(".fods")))
        filter = QStringLiteral("OpenDocument Spreadsheet Flat XML");
    else if (isXlsxCopy(fileName))
        filter = QStringLiteral("Calc MS Excel 2007 XML");
    return QStringLiteral("--infilter=") + filter;
}

// A program started as the leader of a process group of its own, so that it can be ended with
// every process it started: LibreOffice's starter leaves the converter running as its child.
class GroupProcess : public QProcess
{
public:
    ~GroupProcess() override { endGroup(); }

    // Ends the program and its whole group at once.
    void endGroup()
    {
        if (state() == QProcess::NotRunning)
            return;
        ::kill(-pid_t(processId()), SIGKILL);
        waitForFinished();
    }

protected:
    void setupChildProcess() override { ::setpgid(0, 0); }
};

// Runs a program to its end, the window kept painted under a wait cursor and a progress note,
// starting it again after a failed run while attempts last; false after a failure, which failure
// tells in words. A program that has not ended within waitMs is ended with the processes it
// started, and timedOut, when given, says so.
bool runProgram(const QString &program, const QStringList &arguments, QString *failure,
                int attempts = 1, int waitMs = conversionWaitMs, bool *timedOut = nullptr)
{
    QProgressDialog progress(QStringLiteral("Идёт подготовка к печати в LibreOffice Calc…"),
                             QString(), 0, 0, QApplication::activeWindow());
    progress.setWindowTitle(QStringLiteral("Печать"));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    progress.show();

    GroupProcess process;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &loop,
                     &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    bool late = false;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        process.start(program, arguments);
        limit.start(waitMs);
        if (process.state() != QProcess::NotRunning)
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        late = process.state() != QProcess::NotRunning;
        if (late)
            process.endGroup();
        const bool failed = process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0;
        if (late || process.error() == QProcess::FailedToStart || !failed)
            break;
        if (attempt < attempts) {
            QEventLoop pause;
            QTimer::singleShot(1000, &pause, &QEventLoop::quit);
            pause.exec(QEventLoop::ExcludeUserInputEvents);
        }
    }
    progress.close();
    QApplication::restoreOverrideCursor();
    if (timedOut)
        *timedOut = late;

    if (late)
        *failure = QStringLiteral("она не ответила за %1 с").arg((waitMs + 999) / 1000);
    else if (process.error() == QProcess::FailedToStart)
        *failure = QStringLiteral("она не запускается (%1)").arg(process.errorString());
    else if (process.exitStatus() != QProcess::NormalExit)
        *failure = QStringLiteral("она завершилась аварийно (%1)").arg(lastErrorLine(process));
    else if (process.exitCode() != 0)
        *failure = QStringLiteral("она завершилась с кодом %1 (%2)")
                       .arg(process.exitCode())
                       .arg(lastErrorLine(process));
    else
        return true;
    return false;
}

// The box of a failed run of LibreOffice or of lp: what failed and why in words, and the
// program's own print, which needs neither.
void runFailureMessage(const QString &function, const QString &what, const QString &failure)
{
    dispErrorMessage(function, QString(),
                     QStringLiteral("%1: %2. Тот же документ печатает кнопка «Печать» окна "
                                    "печати и показывает кнопка «Просмотр».")
                         .arg(what, failure),
                     0, QString());
}

// Why LibreOffice could not have opened a window here, empty where nothing says so: a session
// without a display, or the build without windows, which has no window plugin beside its program.
QString windowlessReason(const QString &program)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return QStringLiteral("у сеанса нет экрана, на котором она могла бы открыть окно");
    const QDir programDir = QFileInfo(QFileInfo(program).canonicalFilePath()).absoluteDir();
    if (programDir.entryList({ QStringLiteral("libvclplug_*") }, QDir::Files).isEmpty())
        return QStringLiteral("установлена её сборка без окон (libreoffice-calc-nogui), которая "
                              "только печатает; окно открывает LibreOffice Calc из пакета "
                              "libreoffice-calc");
    return QString();
}

QString officeFailureSubject(const QString &fileName)
{
    return QStringLiteral("LibreOffice Calc не подготовила к печати документ «%1»")
        .arg(QDir::toNativeSeparators(fileName));
}

QString columnLetters(int column)
{
    const int n = qMax(column, 1) - 1;
    QString letters;
    if (n / 26 != 0)
        letters += QChar(QLatin1Char('A').unicode() + n / 26 - 1);
    letters += QChar(QLatin1Char('A').unicode() + n % 26);
    return letters;
}

QString a1Cell(int row, int column)
{
    return columnLetters(column) + QString::number(qBound(1, row, lastRow));
}

QString r1c1Cell(int row, int column)
{
    row = row < 0 ? 1 : qMin(row, lastRow);
    column = column < 0 ? 1 : column;
    QString text;
    if (row != 0)
        text += QStringLiteral("R%1").arg(row);
    if (column != 0)
        text += QStringLiteral("C%1").arg(column);
    return text;
}

// The two sides of a reference, the second equal to the first without ":".
QStringList referenceSides(const QString &reference)
{
    const int colon = reference.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return { reference, reference };
    return { reference.left(colon), reference.mid(colon + 1) };
}

int sideRow(const QString &side)
{
    QString digits;
    for (const QChar c : side) {
        if (c.isDigit())
            digits += c;
    }
    return digits.toInt();
}

QString sideColumn(const QString &side)
{
    QString letters;
    for (const QChar c : side) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            letters += c;
    }
    return letters;
}

int columnNumber(const QString &letters)
{
    int number = 0;
    for (const QChar c : letters)
        number = number * 26 + (c.unicode() - QLatin1Char('A').unicode() + 1);
    return number;
}

// LibreOffice reads a cell without Data as no cell at all, and loses its style with it: the
// borders of the empty columns of a table, as a register's columns for dates and signatures.
void giveEmptyCellsData(const QDomElement &workbook)
{
    // The list is read whole before the tree changes: a changed tree has it walked again from
    // its start at every step.
    const QDomNodeList cells = workbook.elementsByTagName(QStringLiteral("Cell"));
    QVector<QDomElement> empty;
    for (int i = 0; i < cells.size(); ++i) {
        const QDomElement cell = cells.item(i).toElement();
        if (cell.hasAttribute(QStringLiteral("ss:StyleID"))
            && cell.firstChildElement(QStringLiteral("Data")).isNull())
            empty << cell;
    }
    for (QDomElement cell : qAsConst(empty)) {
        QDomElement data = cell.ownerDocument().createElement(QStringLiteral("Data"));
        data.setAttribute(QStringLiteral("ss:Type"), QStringLiteral("String"));
        cell.appendChild(data);
    }
}

// The export filter of a PDF of pages fromPage..toPage; every page when the range is open.
QString pdfFilter(int fromPage, int toPage)
{
    QString filter = QStringLiteral("pdf:calc_pdf_Export");
    if (fromPage > 1 || toPage < allPagesEnd)
        filter += QStringLiteral(R"(:{"PageRange":{"type":"string","value":"%1-%2"}})")
                      .arg(fromPage)
                      .arg(toPage);
    return filter;
}

// The pages of a PDF that LibreOffice wrote: it leaves every page object uncompressed. The PDF of
// a large house's papers runs to hundreds of MB: it is read in pieces, each searched with the end
// of the one before, where a mark may have been cut.
int pdfPageCount(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray page("/Type/Page");
    const qint64 pieceSize = 1024 * 1024;
    int pages = 0;
    QByteArray bytes;
    while (!file.atEnd()) {
        bytes = bytes.right(page.size()) + file.read(pieceSize);
        // A mark is counted once the byte after it, which tells "/Type/Pages" apart, is read.
        for (int at = bytes.indexOf(page); at >= 0 && at + page.size() < bytes.size();
             at = bytes.indexOf(page, at + page.size())) {
            if (bytes.at(at + page.size()) != 's')
                ++pages;
        }
    }
    return bytes.endsWith(page) ? pages + 1 : pages;
}

} // namespace

CXlApplication::CXlApplication()
    : program(QStandardPaths::findExecutable(QStringLiteral("soffice")))
    , conversionWait(conversionWaitMs)
{
    if (program.isEmpty())
        dispErrorMessage(QStringLiteral("CXlApplication::CXlApplication"), QString(),
                         notInstalledText(QStringLiteral("электронных таблиц LibreOffice Calc "
                                                         "(soffice)")),
                         0, QString());
}

CXlApplication::~CXlApplication() = default;

bool CXlApplication::Open(const QString &fileName)
{
    if (!isInstalled())
        return false;
    const QFileInfo info(fileName);
    if (!info.isFile() || !info.isReadable()) {
        dispErrorMessage(QStringLiteral("CXlApplication::Open"), QString(),
                         QStringLiteral("Не удаётся открыть файл \"%1\".").arg(fileName), 0,
                         QString());
        return false;
    }
    workbookFile = info.absoluteFilePath();
    worksheetName.clear();
    return true;
}

bool CXlApplication::ActivateWorksheet(const QString &name)
{
    if (workbookFile.isEmpty())
        return false;
    worksheetName = name;
    return true;
}

bool CXlApplication::SetWindowState(int state)
{
    windowState = state;
    return isInstalled();
}

bool CXlApplication::SetVisible(bool visible)
{
    if (!visible)
        return true;
    const QString function = QStringLiteral("CXlApplication::SetVisible");
    if (workbookFile.isEmpty() || !workDir())
        return false;
    // The window shows the pages the print gives: LibreOffice's own reading of a report file
    // sets its pages up with its own margins, paper, head and foot.
    const QStringList shown = sheetCopies(function, true);
    if (shown.isEmpty())
        return false;
    // The program stays open for the user and is not waited on; a start or a run that fails,
    // the file not opened, is told when it happens. Its error channel goes to a file, which
    // outlives this program's end, as the program may.
    auto *process = new QProcess;
    auto *errors = new QTemporaryFile(process);
    process->setStandardOutputFile(QProcess::nullDevice());
    if (errors->open())
        process->setStandardErrorFile(errors->fileName());
    process->start(program,
                   { QStringLiteral("--calc"), QStringLiteral("--nologo"),
                     importFilterArgument(shown.first()), shown.first() });
    if (!process->waitForStarted()) {
        runFailureMessage(function, officeFailureSubject(workbookFile),
                          QStringLiteral("она не запускается (%1)").arg(process->errorString()));
        delete process;
        return false;
    }
    const QString file = workbookFile;
    const QString windowProgram = program;
    // The shown file is kept until the program has read it and ended, or handed it to a
    // LibreOffice already running.
    const std::shared_ptr<QTemporaryDir> kept(temporaryDir.release());
    QObject::connect(
        process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), process,
        [process, errors, function, file, windowProgram, kept](int exitCode,
                                                               QProcess::ExitStatus status) {
            process->deleteLater();
            if (status == QProcess::NormalExit && exitCode == 0)
                return;
            const QString line = lastErrorLine(*process, errors->readAll());
            QString failure = windowlessReason(windowProgram);
            if (failure.isEmpty())
                failure = status == QProcess::NormalExit
                    ? QStringLiteral("она завершилась с кодом %1 (%2)").arg(exitCode).arg(line)
                    : QStringLiteral("она завершилась аварийно (%1)").arg(line);
            runFailureMessage(function,
                              QStringLiteral("LibreOffice Calc не открыла документ «%1»")
                                  .arg(QDir::toNativeSeparators(file)),
                              failure);
        });
    return true;
}

bool CXlApplication::PrintOut(int copies, int fromPage, int toPage)
{
    const QString function = QStringLiteral("CXlApplication::PrintOut");
    if (workbookFile.isEmpty() || !workDir())
        return false;
    const QString printProgram = QStandardPaths::findExecutable(QStringLiteral("lp"));
    if (printProgram.isEmpty()) {
        dispErrorMessage(function, QString(), notInstalledText(QStringLiteral("печати lp")), 0,
                         QString());
        return false;
    }
    // The named sheet, else every sheet, as the painter prints them.
    const QStringList sheets = sheetCopies(function, false);
    if (sheets.isEmpty())
        return false;
    // One sheet is converted with its page range; the pages of several are counted first.
    const QStringList pdfs = sheets.size() == 1 || (fromPage <= 1 && toPage >= allPagesEnd)
        ? convert(function, sheets, pdfFilter(fromPage, toPage), QStringLiteral("pdf"),
                  QDir(workDir()->path()).filePath(QStringLiteral("pdf")))
        : pagesInRange(function, sheets, fromPage, toPage);
    if (pdfs.isEmpty())
        return false;
    QString failure;
    if (runProgram(printProgram,
                   QStringList { QStringLiteral("-n"), QString::number(qMax(copies, 1)) } + pdfs,
                   &failure))
        return true;
    runFailureMessage(function,
                      QStringLiteral("Программа печати lp не приняла документ «%1»")
                          .arg(QDir::toNativeSeparators(workbookFile)),
                      failure);
    return false;
}

QStringList CXlApplication::pagesInRange(const QString &function, const QStringList &sheets,
                                         int fromPage, int toPage)
{
    const QDir work(workDir()->path());
    const QStringList whole = convert(function, sheets, pdfFilter(1, allPagesEnd),
                                      QStringLiteral("pdf"), work.filePath(QStringLiteral("pdf")));
    if (whole.isEmpty())
        return whole;
    QStringList pdfs;
    int pagesBefore = 0;
    for (int i = 0; i < whole.size() && pagesBefore < toPage; ++i) {
        const int pages = pdfPageCount(whole.at(i));
        const int first = qMax(1, fromPage - pagesBefore);
        const int last = qMin(pages, toPage - pagesBefore);
        pagesBefore += pages;
        if (first > last)
            continue;
        if (first == 1 && last == pages) {
            pdfs << whole.at(i);
            continue;
        }
        // A sheet the range cuts is converted again with its part only.
        const QStringList part
            = convert(function, { sheets.at(i) }, pdfFilter(first, last), QStringLiteral("pdf"),
                      work.filePath(QStringLiteral("part%1").arg(i)));
        if (part.isEmpty())
            return part;
        pdfs << part;
    }
    if (pdfs.isEmpty())
        dispErrorMessage(function, QString(),
                         QStringLiteral("В книге \"%1\" нет страниц %2–%3.")
                             .arg(workbookFile)
                             .arg(fromPage)
                             .arg(toPage),
                         0, QString());
    return pdfs;
}

bool CXlApplication::Quit()
{
    // A print run ends with its conversion; a shown workbook is the user's to close.
    return isInstalled();
}

QTemporaryDir *CXlApplication::workDir()
{
    if (!temporaryDir)
        temporaryDir = std::make_unique<QTemporaryDir>();
    return temporaryDir->isValid() ? temporaryDir.get() : nullptr;
}

QString CXlApplication::profileFolder()
{
    // Kept between runs: setting a profile up costs LibreOffice most of half a minute.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
        .filePath(QStringLiteral("libreoffice-profile"));
}

QString CXlApplication::profileArgument()
{
    return QStringLiteral("-env:UserInstallation=")
        + QUrl::fromLocalFile(profileFolder()).toString();
}

QString CXlApplication::profileLock()
{
    return QDir(profileFolder()).filePath(QStringLiteral("user/.lock"));
}

void CXlApplication::waitForProfile()
{
    // A run that has just ended may still hold the profile for a moment; one started then
    // hands its work to the ending one and fails.
    const QString lock = profileLock();
    QElapsedTimer waited;
    waited.start();
    while (QFileInfo::exists(lock) && waited.elapsed() < profileWaitMs) {
        QEventLoop pause;
        QTimer::singleShot(100, &pause, &QEventLoop::quit);
        pause.exec(QEventLoop::ExcludeUserInputEvents);
    }
}

QStringList CXlApplication::convert(const QString &function, const QStringList &sources,
                                    const QString &filter, const QString &suffix,
                                    const QString &outDir)
{
    if (!QDir().mkpath(outDir))
        return QStringList();
    waitForProfile();
    qint64 bytes = 0;
    for (const QString &source : sources)
        bytes += QFileInfo(source).size();
    const qint64 mebibytes = bytes / (1024 * 1024);
    const int waitMs = int(qMin<qint64>(conversionWait + mebibytes * conversionWaitPerMiBMs,
                                        std::numeric_limits<int>::max()));
    bool timedOut = false;
    QString failure;
    if (!runProgram(program,
                    QStringList {
                        profileArgument(), QStringLiteral("--headless"),
                        QStringLiteral("--norestore"), importFilterArgument(sources.first()),
                        QStringLiteral("--convert-to"), filter, QStringLiteral("--outdir"), outDir }
                        + sources,
                    &failure, conversionAttempts, waitMs, &timedOut)) {
        // The run that did not answer has been ended with its converter; its lock would keep
        // the next run waiting and then failing.
        if (timedOut)
            QFile::remove(profileLock());
        runFailureMessage(function, officeFailureSubject(workbookFile), failure);
        return QStringList();
    }
    QStringList converted;
    for (const QString &source : sources) {
        converted << QDir(outDir).filePath(QFileInfo(source).completeBaseName() + QLatin1Char('.')
                                           + suffix);
        // LibreOffice ends without an error when it gives a file up.
        if (!QFileInfo::exists(converted.last())) {
            runFailureMessage(function, officeFailureSubject(workbookFile),
                              QStringLiteral("она не смогла прочитать файл %1")
                                  .arg(QDir::toNativeSeparators(source)));
            return QStringList();
        }
    }
    return converted;
}

QStringList CXlApplication::sheetCopies(const QString &function, bool oneFile)
{
    // A missing sheet belongs to its choice.
    const QString sheetFunction = QStringLiteral("CXlApplication::ActivateWorksheet");
    const QDir work(workDir()->path());
    const QString baseName = QFileInfo(workbookFile).completeBaseName();
    XmlReport report;
    QString workbook = workbookFile;
    // The copy of a large house's report is not read whole only to be found no report file.
    const bool reportFile = !isXlsxCopy(workbookFile) && report.load(workbookFile);
    if (reportFile) {
        const QString kept
            = keepOneSheet(report.workbook, QStringLiteral("Worksheet"), QStringLiteral("ss:Name"));
        if (kept.isNull())
            return noSheetMessage(sheetFunction);
        report.selectWorksheet(kept);
        giveEmptyCellsData(report.workbook);
        QDir().mkpath(work.filePath(QStringLiteral("xml")));
        workbook = work.filePath(QStringLiteral("xml/") + baseName + QStringLiteral(".xml"));
        if (!report.save(workbook, false))
            return notWrittenMessage(function, workbook);
    }
    // The flat OpenDocument form is plain XML, one element a sheet, and LibreOffice prints it
    // with the page set up there: its own reading of a report file loses margins and paper.
    const QStringList converted = convert(function, { workbook }, QStringLiteral("fods"),
                                          QStringLiteral("fods"), work.filePath("fods"));
    if (converted.isEmpty())
        return converted;
    FlatSheets sheets(reportFile ? &report : nullptr, reportFile ? QString() : worksheetName);
    sheets.oneFile = oneFile;
    if (sheets.split(converted.first(), work.path(), baseName))
        return sheets.files;
    if (sheets.failure == FlatSheets::NoSheet)
        return noSheetMessage(sheetFunction);
    if (sheets.failure == FlatSheets::Unwritable)
        return notWrittenMessage(function, sheets.failedFile);
    dispErrorMessage(function, QString(),
                     QStringLiteral("Не удаётся прочитать файл \"%1\".").arg(workbookFile), 0,
                     QString());
    return QStringList();
}

QStringList CXlApplication::noSheetMessage(const QString &function) const
{
    dispErrorMessage(
        function, QString(),
        QStringLiteral("В книге \"%1\" нет листа \"%2\".").arg(workbookFile, worksheetName), 0,
        QString());
    return QStringList();
}

QStringList CXlApplication::notWrittenMessage(const QString &function, const QString &fileName)
{
    dispErrorMessage(function, QString(),
                     QStringLiteral("Не удаётся записать файл \"%1\".").arg(fileName), 0,
                     QString());
    return QStringList();
}

QString CXlApplication::keepOneSheet(QDomElement parent, const QString &tag,
                                     const QString &nameAttribute) const
{
    QString kept;
    QDomElement sheet = parent.firstChildElement(tag);
    while (!sheet.isNull()) {
        const QDomElement next = sheet.nextSiblingElement(tag);
        const QString name = sheet.attribute(nameAttribute, QStringLiteral(""));
        if (worksheetName.isEmpty() || (kept.isNull() && name == worksheetName))
            kept = name;
        else
            parent.removeChild(sheet);
        sheet = next;
    }
    return kept;
}

bool xlPrintReport(const QString &fileName, bool preview, int copies, const QString &sheetName,
                   int fromPage, int toPage)
{
    CXlApplication application;
    if (!application.Open(fileName))
        return false;
    if (!sheetName.isEmpty())
        application.ActivateWorksheet(sheetName);
    if (preview) {
        application.SetWindowState(XlMaximized);
        application.SetVisible(true);
        return false;
    }
    if (fromPage == 0 || toPage == 0) {
        fromPage = 1;
        toPage = allPagesEnd;
    }
    const bool printed = application.PrintOut(copies, fromPage, toPage);
    application.Quit();
    return printed;
}

QString a1Reference(int row1, int column1, int row2, int column2)
{
    QString text = a1Cell(row1, column1);
    if (row2 != row1 || column2 != column1)
        text += QLatin1Char(':') + a1Cell(row2, column2);
    return text;
}

QString r1c1Reference(int row1, int column1, int row2, int column2)
{
    QString text = r1c1Cell(row1, column1);
    if (row2 != row1 || column2 != column1)
        text += QLatin1Char(':') + r1c1Cell(row2, column2);
    return text;
}

void referenceRows(const QString &reference, int *first, int *last)
{
    const QStringList sides = referenceSides(reference);
    *first = sideRow(sides.at(0));
    *last = sideRow(sides.at(1));
}

void referenceColumns(const QString &reference, QString *first, QString *last)
{
    const QStringList sides = referenceSides(reference);
    *first = sideColumn(sides.at(0));
    *last = sideColumn(sides.at(1));
}

void referenceColumnNumbers(const QString &reference, int *first, int *last)
{
    QString firstLetters;
    QString lastLetters;
    referenceColumns(reference, &firstLetters, &lastLetters);
    *first = columnNumber(firstLetters);
    *last = columnNumber(lastLetters);
}

QString offsetReference(const QString &reference, int rows, int columns)
{
    if (rows == 0 && columns == 0)
        return reference;
    int firstRow = 0;
    int lastRow = 0;
    int firstColumn = 0;
    int lastColumn = 0;
    referenceRows(reference, &firstRow, &lastRow);
    referenceColumnNumbers(reference, &firstColumn, &lastColumn);
    return a1Reference(firstRow + rows, firstColumn + columns, lastRow + rows,
                       lastColumn + columns);
}

int cmToPoints(float cm)
{
    return int(cm / 0.035f);
}
