/*
 * Joins a date field and a calendar button in one row. A click opens a new calendar on the field's
 * present text, and the day it sends back goes through dateChanged() and setText() into the field,
 * which normalises it.
 */
#include "qdatelineeditwithcalendar.h"

#include "dlgcalendar.h"
#include "panelcalendar.h"
#include "qdatelineedit.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>

QDateLineEditWithCalendar::QDateLineEditWithCalendar(QWidget *parent, bool liveMask)
    : QWidget(parent)
    , liveMask(liveMask)
{
    // The form helpers know the field by this name.
    setObjectName(QStringLiteral("QDateLineEditWithCalendar"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    mainHLayout = new QHBoxLayout(this);
    mainHLayout->setObjectName(QStringLiteral("mainHLayout"));
    mainHLayout->setSpacing(1);
    mainHLayout->setContentsMargins(1, 1, 1, 1);
    // The selector relies on the object name set above and on the button being a direct child;
    // changing either drops these sizes.
    setStyleSheet(QStringLiteral(
        "QWidget#QDateLineEditWithCalendar > QPushButton {padding: 0 0 0 0;min-width: "
        "18px;min-height: 12px;border-radius: 3px;}"));

    dateEdit = new QDateLineEdit(this, liveMask);
    setFocusProxy(dateEdit);
    mainHLayout->addWidget(dateEdit);

    pbCalendar = new QPushButton(tr("..."), this);
    pbCalendar->setAutoDefault(false);
    const int side = dateEdit->height();
    pbCalendar->setMaximumSize(side, side);
    pbCalendar->resize(side, side);
    // Tab passes from the date straight to the next input.
    pbCalendar->setFocusPolicy(Qt::NoFocus);
    mainHLayout->addWidget(pbCalendar);
    connect(pbCalendar, &QPushButton::clicked, this,
            &QDateLineEditWithCalendar::pbCalendar_clicked);
}

void QDateLineEditWithCalendar::pbCalendar_clicked()
{
    auto *calendar = new DlgCalendar(QApplication::activeWindow(), dateEdit->dateText(false));
    connect(calendar->panel, &PanelCalendar::CalendarClose, this,
            &QDateLineEditWithCalendar::dateChanged);
    // Global coordinates put the window one pixel below the field: a field at (1, 1) and 24 high
    // gives (1, 26) within this widget.
    calendar->move(mapToGlobal(QPoint(dateEdit->x(), dateEdit->y() + dateEdit->height() + 1)));
    calendar->show();
}

void QDateLineEditWithCalendar::setText(const QString &str)
{
    dateEdit->setText(str);
}

void QDateLineEditWithCalendar::dateChanged(QDate newDate)
{
    // An invalid date turns into an empty text here, which empties the field.
    setText(newDate.toString(QStringLiteral("dd.MM.yyyy")));
}
