/*
 * Compares, pixel by pixel, lines gathered in a PageBorders and painted by one draw() with the
 * same lines stroked one after another. A data row gives a list of Border records; a single loop
 * strokes each on the first page with its borderPen and adds it to the collector, which then
 * paints a second page of equal size. The collector is drawn once more on a third page, which has
 * to stay white, so that second draw must follow the first on the same object.
 */
#include "pageborders.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {

struct Border
{
    QLine line;
    int weight;
    QRgb colour;
};

const QRgb black = qRgb(0, 0, 0);
const QRgb red = qRgb(255, 0, 0);

QImage blankPage()
{
    QImage image(200, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The four sides of the cell with those corners, each from corner to corner as a cell draws them.
QList<Border> cellSides(int x1, int y1, int x2, int y2, int weight, QRgb colour)
{
    return { { QLine(x1, y2, x1, y1), weight, colour },
             { QLine(x1, y1, x2, y1), weight, colour },
             { QLine(x2, y1, x2, y2), weight, colour },
             { QLine(x2, y2, x1, y2), weight, colour } };
}

} // namespace

Q_DECLARE_METATYPE(QList<Border>)

class TestPageBorders : public QObject
{
    Q_OBJECT

private slots:
    void drawsWhatEachLineDraws_data()
    {
        QTest::addColumn<QList<Border>>("borders");
        QList<Border> grid;
        // Neighbours repeat a side in opposite directions: the first cell draws x = 50 from y 10
        // down to 40, the second draws it from 40 up to 10. The collector therefore receives
        // duplicates as well as lines that run backwards.
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column)
                grid += cellSides(10 + 40 * column, 10 + 30 * row, 50 + 40 * column, 40 + 30 * row,
                                  1, black);
        QTest::newRow("a grid of cells sharing their sides") << grid;
        QTest::newRow("thick and thin, apart")
            << cellSides(10, 10, 60, 50, 3, black) + cellSides(100, 10, 150, 50, 0, black);
        // On y = 20 the dots 51 to 59 must stay white, while 60-90, the backward 120-80 and the
        // enclosed 100-110 amount to one stretch from 60 to 120. The upright pair overlaps between
        // y 70 and 100.
        QTest::newRow("a gap, an overlap and a line inside another") << QList<Border> {
            { QLine(10, 20, 50, 20), 1, black },  { QLine(60, 20, 90, 20), 1, black },
            { QLine(120, 20, 80, 20), 1, black }, { QLine(100, 20, 110, 20), 1, black },
            { QLine(30, 60, 30, 100), 2, black }, { QLine(30, 110, 30, 70), 2, black }
        };
        QTest::newRow("ends on neighbouring dots") << QList<Border> {
            { QLine(10, 20, 50, 20), 1, black },   { QLine(51, 20, 90, 20), 1, black },
            { QLine(10, 40, 50, 40), 0, black },   { QLine(51, 40, 90, 40), 0, black },
            { QLine(100, 10, 100, 50), 2, black }, { QLine(100, 51, 100, 90), 2, black }
        };
        QTest::newRow("dots and two colours")
            << QList<Border> { { QLine(20, 20, 20, 20), 2, black },
                               { QLine(40, 40, 40, 40), 1, red },
                               { QLine(60, 10, 60, 80), 1, red },
                               { QLine(70, 10, 70, 80), 2, black } };
    }

    // Joined lines cover exactly the dots the lines drawn one by one cover.
    void drawsWhatEachLineDraws()
    {
        QFETCH(QList<Border>, borders);
        QImage oneByOne = blankPage();
        QPainter single(&oneByOne);
        PageBorders page;
        for (const Border &border : qAsConst(borders)) {
            single.setPen(borderPen(border.weight, border.colour));
            single.drawLine(border.line);
            page.add(border.line, border.weight, border.colour);
        }
        single.end();
        QImage gathered = blankPage();
        QPainter together(&gathered);
        page.draw(&together);
        together.end();
        QCOMPARE(gathered, oneByOne);

        // Drawing forgets the lines.
        QImage again = blankPage();
        QPainter painter(&again);
        page.draw(&painter);
        painter.end();
        QCOMPARE(again, blankPage());
    }
};

QTEST_MAIN(TestPageBorders)
#include "tst_pageborders.moc"
