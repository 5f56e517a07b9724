#include "testsupport.h"
#include "xmlreport.h"

#include <QFontMetrics>
#include <QRegularExpression>
#include <QtTest>

// The fixed texts of the shipped templates (titles, column heads, instructions) fit their cells:
// no word wider than its cell, no text taller than its row. Rows with markers are fitted when
// they are filled and are left to the builders.
class TestTemplateLayout : public QObject
{
    Q_OBJECT
private slots:
    void fixedTextsFit_data();
    void fixedTextsFit();
};

namespace {

QFont cellFont(const XmlReport &report, const QDomElement &style)
{
    CellFont read;
    report.readFont(style, &read);
    QFont font(read.name);
    font.setPointSize(read.size);
    font.setWeight((read.flags & FontBold) ? QFont::Bold : QFont::Normal);
    font.setItalic(read.flags & FontItalic);
    return font;
}

// The fragments a line can break into: words, and the parts of a word after its hyphens.
QStringList unbreakableFragments(const QString &text)
{
    QStringList fragments;
    for (const QString &word :
         text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        auto parts = QRegularExpression(QStringLiteral("[^-]+-?")).globalMatch(word);
        while (parts.hasNext())
            fragments.append(parts.next().captured());
    }
    return fragments;
}

} // namespace

void TestTemplateLayout::fixedTextsFit_data()
{
    QTest::addColumn<QString>("file");
    for (const char *file : { "reestr.xml", "WB.xml", "WO.xml", "votes.xml", "WP.xml" })
        QTest::newRow(file) << QString::fromLatin1(file);
}

void TestTemplateLayout::fixedTextsFit()
{
    QFETCH(QString, file);
    const QString path = TestDb::sourcePath(QStringLiteral("site/Templates/") + file);
    // The template's rows as they stand, and a report for the sheets' geometry and styles.
    QFile source(path);
    QDomDocument rows;
    QVERIFY(source.open(QIODevice::ReadOnly) && rows.setContent(&source, false));
    XmlReport report;
    QVERIFY(report.load(path));
    QStringList faults;
    const QDomNodeList sheets = rows.elementsByTagName(QStringLiteral("Worksheet"));
    for (int s = 0; s < sheets.size(); ++s) {
        const QDomElement sheet = sheets.at(s).toElement();
        const QString sheetName = sheet.attribute(QStringLiteral("ss:Name"));
        report.selectWorksheet(sheetName);
        const double defaultHeight
            = report.table.attribute(QStringLiteral("ss:DefaultRowHeight"), QStringLiteral("12.75"))
                  .toDouble();
        const QDomNodeList cells = sheet.elementsByTagName(QStringLiteral("Cell"));
        for (int c = 0; c < cells.size(); ++c) {
            const QDomElement cell = cells.at(c).toElement();
            const QString text = XmlReport::cellText(cell);
            const QDomElement style
                = report.findStyle(cell.attribute(QStringLiteral("ss:StyleID")));
            if (text.isEmpty() || text.contains(QLatin1Char('#')) || style.isNull())
                continue;
            const QFont font = cellFont(report, style);
            // The painter keeps a pixel clear on either side.
            const int width = report.spanWidth(cell, XmlReport::cellColumn(cell, true)) - 2;
            const QString where = QStringLiteral("%1 \"%2\"").arg(sheetName, text);
            for (const QString &fragment : unbreakableFragments(text)) {
                if (QFontMetrics(font).horizontalAdvance(fragment) > width)
                    faults
                        << QStringLiteral("%1: \"%2\" is wider than its cell").arg(where, fragment);
            }
            CellAlignment alignment;
            XmlReport::readAlignment(style, &alignment);
            const QDomElement row = cell.parentNode().toElement();
            const double rowPoints
                = row.attribute(QStringLiteral("ss:Height"), QString::number(defaultHeight))
                      .toDouble();
            const double textPoints
                = double(XmlReport::textHeight(font, alignment, width, text)) * 0.75;
            if (textPoints > rowPoints)
                faults << QStringLiteral("%1: %2 pt of text in a row of %3 pt")
                              .arg(where)
                              .arg(textPoints)
                              .arg(rowPoints);
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestTemplateLayout)
#include "tst_templatelayout.moc"
