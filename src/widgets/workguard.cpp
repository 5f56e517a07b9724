/*
 * Filters the events of the whole application, because each child widget receives its own clicks
 * and keys, and narrows them to those of the worker's window. A close or Esc is remembered and
 * calls cancel(); the destructor then delivers it. Other windows, such as a message box, stay
 * usable.
 */
#include "workguard.h"

#include <QCoreApplication>
#include <QKeyEvent>

WorkGuard::WorkGuard(QWidget *worker, QWidget *cancelControl, const std::function<void()> &cancel)
    : window(worker ? worker->window() : nullptr)
    , cancelControl(cancelControl)
    , cancel(cancel)
{
    QCoreApplication::instance()->installEventFilter(this);
}

// A held close outranks a held Esc. Both are queued, so they arrive when this filter is gone and
// cannot catch them again.
WorkGuard::~WorkGuard()
{
    // Queued, so that the work's own callers have returned before the window goes.
    if (closePending && window)
        QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
    else if (escapeReceiver)
        QCoreApplication::postEvent(
            escapeReceiver, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
}

bool WorkGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (!window || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (widget->window() != window)
        return false;
    switch (event->type()) {
    case QEvent::Close:
        // A widget embedded in the window may close; only the window's own close is held back.
        if (widget != window)
            return false;
        event->ignore();
        closePending = true;
        cancel();
        return true;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            escapeReceiver = widget;
            cancel();
            return true;
        }
        break;
    case QEvent::ShortcutOverride:
        // Taken, so that no shortcut of the window starts an action; the key itself is refused.
        event->accept();
        return true;
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        break;
    default:
        return false;
    }
    // True swallows the event; only input aimed at the cancel control itself gets through.
    return widget != cancelControl;
}
