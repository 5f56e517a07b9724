#include "narrowrows.h"

#include <QEvent>
#include <QGridLayout>
#include <QWidget>

NarrowRows::NarrowRows(QWidget *form, QGridLayout *grid, const QVector<Place> &places)
    : QObject(form)
    , form(form)
    , grid(grid)
    , places(places)
{
    arrange(false);
    form->installEventFilter(this);
}

bool NarrowRows::eventFilter(QObject *watched, QEvent *event)
{
    // A widget shown, hidden or retitled changes what the wide rows need; one shown while the
    // form was hidden is laid out when the form shows, without a request.
    const QEvent::Type type = event->type();
    if (watched == form && form->layout()
        && (type == QEvent::Resize || type == QEvent::LayoutRequest || type == QEvent::Show))
        fitToWidth();
    return QObject::eventFilter(watched, event);
}

void NarrowRows::fitToWidth()
{
    if (narrow && form->width() < wideWidth)
        return;
    // The width the wide rows need is known only while they stand: they are tried, and leave at
    // once where they do not fit.
    if (narrow)
        arrange(false);
    wideWidth = form->layout()->minimumSize().width();
    for (const Place &place : places) {
        if (place.whole && !place.widget->isHidden())
            wideWidth += qMax(0,
                              place.widget->sizeHint().width()
                                  - (place.widget->minimumWidth() > 0
                                         ? place.widget->minimumWidth()
                                         : place.widget->minimumSizeHint().width()));
    }
    if (form->width() < wideWidth)
        arrange(true);
}

void NarrowRows::arrange(bool narrowRows)
{
    for (const Place &place : places) {
        grid->removeWidget(place.widget);
        if (narrowRows)
            grid->addWidget(place.widget, place.narrowRow, place.narrowColumn, 1,
                            place.narrowColumns, place.alignment);
        else
            grid->addWidget(place.widget, place.row, place.column, 1, place.columns,
                            place.alignment);
    }
    narrow = narrowRows;
    // The form's layout has already handled the event that called for this: it lays the rows
    // out anew at once rather than show them cut until the next request.
    if (form->layout())
        form->layout()->activate();
}
