/*
 * Opens the About box and the help window as real widgets and checks what they show and how they
 * close. The two tests share no state: each builds its own windows, so they can run in either
 * order. The first reads the box's inner panel directly, then sends it key presses and a click.
 * The second loads a page it has just written to a temporary folder.
 */
#include "dlgabout.h"
#include "mainwindow.h"
#include "panelabout.h"
#include "qhelpwindow.h"
#include "testsupport.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWebFrame>
#include <QWebView>
#include <QtTest>

class TestAboutBox : public QObject
{
    Q_OBJECT

private slots:
    void theAboutBoxShowsNameAndVersion()
    {
        QMainWindow owner;
        auto *box = new DlgAbout(&owner);
        // The guard turns null once the box is destroyed, which lets the last check see the
        // deletion without touching a dangling pointer.
        QPointer<DlgAbout> guard(box);
        box->show();
        QCOMPARE(box->windowTitle(), QStringLiteral("О программе"));
        QCOMPARE(box->windowModality(), Qt::WindowModal);
        // The preferred size, or what the contents need in a larger font.
        QVERIFY(box->width() >= 500 && box->height() >= 300);
        // Holds only if neither side is below the hint: 500x300 against a hint of 520x280 expands
        // to 520x300 and fails.
        QCOMPARE(box->size(), box->size().expandedTo(box->minimumSizeHint()));

        PanelAbout *panel = box->panel;
        QCOMPARE(panel->lblName->text(),
                 QStringLiteral("Veltrana ") + QChar(0x00AD) + QChar(0x00AE));
        QVERIFY(panel->lblName->font().bold());
        QCOMPARE(panel->lblName->font().pointSize(), 14);
        QCOMPARE(panel->lblName->styleSheet(), QStringLiteral("QLabel { color : darkBlue; }"));
        QVERIFY(!panel->lblLogo->pixmap(Qt::ReturnByValue).isNull());
        QVERIFY(panel->lblNotice->wordWrap());
        QCOMPARE(panel->lblVersion->text(), QStringLiteral("Версия от 30.04.2019"));

        // The same build date as the main window's title.
        MainWindow window(MainWindow::DockPanelMakers {});
        QVERIFY(window.windowTitle().endsWith(QStringLiteral("[Версия от 30.04.2019]")));

        // Esc is the clearing key, which the About box leaves empty: it stays open.
        QTest::keyClick(panel->pbOk, Qt::Key_Escape);
        QTest::keyClick(panel->lblNotice, Qt::Key_Escape);
        QVERIFY(box->isVisible());

        QTest::mouseClick(panel->pbOk, Qt::LeftButton);
        QVERIFY(!box->isVisible());
        // Retried while events are processed, as the box may be deleted only after the click has
        // returned.
        QTRY_VERIFY(!guard);
    }

    void theHelpWindowShowsItsPage()
    {
        QTemporaryDir dir;
        const QString page = dir.filePath(QStringLiteral("index.html"));
        QVERIFY(TestFiles::write(page,
                                 QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>"
                                                "<p>Работа с собраниями</p></body></html>")
                                     .toUtf8()));

        const QUrl url = QUrl::fromLocalFile(page);
        QHelpWindow window(nullptr, url);
        QCOMPARE(window.objectName(), QStringLiteral("QHelpWindow"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Помощь"));
        // Nothing here calls show(): the constructor has to open the window, maximized, by itself.
        QVERIFY(window.isVisible());
        QVERIFY(window.isMaximized());
        QCOMPARE(window.url(), url);
        auto *view = qobject_cast<QWebView *>(window.centralWidget());
        QVERIFY(view);
        // Loading goes on in the event loop, so the text is polled for.
        QTRY_VERIFY(view->page()->mainFrame()->toPlainText().contains(
            QStringLiteral("Работа с собраниями")));
        QCOMPARE(view->url(), url);

        window.close();
        // This window is on the stack, so closing must not delete it.
        QVERIFY(!window.testAttribute(Qt::WA_DeleteOnClose));
    }
};

QTEST_MAIN(TestAboutBox)
#include "tst_aboutbox.moc"
