#include "qmodmainwindow.h"

#include "QGUIExtenderGui.h"

#include <QAction>
#include <QHBoxLayout>
#include <QScreen>

// A window with a parent blocks it: as a dialog it is transient for the parent, and the window
// manager keeps it above the parent, so that a click on the parent cannot bury it.
QModMainWindow::QModMainWindow(QWidget *parent, int width, int height)
    : QMainWindow(parent, parent ? Qt::Dialog : Qt::Widget)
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
    const QWidget *parent = parentWidget();
    if (!parent) {
        moveToScreenCentre(this, screen());
        return;
    }
    move(parent->x() + (parent->width() - 1) / 2 - (width() - 1) / 2,
         parent->y() + (parent->height() - 1) / 2 - (height() - 1) / 2);
}

bool QModMainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (runKeyOperation(watched, event,
                        { [this] { operateClearing(); }, [this] { operateDeletion(); },
                          [this] { operateRefreshing(); }, [this] { operateHelp(); } }))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

void QModMainWindow::operateClearing() { }

void QModMainWindow::operateDeletion() { }

void QModMainWindow::operateRefreshing() { }

void QModMainWindow::operateHelp()
{
    openHelp(objectName());
}
