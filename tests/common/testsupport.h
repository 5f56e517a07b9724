#ifndef TESTSUPPORT_H
#define TESTSUPPORT_H

#include <QDialogButtonBox>
#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTimer>

// What a watched dialog showed.
struct SeenDialog
{
    QString className;
    QString title;
    QString text;
    int icon = 0; // QMessageBox::Icon for message boxes
};

// Answers message boxes and input dialogs as they appear, modal or not, and records them.
// Queue answers with answerNext(); a dialog without a queued answer is accepted with its
// default button (or Ok / Yes / the first button).
class DialogWatcher : public QObject
{
    Q_OBJECT
public:
    explicit DialogWatcher(QObject *parent = nullptr);
    ~DialogWatcher() override;

    void answerNext(QDialogButtonBox::StandardButton button);
    void answerNextInput(const QString &text);

    QList<SeenDialog> seen;
    int count() const { return seen.size(); }
    SeenDialog last() const { return seen.isEmpty() ? SeenDialog() : seen.last(); }
    QStringList titles() const;
    void clear() { seen.clear(); }

private:
    void poll();

    QTimer m_timer;
    QList<int> m_buttons;
    QStringList m_inputs;
};

// Collects Qt debug, warning and critical messages while it lives.
class DebugCapture
{
public:
    DebugCapture();
    ~DebugCapture();

    DebugCapture(const DebugCapture &) = delete;
    DebugCapture &operator=(const DebugCapture &) = delete;

    QStringList messages() const;
};

namespace TestDb {

// Runs every statement of an SQL file (statements end with ';' outside quotes); false and a
// warning on the first failure.
bool runSqlFile(QSqlDatabase db, const QString &path);
bool runSql(QSqlDatabase db, const QString &script);

// A fresh in-memory main database named "VT_BASE" with the project's schema, made current for
// every SQL helper; extraSql (optional) is run after the schema.
QSqlDatabase createMain(const QString &extraSql = QString(), bool withDemoData = false);

// A fresh in-memory FIAS database named "FIAS_BASE"; becomes fiasDatabase.
QSqlDatabase createFias(const QString &extraSql = QString(), bool withDemoData = false);

// Closes and removes a connection made by the functions above.
void drop(const QString &connectionName);

QString sourcePath(const QString &relative);

} // namespace TestDb

#endif // TESTSUPPORT_H
