#ifndef MEETINGPAPERSTEST_H
#define MEETINGPAPERSTEST_H

#include <QObject>
#include <QString>

// A test of every paper of a meeting, as buildMeetingDocument names them, one test function a
// paper so that each stays within its time on a slow machine.
class MeetingPapersTest : public QObject
{
    Q_OBJECT

protected:
    // Adds the data of the paper's test function.
    virtual void addCases(const QString &document) = 0;
    // Tests the paper on the current data row.
    virtual void check(const QString &document) = 0;

private slots:
    void registerList_data() { addCases(QStringLiteral("register")); }
    void registerList() { check(QStringLiteral("register")); }
    void notice_data() { addCases(QStringLiteral("notice")); }
    void notice() { check(QStringLiteral("notice")); }
    void ballots_data() { addCases(QStringLiteral("ballots")); }
    void ballots() { check(QStringLiteral("ballots")); }
    void results_data() { addCases(QStringLiteral("results")); }
    void results() { check(QStringLiteral("results")); }
    void protocol_data() { addCases(QStringLiteral("protocol")); }
    void protocol() { check(QStringLiteral("protocol")); }
};

#endif // MEETINGPAPERSTEST_H
