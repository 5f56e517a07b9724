#ifndef TERMINATIONSIGNALS_H
#define TERMINATIONSIGNALS_H

#include <QObject>

class QSocketNotifier;

// The system's requests to end the run, SIGTERM (logging off, shutting down) and SIGHUP (the
// session or terminal gone; logging off sends both), turned into the signal received() of the
// event loop, where the program can end as the user ends it. While the object lives the
// requests no longer end the process at once. One object at a time.
class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

signals:
    void received();

private:
    void readRequest();

    QSocketNotifier *m_notifier = nullptr;
};

#endif // TERMINATIONSIGNALS_H
