#ifndef WORKGUARD_H
#define WORKGUARD_H

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

// Keeps a window whole while a long piece of work runs inside it on the GUI thread and lets
// events through: closing it or pressing Esc cancels the work and is carried out once the work
// has ended (and the guard is destroyed); any other click or key in the window is refused, so
// no second action starts under the first. Only the cancel control takes input meanwhile.
class WorkGuard : public QObject
{
    Q_OBJECT
public:
    WorkGuard(QWidget *worker, QWidget *cancelControl, const std::function<void()> &cancel);
    ~WorkGuard() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> window;
    QPointer<QWidget> cancelControl;
    std::function<void()> cancel;
    bool closePending = false;
    QPointer<QWidget> escapeReceiver;
};

#endif // WORKGUARD_H
