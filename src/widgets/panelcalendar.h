#ifndef PANELCALENDAR_H
#define PANELCALENDAR_H

#include <QDate>
#include <QWidget>

class QCalendarWidget;
class QGridLayout;

// The month calendar behind a date field's button: opens on the field's date and reports the
// day clicked.
class PanelCalendar : public QWidget
{
    Q_OBJECT
public:
    // date: "dd.MM.yyyy"; an empty or invalid text leaves the calendar on today.
    PanelCalendar(QWidget *parent, const QString &date);

    QGridLayout *gridLayout;
    QCalendarWidget *calendar;

signals:
    void CalendarClose(QDate);

public slots:
    void DateChange(QDate DataFromCalend);
    void operateClearing();
};

// The stand-alone date picker: opens on today and reports the day clicked.
class PanelCalendarr : public QWidget
{
    Q_OBJECT
public:
    explicit PanelCalendarr(QWidget *parent);

    QGridLayout *gridLayout;
    QCalendarWidget *calendar;

signals:
    void CalendarrClose(QDate);

public slots:
    void DateChange(QDate DataFromCalend);
    void operateClearing();
};

#endif // PANELCALENDAR_H
