/*
 * Checks the common main window: how it sizes and places itself, how it relates to its parent,
 * what its setup creates, which keys it intercepts and how it is destroyed. DlgSample builds
 * itself like a real window, with a panel and two line edits, and counts the clearings and
 * deletions asked of it. KeyCountingEdit shows whether a key got past the window's filter. The
 * expected sizes and positions hold for a desktop of 800 by 600, which is verified before the
 * tests run.
 */
#include "QGUIExtenderGui.h"
#include "globals.h"
#include "qbasepanel.h"
#include "qmodmainwindow.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest>

// Counts the key presses that reach it, so that a swallowed key shows; QtTest presses the
// modifier keys themselves first, and those do not count.
class KeyCountingEdit : public QLineEdit
{
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
    int presses = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() != Qt::Key_Alt && event->key() != Qt::Key_Shift
            && event->key() != Qt::Key_Control)
            ++presses;
        // The base handler still gets every key, so the counting does not change how the field
        // behaves.
        QLineEdit::keyPressEvent(event);
    }
};

// A window built the way every Dlg window builds itself.
class DlgSample : public QModMainWindow
{
    Q_OBJECT
public:
    DlgSample(QWidget *parent, int width, int height, bool forwarding = true)
        : QModMainWindow(parent, width, height)
        , forwarding(forwarding)
    {
        setup(QStringLiteral("Образец"));
        setWindowModality(Qt::WindowModal);
        panel = new QBasePanel(centralWidget);
        edFirst = new KeyCountingEdit(panel);
        edSecond = new QLineEdit(panel);
        panel->mainVLayout->insertWidget(0, edFirst);
        panel->mainVLayout->insertWidget(1, edSecond);
        mainHLayout->addWidget(panel);
        // Comes after the panel and both fields are created, because only children that exist by
        // then can be given the filter.
        installFilterOnChildren(this, this);
        moveToCenter();
    }

    QBasePanel *panel;
    KeyCountingEdit *edFirst;
    QLineEdit *edSecond;
    // False makes both handlers below ignore the request, as in a window that has nothing to clear
    // or delete. The filter must swallow Esc all the same.
    const bool forwarding;
    int clearings = 0;
    int deletions = 0;

    void operateClearing() override
    {
        if (forwarding)
            ++clearings;
    }
    void operateDeletion() override
    {
        if (forwarding)
            ++deletions;
    }
};

class TestModMainWindow : public QObject
{
    Q_OBJECT

public:
    // The preferred sizes below are those of fonts at 96 dpi, which a window takes as they are.
    static void initMain() { qputenv("QT_FONT_DPI", "96"); }

private slots:
    void initTestCase()
    {
        // The offscreen platform's desktop.
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 800, 600));
    }

    void sizeAndPlace_data()
    {
        QTest::addColumn<QSize>("preferred");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("position");
        // The width is cut to the screen's 800 and the height to 570, which is 30 less than the
        // screen. Centring then gives x = 0 and y = (600 - 570) / 2 = 15.
        QTest::newRow("owners window") << QSize(1200, 800) << QSize(800, 570) << QPoint(0, 15);
        QTest::newRow("lists window") << QSize(1024, 768) << QSize(800, 570) << QPoint(0, 15);
        // A size that fits is kept and centred: (800 - 500) / 2 = 150 and (600 - 300) / 2 = 150.
        QTest::newRow("about box") << QSize(500, 300) << QSize(500, 300) << QPoint(150, 150);
        QTest::newRow("context search") << QSize(800, 60) << QSize(800, 60) << QPoint(0, 270);
        QTest::newRow("calendar") << QSize(200, 200) << QSize(200, 200) << QPoint(300, 200);
        // One pixel over the limit of 570 is enough to be cut, while the width of 300 stays, so x
        // = (800 - 300) / 2 = 250.
        QTest::newRow("just too high") << QSize(300, 571) << QSize(300, 570) << QPoint(250, 15);
    }

    void sizeAndPlace()
    {
        QFETCH(QSize, preferred);
        QFETCH(QSize, size);
        QFETCH(QPoint, position);

        QPointer<DlgSample> window = new DlgSample(nullptr, preferred.width(), preferred.height());
        QCOMPARE(window->size(), size);
        // Equal minimum and maximum sizes fix the window, so the user cannot resize it.
        QCOMPARE(window->minimumSize(), size);
        QCOMPARE(window->maximumSize(), size);
        QCOMPARE(window->pos(), position);
        delete window;
    }

    void centredOnItsParent()
    {
        QWidget opener;
        opener.move(100, 100);
        opener.resize(400, 300);
        DlgSample *window = new DlgSample(&opener, 200, 200);
        // Centred over the parent and not the screen: 100 + (400 - 200) / 2 = 200 and 100 + (300 -
        // 200) / 2 = 150. The parent also owns the window and deletes it.
        QCOMPARE(window->pos(), QPoint(200, 150));
    }

    // Under a window manager only a window of a transient type is kept above the window it
    // blocks; one without a parent stays an ordinary window.
    void modalWindowStaysAboveItsParent()
    {
        QWidget opener;
        opener.resize(400, 300);
        QVERIFY(showExposed(&opener, opener.size()));
        QPointer<DlgSample> window = new DlgSample(&opener, 200, 200);
        window->show();
        QCOMPARE(window->windowType(), Qt::Dialog);
        // The native window is created by show(), so the transient parent can be checked only
        // after that.
        QVERIFY(window->windowHandle());
        QCOMPARE(window->windowHandle()->transientParent(), opener.windowHandle());
        // The opener was not placed by the test, so the position is compared relative to it: (400
        // - 200) / 2 = 100 and (300 - 200) / 2 = 50.
        QCOMPARE(window->pos(), opener.pos() + QPoint(100, 50));
        QCOMPARE(window->windowModality(), Qt::WindowModal);
        delete window;

        DlgSample alone(nullptr, 200, 200);
        alone.show();
        QCOMPARE(alone.windowType(), Qt::Window);
        QVERIFY(!alone.windowHandle()->transientParent());
    }

    void setup()
    {
        DlgSample window(nullptr, 500, 300);
        QCOMPARE(window.windowTitle(), QStringLiteral("Образец"));
        QCOMPARE(window.objectName(), QStringLiteral("QModMainWindow"));
        QCOMPARE(window.windowModality(), Qt::WindowModal);
        QVERIFY(window.testAttribute(Qt::WA_DeleteOnClose));
        // The qualified call is needed because the member centralWidget hides the QMainWindow
        // function of the same name.
        QCOMPARE(window.QMainWindow::centralWidget(), window.centralWidget);
        QCOMPARE(window.centralWidget->objectName(), QStringLiteral("centralWidget"));
        QCOMPARE(window.centralWidget->layout(), window.mainHLayout);
        QCOMPARE(window.mainHLayout->objectName(), QStringLiteral("mainHLayout"));
        QCOMPARE(window.mainHLayout->spacing(), 3);
        QCOMPARE(window.mainHLayout->contentsMargins(), QMargins(2, 2, 2, 2));
        QCOMPARE(window.windowAction->text(), QStringLiteral("Образец"));
        QVERIFY(!window.isVisible());
        window.windowAction->trigger();
        QVERIFY(window.isVisible());

        // A name given before setup() has to survive it; the default "QModMainWindow" is for
        // windows that have none.
        QModMainWindow named(nullptr, 100, 100);
        named.setObjectName(QStringLiteral("DlgOwn"));
        named.setup(QStringLiteral("Другое"));
        QCOMPARE(named.objectName(), QStringLiteral("DlgOwn"));
    }

    void keyboard_data()
    {
        QTest::addColumn<bool>("forwarding");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("clearings");
        QTest::addColumn<int>("deletions");
        QTest::addColumn<int>("presses");

        // The last three columns are the expected counts. A key that the window handles must give
        // 0 presses, since the filter keeps it from the field.
        QTest::newRow("Esc clears") << true << int(Qt::Key_Escape) << 0 << 1 << 0 << 0;
        QTest::newRow("Alt+D deletes")
            << true << int(Qt::Key_D) << int(Qt::AltModifier) << 0 << 1 << 0;
        QTest::newRow("Alt+R is swallowed")
            << true << int(Qt::Key_R) << int(Qt::AltModifier) << 0 << 0 << 0;
        QTest::newRow("F11 is swallowed") << true << int(Qt::Key_F11) << 0 << 0 << 0 << 0;
        QTest::newRow("other keys pass") << true << int(Qt::Key_X) << 0 << 0 << 0 << 1;
        // No clearing is counted, yet the field does not see the key either: swallowing does not
        // depend on what the handler does.
        QTest::newRow("Esc without forwarding is swallowed")
            << false << int(Qt::Key_Escape) << 0 << 0 << 0 << 0;
    }

    void keyboard()
    {
        QFETCH(bool, forwarding);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, clearings);
        QFETCH(int, deletions);
        QFETCH(int, presses);

        // The help settings are emptied so that no key can open a help window; the count of
        // top-level windows is compared afterwards.
        helpIndexFile.clear();
        helpDirectories.clear();
        QPointer<DlgSample> window = new DlgSample(nullptr, 300, 200, forwarding);
        QVERIFY(showActive(window));
        const int windows = QApplication::topLevelWidgets().size();
        window->edFirst->setFocus();
        QTest::sendKeyEvent(QTest::Click, window->edFirst, Qt::Key(key), QString(),
                            Qt::KeyboardModifiers(modifiers));
        QCOMPARE(window->clearings, clearings);
        QCOMPARE(window->deletions, deletions);
        QCOMPARE(window->edFirst->presses, presses);
        QCOMPARE(QApplication::topLevelWidgets().size(), windows);
        QVERIFY(window->isVisible());
        delete window;
    }

    void enterMovesThroughTheWindow()
    {
        DlgSample window(nullptr, 300, 200);
        // This window lives on the stack, so closing it must not delete it; setup() leaves the
        // attribute on.
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        QVERIFY(showActive(&window));
        window.edFirst->setFocus();
        QTest::keyClick(window.edFirst, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), window.edSecond);
    }

    void closingDeletesWindowAndPanel()
    {
        QPointer<DlgSample> window = new DlgSample(nullptr, 300, 200);
        QPointer<QBasePanel> panel = window->panel;
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->close();
        // Closing only schedules the deletion, so the event loop has to run before the pointer
        // becomes null. The panel goes with the window because it is a child of its central
        // widget.
        QTRY_VERIFY(!window);
        QVERIFY(!panel);
    }
};

// QTEST_MAIN calls the static initMain() before it creates the QApplication, which is why the font
// resolution set there takes effect.
QTEST_MAIN(TestModMainWindow)
#include "tst_modmainwindow.moc"
