#ifndef REPORTDOM_H
#define REPORTDOM_H

// Small readers and writers of SpreadsheetML attributes shared by the report engine.

#include <QColor>
#include <QDomElement>
#include <QList>
#include <QPair>
#include <QString>
#include <QtGlobal>

#include <cmath>

namespace reportdom {

// Attribute values are held far beyond any sheet's limits (1,048,576 rows, 16,384 columns,
// 409 points) yet where sums and products of them stay inside an int.
constexpr int attributeBound = 1 << 24;

// An attribute read as an integer: fallback when absent, 0 when it is not an integer ("10.5").
inline int attributeInt(const QDomElement &element, const QString &name, int fallback = 0)
{
    if (!element.hasAttribute(name))
        return fallback;
    return qBound(-attributeBound, element.attribute(name).toInt(), attributeBound);
}

// An attribute read as a decimal number with a point: fallback when absent, 0 when unreadable
// or not finite ("nan", "inf").
inline double attributeNumber(const QDomElement &element, const QString &name, double fallback = 0)
{
    if (!element.hasAttribute(name))
        return fallback;
    const double value = element.attribute(name).toDouble();
    return std::isfinite(value) ? qBound(-double(attributeBound), value, double(attributeBound))
                                : 0;
}

// A style's colour as the painter draws it: the file's colours carry no transparency.
inline QColor opaque(QRgb colour)
{
    return QColor(qRed(colour), qGreen(colour), qBlue(colour));
}

// A length in device pixels truncated to an int: not a number reads as 0, and a product of
// extreme sizes is held where sums of them cannot overflow.
inline int boundedPixels(double pixels)
{
    const double bound = 1e9;
    return std::isnan(pixels) ? 0 : int(std::trunc(qBound(-bound, pixels, bound)));
}

// Points divided by a scale, truncated to whole pixels. The tiny allowance keeps a width
// written as 6 × 0.87 = "5.22" points at 6 pixels when read back: the quotient of the rounded
// decimal and the single-precision factor falls just short of 6.
// Sizes beyond any sheet are held at a bound that sums of thousands of rows cannot overflow.
inline int truncatedPixels(double points, double scale)
{
    const double bound = 100000;
    if (scale == 0 || !std::isfinite(points / scale))
        return 0;
    const double pixels = points / scale;
    return int(std::trunc(qBound(-bound, pixels + (pixels < 0 ? -1e-4 : 1e-4), bound)));
}

// A number in its shortest decimal form with at most six significant digits and a point.
inline QString shortNumber(double value)
{
    return QString::number(value, 'g', 6);
}

inline QDomElement nextRow(const QDomElement &row)
{
    return row.nextSiblingElement(QStringLiteral("Row"));
}

inline QDomElement previousRow(const QDomElement &row)
{
    return row.previousSiblingElement(QStringLiteral("Row"));
}

// The node after node in document order, staying below parent; null after the last.
inline QDomNode nextDescendant(QDomNode node, const QDomNode &parent)
{
    if (node.hasChildNodes())
        return node.firstChild();
    while (node != parent && node.nextSibling().isNull())
        node = node.parentNode();
    return node == parent ? QDomNode() : node.nextSibling();
}

// The first element of that tag anywhere below parent, in document order; the walk stops there.
inline QDomElement firstDescendant(const QDomNode &parent, const QString &tag)
{
    for (QDomNode node = parent.firstChild(); !node.isNull(); node = nextDescendant(node, parent)) {
        if (node.isElement() && node.nodeName() == tag)
            return node.toElement();
    }
    return QDomElement();
}

// One piece of a page header or footer section: a text, or a field by its code ('P' the page
// number, 'N' the page count, 'A' the sheet name, 'D' the date, 'T' the time, 'F' the file name).
struct HeaderFooterRun
{
    QChar field; // null for a text
    QString text;
};

// The left, centre and right sections of a header or footer text in Excel's codes ("&L", "&C",
// "&R"); text before any section code is centred. Font codes are passed over and "&&" is "&".
QList<QList<HeaderFooterRun>> headerFooterSections(const QString &data);

// The SpreadsheetML names of Excel's codes, as styles write them.
using CodeNames = QList<QPair<int, QString>>;
const CodeNames &horizontalNames();
const CodeNames &verticalNames();
const CodeNames &lineStyleNames();
const CodeNames &borderPositionNames(); // in the order Left, Top, Right, Bottom

// The name of a code; empty when the list does not hold it.
QString nameOfCode(const CodeNames &names, int code);
// The code of a name; fallback when the list does not hold it.
int codeOfName(const CodeNames &names, const QString &name, int fallback);

} // namespace reportdom

#endif // REPORTDOM_H
