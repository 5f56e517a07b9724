#include "xlapplication.h"

#include "reportdom.h"
#include "xmlreport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QHash>
#include <QPageSize>
#include <QProcess>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTextStream>
#include <QTimer>
#include <QUrl>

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
// Excel's paper size of the DL envelope; every other size prints on A4, as the painter does.
const int excelEnvelopeDl = 27;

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

// The import filter by the file's own format: a zip archive is the .xlsx copy, a ".fods" file a
// sheet taken from one, anything else a report file, which LibreOffice otherwise reads without
// its wrapping and fonts.
QString importFilterArgument(const QString &fileName)
{
    QString filter = QStringLiteral("MS Excel 2003 XML");
    QFile file(fileName);
    if (fileName.endsWith(QLatin1String(".fods")))
        filter = QStringLiteral("OpenDocument Spreadsheet Flat XML");
    else if (file.open(QIODevice::ReadOnly) && file.read(2) == "PK")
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
// starting it again after a failed run while attempts last; false after a failure that has been
// shown. A program that has not ended within waitMs is ended with the processes it started, and
// timedOut, when given, says so.
bool runProgram(const QString &function, const QString &program, const QStringList &arguments,
                const QString &member, int attempts = 1, int waitMs = conversionWaitMs,
                bool *timedOut = nullptr)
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

    if (process.error() == QProcess::FailedToStart || late) {
        dispErrorMessage(function, QFileInfo(program).fileName(), member, -1,
                         late ? QStringLiteral("нет ответа за %1 с").arg((waitMs + 999) / 1000)
                              : process.errorString());
        return false;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        dispErrorMessage(function, QFileInfo(program).fileName(), member, process.exitCode(),
                         lastErrorLine(process));
        return false;
    }
    return true;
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

// A row style like style with one property changed, added to the automatic styles once under
// style and suffix.
QString derivedRowStyle(QDomDocument &flat, const QString &style, const QString &suffix,
                        std::initializer_list<QPair<QString, QString>> properties)
{
    const QString name = style + suffix;
    QDomElement styles
        = flat.elementsByTagName(QStringLiteral("office:automatic-styles")).item(0).toElement();
    QDomElement original;
    for (QDomElement candidate = styles.firstChildElement(QStringLiteral("style:style"));
         !candidate.isNull();
         candidate = candidate.nextSiblingElement(QStringLiteral("style:style"))) {
        const QString candidateName = candidate.attribute(QStringLiteral("style:name"));
        if (candidateName == name)
            return name;
        if (candidateName == style)
            original = candidate;
    }
    QDomElement copy = original.isNull() ? flat.createElement(QStringLiteral("style:style"))
                                         : original.cloneNode(true).toElement();
    copy.setAttribute(QStringLiteral("style:name"), name);
    copy.setAttribute(QStringLiteral("style:family"), QStringLiteral("table-row"));
    QDomElement element = copy.firstChildElement(QStringLiteral("style:table-row-properties"));
    if (element.isNull())
        element = copy.appendChild(flat.createElement(QStringLiteral("style:table-row-properties")))
                      .toElement();
    for (const auto &property : properties)
        element.setAttribute(property.first, property.second);
    styles.appendChild(copy);
    return name;
}

// The row style like style but starting a page.
QString breakingRowStyle(QDomDocument &flat, const QString &style)
{
    return derivedRowStyle(flat, style, QStringLiteral("-page"),
                           { { QStringLiteral("fo:break-before"), QStringLiteral("page") } });
}

// Every row of the flat table as high as the painter draws the report's row, in whole pixels
// of 96 per inch, so that the report's pages hold the same rows there.
void alignRowHeights(QDomDocument &flat, const QDomElement &table, const XmlReport &report)
{
    const QString repeated = QStringLiteral("table:number-rows-repeated");
    const QString styleName = QStringLiteral("table:style-name");
    QHash<QString, QString> styles;
    QDomElement row = table.firstChildElement(QStringLiteral("table:table-row"));
    for (QDomElement source = report.table.firstChildElement(QStringLiteral("Row"));
         !source.isNull() && !row.isNull(); source = reportdom::nextRow(source)) {
        const int count = row.attribute(repeated, QStringLiteral("1")).toInt();
        if (count > 1) {
            QDomElement rest = row.cloneNode(true).toElement();
            if (count > 2)
                rest.setAttribute(repeated, count - 1);
            else
                rest.removeAttribute(repeated);
            row.parentNode().insertAfter(rest, row);
            row.removeAttribute(repeated);
        }
        const int pixels = report.rowHeight(source, false);
        const QString style = row.attribute(styleName);
        const QString key = style + QLatin1Char('/') + QString::number(pixels);
        if (!styles.contains(key))
            styles.insert(
                key,
                derivedRowStyle(flat, style, QStringLiteral("-%1px").arg(pixels),
                                { { QStringLiteral("style:row-height"),
                                    QString::number(pixels * 0.75) + QStringLiteral("pt") },
                                  { QStringLiteral("style:use-optimal-row-height"),
                                    QStringLiteral("false") } }));
        row.setAttribute(styleName, styles.value(key));
        row = row.nextSiblingElement(QStringLiteral("table:table-row"));
    }
}

// The row element of row first (from 1), split out of a run of repeated rows when it is in one;
// null when the sheet has fewer rows.
QDomElement rowElement(const QDomElement &table, int first)
{
    const QString repeated = QStringLiteral("table:number-rows-repeated");
    const QDomNodeList rows = table.elementsByTagName(QStringLiteral("table:table-row"));
    int start = 1;
    for (int i = 0; i < rows.size(); ++i) {
        QDomElement row = rows.item(i).toElement();
        const int count = qMax(1, row.attribute(repeated, QStringLiteral("1")).toInt());
        if (first >= start + count) {
            start += count;
            continue;
        }
        // Rows start..first-1 stay in a copy before, rows first+1.. go to a copy after.
        const auto setCount = [&repeated](QDomElement element, int number) {
            if (number > 1)
                element.setAttribute(repeated, number);
            else
                element.removeAttribute(repeated);
        };
        if (first > start) {
            QDomElement before = row.cloneNode(true).toElement();
            setCount(before, first - start);
            row.parentNode().insertBefore(before, row);
        }
        const int after = start + count - 1 - first;
        if (after > 0) {
            QDomElement rest = row.cloneNode(true).toElement();
            setCount(rest, after);
            row.parentNode().insertAfter(rest, row);
        }
        setCount(row, 1);
        return row;
    }
    return QDomElement();
}

// LibreOffice reads a cell without Data as no cell at all, and loses its style with it: the
// borders of the empty columns of a table, as a register's columns for dates and signatures.
void giveEmptyCellsData(const QDomElement &workbook)
{
    const QDomNodeList cells = workbook.elementsByTagName(QStringLiteral("Cell"));
    for (int i = 0; i < cells.size(); ++i) {
        QDomElement cell = cells.item(i).toElement();
        if (!cell.hasAttribute(QStringLiteral("ss:StyleID"))
            || !cell.firstChildElement(QStringLiteral("Data")).isNull())
            continue;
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

// The pages of a PDF that LibreOffice wrote: it leaves every page object uncompressed.
int pdfPageCount(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = file.readAll();
    const QByteArray page("/Type/Page");
    int pages = 0;
    for (int at = bytes.indexOf(page); at >= 0; at = bytes.indexOf(page, at + page.size())) {
        if (bytes.mid(at + page.size(), 1) != "s")
            ++pages;
    }
    return pages;
}

// LibreOffice reads a line feed of a cell's text as a break inside one paragraph, and its PDF
// export runs the lines on each side of it together: every line becomes a paragraph of its own.
void splitLines(const QDomDocument &flat)
{
    const QString lineBreak = QStringLiteral("text:line-break");
    const QDomNodeList breaks = flat.elementsByTagName(lineBreak);
    // The list is read whole before the tree changes: a changed tree has it walked again.
    QList<QDomElement> paragraphs;
    for (int i = 0; i < breaks.size(); ++i) {
        const QDomElement paragraph = breaks.item(i).parentNode().toElement();
        if (paragraph.tagName() == QLatin1String("text:p")
            && (paragraphs.isEmpty() || paragraphs.last() != paragraph))
            paragraphs << paragraph;
    }
    for (QDomElement paragraph : qAsConst(paragraphs)) {
        QDomNode parent = paragraph.parentNode();
        QDomElement line = paragraph.cloneNode(false).toElement();
        while (paragraph.hasChildNodes()) {
            QDomNode child = paragraph.firstChild();
            if (child.nodeName() == lineBreak) {
                paragraph.removeChild(child);
                parent.insertBefore(line, paragraph);
                line = paragraph.cloneNode(false).toElement();
            } else {
                line.appendChild(child);
            }
        }
        parent.replaceChild(line, paragraph);
    }
}

bool writeFlat(const QDomDocument &flat, const QString &fileName)
{
    QFile out(fileName);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QTextStream stream(&out);
    flat.save(stream, -1, QDomNode::EncodingFromDocument);
    stream.flush();
    return stream.status() == QTextStream::Ok && out.flush();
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
    if (workbookFile.isEmpty())
        return false;
    const QString function = QStringLiteral("CXlApplication::SetVisible");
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
                     importFilterArgument(workbookFile), workbookFile });
    if (!process->waitForStarted()) {
        dispErrorMessage(function, QStringLiteral("soffice"), workbookFile, -1,
                         process->errorString());
        delete process;
        return false;
    }
    const QString file = workbookFile;
    QObject::connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished),
                     process,
                     [process, errors, function, file](int exitCode, QProcess::ExitStatus status) {
                         process->deleteLater();
                         if (status == QProcess::NormalExit && exitCode == 0)
                             return;
                         dispErrorMessage(function, QStringLiteral("soffice"), file,
                                          status == QProcess::NormalExit ? exitCode : -1,
                                          lastErrorLine(*process, errors->readAll()));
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
    const QStringList sheets = sheetCopies();
    if (sheets.isEmpty())
        return false;
    // One sheet is converted with its page range; the pages of several are counted first.
    const QStringList pdfs = sheets.size() == 1 || (fromPage <= 1 && toPage >= allPagesEnd)
        ? convert(function, sheets, pdfFilter(fromPage, toPage), QStringLiteral("pdf"),
                  QDir(workDir()->path()).filePath(QStringLiteral("pdf")))
        : pagesInRange(function, sheets, fromPage, toPage);
    if (pdfs.isEmpty())
        return false;
    return runProgram(function, printProgram,
                      QStringList { QStringLiteral("-n"), QString::number(qMax(copies, 1)) } + pdfs,
                      pdfs.join(QStringLiteral(", ")));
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
    if (!runProgram(function, program,
                    QStringList {
                        profileArgument(), QStringLiteral("--headless"),
                        QStringLiteral("--norestore"), importFilterArgument(sources.first()),
                        QStringLiteral("--convert-to"), filter, QStringLiteral("--outdir"), outDir }
                        + sources,
                    workbookFile, conversionAttempts, waitMs, &timedOut)) {
        // The run that did not answer has been ended with its converter; its lock would keep
        // the next run waiting and then failing.
        if (timedOut)
            QFile::remove(profileLock());
        return QStringList();
    }
    QStringList converted;
    for (const QString &source : sources) {
        converted << QDir(outDir).filePath(QFileInfo(source).completeBaseName() + QLatin1Char('.')
                                           + suffix);
        if (!QFileInfo::exists(converted.last())) {
            dispErrorMessage(function, QStringLiteral("soffice"), workbookFile, -1,
                             QStringLiteral("нет файла %1").arg(converted.last()));
            return QStringList();
        }
    }
    return converted;
}

QStringList CXlApplication::sheetCopies()
{
    // A failure to convert belongs to the print, a missing sheet to its choice.
    const QString function = QStringLiteral("CXlApplication::PrintOut");
    const QString sheetFunction = QStringLiteral("CXlApplication::ActivateWorksheet");
    const QDir work(workDir()->path());
    const QString baseName = QFileInfo(workbookFile).completeBaseName();
    XmlReport report;
    QString workbook = workbookFile;
    const bool reportFile = report.load(workbookFile);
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
    QFile file(converted.first());
    QDomDocument flat;
    if (!file.open(QIODevice::ReadOnly) || !flat.setContent(&file, false)) {
        dispErrorMessage(function, QString(),
                         QStringLiteral("Не удаётся прочитать файл \"%1\".").arg(workbookFile), 0,
                         QString());
        return QStringList();
    }
    file.close();
    QDomElement spreadsheet
        = flat.elementsByTagName(QStringLiteral("office:spreadsheet")).item(0).toElement();
    if (reportFile)
        setUpPages(flat, report);
    else if (keepOneSheet(spreadsheet, QStringLiteral("table:table"), QStringLiteral("table:name"))
                 .isNull())
        return noSheetMessage(sheetFunction);
    splitLines(flat);
    // LibreOffice's export of several sheets at once takes time growing with the square of
    // their pages (eleven minutes for the notices of 1,000 premises, one sheet by sheet under
    // one): each sheet goes into a file of its own, with the styles of them all.
    QList<QDomElement> tables;
    for (QDomElement table = spreadsheet.firstChildElement(QStringLiteral("table:table"));
         !table.isNull(); table = table.nextSiblingElement(QStringLiteral("table:table")))
        tables << table;
    if (tables.size() <= 1) {
        const QString copy = work.filePath(baseName + QStringLiteral(".fods"));
        return writeFlat(flat, copy) ? QStringList(copy) : notWrittenMessage(function, copy);
    }
    const QDomNode after = tables.last().nextSibling();
    for (const QDomElement &table : qAsConst(tables))
        spreadsheet.removeChild(table);
    QStringList copies;
    for (const QDomElement &table : qAsConst(tables)) {
        const QString copy
            = work.filePath(QStringLiteral("%1-%2.fods").arg(baseName).arg(copies.size() + 1));
        spreadsheet.insertBefore(table, after);
        if (!writeFlat(flat, copy))
            return notWrittenMessage(function, copy);
        spreadsheet.removeChild(table);
        copies << copy;
    }
    return copies;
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

void CXlApplication::setUpPages(QDomDocument &flat, XmlReport &report)
{
    QDomElement automatic
        = flat.elementsByTagName(QStringLiteral("office:automatic-styles")).item(0).toElement();
    QDomElement masters
        = flat.elementsByTagName(QStringLiteral("office:master-styles")).item(0).toElement();
    const QDomElement spreadsheet
        = flat.elementsByTagName(QStringLiteral("office:spreadsheet")).item(0).toElement();
    if (automatic.isNull() || masters.isNull() || spreadsheet.isNull())
        return;
    // LibreOffice's reading gives every sheet one page style of its own defaults: each sheet gets
    // a style of its own with the report's paper, margins, head, foot and first page number.
    int number = 0;
    for (QDomElement table = spreadsheet.firstChildElement(QStringLiteral("table:table"));
         !table.isNull(); table = table.nextSiblingElement(QStringLiteral("table:table"))) {
        report.selectWorksheet(table.attribute(QStringLiteral("table:name")));
        if (report.worksheet.isNull())
            continue;
        const QString suffix = QString::number(++number);
        const QString layoutName = QStringLiteral("vtLayout") + suffix;
        const QString masterName = QStringLiteral("vtPage") + suffix;
        QDomElement layout = automatic.appendChild(pageLayout(flat, report)).toElement();
        layout.setAttribute(QStringLiteral("style:name"), layoutName);
        QDomElement master
            = masters.appendChild(flat.createElement(QStringLiteral("style:master-page")))
                  .toElement();
        master.setAttribute(QStringLiteral("style:name"), masterName);
        master.setAttribute(QStringLiteral("style:page-layout-name"), layoutName);
        for (const QString &part : { QStringLiteral("Header"), QStringLiteral("Footer") })
            master.appendChild(headerFooter(flat, report, part));
        // The sheet's own table style, pointing at its page style.
        QDomElement tableStyle = flat.createElement(QStringLiteral("style:style"));
        tableStyle.setAttribute(QStringLiteral("style:name"), QStringLiteral("vtSheet") + suffix);
        tableStyle.setAttribute(QStringLiteral("style:family"), QStringLiteral("table"));
        tableStyle.setAttribute(QStringLiteral("style:master-page-name"), masterName);
        QDomElement tableProperties
            = tableStyle.appendChild(flat.createElement(QStringLiteral("style:table-properties")))
                  .toElement();
        tableProperties.setAttribute(QStringLiteral("table:display"), QStringLiteral("true"));
        automatic.appendChild(tableStyle);
        table.setAttribute(QStringLiteral("table:style-name"),
                           tableStyle.attribute(QStringLiteral("style:name")));
        alignRowHeights(flat, table, report);
        // The report's own page breaks, which LibreOffice's reading drops as well.
        const QDomNodeList breaks = report.worksheet.elementsByTagName(QStringLiteral("RowBreak"));
        for (int i = 0; i < breaks.size(); ++i) {
            const int last = breaks.item(i).firstChildElement(QStringLiteral("Row")).text().toInt();
            QDomElement row = rowElement(table, last + 1);
            if (!row.isNull())
                row.setAttribute(
                    QStringLiteral("table:style-name"),
                    breakingRowStyle(flat, row.attribute(QStringLiteral("table:style-name"))));
        }
    }
}

QDomElement CXlApplication::pageLayout(QDomDocument &flat, const XmlReport &sheet)
{
    const bool landscape = sheet.isLandscape();
    QSizeF paper = QPageSize(sheet.paperSizeIndex() == excelEnvelopeDl ? QPageSize::EnvelopeDL
                                                                       : QPageSize::A4)
                       .size(QPageSize::Millimeter);
    if (landscape)
        paper.transpose();
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
    sheet.pageMargins(left, right, top, bottom);
    // A head or foot stands in the margin at its own distance from the paper's edge, as the
    // painter draws it: the page's margin is that distance and the head or foot fills the rest.
    const float headMargin = headerFooterMargin(sheet, QStringLiteral("Header"));
    const float footMargin = headerFooterMargin(sheet, QStringLiteral("Footer"));
    const auto mm
        = [](double value) { return QString::number(value, 'f', 2) + QStringLiteral("mm"); };
    const auto cm = [](float value) {
        return QString::number(qMax(value, 0.0f), 'f', 3) + QStringLiteral("cm");
    };
    QDomElement layout = flat.createElement(QStringLiteral("style:page-layout"));
    QDomElement properties
        = layout.appendChild(flat.createElement(QStringLiteral("style:page-layout-properties")))
              .toElement();
    properties.setAttribute(QStringLiteral("fo:page-width"), mm(paper.width()));
    properties.setAttribute(QStringLiteral("fo:page-height"), mm(paper.height()));
    properties.setAttribute(QStringLiteral("style:print-orientation"),
                            landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    properties.setAttribute(QStringLiteral("fo:margin-left"), cm(left));
    properties.setAttribute(QStringLiteral("fo:margin-right"), cm(right));
    properties.setAttribute(QStringLiteral("fo:margin-top"),
                            cm(headMargin < 0 ? top : qMin(headMargin, top)));
    properties.setAttribute(QStringLiteral("fo:margin-bottom"),
                            cm(footMargin < 0 ? bottom : qMin(footMargin, bottom)));
    properties.setAttribute(QStringLiteral("style:first-page-number"),
                            QString::number(sheet.firstPageNumber()));
    properties.setAttribute(QStringLiteral("style:writing-mode"), QStringLiteral("lr-tb"));
    const auto addStyle = [&](const QString &tag, float margin, float pageMargin) {
        QDomElement style = layout.appendChild(flat.createElement(tag)).toElement();
        if (margin < 0)
            return;
        QDomElement area
            = style
                  .appendChild(flat.createElement(QStringLiteral("style:header-footer-properties")))
                  .toElement();
        // The report's pages are reckoned in whole pixels, which may round the page up by a
        // fraction of one: the head or foot leaves LibreOffice that much more room.
        area.setAttribute(QStringLiteral("fo:min-height"), cm(pageMargin - margin - 0.02f));
        area.setAttribute(QStringLiteral("fo:margin-left"), QStringLiteral("0cm"));
        area.setAttribute(QStringLiteral("fo:margin-right"), QStringLiteral("0cm"));
        area.setAttribute(tag.contains(QLatin1String("header")) ? QStringLiteral("fo:margin-bottom")
                                                                : QStringLiteral("fo:margin-top"),
                          QStringLiteral("0cm"));
    };
    addStyle(QStringLiteral("style:header-style"), headMargin, top);
    addStyle(QStringLiteral("style:footer-style"), footMargin, bottom);
    return layout;
}

float CXlApplication::headerFooterMargin(const XmlReport &sheet, const QString &part)
{
    const QDomElement element = sheet.pageSetup.firstChildElement(part);
    if (element.attribute(QStringLiteral("x:Data")).isEmpty())
        return -1;
    return float(element.attribute(QStringLiteral("x:Margin")).toDouble() * 2.54);
}

QDomElement CXlApplication::headerFooter(QDomDocument &flat, const XmlReport &sheet,
                                         const QString &part)
{
    QDomElement element = flat.createElement(QStringLiteral("style:") + part.toLower());
    const QString data
        = sheet.pageSetup.firstChildElement(part).attribute(QStringLiteral("x:Data"));
    if (data.isEmpty()) {
        element.setAttribute(QStringLiteral("style:display"), QStringLiteral("false"));
        return element;
    }
    static const char *const regions[]
        = { "style:region-left", "style:region-center", "style:region-right" };
    static const QHash<QChar, QString> fields {
        { QLatin1Char('P'), QStringLiteral("text:page-number") },
        { QLatin1Char('N'), QStringLiteral("text:page-count") },
        { QLatin1Char('A'), QStringLiteral("text:sheet-name") },
        { QLatin1Char('D'), QStringLiteral("text:date") },
        { QLatin1Char('T'), QStringLiteral("text:time") },
        { QLatin1Char('F'), QStringLiteral("text:file-name") },
    };
    const QList<QList<reportdom::HeaderFooterRun>> sections = reportdom::headerFooterSections(data);
    for (int i = 0; i < 3; ++i) {
        QDomElement paragraph = element.appendChild(flat.createElement(QLatin1String(regions[i])))
                                    .appendChild(flat.createElement(QStringLiteral("text:p")))
                                    .toElement();
        for (const reportdom::HeaderFooterRun &run : sections.at(i)) {
            if (run.field.isNull())
                paragraph.appendChild(flat.createTextNode(run.text));
            else
                paragraph.appendChild(flat.createElement(fields.value(run.field)));
        }
    }
    return element;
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

void xlPrintReport(const QString &fileName, bool preview, int copies, const QString &sheetName,
                   int fromPage, int toPage)
{
    CXlApplication application;
    if (!application.Open(fileName))
        return;
    if (!sheetName.isEmpty())
        application.ActivateWorksheet(sheetName);
    if (preview) {
        application.SetWindowState(XlMaximized);
        application.SetVisible(true);
        return;
    }
    if (fromPage == 0 || toPage == 0) {
        fromPage = 1;
        toPage = allPagesEnd;
    }
    application.PrintOut(copies, fromPage, toPage);
    application.Quit();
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
