// "XL Просмотр" over the real LibreOffice on a display: its window opens with the document.

#include "reportfixtures.h"
#include "xlapplication.h"

#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>

using namespace ReportFixtures;

namespace {

// The names of every window the display holds.
QString windowNames()
{
    QProcess xwininfo;
    xwininfo.start(QStringLiteral("xwininfo"),
                   { QStringLiteral("-root"), QStringLiteral("-tree") });
    xwininfo.waitForFinished();
    return QString::fromUtf8(xwininfo.readAllStandardOutput());
}

// Ends every process started with this home folder: the LibreOffice the test opened.
void endProcessesOfHome(const QString &home)
{
    const QByteArray mark = "HOME=" + QFile::encodeName(home) + '\0';
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &pid : pids) {
        QFile environment(QStringLiteral("/proc/%1/environ").arg(pid));
        bool number = false;
        const int id = pid.toInt(&number);
        if (number && environment.open(QIODevice::ReadOnly) && environment.readAll().contains(mark))
            ::kill(id, SIGKILL);
    }
}

} // namespace

class TestXlPreviewWindow : public QObject
{
    Q_OBJECT

private slots:
    void theDocumentOpensInLibreOfficesWindow()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
            QSKIP("LibreOffice Calc is not installed");
        QVERIFY(!qEnvironmentVariableIsEmpty("DISPLAY"));
        // A home of its own: no LibreOffice already running takes the document over, and the
        // profiles made go with the folder.
        QTemporaryDir home;
        QVERIFY(home.isValid());
        qputenv("HOME", QFile::encodeName(home.path()));
        QStandardPaths::setTestModeEnabled(true);
        const QString report = QDir(home.path()).filePath(QStringLiteral("preview-check.xml"));
        QVERIFY(writeUtf8(
            report, workbook(worksheet(QStringLiteral("Лист"), row({ QStringLiteral("Текст") })))));

        const auto ended = qScopeGuard([&] { endProcessesOfHome(home.path()); });
        xlPrintReport(report, true, 1, QString(), 0, 0);

        QTRY_VERIFY_WITH_TIMEOUT(windowNames().contains(QStringLiteral("preview-check")), 240000);
    }
};

QTEST_MAIN(TestXlPreviewWindow)
#include "tst_xlpreviewwindow.moc"
