/*
 * Shows a DOCX or RTF file in a text browser and can hand the same file to an external program.
 * openFile stores the path that openExternally later reads, and enables the button only if the
 * file exists. An external launch runs in a process that may outlive the window, and its failures
 * are shown only while the window is still there.
 */
#include "qdocumentwindow.h"

#include "docxreader.h"
#include "rtfreader.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

QDocumentWindow::QDocumentWindow(QWidget *parent)
    : QWidget(parent)
    , browser(new QTextBrowser(this))
    , pbOpenExternally(new QPushButton(tr("Открыть во внешней программе"), this))
{
    // Closing deletes the window, so it must be created with new, and code that runs later has to
    // check that it still exists.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("QDocumentWindow"));
    browser->setObjectName(QStringLiteral("browser"));
    browser->setOpenExternalLinks(true);
    pbOpenExternally->setObjectName(QStringLiteral("pbOpenExternally"));
    pbOpenExternally->setEnabled(false);
    connect(pbOpenExternally, &QPushButton::clicked, this, &QDocumentWindow::openExternally);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(pbOpenExternally);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(3);
    layout->addWidget(browser);
    layout->addLayout(buttons);
}

void QDocumentWindow::openFile(const QString &filePath)
{
    path = filePath;
    browser->clear();
    // An empty path, a missing file or a directory gives false; the earlier text is already
    // cleared by then.
    const bool exists = QFileInfo(path).isFile();
    pbOpenExternally->setEnabled(exists);
    if (!exists)
        return;
    // Only the last extension counts, in any case: "A.DOCX" is read as docx, while "a.docx.bak"
    // leaves the browser empty with the button still enabled.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("docx")) {
        readDocx(path, browser->document());
    } else if (suffix == QLatin1String("rtf")) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            readRtf(file.readAll(), browser->document());
    }
    browser->moveCursor(QTextCursor::Start);
}

QString QDocumentWindow::text() const
{
    return browser->toPlainText();
}

void QDocumentWindow::openExternally()
{
    const QString file = QFileInfo(path).absoluteFilePath();
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
            showOpenFailure(file, noProgram());
        return;
    }
    // The desktop's opener tells only by its exit whether it found a program for the file, and
    // may wait for that program's end: the window neither waits nor ends it when closed.
    auto *process = new QProcess;
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    const QPointer<QDocumentWindow> window(this);
    connect(process, &QProcess::errorOccurred, process, [=](QProcess::ProcessError error) {
        // A process that failed to start never emits finished, so it is deleted here; after a
        // crash finished still comes and does the deletion.
        if (error != QProcess::FailedToStart)
            return;
        if (window)
            window->showOpenFailure(file, noProgram());
        process->deleteLater();
    });
    connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), process,
            [=](int exitCode, QProcess::ExitStatus status) {
                process->deleteLater();
                if (!window || (status == QProcess::NormalExit && exitCode == 0))
                    return;
                // xdg-open's codes: 3, no program for the file; 4, the program failed.
                QString reason = tr("программа открытия файлов прервалась");
                // The exit code means something only after a normal exit. Code 3 gives the
                // no-program text, code 4 is shown as a number, and a crash keeps the reason set
                // above.
                if (status == QProcess::NormalExit)
                    reason = exitCode == 3
                        ? noProgram()
                        : tr("программа открытия файлов сообщила об ошибке (код %1)").arg(exitCode);
                window->showOpenFailure(file, reason);
            });
    process->start(opener, { file });
}

QString QDocumentWindow::noProgram()
{
    return tr("для него нет программы");
}

void QDocumentWindow::showOpenFailure(const QString &file, const QString &reason)
{
    // Both values go into one arg call, so a "%2" inside a file name stays as it is.
    QMessageBox::warning(
        this, tr("Открыть во внешней программе"),
        tr("Не удалось открыть файл %1: %2.").arg(QDir::toNativeSeparators(file), reason));
}
