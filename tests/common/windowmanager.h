#ifndef WINDOWMANAGER_H
#define WINDOWMANAGER_H

#include <QObject>

class QLibrary;
class QProcess;

// A window manager (openbox) on the test's X display for as long as the object lives, as on a
// user's desktop: it activates the window a closing dialog gives back, when it comes to it,
// after the program has gone on.
class WindowManager : public QObject
{
public:
    WindowManager();
    ~WindowManager() override;
    WindowManager(const WindowManager &) = delete;
    WindowManager &operator=(const WindowManager &) = delete;

    // Whether the manager has taken the display: it names itself on the root window.
    bool ready() const;

private:
    bool namesItself() const;

    QLibrary *x11 = nullptr;
    void *display = nullptr;
    QProcess *manager = nullptr;
    bool running = false;
};

#endif // WINDOWMANAGER_H
