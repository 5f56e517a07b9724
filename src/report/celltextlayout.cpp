#include "celltextlayout.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextOption>

namespace {

// Fonts are resolved for a device of 96 dots per inch, so that the lines do not depend on the
// desktop's logical resolution.
QPaintDevice *screenReference()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        const int dotsPerMetre = qRound(96 / 0.0254);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return &device;
}

Qt::Alignment horizontalFlag(int code)
{
    switch (code) {
    case ExcelCenter:
        return Qt::AlignHCenter;
    case ExcelRight:
        return Qt::AlignRight;
    default:
        return Qt::AlignLeft;
    }
}

} // namespace

QFont cellTextFont(const CellFont &font)
{
    QFont face(font.name);
    if (font.size > 0)
        face.setPointSize(font.size);
    face.setWeight((font.flags & FontBold) ? QFont::Bold : QFont::Normal);
    face.setItalic(font.flags & FontItalic);
    face.setUnderline(font.flags & FontUnderline);
    return face;
}

CellTextLayout::CellTextLayout(const QFont &font, const QString &text, qreal width, int horizontal,
                               bool wrap)
{
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
    m_layout.setText(lines);
    m_layout.setFont(QFont(font, screenReference()));
    QTextOption option(horizontalFlag(horizontal));
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    // Advances that scale with the device, so that the printed lines are the measured ones.
    option.setUseDesignMetrics(true);
    m_layout.setTextOption(option);
    m_layout.setCacheEnabled(true);
    // The font's leading stands between lines, not above the first.
    const qreal leading = QFontMetricsF(m_layout.font()).leading();
    m_layout.beginLayout();
    for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
        if (line.lineNumber() > 0)
            m_height += leading;
        line.setLineWidth(qMax<qreal>(width, 0));
        line.setPosition(QPointF(0, m_height));
        m_height += line.height();
    }
    m_layout.endLayout();
}

void CellTextLayout::draw(QPainter *painter, const QRectF &box, int vertical) const
{
    qreal top = box.top();
    if (vertical == ExcelCenter)
        top += (box.height() - m_height) / 2;
    else if (vertical == ExcelBottom)
        top += box.height() - m_height;
    const QPointF origin(box.left(), top);
    // What does not fit stays inside the cell, as text drawn into a rectangle does.
    const bool clip = !box.contains(m_layout.boundingRect().translated(origin));
    if (clip) {
        painter->save();
        painter->setClipRect(box, Qt::IntersectClip);
    }
    m_layout.draw(painter, origin);
    if (clip)
        painter->restore();
}

bool CellTextLayouts::Key::operator==(const Key &other) const
{
    return fontName == other.fontName && fontSize == other.fontSize && fontFlags == other.fontFlags
        && text == other.text && width == other.width && horizontal == other.horizontal
        && wrap == other.wrap;
}

uint qHash(const CellTextLayouts::Key &key, uint seed)
{
    // The text tells most keys apart; a column's width and font seldom change.
    // Excel's alignment codes are negative (-4108 centres): shift them as unsigned values.
    return qHash(key.text, seed) ^ qHash(key.width) ^ (uint(key.fontSize) << 8)
        ^ (uint(key.horizontal) << 4) ^ (uint(key.fontFlags) << 1) ^ uint(key.wrap);
}

const CellTextLayout &CellTextLayouts::layout(const CellFont &font, const QString &text,
                                              qreal width, int horizontal, bool wrap)
{
    const Key key { font.name, font.size, font.flags, text, width, horizontal, wrap };
    auto known = m_layouts.constFind(key);
    if (known != m_layouts.constEnd())
        return **known;
    if (m_layouts.size() >= capacity)
        m_layouts.clear();
    return **m_layouts.insert(key,
                              QSharedPointer<const CellTextLayout>::create(
                                  cellTextFont(font), text, width, horizontal, wrap));
}
