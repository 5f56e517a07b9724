#include "testsupport.h"
#include "workprogress.h"

#include <QApplication>
#include <QProgressDialog>
#include <QtTest>

namespace {

// A window that counts its paint events.
class PaintCounter : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};

// Work that keeps the GUI thread busy for ms milliseconds, as a document's build does.
void busyFor(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        WorkProgress::keepResponsive();
}

} // namespace

class TestWorkProgress : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { deleteTopLevelWidgets(); }

    // The wait cursor comes at once, the window naming the work only when it lasts.
    void waitCursorAtOnceWindowLater()
    {
        QVERIFY(!QApplication::overrideCursor());
        {
            const WorkProgress work(QStringLiteral("Формируется протокол…"), 300);
            QVERIFY(QApplication::overrideCursor());
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            busyFor(150);
            QVERIFY(topLevelWindows<QProgressDialog>().isEmpty());
            busyFor(300);
            const QList<QProgressDialog *> windows = topLevelWindows<QProgressDialog>();
            QCOMPARE(windows.size(), 1);
            QVERIFY(windows.first()->isVisible());
            QCOMPARE(windows.first()->labelText(), QStringLiteral("Формируется протокол…"));
            QVERIFY(windows.first()->isModal());
        }
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(topLevelWindows<QProgressDialog>().isEmpty());
    }

    // Windows are repainted while the work runs; without work under way nothing is run.
    void windowsRepaintDuringTheWork()
    {
        PaintCounter window;
        QVERIFY(showExposed(&window, QSize(200, 100)));
        window.paints = 0;
        window.update();
        busyFor(250);
        QCOMPARE(window.paints, 0);
        {
            const WorkProgress work(QStringLiteral("Формируются бюллетени…"));
            busyFor(250);
        }
        QVERIFY(window.paints > 0);
    }

    // Nested work speaks for the innermost; the cursor comes back as it was.
    void nestedWork()
    {
        {
            const WorkProgress outer(QStringLiteral("Протокол"), 0);
            {
                const WorkProgress inner(QStringLiteral("Страницы"), 0);
                WorkProgress::keepResponsive();
                busyFor(150);
                QCOMPARE(topLevelWindows<QProgressDialog>().size(), 1);
                QCOMPARE(topLevelWindows<QProgressDialog>().first()->labelText(),
                         QStringLiteral("Страницы"));
            }
            QVERIFY(QApplication::overrideCursor());
            QVERIFY(topLevelWindows<QProgressDialog>().isEmpty());
        }
        QVERIFY(!QApplication::overrideCursor());
    }
};

QTEST_MAIN(TestWorkProgress)
#include "tst_workprogress.moc"
