#ifndef APPLICATION_H
#define APPLICATION_H

#include <QString>

class QApplication;
class QDate;

// The program's argument that starts it on a PostgreSQL server: the login start-up opens the
// main database there; the FIAS database stays the demo one.
extern const QString serverSwitch;

// The program's whole run: start-up, event loop and shut-down; returns the exit code.
int runApplication(int argc, char **argv);

// Unloads the main database with the settings file's keys: mode "before" or "after" around the
// run, an empty mode on demand; a unique name carries the time to the millisecond. Returns the
// backup's name; failure, when given, gets why a dump that ran did not succeed.
QString runUnload(const QString &mode, bool uniqueName = false, QString *failure = nullptr);

// Replaces the application style sheet by the scheme file's text up to its first NUL byte.
bool applyColorScheme(QApplication *app, const QString &fileName);

// Sets currentYear and currentMonth from the date, without leading zeros.
void setCurrentPeriod(const QDate &today);

#endif // APPLICATION_H
