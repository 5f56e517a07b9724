/*
 * Builds SpreadsheetML text from the inside out and reads back what conversions make of such
 * files. Results of cell() are joined by row(), rows become the content of worksheet(), and
 * worksheets that of workbook(); load() passes the text to a report through a file. Cell texts and
 * worksheet names are escaped, while attributes, styles and content go in as markup, so callers
 * must pass those well formed. LibreOffice runs share one profile, and the zip and CSV helpers
 * return plain values.
 */
#include "reportfixtures.h"

#include "xmlreport.h"
#include "ziparchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUrl>

namespace ReportFixtures {

QString cell(const QString &text, const QString &attributes)
{
    const QString open = attributes.isEmpty() ? QStringLiteral("<Cell>")
                                              : QStringLiteral("<Cell %1>").arg(attributes);
    // Both values go in through one arg() call, so a "%2" within the attributes is not mistaken
    // for the place of the text.
    return QStringLiteral("%1<Data ss:Type=\"String\">%2</Data></Cell>")
        .arg(open, text.toHtmlEscaped());
}

QString row(const QStringList &texts, const QString &attributes)
{
    QString cells;
    for (const QString &text : texts)
        cells += cell(text);
    const QString open = attributes.isEmpty() ? QStringLiteral("<Row>")
                                              : QStringLiteral("<Row %1>").arg(attributes);
    return open + cells + QStringLiteral("</Row>\n");
}

QString worksheet(const QString &name, const QString &content, const QString &tableAttributes,
                  const QString &after)
{
    return QStringLiteral("<Worksheet ss:Name=\"%1\">\n<Table %2>\n%3</Table>\n%4</Worksheet>\n")
        .arg(name.toHtmlEscaped(), tableAttributes, content, after);
}

QString workbook(const QString &worksheets, const QString &styles)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<?mso-application progid=\"Excel.Sheet\"?>\n"
                          "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"\n"
                          " xmlns:o=\"urn:schemas-microsoft-com:office:office\"\n"
                          " xmlns:x=\"urn:schemas-microsoft-com:office:excel\"\n"
                          " xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"\n"
                          " xmlns:html=\"http://www.w3.org/TR/REC-html40\">\n"
                          "<Styles>\n%1</Styles>\n%2</Workbook>\n")
        .arg(styles, worksheets);
}

bool writeUtf8(const QString &path, const QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(text.toUtf8()) >= 0;
}

// The text must contain "?>", which ends the plain part. After it, neighbouring characters that
// need encoding share one run: "<a" becomes "+ADw-a", while "<é" becomes "+ADwA6Q-".
QByteArray xmlInUtf7(const QString &text)
{
    const int declarationEnd = text.indexOf(QLatin1String("?>")) + 2;
    QByteArray bytes = text.left(declarationEnd).toLatin1();
    QString run; // written as base64 of its UTF-16
    const auto endRun = [&bytes, &run] {
        if (run.isEmpty())
            return;
        QByteArray units;
        // High byte first, since UTF-7 encodes big-endian UTF-16 units.
        for (const QChar c : run)
            units
                += QByteArray(1, char(c.unicode() >> 8)) + QByteArray(1, char(c.unicode() & 0xFF));
        bytes += '+' + units.toBase64(QByteArray::OmitTrailingEquals) + '-';
        run.clear();
    };
    for (const QChar c : text.mid(declarationEnd)) {
        // A literal "+" is encoded as well, because on its own it would open a base64 run.
        if (c.unicode() < 0x80 && c != QLatin1Char('<') && c != QLatin1Char('+')) {
            endRun();
            bytes += char(c.unicode());
        } else {
            run += c;
        }
    }
    // A text ending in an encoded character still has its run pending here.
    endRun();
    return bytes;
}

bool load(XmlReport &report, const QString &xml)
{
    // The name is fixed, so a later call in the same folder overwrites the earlier template.
    const QString path = QStringLiteral("fixture-template.xml");
    return writeUtf8(path, xml) && report.load(path);
}

namespace {

// One user profile for the test program: only the first conversion pays for setting it up.
QString libreOfficeProfile()
{
    // Static, so the folder lasts until the test program ends and is then removed. An invalid
    // folder gives an empty string, which runLibreOffice() treats as failure.
    static QTemporaryDir profile;
    return profile.isValid() ? QUrl::fromLocalFile(profile.path()).toString() : QString();
}

} // namespace

bool runLibreOffice(const QStringList &files, const QString &filter, const QString &outDir,
                    const QString &importFilter)
{
    const QString profile = libreOfficeProfile();
    if (profile.isEmpty())
        return false;
    QStringList arguments { QStringLiteral("-env:UserInstallation=") + profile,
                            QStringLiteral("--headless"), QStringLiteral("--norestore") };
    if (!importFilter.isEmpty())
        arguments << QStringLiteral("--infilter=") + importFilter;
    arguments << QStringLiteral("--convert-to") << filter << QStringLiteral("--outdir") << outDir;
    QProcess soffice;
    soffice.start(QStringLiteral("soffice"), arguments + files);
    // Generous: a busy machine slows LibreOffice down a lot.
    if (!soffice.waitForFinished(240000)) {
        // The second wait lets the killed process end before its QProcess is destroyed.
        soffice.kill();
        soffice.waitForFinished();
        return false;
    }
    return soffice.exitStatus() == QProcess::NormalExit && soffice.exitCode() == 0;
}

QString convertWithLibreOffice(const QString &file, const QString &format, const QString &outDir)
{
    // The CSV filter carries export options, so it cannot serve as the file suffix; format does
    // that below.
    const QString filter = format == QLatin1String("csv")
        ? QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1")
        : format;
    if (!runLibreOffice({ file }, filter, outDir))
        return QString();
    // The output takes the input's name with its last suffix replaced: "a.b.xml" gives "a.b.csv".
    const QString converted
        = QDir(outDir).filePath(QFileInfo(file).completeBaseName() + QLatin1Char('.') + format);
    return QFileInfo::exists(converted) ? converted : QString();
}

QByteArray zipEntry(const QString &archive, const QString &name)
{
    bool found = false;
    return ZipArchive(archive).entry(name, 256 * 1024 * 1024, &found);
}

QStringList csvRows(const QString &path)
{
    QStringList rows
        = QString::fromUtf8(fileBytes(path)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // "a,,b,," becomes "a,,b". A row of nothing but commas remains as an empty string, because
    // empty lines were dropped before this step.
    for (QString &row : rows) {
        while (row.endsWith(QLatin1Char(',')))
            row.chop(1);
    }
    return rows;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace ReportFixtures
