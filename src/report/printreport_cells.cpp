#include "printreport.h"

#include <QColor>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPen>
#include <QTextOption>

#include <qrencode.h>

namespace {

const QString qrPrefix = QStringLiteral("#QR#");
const QString imagePrefix = QStringLiteral("#Image#");

QColor opaque(QRgb colour)
{
    return QColor(qRed(colour), qGreen(colour), qBlue(colour));
}

Qt::Alignment horizontalAlignment(int code)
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

Qt::Alignment verticalAlignment(int code)
{
    switch (code) {
    case ExcelTop:
        return Qt::AlignTop;
    case ExcelCenter:
        return Qt::AlignVCenter;
    case ExcelBottom:
        return Qt::AlignBottom;
    default:
        return Qt::Alignment();
    }
}

} // namespace

void PrintReport::drawCell(QPainter *painter, const QDomElement &cell, int left, int top,
                           int defaultRowHeight)
{
    if (cell.isNull())
        return;
    const QDomElement style = report.effectiveCellStyle(cell);

    const int x1 = int((left + report.cellLeft(cell)) * scale);
    const int y1 = int(top * scale);
    const int x2 = int(report.cellWidth(cell) * scale + x1);
    const int y2 = int(report.mergedCellHeight(cell, true, defaultRowHeight) * scale + y1);

    QRgb interior = qRgb(255, 255, 255);
    if (report.readInterior(style, &interior))
        fillInterior(painter, x1, y1, x2, y2, interior);

    const QString text = report.cellText(cell);
    if (text.startsWith(qrPrefix)) {
        drawQrCode(painter, x1, y1, x2, y2, text.mid(qrPrefix.size()));
    } else if (text.startsWith(imagePrefix)) {
        drawImage(painter, x1, y1, x2, y2, QString(text).remove(imagePrefix));
    } else if (!text.isEmpty()) {
        CellAlignment alignment;
        CellFont font;
        font.name = QStringLiteral("Arial Cyr");
        report.readAlignment(style, &alignment);
        report.readFont(style, &font);
        drawCellText(painter, x1, y1, x2, y2, text, font, alignment);
    }

    // Each side runs from corner to corner, so neighbouring cells share their edge line.
    struct Side
    {
        int position;
        int xa, ya, xb, yb;
    };
    const Side sides[] = { { BorderLeft, x1, y2, x1, y1 },
                           { BorderTop, x1, y1, x2, y1 },
                           { BorderRight, x2, y1, x2, y2 },
                           { BorderBottom, x2, y2, x1, y2 } };
    for (const Side &side : sides) {
        BorderLine border;
        if (report.readBorder(style, side.position, &border) && border.lineStyle != 0)
            drawBorderLine(painter, side.xa, side.ya, side.xb, side.yb, border.weight,
                           border.colour);
    }
}

void PrintReport::fillInterior(QPainter *painter, int x1, int y1, int x2, int y2, QRgb colour)
{
    painter->save();
    painter->fillRect(QRect(QPoint(x1, y1), QPoint(x2, y2)), opaque(colour));
    painter->restore();
}

void PrintReport::drawCellText(QPainter *painter, int x1, int y1, int x2, int y2,
                               const QString &text, const CellFont &font,
                               const CellAlignment &alignment)
{
    if (text.isEmpty())
        return;
    painter->save();
    QFont face(font.name, font.size);
    face.setWeight(font.flags & FontBold ? QFont::Bold : QFont::Normal);
    face.setItalic(font.flags & FontItalic);
    face.setUnderline(font.flags & FontUnderline);
    painter->setFont(face);
    painter->setPen(opaque(font.colour));
    painter->setBrush(Qt::NoBrush);

    // One screen pixel of room to the left and right border.
    const QRectF textRect(x1 + scale, y1, (x2 - x1 + 1) - 2 * scale, y2 - y1 + 1);
    QTextOption option(horizontalAlignment(alignment.horizontal)
                       | verticalAlignment(alignment.vertical));
    option.setWrapMode(alignment.wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                      : QTextOption::NoWrap);

    if (alignment.rotation == 0) {
        painter->drawText(textRect, text, option);
    } else {
        painter->translate(alignment.rotation > 0 ? textRect.bottomLeft() : textRect.topRight());
        painter->rotate(-alignment.rotation);
        painter->drawText(QRectF(0, 0, textRect.height(), textRect.width()), text, option);
    }
    painter->restore();
}

void PrintReport::drawBorderLine(QPainter *painter, int xa, int ya, int xb, int yb, int weight,
                                 QRgb colour)
{
    painter->save();
    painter->setPen(QPen(opaque(colour), weight, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->drawLine(xa, ya, xb, yb);
    painter->restore();
}

void PrintReport::drawQrCode(QPainter *painter, int x1, int y1, int x2, int y2, const QString &text)
{
    QRcode *symbol = QRcode_encodeString(text.toUtf8().constData(), 1, QR_ECLEVEL_M, QR_MODE_8, 0);
    if (!symbol)
        return;
    const int width = qMax(symbol->width, 1);
    QImage image(width, width, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < symbol->width; ++y) {
        for (int x = 0; x < symbol->width; ++x) {
            if (symbol->data[y * symbol->width + x] & 1)
                image.setPixel(x, y, qRgb(0, 0, 0));
        }
    }
    painter->drawImage(QRect(x1, y1, x2 - x1 + 1, y2 - y1 + 1), image);
    QRcode_free(symbol);
}

void PrintReport::drawImage(QPainter *painter, int x1, int y1, int x2, int y2,
                            const QString &fileName)
{
    QImageReader reader(fileName);
    reader.setDecideFormatFromContent(true);
    const QImage picture = reader.read();
    if (picture.isNull())
        return;
    painter->drawImage(QRect(x1, y1, x2 - x1 + 1, y2 - y1 + 1), picture);
}
