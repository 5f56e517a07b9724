#ifndef CELLTEXTLAYOUT_H
#define CELLTEXTLAYOUT_H

#include "xmlreport.h"

#include <QFont>
#include <QHash>
#include <QRectF>
#include <QSharedPointer>
#include <QString>
#include <QTextLayout>

class QPainter;

// The font of a cell record: its family and point size, bold and normal as weights 75 and 50,
// italic and underline.
QFont cellTextFont(const CellFont &font);

// A cell's text broken into lines the way the report painter draws it, in pixels of a 96 dpi
// screen whatever the desktop's or the device's resolution: long words break anywhere when they
// do not fit, line breaks in the text are kept. A row fitted to this height holds the lines
// that are painted, and those LibreOffice breaks the text into.
class CellTextLayout
{
public:
    // The room a cell gives its text: one screen pixel is kept free on either side.
    static qreal textWidth(qreal cellWidth) { return cellWidth - 2; }

    CellTextLayout(const QFont &font, const QString &text, qreal width, int horizontal, bool wrap);

    CellTextLayout(const CellTextLayout &) = delete;
    CellTextLayout &operator=(const CellTextLayout &) = delete;

    qreal height() const { return m_height; }
    int lineCount() const { return m_layout.lineCount(); }
    // Whether the text stands on one line in the room the painter and LibreOffice give it.
    bool fitsOneLine() const { return m_fitsOneLine; }
    // The height in screen pixels of the first count lines as the painter draws them.
    qreal linesHeight(int count) const;
    // The text of count lines from first, its line breaks as "\n".
    QString linesText(int first, int count) const;
    // Draws the lines into box, given in screen pixels of the painter's present transform,
    // placed in it by the vertical alignment code; what does not fit in the box is cut at its
    // edges.
    void draw(QPainter *painter, const QRectF &box, int vertical) const;

private:
    QTextLayout m_layout;
    qreal m_height = 0;
    bool m_fitsOneLine = true;
};

// Cell texts laid out once and reused: a report repeats a few texts ("1/1", the column heads, the
// vote words) in most of its cells, and the painter meets again the texts its rows were fitted to.
class CellTextLayouts
{
public:
    // Valid until the next call.
    const CellTextLayout &layout(const CellFont &font, const QString &text, qreal width,
                                 int horizontal, bool wrap)
    {
        return *shared(font, text, width, horizontal, wrap);
    }
    // Valid while it is held, whatever the cache does meanwhile.
    QSharedPointer<const CellTextLayout> shared(const CellFont &font, const QString &text,
                                                qreal width, int horizontal, bool wrap);

private:
    struct Key
    {
        QString fontName;
        int fontSize;
        int fontFlags;
        QString text;
        qreal width;
        int horizontal;
        bool wrap;

        bool operator==(const Key &other) const;
    };
    friend uint qHash(const Key &key, uint seed);

    // Enough for the distinct texts of a house of a few thousand premises; beyond it the cache
    // starts afresh rather than keep the order of use of every entry.
    static const int capacity = 20000;
    QHash<Key, QSharedPointer<const CellTextLayout>> m_layouts;
};

#endif // CELLTEXTLAYOUT_H
