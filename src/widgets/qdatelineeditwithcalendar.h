#ifndef QDATELINEEDITWITHCALENDAR_H
#define QDATELINEEDITWITHCALENDAR_H

#include <QDate>
#include <QWidget>

class QDateLineEdit;
class QHBoxLayout;
class QPushButton;

// The date field of the editing panels: a date field with a button "..." that opens a month
// calendar under it and writes the day clicked into the field.
class QDateLineEditWithCalendar : public QWidget
{
    Q_OBJECT
public:
    QDateLineEditWithCalendar(QWidget *parent, bool liveMask);

    bool liveMask;
    QHBoxLayout *mainHLayout;
    QDateLineEdit *dateEdit; // the panels read and write the date here
    QPushButton *pbCalendar;

signals:
    void buttonClicked();

public slots:
    void pbCalendar_clicked();
    void setText(const QString &str);
    // Shows the date picked in the calendar; not an edit of the user's, so no
    // textEditingFinished().
    void dateChanged(QDate newDate);
};

#endif // QDATELINEEDITWITHCALENDAR_H
