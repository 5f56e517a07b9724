#include "celltextlayout.h"

#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTextOption>

namespace {

// Qt gives a font a whole number of pixels: resolved for a screen of 96 dots per inch a
// 10-point font would be 13 pixels, that is 9.75 points. A device of three times the screen's
// resolution holds every whole point size exactly; its layouts are scaled down to screen pixels.
const int referenceScale = 3;

QPaintDevice *referenceDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        const int dotsPerMetre = qRound(96 * referenceScale / 0.0254);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return &device;
}

// The font as spreadsheet programs set a cell's text: at its size and without kerning.
QFont referenceFont(const QFont &font)
{
    QFont face(font, referenceDevice());
    face.setKerning(false);
    return face;
}

// LibreOffice keeps a point free on either side of a cell's text, and its glyph advances are
// rounded: the lines it breaks a text into fit a room this many screen pixels narrower than the
// painter's.
const qreal spreadsheetMargin = 1;

// LibreOffice breaks a line after any hyphen, also before a digit ("285-35/012"), where the
// Unicode rules keep a number whole: a zero-width space after such a hyphen gives a layout that
// break too.
const QRegularExpression &hyphenBeforeDigit()
{
    static const QRegularExpression hyphen(QStringLiteral("-(?=\\d)"));
    return hyphen;
}

// Breaks the layout's text into lines of the width; the height of the lines, in the layout's
// units. Spreadsheet programs set a cell's lines their ascent and descent apart, without the
// font's leading.
qreal laidOutHeight(QTextLayout &layout, qreal width)
{
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(qMax<qreal>(width, 0));
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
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
    const QFont face = referenceFont(font);
    QTextOption option(horizontalFlag(horizontal));
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    // Advances that scale with the device, so that the printed lines are the measured ones.
    option.setUseDesignMetrics(true);
    const qreal room = width * referenceScale;
    m_layout.setText(lines);
    m_layout.setFont(face);
    m_layout.setTextOption(option);
    m_layout.setCacheEnabled(true);
    qreal height = laidOutHeight(m_layout, room);
    // The row is to hold the lines LibreOffice breaks the text into as well: where a line of
    // the painter's is too long for LibreOffice's room or a hyphen may end a line there, its
    // lines are laid out too.
    const qreal spreadsheetRoom = room - spreadsheetMargin * referenceScale;
    m_fitsOneLine = m_layout.lineCount() <= 1
        && (m_layout.lineCount() == 0 || m_layout.lineAt(0).naturalTextWidth() <= spreadsheetRoom);
    bool narrower = lines.contains(hyphenBeforeDigit());
    for (int i = 0; wrap && !narrower && i < m_layout.lineCount(); ++i)
        narrower = m_layout.lineAt(i).naturalTextWidth() > spreadsheetRoom;
    if (wrap && narrower) {
        QTextLayout spreadsheet(
            QString(lines).replace(hyphenBeforeDigit(), QStringLiteral("-\u200B")), face);
        spreadsheet.setTextOption(option);
        height = qMax(height, laidOutHeight(spreadsheet, spreadsheetRoom));
    }
    m_height = height / referenceScale;
}

qreal CellTextLayout::linesHeight(int count) const
{
    if (count <= 0 || m_layout.lineCount() == 0)
        return 0;
    const QTextLine last = m_layout.lineAt(qMin(count, m_layout.lineCount()) - 1);
    return (last.y() + last.height()) / referenceScale;
}

QString CellTextLayout::linesText(int first, int count) const
{
    const int lines = m_layout.lineCount();
    if (first >= lines || count <= 0)
        return QString();
    const int start = m_layout.lineAt(first).textStart();
    const int end = first + count < lines ? m_layout.lineAt(first + count).textStart()
                                          : m_layout.text().size();
    return m_layout.text().mid(start, end - start).replace(QChar::LineSeparator, QLatin1Char('\n'));
}

void CellTextLayout::draw(QPainter *painter, const QRectF &box, int vertical) const
{
    qreal top = box.top();
    if (vertical == ExcelCenter)
        top += (box.height() - m_height) / 2;
    else if (vertical == ExcelBottom)
        top += box.height() - m_height;
    const QPointF origin(box.left(), top);
    const QRectF bounds = m_layout.boundingRect();
    // What does not fit stays inside the cell, as text drawn into a rectangle does.
    const bool clip
        = !box.contains(QRectF(bounds.topLeft() / referenceScale, bounds.size() / referenceScale)
                            .translated(origin));
    painter->save();
    if (clip)
        painter->setClipRect(box, Qt::IntersectClip);
    painter->translate(origin);
    painter->scale(1.0 / referenceScale, 1.0 / referenceScale);
    m_layout.draw(painter, QPointF());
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

QSharedPointer<const CellTextLayout> CellTextLayouts::shared(const CellFont &font,
                                                             const QString &text, qreal width,
                                                             int horizontal, bool wrap)
{
    const Key key { font.name, font.size, font.flags, text, width, horizontal, wrap };
    auto known = m_layouts.constFind(key);
    if (known != m_layouts.constEnd())
        return *known;
    if (m_layouts.size() >= capacity)
        m_layouts.clear();
    return *m_layouts.insert(key,
                             QSharedPointer<const CellTextLayout>::create(cellTextFont(font), text,
                                                                          width, horizontal, wrap));
}
