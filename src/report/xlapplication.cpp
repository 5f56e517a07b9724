#include "xlapplication.h"

#include "xmlreport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace {

const int conversionTimeoutMs = 180000;
const int lastRow = 65535;
const int allPagesEnd = 32767;

QString notInstalledText(const QString &what)
{
    return QStringLiteral("Не установлена программа %1.").arg(what);
}

// The last line the program wrote on its error channel, for the failure box.
QString lastErrorLine(QProcess &process)
{
    const QStringList lines = QString::fromLocal8Bit(process.readAllStandardError())
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines.isEmpty() ? process.errorString() : lines.last().trimmed();
}

// Runs a program to its end; false after a failure that has been shown.
bool runProgram(const QString &function, const QString &program, const QStringList &arguments,
                const QString &member)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted()) {
        dispErrorMessage(function, QFileInfo(program).fileName(), member, -1,
                         process.errorString());
        return false;
    }
    if (!process.waitForFinished(conversionTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        dispErrorMessage(function, QFileInfo(program).fileName(), member, -1,
                         process.errorString());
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

} // namespace

CXlApplication::CXlApplication()
    : program(QStandardPaths::findExecutable(QStringLiteral("soffice")))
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
    if (!QProcess::startDetached(
            program, { QStringLiteral("--calc"), QStringLiteral("--nologo"), workbookFile })) {
        dispErrorMessage(QStringLiteral("CXlApplication::SetVisible"), QStringLiteral("soffice"),
                         workbookFile, -1, QStringLiteral("не запускается"));
        return false;
    }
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
    QString source = workbookFile;
    if (!worksheetName.isEmpty()) {
        source = singleSheetCopy();
        if (source.isEmpty())
            return false;
    }
    QString filter = QStringLiteral("pdf:calc_pdf_Export");
    if (fromPage > 1 || toPage < allPagesEnd)
        filter += QStringLiteral(R"(:{"PageRange":{"type":"string","value":"%1-%2"}})")
                      .arg(fromPage)
                      .arg(toPage);
    const QString pdf = convert(function, source, filter, QStringLiteral("pdf"),
                                QDir(workDir()->path()).filePath(QStringLiteral("pdf")));
    if (pdf.isEmpty())
        return false;
    return runProgram(function, printProgram,
                      { QStringLiteral("-n"), QString::number(qMax(copies, 1)), pdf }, pdf);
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

QString CXlApplication::profileArgument()
{
    return QStringLiteral("-env:UserInstallation=")
        + QUrl::fromLocalFile(QDir(workDir()->path()).filePath(QStringLiteral("profile")))
              .toString();
}

QString CXlApplication::convert(const QString &function, const QString &source,
                                const QString &filter, const QString &suffix, const QString &outDir)
{
    if (!QDir().mkpath(outDir))
        return QString();
    if (!runProgram(function, program,
                    { profileArgument(), QStringLiteral("--headless"),
                      QStringLiteral("--norestore"), QStringLiteral("--convert-to"), filter,
                      QStringLiteral("--outdir"), outDir, source },
                    source))
        return QString();
    const QString converted
        = QDir(outDir).filePath(QFileInfo(source).completeBaseName() + QLatin1Char('.') + suffix);
    if (!QFileInfo::exists(converted)) {
        dispErrorMessage(function, QStringLiteral("soffice"), source, -1,
                         QStringLiteral("нет файла %1").arg(converted));
        return QString();
    }
    return converted;
}

QString CXlApplication::singleSheetCopy()
{
    const QString function = QStringLiteral("CXlApplication::ActivateWorksheet");
    QString workbook = workbookFile;
    XmlReport report;
    if (!report.load(workbook)) {
        // Not an XML Spreadsheet file (the .xlsx copy): the program converts it into one.
        workbook = convert(function, workbookFile, QStringLiteral("xml:MS Excel 2003 XML"),
                           QStringLiteral("xml"),
                           QDir(workDir()->path()).filePath(QStringLiteral("xml")));
        if (workbook.isEmpty() || !report.load(workbook)) {
            dispErrorMessage(function, QString(),
                             QStringLiteral("Не удаётся прочитать файл \"%1\".").arg(workbookFile),
                             0, QString());
            return QString();
        }
    }
    bool found = false;
    QDomElement sheet = report.workbook.firstChildElement(QStringLiteral("Worksheet"));
    while (!sheet.isNull()) {
        const QDomElement next = sheet.nextSiblingElement(QStringLiteral("Worksheet"));
        if (sheet.attribute(QStringLiteral("ss:Name")) == worksheetName)
            found = true;
        else
            report.workbook.removeChild(sheet);
        sheet = next;
    }
    if (!found) {
        dispErrorMessage(
            function, QString(),
            QStringLiteral("В книге \"%1\" нет листа \"%2\".").arg(workbookFile, worksheetName), 0,
            QString());
        return QString();
    }
    report.selectWorksheet(worksheetName);
    const QString copy
        = QDir(workDir()->path())
              .filePath(QFileInfo(workbookFile).completeBaseName() + QStringLiteral(".xml"));
    if (!report.save(copy, false)) {
        dispErrorMessage(function, QString(),
                         QStringLiteral("Не удаётся записать файл \"%1\".").arg(copy), 0,
                         QString());
        return QString();
    }
    return copy;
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
