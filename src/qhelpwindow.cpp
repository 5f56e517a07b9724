#include "qhelpwindow.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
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

    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect available = screen->availableGeometry();
        const QRect frame = geometry();
        move((available.left() + available.right()) / 2 - (frame.right() - frame.left()) / 2,
             (available.top() + available.bottom()) / 2 - (frame.bottom() - frame.top()) / 2);
    }
    raise();
    setWindowState(Qt::WindowMaximized);
    show();
}
