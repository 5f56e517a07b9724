#include "qdocumentwindow.h"

#include "docxreader.h"
#include "rtfreader.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

QDocumentWindow::QDocumentWindow(QWidget *parent)
    : QWidget(parent)
    , browser(new QTextBrowser(this))
    , pbOpenExternally(new QPushButton(tr("Открыть во внешней программе"), this))
{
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
    const bool exists = QFileInfo(path).isFile();
    pbOpenExternally->setEnabled(exists);
    if (!exists)
        return;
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
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
        QMessageBox::warning(this, tr("Открыть во внешней программе"),
                             tr("Не удалось открыть файл %1: для него нет программы.")
                                 .arg(QDir::toNativeSeparators(file)));
}
