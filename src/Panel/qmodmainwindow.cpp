#include "qmodmainwindow.h"

#include "QGUIExtenderGui.h"

#include <QAction>
#include <QHBoxLayout>
#include <QScreen>
#include <QShowEvent>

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
    setFixedSize(fittedSize(QSize(available.width(), available.height() - 30)));
}

QSize QModMainWindow::fittedSize(const QSize &room) const
{
    // The preferred sizes are laid out for fonts at 96 dpi; the 125 % setting of a desktop
    // (120 dpi) makes every text a quarter wider.
    const qreal scale = qMax(1.0, logicalDpiX() / 96.0);
    QSize size(qRound(preferredWidth * scale), qRound(preferredHeight * scale));
    size = size.expandedTo(minimumSizeHint());
    // The window manager's title bar: the title in a bold font beside three buttons about as
    // wide as the bar is high.
    QFont titleFont = font();
    titleFont.setBold(true);
    const QFontMetrics title(titleFont);
    size.setWidth(qMax(size.width(), title.horizontalAdvance(windowTitle()) + 4 * title.height()));
    return size.boundedTo(room);
}

void QModMainWindow::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        const QSize before = size();
        fitToDesktop();
        // A window moved elsewhere since it was centred stays where it was put.
        if (centred && pos() == centredAt && size() != before)
            moveToCenter();
    }
    QMainWindow::showEvent(event);
}

void QModMainWindow::moveToCenter()
{
    const QWidget *parent = parentWidget();
    if (!parent)
        moveToScreenCentre(this, screen());
    else
        move(parent->x() + (parent->width() - 1) / 2 - (width() - 1) / 2,
             parent->y() + (parent->height() - 1) / 2 - (height() - 1) / 2);
    centred = true;
    centredAt = pos();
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
