/*
 * Checks how PrintReport paints one spreadsheet cell by drawing it into an in-memory image and
 * comparing exact pixel colours. A test builds its rows as XML text, loads them into the painter's
 * report, draws the first cell at (10, 10) and then reads back fill, borders, symbol, picture or
 * text from the image. Expected positions follow from 96 pixels per inch, so a point is 4/3 of a
 * pixel. The page metrics are shared by the whole run and are set once, before the first test.
 */
#include "pagemetrics.h"
#include "printreport.h"
#include "reportfixtures.h"
#include "testsupport.h"

#include <QDesktopServices>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QtTest>

#include <qrencode.h>

namespace {

// Opaque colours, since qRgb sets alpha to 255. That lets them be compared with == against what
// QImage::pixel returns for an RGB32 image.
const QRgb white = qRgb(255, 255, 255);
const QRgb red = qRgb(255, 0, 0);
const QRgb green = qRgb(0, 255, 0);
const QRgb blue = qRgb(0, 0, 255);
const QRgb black = qRgb(0, 0, 0);

// Styles of the fixtures: the default font, a green cell with thin red borders, thick blue
// borders, a fill without colour, text turned by 90 and -90 degrees.
const char *const styles
    = "<Style ss:ID=\"Default\"><Font ss:FontName=\"Arial\"/></Style>"
      "<Style ss:ID=\"boxed\"><Interior ss:Color=\"#00FF00\" ss:Pattern=\"Solid\"/><Borders>"
      "<Border ss:Position=\"Left\" ss:LineStyle=\"Continuous\" ss:Weight=\"1\" "
      "ss:Color=\"#FF0000\"/>"
      "<Border ss:Position=\"Top\" ss:LineStyle=\"Continuous\" ss:Weight=\"1\" "
      "ss:Color=\"#FF0000\"/>"
      "<Border ss:Position=\"Right\" ss:LineStyle=\"Continuous\" ss:Weight=\"1\" "
      "ss:Color=\"#FF0000\"/>"
      "<Border ss:Position=\"Bottom\" ss:LineStyle=\"Continuous\" ss:Weight=\"1\" "
      "ss:Color=\"#FF0000\"/>"
      "</Borders></Style>"
      "<Style ss:ID=\"thick\"><Borders>"
      "<Border ss:Position=\"Top\" ss:LineStyle=\"Dash\" ss:Weight=\"3\" ss:Color=\"#0000FF\"/>"
      "<Border ss:Position=\"Bottom\" ss:Weight=\"3\" ss:Color=\"#0000FF\"/>"
      "</Borders></Style>"
      "<Style ss:ID=\"blank\"><Interior/></Style>"
      "<Style ss:ID=\"turned\"><Alignment ss:Rotate=\"90\"/><Font ss:Size=\"12\"/></Style>"
      "<Style ss:ID=\"turnedBack\"><Alignment ss:Rotate=\"-90\"/><Font ss:Size=\"12\"/></Style>";

// The closing quote of the style attribute comes directly before the extra part, so extra
// attributes must bring their own leading space: " ss:MergeDown=\"1\"" gives ss:StyleID="boxed"
// ss:MergeDown="1".
QString cellXml(const QString &style, const QString &text, const QString &extra = QString())
{
    return ReportFixtures::cell(text, QStringLiteral("ss:StyleID=\"%1\"%2").arg(style, extra));
}

// How many pixels of a colour a row or a column of the image holds.
int countInColumn(const QImage &image, int x, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        count += image.pixel(x, y) == colour;
    return count;
}

int countInRow(const QImage &image, int y, QRgb colour)
{
    int count = 0;
    for (int x = 0; x < image.width(); ++x)
        count += image.pixel(x, y) == colour;
    return count;
}

// The rectangle of pixels that differ from the background.
QRect inkBounds(const QImage &image, QRgb background)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

} // namespace

// Qt Test finds the private slots through the meta-object; a slot named like a test with _data
// appended supplies the rows that QFETCH reads there. A failing QCOMPARE or QVERIFY returns from
// the function it stands in, so whatever must be released has to be released before the check.
class TestPrintReportCells : public QObject
{
    Q_OBJECT

private:
    // Loads rows into the painter and returns the first cell of the first row.
    static QDomElement load(PrintReport &painter, const QString &rows,
                            const QString &columns = QString())
    {
        // Column definitions have to come before the rows in the table, hence the order here. If
        // the workbook can't be loaded, the caller gets a null element.
        const QString sheet = ReportFixtures::worksheet(QStringLiteral("Лист1"), columns + rows);
        if (!ReportFixtures::load(painter.report,
                                  ReportFixtures::workbook(sheet, QString::fromLatin1(styles))))
            return QDomElement();
        return painter.report.table.firstChildElement(QStringLiteral("Row"))
            .firstChildElement(QStringLiteral("Cell"));
    }

    static QImage canvas(int width = 200, int height = 120)
    {
        // In RGB32 a pixel's stored value is its colour, so fill can take the QRgb constant
        // directly.
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(white);
        return image;
    }

    // Draws one cell at (10, 10) screen pixels on a fresh canvas.
    static QImage drawn(PrintReport &painter, const QDomElement &cell, double scale = 1.0,
                        QSize size = QSize(200, 120))
    {
        QImage image = canvas(size.width(), size.height());
        painter.scale = scale;
        QPainter on(&image);
        // Antialiasing and smooth scaling would blend neighbouring colours at edges, and the tests
        // compare for exact equality, so both are switched off.
        on.setRenderHint(QPainter::Antialiasing, false);
        on.setRenderHint(QPainter::SmoothPixmapTransform, false);
        // The position is given in screen pixels, before scaling; at scale 6.25 the cell starts at
        // device pixel 62. The last argument is the height used for a row that names none.
        painter.drawCell(&on, cell, 10, 10, 16);
        return image;
    }

private slots:
    // Qt Test runs this once before the other slots, so each painter in the tests is created with
    // these metrics in place.
    void initTestCase()
    {
        PageMetrics metrics;
        metrics.resolution = 600;
        metrics.printableWidth = 4960;
        metrics.printableHeight = 7016;
        setPageMetrics(metrics);
    }

    void fillUnderBorders()
    {
        PrintReport painter(nullptr);
        const QDomElement cell = load(
            painter, QStringLiteral("<Row>%1</Row>").arg(cellXml("boxed", QStringLiteral("x"))));
        QVERIFY(!cell.isNull());
        const QImage image = drawn(painter, cell);
        // Default column 64 pixels wide, a row without height takes the 16 given.
        const int x1 = 10, y1 = 10, x2 = 74, y2 = 26;
        QCOMPARE(image.pixel(40, 14), green);
        // The border lines include both corners: 26 - 10 + 1 = 17 red pixels down each side and 74
        // - 10 + 1 = 65 along top and bottom.
        for (int x : { x1, x2 }) {
            QCOMPARE(image.pixel(x, 18), red);
            QCOMPARE(countInColumn(image, x, red), y2 - y1 + 1);
        }
        for (int y : { y1, y2 }) {
            QCOMPARE(image.pixel(40, y), red);
            QCOMPARE(countInRow(image, y, red), x2 - x1 + 1);
        }
        QCOMPARE(image.pixel(x1 - 1, 18), white);
        QCOMPARE(image.pixel(x2 + 1, 18), white);
        QCOMPARE(image.pixel(40, y2 + 1), white);
    }

    void blankInteriorIsWhite()
    {
        PrintReport painter(nullptr);
        QImage image = canvas();
        // On a white canvas this test would pass even if nothing were painted. Blue underneath
        // proves that the white comes from the cell, and the pixel at (5, 5) that the fill stays
        // inside it.
        image.fill(blue);
        const QDomElement cell
            = load(painter, QStringLiteral("<Row>%1</Row>").arg(cellXml("blank", QString())));
        painter.scale = 1.0;
        QPainter on(&image);
        painter.drawCell(&on, cell, 10, 10, 16);
        on.end();
        QCOMPARE(image.pixel(40, 18), white);
        QCOMPARE(image.pixel(5, 5), blue);
    }

    void thickBordersKeepTheirDeviceWidth_data()
    {
        QTest::addColumn<double>("scale");
        QTest::newRow("preview") << 1.0;
        // 6.25 is 600 / 96, the factor from screen pixels to the resolution set in initTestCase;
        // the next row doubles it.
        QTest::newRow("printer") << 6.25;
        QTest::newRow("PDF") << 12.5;
    }

    void thickBordersKeepTheirDeviceWidth()
    {
        QFETCH(double, scale);
        PrintReport painter(nullptr);
        const QDomElement cell = load(
            painter, QStringLiteral("<Row>%1</Row>").arg(cellXml("thick", QStringLiteral(""))));
        // The canvas grows with the scale so that the whole cell fits: at 6.25 it is 500 by 250
        // pixels, and the sampled column 250 lies inside the cell, which spans about 62 to 462.
        const QSize size(int(80 * scale), int(40 * scale));
        const QImage image = drawn(painter, cell, scale, size);
        const int x = int(40 * scale);
        // The top line (any line style is drawn solid) and the bottom one, which names no line
        // style and is not drawn.
        QCOMPARE(countInColumn(image, x, blue), 3);
        // The three blue pixels are centred on the cell's top edge, at 6.25 rows 61 to 63. The
        // width doesn't grow with the scale.
        const int y1 = int(10 * scale);
        QCOMPARE(image.pixel(x, y1), blue);
        QCOMPARE(image.pixel(x, y1 - 1), blue);
        QCOMPARE(image.pixel(x, y1 + 1), blue);
    }

    void mergedRowsAddTheirHeights_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<int>("bottom"); // y2 in screen pixels

        // Expected bottoms are the cell's top at 10 plus the row heights: 15 points make 20
        // pixels, a row without height counts 16. A merge reaching beyond the last row adds
        // nothing, so that cell ends at 26.
        const QString merged = cellXml("boxed", QStringLiteral("m"), " ss:MergeDown=\"1\"");
        QTest::newRow("two rows without height")
            << QStringLiteral("<Row>%1</Row><Row/>").arg(merged) << 10 + 2 * 16;
        QTest::newRow("a row of 15 points and one without")
            << QStringLiteral("<Row ss:Height=\"15\">%1</Row><Row/>").arg(merged) << 10 + 20 + 16;
        QTest::newRow("merged past the last row")
            << QStringLiteral("<Row>%1</Row>").arg(merged) << 10 + 16;
        QTest::newRow("merged across two columns")
            << QStringLiteral("<Row>%1</Row>")
                   .arg(cellXml("boxed", QStringLiteral("m"), " ss:MergeAcross=\"1\""))
            << 10 + 16;
    }

    void mergedRowsAddTheirHeights()
    {
        QFETCH(QString, rows);
        QFETCH(int, bottom);
        PrintReport painter(nullptr);
        const QDomElement cell = load(painter, rows);
        const QImage image = drawn(painter, cell, 1.0, QSize(200, 80));
        QCOMPARE(countInColumn(image, 10, red), bottom - 10 + 1);
        QCOMPARE(image.pixel(30, bottom), red);
        // The computed height must agree with the drawn border, so that measuring and painting
        // can't drift apart.
        QCOMPARE(painter.report.mergedCellHeight(cell, true, 16), bottom - 10);
        // A cell across two columns is as wide as both.
        const int right = cell.hasAttribute(QStringLiteral("ss:MergeAcross")) ? 10 + 128 : 74;
        QCOMPARE(image.pixel(right, 18), red);
    }

    void qrCodes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("encoded"); // what the symbol must hold; empty: no symbol

        // Latin text is expected in capitals inside the symbol, while the mixed case of the
        // Cyrillic row must survive as UTF-8.
        QTest::newRow("latin in capitals") << "#QR#hello" << QByteArray("HELLO");
        QTest::newRow("cyrillic and digits") << "#QR#Дом 12" << QString("Дом 12").toUtf8();
        QTest::newRow("prefix alone") << "#QR#" << QByteArray();
    }

    void qrCodes()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, encoded);

        PrintReport painter(nullptr);
        // A square cell: two columns of 60 pixels, two rows of 45 points (60 pixels).
        const QString rows
            = QStringLiteral("<Row ss:Height=\"45\">%1</Row><Row ss:Height=\"45\"/>")
                  .arg(cellXml("boxed", text, " ss:MergeAcross=\"1\" ss:MergeDown=\"1\""));
        // Span 1 applies the width to one further column, which gives the merged cell its 120
        // pixels.
        const QDomElement cell = load(painter, rows, "<Column ss:Width=\"45\" ss:Span=\"1\"/>");
        const QImage image = drawn(painter, cell, 1.0, QSize(200, 200));
        const int x1 = 10, y1 = 10, x2 = 130, y2 = 130;

        // With nothing after the prefix the cell keeps its plain fill and borders.
        if (encoded.isEmpty()) {
            QCOMPARE(image.pixel(70, 70), green);
            QCOMPARE(image.pixel(x1, 70), red);
            QCOMPARE(countInRow(image, 70, black), 0);
            return;
        }
        // Encodes the expected bytes independently and compares module by module. Version 1 is
        // only the minimum; the library picks a larger one if the data needs it. The result is
        // null on failure.
        QRcode *symbol = QRcode_encodeString(encoded.constData(), 1, QR_ECLEVEL_M, QR_MODE_8, 1);
        QVERIFY(symbol);
        const int width = symbol->width;
        // The symbol is stretched over the cell including its border pixels: for a width of 21
        // modules, 121 / 21 is about 5.76 pixels each.
        const double module = double(x2 - x1 + 1) / width;
        int mismatches = 0;
        // The outermost ring of modules is left out, since the cell's borders run over it. The
        // others are sampled at their centre: module 1 at 10 + 1.5 * 5.76, so pixel 18.
        for (int y = 1; y < width - 1; ++y) {
            for (int x = 1; x < width - 1; ++x) {
                // Only the lowest bit of a module byte tells dark from light; the other bits
                // describe what the module is used for.
                const QRgb expected = symbol->data[y * width + x] & 1 ? black : white;
                const QRgb seen
                    = image.pixel(int(x1 + (x + 0.5) * module), int(y1 + (y + 0.5) * module));
                mismatches += seen != expected;
            }
        }
        // Mismatches are counted rather than compared in the loop, so that the symbol is freed
        // before a failing check can leave the function.
        QRcode_free(symbol);
        QCOMPARE(mismatches, 0);
        // The borders lie over the symbol.
        QCOMPARE(image.pixel(x2, 70), red);
    }

    void lowerCasePrefixIsText()
    {
        PrintReport painter(nullptr);
        const QDomElement cell = load(painter,
                                      QStringLiteral("<Row ss:Height=\"45\">%1</Row>")
                                          .arg(cellXml("boxed", QStringLiteral("#qr#x"))));
        const QImage image = drawn(painter, cell, 1.0, QSize(200, 100));
        // A symbol would start with the black corner of its finder pattern.
        QCOMPARE(image.pixel(12, 12), green);
        // A symbol would cover this row in black and white from edge to edge and leave no green.
        QVERIFY(countInRow(image, 50, green) > 0);
        // Collects ink only inside the borders, as the red lines and the white canvas would
        // otherwise count as text.
        QRect ink;
        for (int y = 11; y < 70; ++y) {
            for (int x = 11; x < 74; ++x) {
                if (image.pixel(x, y) != green)
                    ink |= QRect(x, y, 1, 1);
            }
        }
        // Text at the bottom left of the cell, one pixel from the border.
        QVERIFY(!ink.isEmpty());
        QVERIFY(ink.left() <= 14);
        QVERIFY2(ink.bottom() > 50, qPrintable(QString::number(ink.bottom())));
        QVERIFY(ink.width() < 60);
    }

    void pictures_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("shown");

        QTest::newRow("relative name") << "#Image#pic.png" << true;
        // The prefix is taken out wherever it occurs, so this text also leads to pic.png.
        QTest::newRow("prefix inside the name") << "#Image#p#Image#ic.png" << true;
        QTest::newRow("absolute name") << "#Image#" + QDir::currentPath() + "/pic.png" << true;
        QTest::newRow("picture without suffix") << "#Image#picture" << true;
        QTest::newRow("missing file") << "#Image#none.png" << false;
    }

    void pictures()
    {
        QFETCH(QString, text);
        QFETCH(bool, shown);

        // Two by two: red, green over blue, black.
        QImage picture(2, 2, QImage::Format_RGB32);
        picture.setPixel(0, 0, red);
        picture.setPixel(1, 0, green);
        picture.setPixel(0, 1, blue);
        picture.setPixel(1, 1, black);
        QVERIFY(picture.save(QStringLiteral("pic.png")));
        // The format is named here because save would otherwise derive it from the suffix, and
        // this name has none. PNG is lossless, so the four colours come back exactly.
        QVERIFY(picture.save(QStringLiteral("picture"), "PNG"));

        PrintReport painter(nullptr);
        const QDomElement cell = load(
            painter, QStringLiteral("<Row ss:Height=\"30\">%1</Row>").arg(cellXml("blank", text)));
        const QImage image = drawn(painter, cell, 1.0, QSize(200, 100));
        // The cell spans 10..74 by 10..50: each quarter holds one picture pixel.
        const QList<QRgb> quarters = { image.pixel(25, 20), image.pixel(60, 20),
                                       image.pixel(25, 40), image.pixel(60, 40) };
        // Without a picture the samples show the white of the blank style, and the file name must
        // not appear as text there.
        if (shown)
            QCOMPARE(quarters, QList<QRgb>({ red, green, blue, black }));
        else
            QCOMPARE(quarters, QList<QRgb>({ white, white, white, white }));
    }

    void rotatedText_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<bool>("upwards");
        QTest::newRow("90 degrees") << "turned" << true;
        QTest::newRow("-90 degrees") << "turnedBack" << false;
    }

    void rotatedText()
    {
        QFETCH(QString, style);
        QFETCH(bool, upwards);

        PrintReport painter(nullptr);
        // A cell 100 pixels wide (75 points) and 20 high (15 points); the heavy letter comes
        // first, the light dots after it.
        const QDomElement cell = load(painter,
                                      QStringLiteral("<Row ss:Height=\"15\">%1</Row>")
                                          .arg(cellXml(style, QStringLiteral("W............"))),
                                      QStringLiteral("<Column ss:Width=\"75\"/>"));
        const QImage image = drawn(painter, cell, 1.0, QSize(200, 100));
        const QRect ink = inkBounds(image, white);
        // Along the cell's height, across the lines within its width.
        QVERIFY2(ink.height() > ink.width(),
                 qPrintable(QStringLiteral("%1x%2").arg(ink.width()).arg(ink.height())));
        QVERIFY(ink.left() >= 10 && ink.right() <= 110);
        QVERIFY(ink.top() >= 10 && ink.bottom() <= 10 + 20);
        // Weighs the ink in both halves to find where the heavy W landed: at the bottom when the
        // text reads upwards, at the top when it reads downwards.
        int lower = 0;
        int upper = 0;
        for (int y = ink.top(); y <= ink.bottom(); ++y) {
            // Cuts out a strip one pixel high and as wide as the ink, so the white around the text
            // isn't counted. The centre row belongs to the upper half: with ink in rows 12 to 27
            // the centre is 19, and rows 20 to 27 are lower.
            const int dark
                = ink.width() - countInRow(image.copy(ink.left(), y, ink.width(), 1), 0, white);
            (y > ink.center().y() ? lower : upper) += dark;
        }
        QVERIFY2(upwards ? lower > upper : upper > lower,
                 qPrintable(QStringLiteral("%1 above, %2 below").arg(upper).arg(lower)));
    }
};

// Provides main with the application object that drawing text needs. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestPrintReportCells)
#include "tst_printreportcells.moc"
