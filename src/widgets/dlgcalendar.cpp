/*
 * Puts a calendar panel into a small window that closes as soon as the panel reports a clicked
 * day. Both window classes build the panel first, then call installFilterOnChildren and
 * moveToCenter, and hand operateClearing on to the panel.
 */
#include "dlgcalendar.h"

#include "QGUIExtenderGui.h"
#include "panelcalendar.h"

#include <QHBoxLayout>

namespace {

void setupCalendarWindow(QModMainWindow *window)
{
    // The qualified call skips virtual dispatch: through DlgCalendar's override of setup it would
    // come straight back here and recurse without end.
    window->QModMainWindow::setup(QObject::tr("Выбор даты"));
    // The top flag bit asks for no full-screen button; only macOS knows it.
    window->setWindowFlags(Qt::Dialog | Qt::WindowFullscreenButtonHint);
    window->setWindowModality(Qt::WindowModal);
}

} // namespace

DlgCalendar::DlgCalendar(QWidget *parent, const QString &date)
    : QModMainWindow(parent, 200, 200)
{
    setup(date);
    installFilterOnChildren(this, this);
    moveToCenter();
}

void DlgCalendar::setup(const QString &date)
{
    setupCalendarWindow(this);
    panel = new PanelCalendar(centralWidget, date);
    mainHLayout->addWidget(panel);
    // The signal's date is dropped, since close takes no argument; a caller that wants the day
    // connects to the panel itself.
    connect(panel, &PanelCalendar::CalendarClose, this, &QWidget::close);
}

void DlgCalendar::operateClearing()
{
    panel->operateClearing();
}

DlgCalendarr::DlgCalendarr(QWidget *parent)
    : QModMainWindow(parent, 200, 200)
{
    setupCalendar();
    installFilterOnChildren(this, this);
    moveToCenter();
}

void DlgCalendarr::setupCalendar()
{
    setupCalendarWindow(this);
    panel = new PanelCalendarr(centralWidget);
    mainHLayout->addWidget(panel);
    connect(panel, &PanelCalendarr::CalendarrClose, this, &QWidget::close);
}

void DlgCalendarr::operateClearing()
{
    panel->operateClearing();
}
