/*
 * Collects the local files handed to the desktop for opening and extracts a PDF's text by running
 * pdftotext.
 */
#include "printoutput.h"

#include <QDesktopServices>
#include <QProcess>

OpenedFiles::OpenedFiles()
{
    // The handler registry is process-wide and calls the slot by name, so "open" must match it.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open");
}

OpenedFiles::~OpenedFiles()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

void OpenedFiles::open(const QUrl &url)
{
    paths.append(url.toLocalFile());
}

QString pdfText(const QString &path, bool keepLayout)
{
    QStringList arguments { path, QStringLiteral("-") };
    if (keepLayout)
        arguments.prepend(QStringLiteral("-layout"));
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), arguments);
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0)
        return QString();
    return QString::fromUtf8(reader.readAllStandardOutput());
}
