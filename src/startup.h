#ifndef STARTUP_H
#define STARTUP_H

#include <QString>

class QApplication;
class QIniFile;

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
bool openConnection(const QString &driver, ConnectionSettings *settings,
                    const QString &connectionName);
void closeConnection(const QString &connectionName);

#endif // STARTUP_H
