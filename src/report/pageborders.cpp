#include "pageborders.h"

#include "reportdom.h"

#include <QPainter>

#include <algorithm>

namespace {

// The lines of one direction sorted along their common axis and joined where they overlap or
// end on neighbouring dots, as cells rounded to device pixels do; each runs from its smaller
// end. The square caps (or a hairline's end dots) cover the same dots either way.
QVector<QLine> joined(QVector<QLine> lines, bool horizontal)
{
    // Position across the direction, then the start and the end along it.
    const auto across = [horizontal](const QLine &l) { return horizontal ? l.y1() : l.x1(); };
    const auto start = [horizontal](const QLine &l) { return horizontal ? l.x1() : l.y1(); };
    const auto end = [horizontal](const QLine &l) { return horizontal ? l.x2() : l.y2(); };
    for (QLine &line : lines) {
        if (start(line) > end(line))
            line = QLine(line.p2(), line.p1());
    }
    std::sort(lines.begin(), lines.end(), [&](const QLine &a, const QLine &b) {
        return across(a) != across(b) ? across(a) < across(b) : start(a) < start(b);
    });
    QVector<QLine> result;
    for (const QLine &line : qAsConst(lines)) {
        if (!result.isEmpty() && across(result.last()) == across(line)
            && start(line) <= end(result.last()) + 1) {
            if (end(line) > end(result.last())) {
                QLine &last = result.last();
                last = horizontal ? QLine(last.x1(), last.y1(), line.x2(), last.y2())
                                  : QLine(last.x1(), last.y1(), last.x2(), line.y2());
            }
            continue;
        }
        result << line;
    }
    return result;
}

} // namespace

QPen borderPen(int weight, QRgb colour)
{
    return QPen(reportdom::opaque(colour), weight, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

void PageBorders::add(const QLine &line, int weight, QRgb colour)
{
    const Pen pen(weight, colour);
    auto lines = std::find_if(m_lines.begin(), m_lines.end(),
                              [&pen](const PenLines &known) { return known.pen == pen; });
    if (lines == m_lines.end())
        lines = m_lines.insert(m_lines.end(), PenLines { pen, {}, {} });
    // A cell's sides are horizontal or vertical; a dot counts as horizontal.
    (line.y1() == line.y2() ? lines->horizontal : lines->vertical) << line;
}

void PageBorders::draw(QPainter *painter)
{
    for (const PenLines &lines : qAsConst(m_lines)) {
        painter->setPen(borderPen(lines.pen.first, lines.pen.second));
        painter->drawLines(joined(lines.horizontal, true));
        painter->drawLines(joined(lines.vertical, false));
    }
    m_lines.clear();
}
