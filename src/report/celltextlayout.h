#ifndef CELLTEXTLAYOUT_H
#define CELLTEXTLAYOUT_H

#include "xmlreport.h"

#include <QFont>
#include <QRectF>
#include <QString>
#include <QTextLayout>

class QPainter;

// The font of a cell record: its family and point size, bold and normal as weights 75 and 50,
// italic and underline.
QFont cellTextFont(const CellFont &font);

// A cell's text broken into lines the way the report painter draws it, in pixels of a 96 dpi
// screen whatever the desktop's or the device's resolution: long words break anywhere when they
// do not fit, line breaks in the text are kept. A row fitted to this height holds exactly the
// lines that are painted.
class CellTextLayout
{
public:
    // The room a cell gives its text: one screen pixel is kept free on either side.
    static qreal textWidth(qreal cellWidth) { return cellWidth - 2; }

    CellTextLayout(const QFont &font, const QString &text, qreal width, int horizontal, bool wrap);

    CellTextLayout(const CellTextLayout &) = delete;
    CellTextLayout &operator=(const CellTextLayout &) = delete;

    qreal height() const { return m_height; }
    // Draws the lines into box, given in screen pixels of the painter's present transform,
    // placed in it by the vertical alignment code; what does not fit in the box is cut at its
    // edges.
    void draw(QPainter *painter, const QRectF &box, int vertical) const;

private:
    QTextLayout m_layout;
    qreal m_height = 0;
};

#endif // CELLTEXTLAYOUT_H
