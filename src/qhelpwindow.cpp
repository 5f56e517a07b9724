/*
 * Builds the window around one web view and shows it from the constructor itself, so creating the
 * object is all a caller does. pageUrl keeps the address first asked for.
 */
#include "qhelpwindow.h"

#include "QGUIExtenderGui.h"

#include <QGuiApplication>
#include <QPainter>
#include <QWebView>

QHelpWindow::QHelpWindow(QWidget *parent, const QUrl &url)
    : QMainWindow(parent)
    , pageUrl(url)
    , view(new QWebView(this))
{
    setWindowTitle(tr("Помощь"));
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("QHelpWindow"));
    view->setUrl(pageUrl);
    view->setRenderHints(QPainter::RenderHints());
    setCentralWidget(view);

    moveToScreenCentre(this, QGuiApplication::primaryScreen());
    raise();
    setWindowState(Qt::WindowMaximized);
    show();
}
