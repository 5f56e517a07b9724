#ifndef STARTUP_H
#define STARTUP_H

#include <QString>
#include <QStringList>

class QApplication;
class QIniFile;
class QSqlDatabase;

// The login data of one connection.
struct ConnectionSettings
{
    QString databaseName;
    QString userName;
    QString password;
    bool spareFlag = false;
    QString spareText1;
    QString spareText2;
    QString spareText3;
    bool confirmedWithModifiers = false;
    bool savePassword = false;
};

extern QIniFile iniSettings;

bool prepareApplication(QApplication *app, const QString &iniName);
void applyLook(QApplication *app);
QString applicationStyleSheet();
// How long a statement waits for a lock that another program holds before it fails: a few
// seconds, so that a held database ends a save with one message instead of freezing it.
const int lockWaitMilliseconds = 5000;
// How long connecting to a PostgreSQL server may take before it fails, unless the environment's
// PGCONNECT_TIMEOUT says otherwise.
const int connectTimeoutSeconds = 10;
// Sets that wait, and on PostgreSQL the bound on connecting, on a connection not open yet. A
// server connection also reads string literals as the program writes them (quotes doubled,
// backslashes as they are), whatever the server's or the database's setting: the options go
// with every opening, a reconnection's too.
void setLockWait(QSqlDatabase &db, int milliseconds = lockWaitMilliseconds);
bool openConnection(const QString &driver, ConnectionSettings *settings,
                    const QString &connectionName);
// Opens a database the program keeps its data in, as openConnection does; a database file that
// is missing is not created, and a database that cannot be read or lacks one of the tables is
// refused with the critical box "Ошибка" like a connection that fails.
bool openProgramDatabase(const QString &driver, ConnectionSettings *settings,
                         const QString &connectionName, const QStringList &tables);
void closeConnection(const QString &connectionName);

// The login start-up of a server edition: settings, look, login data, one named connection;
// true when the connection is open.
bool startApplication(QApplication *app, const QString &iniName, const QString &driver,
                      const QString &connectionName);
// The login data from the settings (AutoLogin=1) or from the login dialog; 1 when there is
// login data to use, 0 when the dialog was cancelled.
int getLoginData(ConnectionSettings *settings);

#endif // STARTUP_H
