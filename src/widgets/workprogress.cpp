/*
 * Keeps the application painting during long work on the GUI thread. Live objects form a stack
 * through s_current and m_outer, so they must be destroyed in the reverse order of their creation,
 * as scopes do. keepResponsive() serves the innermost one, at most once per repaint interval.
 */
#include "workprogress.h"

#include <QApplication>
#include <QProgressDialog>

namespace {

const int repaintIntervalMs = 100;

} // namespace

WorkProgress *WorkProgress::s_current = nullptr;
int WorkProgress::s_windowDelayMs = 2000;

WorkProgress::WorkProgress(const QString &name, int showAfterMs)
    : m_name(name)
    , m_showAfterMs(showAfterMs >= 0 ? showAfterMs : s_windowDelayMs)
    , m_outer(s_current)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_started.start();
    m_painted.start();
    s_current = this;
}

WorkProgress::~WorkProgress()
{
    s_current = m_outer;
    // The pointer is null if the dialog's parent has already deleted it, and deleting null does
    // nothing.
    delete m_window;
    QApplication::restoreOverrideCursor();
}

void WorkProgress::keepResponsive()
{
    if (s_current && s_current->m_painted.elapsed() >= repaintIntervalMs)
        s_current->repaint();
}

void WorkProgress::setWindowDelay(int ms)
{
    s_windowDelayMs = ms;
}

void WorkProgress::repaint()
{
    // Only a call can show the window: with a delay of 2000 ms, work whose last call comes at 1990
    // ms never gets one.
    if (!m_window && m_started.elapsed() >= m_showAfterMs) {
        m_window = new QProgressDialog(m_name, QString(), 0, 0, QApplication::activeWindow());
        m_window->setWindowTitle(QCoreApplication::translate("WorkProgress", "Подождите"));
        m_window->setWindowModality(Qt::ApplicationModal);
        m_window->setMinimumDuration(0);
        m_window->setAutoClose(false);
        m_window->setAutoReset(false);
        m_window->show();
    }
    // Input waits for the work's end: a click now would start other work inside this one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Restarted after the events, so slow painting does not eat into the interval.
    m_painted.start();
}
