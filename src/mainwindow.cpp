#include "mainwindow.h"

#include <QIcon>
#include <QSqlDatabase>

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowIcon(QIcon(QStringLiteral(":/images/res/meeting.ico")));
    setWindowTitle(QSqlDatabase::database(QStringLiteral("VT_BASE"), false).databaseName());
}
