#include "application.h"

#include "QGUIExtender.h"
#include "commonSupport.h"
#include "globals.h"
#include "kladrindex.h"
#include "mainschema.h"
#include "mainwindow.h"
#include "qinifile.h"
#include "startup.h"
#include "terminationsignals.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QPalette>
#include <QPixmap>
#include <QSplashScreen>

#include <memory>

const QString serverSwitch = QStringLiteral("--server");

bool logOperations = false;
QString schemaPrefix;
QString currentYear;
QString currentMonth;
QString defaultFiasObject;
QString helpIndexFile;
QStringList helpDirectories;
KladrIndex kladrIndex;

// The program's own tables, which every database it is started on must hold.
static const QStringList mainTables { "vt_meetings", "vt_meeting_items", "vt_meeting_participants",
                                      "vt_votes",    "vt_protocol_app",  "vt_owners",
                                      "vt_inviteds", "Internal_Lists",   "Adjustment" };
static const QStringList fiasTables { "AddrOb", "House" };

static void initWidgetResources()
{
    Q_INIT_RESOURCE(widgets);
}

static void initUnloadResources()
{
    Q_INIT_RESOURCE(unload);
}

QString runUnload(const QString &mode, bool uniqueName, QString *failure)
{
    const QString autoUnload = iniSettings.value(QStringLiteral("AutoUnload"));
    // The dump connects as the program did: as the user who logged in, with the password that
    // let him in. Without a login, as the first of the users the settings offer (the key may
    // hold the login dialog's whole list), with the settings' password.
    const bool loggedIn = !mainDatabase.userName().isEmpty();
    const QString password
        = loggedIn ? mainDatabase.password() : iniSettings.value(QStringLiteral("Password"));
    const QString user = loggedIn ? mainDatabase.userName()
                                  : iniSettings.value(QStringLiteral("User"))
                                        .split(QLatin1Char(','), Qt::SkipEmptyParts)
                                        .value(0)
                                        .trimmed();
    const QString server = iniSettings.value(QStringLiteral("Server"));
    const QString dumpPath = iniSettings.value(QStringLiteral("DumpPath"));
    const QString unloadPath = iniSettings.value(QStringLiteral("UnloadPath"));
    return spaceCommonSupport::unloadBase(unloadPath, dumpPath, server, user, password, mode,
                                          autoUnload, uniqueName, false, failure);
}

bool applyColorScheme(QApplication *app, const QString &fileName)
{
    if (fileName.isEmpty())
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    app->setStyleSheet(QString::fromUtf8(bytes));
    // The style etches a disabled text with the light colour of the default palette: on a
    // scheme's dark button that shadow doubles every letter.
    QPalette palette = app->palette();
    palette.setColor(QPalette::Disabled, QPalette::Light, Qt::transparent);
    app->setPalette(palette);
    return true;
}

void setCurrentPeriod(const QDate &today)
{
    currentYear = QString::number(today.year());
    currentMonth = QString::number(today.month());
}

int runApplication(int argc, char **argv)
{
    logOperations = false;
    auto app = std::make_unique<QApplication>(argc, argv);
    initWidgetResources();
    const QString iniName = QStringLiteral("Veltrana.ini");
    const QString driver = QStringLiteral("QSQLITE");
    ConnectionSettings connection;
    schemaPrefix = QString();
    if (QApplication::arguments().contains(serverSwitch)) {
        // The main database on the settings file's PostgreSQL server, after a login.
        if (!startApplication(app.get(), iniName, QStringLiteral("QPSQL"),
                              QStringLiteral("VT_BASE")))
            return 1;
    } else {
        if (!prepareApplication(app.get(), iniName))
            return 1;
        connection.databaseName = QStringLiteral("vt_demo");
        if (!openProgramDatabase(driver, &connection, QStringLiteral("VT_BASE"), mainTables))
            return 1;
    }
    // A database of an earlier build is brought up before anything reads it.
    if (!MainSchema::bringUpAtStart(QSqlDatabase::database(QStringLiteral("VT_BASE"), false)))
        return 1;
    spaceCommonSupport::initMonthNames();
    setCurrentDatabase(QStringLiteral("VT_BASE"));

    connection.databaseName = QStringLiteral("fias_demo");
    // A missing or damaged address database would fail every address look-up with a window.
    if (!openProgramDatabase(driver, &connection, QStringLiteral("FIAS_BASE"), fiasTables))
        return 1;
    fiasDatabase = QSqlDatabase::database(QStringLiteral("FIAS_BASE"), true);

    defaultFiasObject = adjustmentValue(QStringLiteral("44"), QString());

    auto splash = std::make_unique<QSplashScreen>(QPixmap(QStringLiteral(":/images/res/logo.png")));
    splash->showMessage(QStringLiteral("Идет загрузка приложения"),
                        Qt::AlignHCenter | Qt::AlignBottom | Qt::AlignVCenter, Qt::black);
    splash->show();
    initUnloadResources();
    runUnload(QStringLiteral("before"));

    applyColorScheme(app.get(), iniSettings.value(QStringLiteral("ColorScheme")));
    setCurrentPeriod(QDate::currentDate());

    // Maximised before it is first mapped: a window shown and at once maximised asks the window
    // manager for two changes while it is still being mapped. The splash stays until the main
    // window is on screen.
    auto mainWindow = std::make_unique<MainWindow>();
    mainWindow->showMaximized();
    splash->finish(mainWindow.get());

    // Logging off or shutting down with the program open closes its main window as the user
    // does, so that the run ends the usual way, its unload "after" included; a second request
    // during that unload waits for it. Taken over only here: a close before the event loop
    // runs would not end it.
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::received, mainWindow.get(),
                     &QWidget::close);
    const int result = QApplication::exec();

    runUnload(QStringLiteral("after"));
    mainWindow.reset();
    splash.reset();
    return result;
}
