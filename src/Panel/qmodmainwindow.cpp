#include "qmodmainwindow.h"

#include "QGUIExtenderGui.h"

#include <QAction>
#include <QHBoxLayout>
#include <QScreen>

QModMainWindow::QModMainWindow(QWidget *parent, int width, int height)
    : QMainWindow(parent)
    , preferredWidth(width)
    , preferredHeight(height)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

void QModMainWindow::setup(const QString &title)
{
    setWindowTitle(title);
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("QModMainWindow"));
    fitToDesktop();

    centralWidget = new QWidget(this);
    centralWidget->setObjectName(QStringLiteral("centralWidget"));
    mainHLayout = new QHBoxLayout(centralWidget);
    mainHLayout->setObjectName(QStringLiteral("mainHLayout"));
    mainHLayout->setSpacing(3);
    mainHLayout->setContentsMargins(2, 2, 2, 2);
    setCentralWidget(centralWidget);

    windowAction = new QAction(title, this);
    connect(windowAction, &QAction::triggered, this, &QWidget::showNormal);
    connect(windowAction, &QAction::triggered, this, &QWidget::raise);
}

void QModMainWindow::fitToDesktop()
{
    const QRect available = screen()->availableGeometry();
    setFixedSize(qMin(preferredWidth, available.width()),
                 qMin(preferredHeight, available.height() - 30));
}

void QModMainWindow::moveToCenter()
{
    const int halfWidth = (width() - 1) / 2;
    const int halfHeight = (height() - 1) / 2;
    if (const QWidget *parent = parentWidget()) {
        move(parent->x() + (parent->width() - 1) / 2 - halfWidth,
             parent->y() + (parent->height() - 1) / 2 - halfHeight);
        return;
    }
    const QRect available = screen()->availableGeometry();
    move((available.left() + available.right()) / 2 - halfWidth,
         (available.top() + available.bottom()) / 2 - halfHeight);
}

bool QModMainWindow::eventFilter(QObject *watched, QEvent *event)
{
    switch (keyAction(watched, event)) {
    case KeyNone:
        return QMainWindow::eventFilter(watched, event);
    case KeyHandled:
        break;
    case KeyClear:
        operateClearing();
        break;
    case KeyDelete:
        operateDeletion();
        break;
    case KeyRefresh:
        operateRefreshing();
        break;
    case KeyHelp:
        operateHelp();
        break;
    }
    return true;
}

void QModMainWindow::operateClearing() { }

void QModMainWindow::operateDeletion() { }

void QModMainWindow::operateRefreshing() { }

void QModMainWindow::operateHelp()
{
    openHelp(objectName());
}
