/*
 * Sends key and button events to the X server through functions looked up at run time in the X11
 * and Xtst libraries, then waits until the program has received them. An event filter on the
 * application counts the releases that reach its windows. The sending methods note the count they
 * expect, queue the events, flush them with XSync and run the event loop until the count is
 * reached. They check ready() first, since the helpers call the looked-up functions without
 * testing them.
 */
#include "xkeys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLibrary>
#include <QTest>
#include <QWidget>

namespace {

using OpenDisplay = void *(*)(const char *);
using CloseDisplay = int (*)(void *);
using KeysymToKeycode = unsigned char (*)(void *, unsigned long);
using Sync = int (*)(void *, int);
using FakeKeyEvent = int (*)(void *, unsigned int, int, unsigned long);
using FakeMotionEvent = int (*)(void *, int, int, int, unsigned long);
using FakeButtonEvent = int (*)(void *, unsigned int, int, unsigned long);

// Gives 0 for a key not in the list, which click and strike take as a refusal before anything is
// pressed.
unsigned long keysymOf(Qt::Key key)
{
    switch (key) {
    case Qt::Key_Escape:
        return 0xff1b;
    case Qt::Key_Tab:
        return 0xff09;
    case Qt::Key_Backtab:
        return 0xfe20;
    case Qt::Key_Return:
        return 0xff0d;
    case Qt::Key_Down:
        return 0xff54;
    case Qt::Key_Up:
        return 0xff52;
    case Qt::Key_Right:
        return 0xff53;
    case Qt::Key_Space:
        return 0x20;
    case Qt::Key_F4:
        return 0xffc1;
    default:
        return 0;
    }
}

const unsigned long shiftKeysym = 0xffe1;
const unsigned long controlKeysym = 0xffe3;
const unsigned long altKeysym = 0xffe9;

} // namespace

// If a library does not load, display stays null and ready() is false. The filter goes on the
// application object, so a QCoreApplication must exist before this one is made.
XKeys::XKeys()
    : x11(new QLibrary(QStringLiteral("X11"), 6))
    , xtst(new QLibrary(QStringLiteral("Xtst"), 6))
{
    if (!x11->load() || !xtst->load())
        return;
    if (auto open = reinterpret_cast<OpenDisplay>(x11->resolve("XOpenDisplay")))
        display = open(nullptr);
    QCoreApplication::instance()->installEventFilter(this);
}

XKeys::~XKeys()
{
    // The display is closed first because the closing function is looked up through x11, which is
    // deleted below.
    if (display) {
        if (auto close = reinterpret_cast<CloseDisplay>(x11->resolve("XCloseDisplay")))
            close(display);
    }
    delete xtst;
    delete x11;
}

bool XKeys::ready() const
{
    return display && x11->resolve("XKeysymToKeycode") && x11->resolve("XSync")
        && xtst->resolve("XTestFakeKeyEvent");
}

// Only the keycode is sent, not a shift level, so a character that needs Shift comes out only
// while a modifier is held around it. The last argument asks for no delay.
void XKeys::press(unsigned long keysym, bool down)
{
    const auto keycode = reinterpret_cast<KeysymToKeycode>(x11->resolve("XKeysymToKeycode"));
    const auto fake = reinterpret_cast<FakeKeyEvent>(xtst->resolve("XTestFakeKeyEvent"));
    fake(display, keycode(display, keysym), down ? 1 : 0, 0);
}

bool XKeys::eventFilter(QObject *watched, QEvent *event)
{
    // A key or a button of the window system comes to its window first, once, then to the
    // widgets.
    if (event->spontaneous() && watched->isWindowType()) {
        // The counters only grow; waits compare them with a total worked out beforehand. The event
        // itself is passed on untouched.
        if (event->type() == QEvent::KeyRelease)
            ++releases;
        else if (event->type() == QEvent::MouseButtonRelease)
            ++buttonReleases;
    }
    return QObject::eventFilter(watched, event);
}

// count is the total to reach, not a number of further releases. XSync pushes out requests still
// buffered in the client, without which the wait could run out with nothing sent.
bool XKeys::waitForReleases(int count)
{
    reinterpret_cast<Sync>(x11->resolve("XSync"))(display, 0);
    return QTest::qWaitFor([this, count] { return releases >= count; });
}

bool XKeys::click(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (!ready() || keysymOf(key) == 0)
        return false;
    // Modifiers go down in this order and come up in reverse. Shift+Tab sends Shift down, Tab
    // down, Tab up, Shift up: two releases, so with 5 counted before, the wait is for 5 + 1 + 1 =
    // 7.
    QList<unsigned long> held;
    if (modifiers & Qt::ShiftModifier)
        held << shiftKeysym;
    if (modifiers & Qt::ControlModifier)
        held << controlKeysym;
    if (modifiers & Qt::AltModifier)
        held << altKeysym;
    for (const unsigned long modifier : qAsConst(held))
        press(modifier, true);
    press(keysymOf(key), true);
    press(keysymOf(key), false);
    for (auto modifier = held.crbegin(); modifier != held.crend(); ++modifier)
        press(*modifier, false);
    // The release of the last key held comes last.
    return waitForReleases(releases + 1 + held.size());
}

// True means that the key was sent, not that the program has acted on it; the caller must wait for
// the effect itself.
bool XKeys::strike(Qt::Key key)
{
    if (!ready() || keysymOf(key) == 0)
        return false;
    press(keysymOf(key), true);
    press(keysymOf(key), false);
    reinterpret_cast<Sync>(x11->resolve("XSync"))(display, 0);
    return true;
}

bool XKeys::type(const QString &text)
{
    if (!ready())
        return false;
    const auto keycode = reinterpret_cast<KeysymToKeycode>(x11->resolve("XKeysymToKeycode"));
    // The whole text is checked before the first key, so a refused text leaves nothing half typed.
    // A keycode of 0 means that the keyboard has no key for the character.
    for (const QChar character : text) {
        // Their keysyms are their codes, on keys of their own in every layout's first level.
        if (!character.isDigit()
            && !(character >= QLatin1Char('a') && character <= QLatin1Char('z'))
            && character != QLatin1Char(' '))
            return false;
        if (keycode(display, character.unicode()) == 0)
            return false;
    }
    // Taken before any key is sent: "a1 " waits for three more releases, and an empty text is done
    // at once.
    const int expected = releases + text.size();
    for (const QChar character : text) {
        press(character.unicode(), true);
        press(character.unicode(), false);
    }
    return waitForReleases(expected);
}

bool XKeys::clickMouse(const QWidget *widget)
{
    const auto move = reinterpret_cast<FakeMotionEvent>(xtst->resolve("XTestFakeMotionEvent"));
    const auto button = reinterpret_cast<FakeButtonEvent>(xtst->resolve("XTestFakeButtonEvent"));
    if (!ready() || !move || !button)
        return false;
    const QPoint middle = widget->mapToGlobal(widget->rect().center());
    const int expected = buttonReleases + 1;
    // Screen -1 means the one the pointer is on. The pointer must move before the button goes
    // down, as the server delivers the click to whatever lies under it.
    move(display, -1, middle.x(), middle.y(), 0);
    button(display, 1, 1, 0);
    button(display, 1, 0, 0);
    reinterpret_cast<Sync>(x11->resolve("XSync"))(display, 0);
    return QTest::qWaitFor([this, expected] { return buttonReleases >= expected; });
}
