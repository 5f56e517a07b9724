#ifndef DLGCALENDAR_H
#define DLGCALENDAR_H

#include "qmodmainwindow.h"

class PanelCalendar;
class PanelCalendarr;

// The window of a date field's calendar; closes on the first day clicked. Esc moves the
// selection back to today.
class DlgCalendar : public QModMainWindow
{
    Q_OBJECT
public:
    // date: the field's text, "dd.MM.yyyy"
    DlgCalendar(QWidget *parent, const QString &date);

    PanelCalendar *panel = nullptr;

    // Takes the start date in place of a title: the window is always "Выбор даты".
    void setup(const QString &date) override;

public slots:
    void operateClearing() override;
};

// The stand-alone date picker window; the caller connects its panel's CalendarrClose(QDate)
// and may retitle it. Closes on the first day clicked.
class DlgCalendarr : public QModMainWindow
{
    Q_OBJECT
public:
    explicit DlgCalendarr(QWidget *parent);

    PanelCalendarr *panel = nullptr;

public slots:
    void operateClearing() override;

private:
    void setupCalendar();
};

#endif // DLGCALENDAR_H
