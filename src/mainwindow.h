#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include <QMainWindow>

// The program's main window. Its menus and docks are not built yet.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
};

#endif // MAINWINDOW_H
