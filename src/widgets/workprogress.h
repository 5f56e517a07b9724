#ifndef WORKPROGRESS_H
#define WORKPROGRESS_H

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

class QProgressDialog;

// A long piece of work on the GUI thread, such as building or painting a document of a large
// house: the wait cursor from its start and, once it has lasted a while, a window naming the
// work with a busy bar. The work's loops call keepResponsive(), which repaints the windows a
// few times a second while a piece of work is under way (taking no input meanwhile) and does
// nothing otherwise, so the engines need not know who runs them.
class WorkProgress
{
public:
    // The window shows after showAfterMs milliseconds of work; by default after the window delay.
    explicit WorkProgress(const QString &name, int showAfterMs = -1);
    ~WorkProgress();

    WorkProgress(const WorkProgress &) = delete;
    WorkProgress &operator=(const WorkProgress &) = delete;

    static void keepResponsive();
    // The delay before the window of work begun afterwards shows, unless its work names one:
    // 2 s, which a test shortens to see the window of a short piece of work.
    static void setWindowDelay(int ms);

private:
    void repaint();

    const QString m_name;
    const int m_showAfterMs;
    QElapsedTimer m_started;
    QElapsedTimer m_painted;
    QPointer<QProgressDialog> m_window;
    WorkProgress *m_outer;

    // The innermost piece of work under way: the one keepResponsive() speaks for.
    static WorkProgress *s_current;
    static int s_windowDelayMs;
};

// What work gives, done under a WorkProgress of that name.
template<typename Work> auto underProgress(const QString &name, Work work)
{
    const WorkProgress progress(name);
    return work();
}

#endif // WORKPROGRESS_H
