#ifndef PAGEBORDERS_H
#define PAGEBORDERS_H

#include <QLine>
#include <QList>
#include <QPair>
#include <QPen>
#include <QRgb>
#include <QVector>

class QPainter;

// The pen of a cell's border line: weight in device pixels, solid whatever its line style.
QPen borderPen(int weight, QRgb colour);

// The border lines of one page, gathered by pen and drawn over its cells at once: a line two
// cells share is drawn once, and the lines of a row or a column that meet are drawn as one, so
// that a page of a thousand cells writes a few dozen lines instead of four per cell.
class PageBorders
{
public:
    void add(const QLine &line, int weight, QRgb colour);
    // Draws the lines gathered, each pen's after the pen first added before them, and forgets
    // them.
    void draw(QPainter *painter);

private:
    using Pen = QPair<int, QRgb>;
    struct PenLines
    {
        Pen pen;
        QVector<QLine> horizontal;
        QVector<QLine> vertical;
    };
    QList<PenLines> m_lines;
};

#endif // PAGEBORDERS_H
