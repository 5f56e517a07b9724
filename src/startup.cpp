/*
 * Takes a program from its settings file to an open database connection. startApplication() runs
 * the steps in order: load the settings and apply the look, get the login data from the settings
 * or the dialog, then connect. The login and connection steps read the shared iniSettings, so
 * prepareApplication() has to succeed before them. Connections are registered with Qt under a
 * name, by which openProgramDatabase() and closeConnection() find them again.
 */
#include "startup.h"

#include "QGUIExtender.h"
#include "commonutilities.h"
#include "qinifile.h"
#include "qlogindialog.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTranslator>

QIniFile iniSettings;

// The [necessary] rules match widgets on which a property of that name is set. They are more
// specific than the plain QComboBox:focus and :on rules, so a necessary combo box keeps its
// reddish border although those rules come later.
QString applicationStyleSheet()
{
    return QStringLiteral(
        "*[necessary]:focus, QComboBox[necessary]:on {border: 2px groove rgb(180, 100, 100); "
        "border-radius:3px;}"
        "QComboBox:focus, QComboBox:on {border: 1px groove rgb(0, 0, 100); border-radius:2px;}"
        "QComboBox:disabled {background-color:rgb(207, 203, 195)}"
        "QComboBox {border: 1px groove gray; border-radius: 2px; padding: 1px 18px 1px 3px; "
        "min-width: 6em;}"
        "QComboBox::drop-down {subcontrol-origin: padding; subcontrol-position: top right; "
        "width: 15px; border-left-width: 1px; border-left-color: darkgray;border-left-style: "
        "solid; background-color: rgb(207, 203, 195);}"
        "QComboBox::down-arrow {image:url(:/images/res/down_arrow.png);}"
        "QComboBox::down-arrow:on {top: 1px;}"
        "QComboBox::drop-down:hover {background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
        "stop: 0 #475988, stop: 0.18 #bab8b5, stop: 0.8 #bab8b5, stop: 1.0 #475988);}"
        "QToolTip { color: #ffffff; background-color: #2a82da; border: 1px solid white; }");
}

bool prepareApplication(QApplication *app, const QString &iniName)
{
    // Loading comes first, so a failed load leaves the report files and the look untouched.
    if (!iniSettings.load(iniName))
        return false;
    removeFiles(QStringLiteral("Reports"), { QStringLiteral("report*.xml") });
    removeFiles(QStringLiteral("Reports"), { QStringLiteral("report*.xlsx") });
    applyLook(app);
    return true;
}

void applyLook(QApplication *app)
{
    QApplication::setStyle(QStringLiteral("plastique"));
    // The locale codec stays UTF-8: switching it to Windows-1251 would make every Cyrillic
    // file name unreachable on Linux. Formats kept in Windows-1251 use legacy8BitCodec().
    auto *translator = new QTranslator(app);
    // Without the translation resource the start goes on, and Qt's own texts stay untranslated.
    // The translator belongs to the application object, which deletes it.
    if (translator->load(QStringLiteral(":/lang/res/qt_ru")))
        QCoreApplication::installTranslator(translator);
    app->setStyleSheet(applicationStyleSheet());
}

void setLockWait(QSqlDatabase &db, int milliseconds)
{
    if (db.driverName() == QLatin1String("QSQLITE")) {
        // setConnectOptions() replaces all options set earlier, so each branch passes its complete
        // string. Drivers other than these two keep theirs.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(milliseconds));
    } else if (db.driverName() == QLatin1String("QPSQL")) {
        // A server that takes the connection and never answers would hold the program for
        // good: connecting gives up after the user's PGCONNECT_TIMEOUT, or else ours.
        const QString connectTimeout = qEnvironmentVariableIsSet("PGCONNECT_TIMEOUT")
            ? QString()
            : QStringLiteral("connect_timeout=%1;").arg(connectTimeoutSeconds);
        // With 5000 ms and no PGCONNECT_TIMEOUT this gives "connect_timeout=10;options='-c
        // lock_timeout=5000 -c standard_conforming_strings=on'". The single quotes keep both -c
        // settings, with their spaces, in one connection option.
        db.setConnectOptions(connectTimeout
                             + QStringLiteral("options='-c lock_timeout=%1 "
                                              "-c standard_conforming_strings=on'")
                                   .arg(milliseconds));
    }
}

bool openConnection(const QString &driver, ConnectionSettings *settings,
                    const QString &connectionName)
{
    if (!settings)
        return false;
    // Registers the connection under its name, replacing one already registered so. It stays
    // registered when opening fails, until closeConnection() removes it.
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, connectionName);
    db.setHostName(iniSettings.value(QStringLiteral("Server")));
    // "ServerPG" counts only when "Server" is empty or absent.
    if (db.hostName().isEmpty())
        db.setHostName(iniSettings.value(QStringLiteral("ServerPG")));
    db.setDatabaseName(settings->databaseName);
    db.setUserName(settings->userName);
    db.setPassword(settings->password);
    // Has to precede open(), since connect options take effect only when a connection is opened.
    setLockWait(db);
    const bool opened = db.open();
    // SQLite keeps added functions per open connection, so they can be registered only after
    // open().
    if (opened && driver == QLatin1String("QSQLITE"))
        registerUnicodeFunctions(db);
    if (db.lastError().isValid())
        QMessageBox::critical(nullptr, QObject::tr("Ошибка"), db.lastError().text(),
                              QMessageBox::Ok);
    return opened;
}

namespace {

void showConnectionFailure(const QString &text)
{
    QMessageBox::critical(nullptr, QObject::tr("Ошибка"), text, QMessageBox::Ok);
}

// What makes the database unusable: a table that cannot be read, or on SQLite a damaged file;
// no error when it is sound.
QSqlError databaseDamage(const QSqlDatabase &db, const QStringList &tables)
{
    for (const QString &table : tables) {
        QSqlQuery query(db);
        // The condition is false for any row, so nothing is fetched, yet the statement still fails
        // when the table is missing or may not be read.
        if (!query.exec(QStringLiteral("SELECT 1 FROM %1 WHERE 1 = 0").arg(table)))
            return query.lastError();
    }
    if (db.driverName() != QLatin1String("QSQLITE"))
        return QSqlError();
    QSqlQuery check(db);
    // The argument 1 ends the check at the first problem; a sound file yields the single row "ok".
    if (!check.exec(QStringLiteral("PRAGMA quick_check(1)")))
        return check.lastError();
    // The check lists what it found page by page; the message says it as SQLite itself does.
    if (check.next() && check.value(0).toString() != QLatin1String("ok"))
        return QSqlError(QStringLiteral("database disk image is malformed"), QString(),
                         QSqlError::StatementError);
    return QSqlError();
}

} // namespace

bool openProgramDatabase(const QString &driver, ConnectionSettings *settings,
                         const QString &connectionName, const QStringList &tables)
{
    if (!settings)
        return false;
    // SQLite would make an empty file of a missing database and leave it behind.
    if (driver == QLatin1String("QSQLITE") && !QFileInfo::exists(settings->databaseName)) {
        showConnectionFailure(
            QObject::tr("Не найден файл базы данных %1").arg(settings->databaseName));
        return false;
    }
    // openConnection() reports its own errors, so no second box is shown here.
    if (!openConnection(driver, settings, connectionName))
        return false;
    // The false asks for the registered connection as it is, without trying to open it again.
    const QSqlError damage = databaseDamage(QSqlDatabase::database(connectionName, false), tables);
    if (!damage.isValid())
        return true;
    showConnectionFailure(damage.text());
    return false;
}

void closeConnection(const QString &connectionName)
{
    {
        // The inner block destroys this handle before removeDatabase() runs; Qt warns that a
        // connection is still in use while a handle to it exists.
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

bool startApplication(QApplication *app, const QString &iniName, const QString &driver,
                      const QString &connectionName)
{
    if (!prepareApplication(app, iniName))
        return false;
    ConnectionSettings settings;
    // Any result but 1, such as the 0 of a cancelled dialog, ends the start before a connection is
    // registered.
    if (getLoginData(&settings) != 1)
        return false;
    return openConnection(driver, &settings, connectionName);
}

int getLoginData(ConnectionSettings *settings)
{
    // A missing AutoLogin counts as 0, so the dialog is the default. The settings pointer must not
    // be null, as the values are written straight into it.
    if (iniSettings.intValue(QStringLiteral("AutoLogin"), 0) == 1) {
        settings->databaseName = iniSettings.value(QStringLiteral("Base"));
        settings->userName = iniSettings.value(QStringLiteral("User"));
        settings->password = iniSettings.value(QStringLiteral("Password"));
        return 1;
    }
    const QString comment = iniSettings.value(QStringLiteral("Comment"));
    const QString password = iniSettings.value(QStringLiteral("Password"));
    const QString user = iniSettings.value(QStringLiteral("User"));
    const QString bases = iniSettings.value(QStringLiteral("Base"));
    return QLoginDialog::getLogin(nullptr, bases, user, password, comment, settings, QString(), 0);
}
