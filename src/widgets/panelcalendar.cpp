/*
 * Wraps a month calendar in two panels that pass a clicked day on as their own signal, which the
 * owner connects to. Both get the same calendar from addCalendar and differ in the start date,
 * which only PanelCalendar takes.
 */
#include "panelcalendar.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QLocale>

namespace {

// Lays out the calendar both panels consist of; the panel connects its clicked(QDate).
QCalendarWidget *addCalendar(QGridLayout *gridLayout)
{
    gridLayout->setSpacing(1);
    gridLayout->setContentsMargins(1, 1, 1, 1);
    gridLayout->setColumnStretch(0, 1);
    auto *calendar = new QCalendarWidget(gridLayout->parentWidget());
    // Month and day names follow the program's language, not the system locale.
    calendar->setLocale(QLocale(QLocale::Russian, QLocale::Russia));
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    gridLayout->addWidget(calendar, 0, 0);
    return calendar;
}

} // namespace

// The calendar's initializer uses gridLayout, so the header must keep declaring gridLayout first.
PanelCalendar::PanelCalendar(QWidget *parent, const QString &date)
    : QWidget(parent)
    , gridLayout(new QGridLayout(this))
    , calendar(addCalendar(gridLayout))
{
    // "15.03.2024" selects that day, while "31.02.2024" gives an invalid date and leaves the
    // selection alone.
    const QDate start = QDate::fromString(date, QStringLiteral("dd.MM.yyyy"));
    if (start.isValid())
        calendar->setSelectedDate(start);
    connect(calendar, &QCalendarWidget::clicked, this, &PanelCalendar::DateChange);
}

void PanelCalendar::DateChange(QDate DataFromCalend)
{
    emit CalendarClose(DataFromCalend);
}

void PanelCalendar::operateClearing()
{
    // Selecting by code does not emit clicked, so no day is reported and the panel stays open on
    // today.
    calendar->setSelectedDate(QDate::currentDate());
}

PanelCalendarr::PanelCalendarr(QWidget *parent)
    : QWidget(parent)
    , gridLayout(new QGridLayout(this))
    , calendar(addCalendar(gridLayout))
{
    connect(calendar, &QCalendarWidget::clicked, this, &PanelCalendarr::DateChange);
}

void PanelCalendarr::DateChange(QDate DataFromCalend)
{
    emit CalendarrClose(DataFromCalend);
}

void PanelCalendarr::operateClearing()
{
    calendar->setSelectedDate(QDate::currentDate());
}
