/*
 * Runs openbox on the X11 display for as long as the object lives, and tells whether it is in
 * charge of the windows. Xlib is loaded at run time, so its functions are looked up by name and
 * cast to the pointer types below. The constructor opens a display connection, starts the process
 * and polls namesItself; ready reports the outcome.
 */
#include "windowmanager.h"

#include <QLibrary>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace {

using OpenDisplay = void *(*)(const char *);
using CloseDisplay = int (*)(void *);
using DefaultRootWindow = unsigned long (*)(void *);
using InternAtom = unsigned long (*)(void *, const char *, int);
using GetWindowProperty
    = int (*)(void *, unsigned long, unsigned long, long, long, int, unsigned long, unsigned long *,
              int *, unsigned long *, unsigned long *, unsigned char **);
using Free = int (*)(void *);

} // namespace

WindowManager::WindowManager()
    : x11(new QLibrary(QStringLiteral("X11"), 6))
    , manager(new QProcess(this))
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    // Returning here or below leaves the process unstarted, so ready() is false.
    if (program.isEmpty() || !x11->load())
        return;
    if (auto open = reinterpret_cast<OpenDisplay>(x11->resolve("XOpenDisplay")))
        display = open(nullptr);
    if (!display)
        return;
    manager->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    manager->start(program, { QStringLiteral("--sm-disable") });
    // A started process does not manage windows yet, so this waits until it has announced itself
    // on the root window.
    running = manager->waitForStarted() && QTest::qWaitFor([this] { return namesItself(); });
}

WindowManager::~WindowManager()
{
    if (manager->state() != QProcess::NotRunning) {
        manager->terminate();
        if (!manager->waitForFinished())
            manager->kill();
        // Reaps a killed process; returns at once if it has already ended.
        manager->waitForFinished();
    }
    if (display) {
        if (auto close = reinterpret_cast<CloseDisplay>(x11->resolve("XCloseDisplay")))
            close(display);
    }
    // Deleted last, as XCloseDisplay is resolved through it; it has no parent, unlike the process.
    delete x11;
}

// The state is asked anew, since the manager may have ended after a good start.
bool WindowManager::ready() const
{
    return running && manager->state() == QProcess::Running;
}

bool WindowManager::namesItself() const
{
    const auto root = reinterpret_cast<DefaultRootWindow>(x11->resolve("XDefaultRootWindow"));
    const auto atom = reinterpret_cast<InternAtom>(x11->resolve("XInternAtom"));
    const auto property = reinterpret_cast<GetWindowProperty>(x11->resolve("XGetWindowProperty"));
    const auto release = reinterpret_cast<Free>(x11->resolve("XFree"));
    if (!root || !atom || !property || !release)
        return false;
    unsigned long type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *value = nullptr;
    // XA_WINDOW is 33.
    const int status
        = property(display, root(display), atom(display, "_NET_SUPPORTING_WM_CHECK", 0), 0, 1, 0,
                   33, &type, &format, &count, &after, &value);
    if (value)
        release(value);
    // A missing property also gives status 0, but with a count of 0.
    return status == 0 && count == 1;
}
