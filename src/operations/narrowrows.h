#ifndef NARROWROWS_H
#define NARROWROWS_H

#include <QObject>
#include <QVector>

class QGridLayout;
class QWidget;

// Moves some widgets of a form's grid to rows under the others while the form is narrower than
// its rows need side by side, so that no caption is cut and no field squeezed; back where the
// form is wide enough again. Owned by the form.
class NarrowRows : public QObject
{
public:
    struct Place
    {
        QWidget *widget;
        int row, column, columns; // where the form is wide enough
        int narrowRow, narrowColumn, narrowColumns; // where it is not
        Qt::Alignment alignment = {};
        // The wide rows are kept only where they leave the widget its size hint, not its least
        // width alone.
        bool whole = false;
    };

    // Lays the widgets out at their wide places.
    NarrowRows(QWidget *form, QGridLayout *grid, const QVector<Place> &places);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The widgets under one another where the form is narrower than the wide rows need.
    void fitToWidth();
    void arrange(bool narrowRows);

    QWidget *form;
    QGridLayout *grid;
    const QVector<Place> places;
    bool narrow = false;
    int wideWidth = 0; // the form's least width with the widgets at their wide places
};

#endif // NARROWROWS_H
