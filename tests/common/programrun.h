#ifndef PROGRAMRUN_H
#define PROGRAMRUN_H

#include <QApplication>
#include <QStringList>
#include <QtTest>

// A test program that also stands in for the program: started again by ProgramRun::run, it runs
// the program's own entry, answers each message box with Ok, closes the main window once the
// event loop runs (as a user would; runUntilSignalled leaves it open) and tells on its standard
// output what it saw, one line each.
// Before it closes the main window it may trigger menu actions of it and minimise the windows
// they open.
namespace ProgramRun {

struct Result
{
    bool finished = false;
    int exitCode = -1;
    QStringList seen; // "box|<icon>|<title>|<text>", "main window" or "minimised|<title>"
};

bool isProgramRun();
int runProgram(int argc, char **argv);
Result run(const QString &folder, const QStringList &arguments = QStringList(),
           const QStringList &actionsBeforeClosing = QStringList());
// The program is left open once its main window shows, then sent the signals, in that order
// and at once, as the system does when the user logs off.
Result runUntilSignalled(const QString &folder, const QStringList &arguments,
                         const QList<int> &signalsSent);
// As many copies of the program in one folder, each left open until all their main windows
// show, then sent the signals at once, as when several operators close together.
QList<Result> runCopiesUntilSignalled(int copies, const QString &folder,
                                      const QStringList &arguments, const QList<int> &signalsSent);

// An SQLite database file built from SQL files of the source tree.
bool buildSqliteDatabase(const QString &path, const QStringList &sqlFiles);

} // namespace ProgramRun

// The test program's entry: the tests, or the program run that the tests start.
#define VT_PROGRAM_RUN_MAIN(TestClass)                                                             \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        if (ProgramRun::isProgramRun())                                                            \
            return ProgramRun::runProgram(argc, argv);                                             \
        QApplication app(argc, argv);                                                              \
        TestClass test;                                                                            \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }

#endif // PROGRAMRUN_H
