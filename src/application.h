#ifndef APPLICATION_H
#define APPLICATION_H

#include <QString>

class QApplication;
class QDate;

// The program's whole run: start-up, event loop and shut-down; returns the exit code.
int runApplication(int argc, char **argv);

// Replaces the application style sheet by the scheme file's text up to its first NUL byte.
bool applyColorScheme(QApplication *app, const QString &fileName);

// Sets currentYear and currentMonth from the date, without leading zeros.
void setCurrentPeriod(const QDate &today);

#endif // APPLICATION_H
