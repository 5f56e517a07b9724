/*
 * Paints single cells and the texts gathered from them. drawCell works out a cell's box in device
 * pixels, fills it and paints its content by kind: a QR code, a picture, turned text or upright
 * text. While gathering is set, upright texts and border lines are only stored, and drawPage has
 * them painted after the last cell, so that no later fill covers them. cellLook keeps what a style
 * paints under the style's id, which spares reading it again for the next cell. The worksheet must
 * be selected and scale set before a cell is drawn.
 */
#include "printreport.h"

#include "celltextlayout.h"
#include "reportdom.h"

#include <QColor>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPen>

#include <qrencode.h>

namespace {

const QString qrPrefix = QStringLiteral("#QR#");
const QString imagePrefix = QStringLiteral("#Image#");

// The order of CellLook::borders.
const int borderSides[] = { BorderLeft, BorderTop, BorderRight, BorderBottom };

} // namespace

// The returned reference points into cellLooks, so it must not be kept past setupSheet, which
// clears the hash.
const PrintReport::CellLook &PrintReport::cellLook(const QDomElement &cell)
{
    const QString id = report.effectiveStyleId(cell);
    auto known = cellLooks.constFind(id);
    if (known != cellLooks.constEnd())
        return *known;
    const QDomElement style = report.effectiveCellStyle(cell);
    CellLook look;
    look.filled = report.readInterior(style, &look.interior);
    look.font.name = QStringLiteral("Arial Cyr");
    report.readAlignment(style, &look.alignment);
    report.readFont(style, &look.font);
    // borderSides and the sides array in drawCell list the edges in the same order; changing one
    // alone would put borders on the wrong edges.
    for (int side = 0; side < 4; ++side)
        report.readBorder(style, borderSides[side], &look.borders[side]);
    return *cellLooks.insert(id, look);
}

void PrintReport::drawCell(QPainter *painter, const QDomElement &cell, int left, int top,
                           int defaultRowHeight)
{
    if (cell.isNull())
        return;
    const CellLook &look = cellLook(cell);

    const int x1 = reportdom::boundedPixels((double(left) + report.cellLeft(cell)) * scale);
    const int y1 = reportdom::boundedPixels(top * scale);
    // The right edge is the rounded left edge plus the scaled width. At scale 6.25 a cell from 0,
    // 100 pixels wide, ends at 625, which is also where a neighbour starting at 100 begins.
    const int x2 = reportdom::boundedPixels(report.cellWidth(cell) * scale + x1);
    const int y2 = reportdom::boundedPixels(
        report.mergedCellHeight(cell, true, defaultRowHeight) * scale + y1);

    if (look.filled)
        fillInterior(painter, x1, y1, x2, y2, look.interior);

    const QString text = report.cellText(cell);
    // The prefixes are tested first, so a code or a picture is painted at once even while
    // gathering, as is turned text.
    if (text.startsWith(qrPrefix))
        drawQrCode(painter, x1, y1, x2, y2, text.mid(qrPrefix.size()));
    else if (text.startsWith(imagePrefix))
        drawImage(painter, x1, y1, x2, y2, QString(text).remove(imagePrefix));
    else if (gathering && !text.isEmpty() && look.alignment.rotation == 0)
        pageTexts << PageText { QRect(QPoint(x1, y1), QPoint(x2, y2)), text, look.font,
                                look.alignment };
    else if (!text.isEmpty())
        drawCellText(painter, x1, y1, x2, y2, text, look.font, look.alignment);

    // Each side runs from corner to corner, so neighbouring cells share their edge line.
    const QLine sides[] = { QLine(x1, y2, x1, y1), QLine(x1, y1, x2, y1), QLine(x2, y1, x2, y2),
                            QLine(x2, y2, x1, y2) };
    for (int side = 0; side < 4; ++side) {
        const BorderLine &border = look.borders[side];
        if (border.lineStyle == 0)
            continue;
        const QLine &line = sides[side];
        if (gathering)
            pageBorders.add(line, border.weight, border.colour);
        else
            drawBorderLine(painter, line.x1(), line.y1(), line.x2(), line.y2(), border.weight,
                           border.colour);
    }
}

void PrintReport::fillInterior(QPainter *painter, int x1, int y1, int x2, int y2, QRgb colour)
{
    // Both corners belong to the rectangle: from 0 to 400 it covers 401 pixels.
    painter->fillRect(QRect(QPoint(x1, y1), QPoint(x2, y2)), reportdom::opaque(colour));
}

void PrintReport::drawCellText(QPainter *painter, int x1, int y1, int x2, int y2,
                               const QString &text, const CellFont &font,
                               const CellAlignment &alignment)
{
    if (text.isEmpty())
        return;
    painter->save();
    painter->setPen(reportdom::opaque(font.colour));
    painter->setBrush(Qt::NoBrush);

    // The lines are laid out in screen pixels and scaled onto the device, so that every device
    // breaks them where the row height was measured.
    const qreal width = (x2 - x1 + 1) / scale;
    const qreal height = (y2 - y1 + 1) / scale;
    if (alignment.rotation == 0) {
        painter->translate(x1, y1);
        painter->scale(scale, scale);
        drawUprightText(painter, QPointF(0, 0),
                        PageText { QRect(QPoint(x1, y1), QPoint(x2, y2)), text, font, alignment });
    } else {
        // Turned text runs along the cell's height, its lines across the cell's width.
        const QRectF textRect(x1 + scale, y1, (x2 - x1 + 1) - 2 * scale, y2 - y1 + 1);
        // QPainter turns clockwise for positive angles, hence the minus below. At 90 the text
        // starts at the bottom left and runs up; at -90 it starts at the top right and runs down.
        painter->translate(alignment.rotation > 0 ? textRect.bottomLeft() : textRect.topRight());
        painter->rotate(-alignment.rotation);
        painter->scale(scale, scale);
        const CellTextLayout &lines
            = report.cellTextLayout(font, text, height, alignment.horizontal, alignment.wrap);
        lines.draw(painter, QRectF(0, 0, height, CellTextLayout::textWidth(width)),
                   alignment.vertical);
    }
    painter->restore();
}

// The caller must have scaled the painter already. Only the size of the box is used here; the
// place comes from origin.
void PrintReport::drawUprightText(QPainter *painter, const QPointF &origin, const PageText &cell)
{
    const qreal width = (cell.box.width() + 1) / scale;
    const qreal height = (cell.box.height() + 1) / scale;
    const CellTextLayout &lines
        = report.cellTextLayout(cell.font, cell.text, CellTextLayout::textWidth(width),
                                cell.alignment.horizontal, cell.alignment.wrap);
    lines.draw(painter,
               QRectF(origin.x() + 1, origin.y(), CellTextLayout::textWidth(width), height),
               cell.alignment.vertical);
}

void PrintReport::drawPageTexts(QPainter *painter)
{
    // One scale for all of them: a painter state changed for each cell is written into the
    // PDF for each cell.
    painter->save();
    painter->scale(scale, scale);
    painter->setBrush(Qt::NoBrush);
    for (const PageText &cell : qAsConst(pageTexts)) {
        painter->setPen(reportdom::opaque(cell.font.colour));
        // The corner is divided by scale because the painter multiplies it again: 625 / 6.25 =
        // 100, painted at 625. scale must still be the one drawCell used.
        drawUprightText(painter, QPointF(cell.box.left(), cell.box.top()) / scale, cell);
    }
    painter->restore();
    // Without this the next page would paint these texts again.
    pageTexts.clear();
}

qreal PrintReport::paintedTextHeight(const QDomElement &cell) const
{
    const QString text = XmlReport::cellText(cell);
    return XmlReport::cellIsPicture(text) ? 0 : report.cellTextHeight(cell, text, false);
}

void PrintReport::drawBorderLine(QPainter *painter, int xa, int ya, int xb, int yb, int weight,
                                 QRgb colour)
{
    painter->setPen(borderPen(weight, colour));
    painter->drawLine(xa, ya, xb, yb);
}

void PrintReport::drawQrCode(QPainter *painter, int x1, int y1, int x2, int y2, const QString &text)
{
    // Version 1 is only the smallest size allowed; the library takes a larger one when the text
    // needs it. It returns null when the text fits no symbol, and no code is drawn then.
    QRcode *symbol = QRcode_encodeString(text.toUtf8().constData(), 1, QR_ECLEVEL_M, QR_MODE_8, 0);
    if (!symbol)
        return;
    const int width = qMax(symbol->width, 1);
    QImage image(width, width, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < symbol->width; ++y) {
        for (int x = 0; x < symbol->width; ++x) {
            // Modules lie row by row, one byte each, with black in the lowest bit: in a symbol 21
            // wide, x 3 and y 2 is byte 2 * 21 + 3 = 45.
            if (symbol->data[y * symbol->width + x] & 1)
                image.setPixel(x, y, qRgb(0, 0, 0));
        }
    }
    painter->drawImage(QRect(x1, y1, x2 - x1 + 1, y2 - y1 + 1), image);
    // The library allocated the symbol, so its own function must free it.
    QRcode_free(symbol);
}

void PrintReport::drawImage(QPainter *painter, int x1, int y1, int x2, int y2,
                            const QString &fileName)
{
    QImageReader reader(fileName);
    // The content decides the format, so a picture with a wrong extension can still be read.
    reader.setDecideFormatFromContent(true);
    const QImage picture = reader.read();
    if (picture.isNull())
        return;
    // The picture is stretched to the cell's box, whatever its own proportions.
    painter->drawImage(QRect(x1, y1, x2 - x1 + 1, y2 - y1 + 1), picture);
}
