#include "testsupport.h"
#include "xlsxdocument.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <xlsxwriter.h>

#include <algorithm>

// Workbooks written by libxlsxwriter, the way a spreadsheet program saves them, and damaged or
// hostile files that must read as sheets without cells.
class TestXlsxReader : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }

    // The texts of the first cols cells of the rows, "|"-joined per row.
    static QStringList texts(const XlsxReader &reader, int rows, int cols)
    {
        QStringList lines;
        for (int row = 1; row <= rows; ++row) {
            QStringList cells;
            for (int column = 1; column <= cols; ++column)
                cells << reader.read(row, column).toString();
            lines << cells.join(QLatin1Char('|'));
        }
        return lines;
    }

    // A workbook part by part: what the reader needs and one sheet.
    QString writeParts(const char *name, const QByteArray &workbook, const QByteArray &sheet)
    {
        const QByteArray relations
            = "<?xml version='1.0'?>"
              "<Relationships xmlns='http://schemas.openxmlformats.org/package/2006/relationships'>"
              "<Relationship Id='rId1' Target='worksheets/sheet1.xml' Type='http://schemas."
              "openxmlformats.org/officeDocument/2006/relationships/worksheet'/>"
              "</Relationships>";
        return TestFiles::writeZip(path(name),
                                   { { "xl/workbook.xml", workbook },
                                     { "xl/_rels/workbook.xml.rels", relations },
                                     { "xl/worksheets/sheet1.xml", sheet } })
            ? path(name)
            : QString();
    }

    static QByteArray plainWorkbook()
    {
        return "<?xml version='1.0'?>"
               "<workbook xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/main'"
               " xmlns:r='http://schemas.openxmlformats.org/officeDocument/2006/relationships'>"
               "<sheets><sheet name='Лист1' sheetId='1' r:id='rId1'/></sheets></workbook>";
    }

    static QByteArray sheetOf(const QByteArray &data)
    {
        return "<?xml version='1.0'?>"
               "<worksheet xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/main'>"
               "<sheetData>"
            + data + "</sheetData></worksheet>";
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void values_data()
    {
        QTest::addColumn<bool>("inlineStrings");
        QTest::newRow("shared strings") << false;
        QTest::newRow("inline strings") << true;
    }

    // Texts, numbers and booleans; a formatted empty cell and a cell never written read empty.
    void values()
    {
        QFETCH(bool, inlineStrings);
        const QString file = path(inlineStrings ? "inline.xlsx" : "shared.xlsx");
        lxw_workbook_options options = {};
        options.constant_memory = inlineStrings ? LXW_TRUE : LXW_FALSE;
        lxw_workbook *book = workbook_new_opt(QFile::encodeName(file).constData(), &options);
        lxw_worksheet *sheet = workbook_add_worksheet(book, "Выписка");
        lxw_format *bold = workbook_add_format(book);
        format_set_bold(bold);
        worksheet_write_string(sheet, 0, 0, "Кадастровый номер", nullptr);
        worksheet_write_string(sheet, 0, 1, "Площадь", bold);
        worksheet_write_blank(sheet, 0, 2, bold);
        worksheet_write_string(sheet, 0, 3, "Доля", nullptr);
        worksheet_write_string(sheet, 1, 0, "35:28:0102003:285", nullptr);
        worksheet_write_number(sheet, 1, 1, 45.3, nullptr);
        worksheet_write_boolean(sheet, 1, 2, 1, nullptr);
        worksheet_write_number(sheet, 1, 3, 2, nullptr);
        if (!inlineStrings) {
            lxw_rich_string_tuple first = { bold, const_cast<char *>("Иванов ") };
            lxw_rich_string_tuple second = { nullptr, const_cast<char *>("Сергей") };
            lxw_rich_string_tuple *runs[] = { &first, &second, nullptr };
            worksheet_write_rich_string(sheet, 2, 0, runs, nullptr);
        }
        QCOMPARE(workbook_close(book), LXW_NO_ERROR);

        const XlsxReader reader(file);
        QCOMPARE(texts(reader, 4, 5),
                 QStringList({ "Кадастровый номер|Площадь||Доля|", "35:28:0102003:285|45.3|true|2|",
                               inlineStrings ? "||||" : "Иванов Сергей||||", "||||" }));
        QCOMPARE(reader.read(2, 2).type(), QVariant::Double);
        QVERIFY(!reader.read(1, 3).isValid());
        QVERIFY(!reader.read(0, 0).isValid());
    }

    void readsTheSheetShownOnOpening_data()
    {
        QTest::addColumn<bool>("activateSecond");
        QTest::newRow("the active tab") << true;
        QTest::newRow("the first sheet") << false;
    }

    void readsTheSheetShownOnOpening()
    {
        QFETCH(bool, activateSecond);
        const QString file = path("sheets.xlsx");
        lxw_workbook *book = workbook_new(QFile::encodeName(file).constData());
        lxw_worksheet *first = workbook_add_worksheet(book, "Первый");
        lxw_worksheet *second = workbook_add_worksheet(book, "Второй");
        worksheet_write_string(first, 0, 0, "первый", nullptr);
        worksheet_write_string(second, 0, 0, "второй", nullptr);
        if (activateSecond)
            worksheet_activate(second);
        QCOMPARE(workbook_close(book), LXW_NO_ERROR);
        QCOMPARE(XlsxReader(file).read(1, 1).toString(),
                 QString::fromUtf8(activateSecond ? "второй" : "первый"));
    }

    // Cells placed by their references, also without one, and values a spreadsheet program
    // writes that libxlsxwriter does not: formula texts and a sheet reached by an absolute path.
    void cellPlacement()
    {
        const QByteArray sheet = sheetOf(R"(<row r="2"><c r="B2" t="str"><f>A1</f><v>x</v></c>
<c t="n"><v>7</v></c></row><row><c><v>1.5</v></c></row>)");
        const QString file = writeParts("placed.xlsx", plainWorkbook(), sheet);
        QVERIFY(!file.isEmpty());
        QCOMPARE(texts(XlsxReader(file), 3, 3), QStringList({ "||", "|x|7", "1.5||" }));

        // A row listed late and a cell written twice, which keeps its last value.
        const QString late = writeParts(
            "late.xlsx", plainWorkbook(),
            sheetOf(R"(<row r="2"><c r="A2"><v>2</v></c></row><row r="1"><c r="C1"><v>9</v></c>
<c r="C1"><v>8</v></c></row>)"));
        const XlsxReader reader(late);
        QCOMPARE(texts(reader, 2, 3), QStringList({ "||8", "2||" }));
        QCOMPARE(reader.cellCount(), 2);
    }

    // What a spreadsheet program may write around the values: prefixes, comments, character
    // data sections, entities, quoted ">" and cells without a value.
    void markupAroundTheValues()
    {
        const QByteArray sheet = "<?xml version='1.0'?>"
                                 "<x:worksheet xmlns:x='http://schemas.openxmlformats.org/"
                                 "spreadsheetml/2006/main'><!-- a note > -->"
                                 "<x:sheetData><x:row r='1' x:note='a > b'>"
                                 "<x:c r='A1' t='inlineStr'><x:is><x:t>a &amp; b &#1046;"
                                 "&#x416;</x:t></x:is></x:c><x:c r='B1'/>"
                                 "<x:c r='C1' t='str'><x:f/><x:v><![CDATA[<c&d>]]></x:v></x:c>"
                                 "</x:row></x:sheetData></x:worksheet>";
        const QString file = writeParts("markup.xlsx", plainWorkbook(), sheet);
        QCOMPARE(texts(XlsxReader(file), 1, 3), QStringList({ "a & b ЖЖ||<c&d>" }));
    }

    void keptColumnsAndProgress()
    {
        const QString file = path("progress.xlsx");
        lxw_workbook *book = workbook_new(QFile::encodeName(file).constData());
        lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
        for (int row = 0; row < 2000; ++row) {
            for (int column = 0; column < 3; ++column)
                worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(column), row, nullptr);
        }
        QCOMPARE(workbook_close(book), LXW_NO_ERROR);

        QList<int> seen;
        const XlsxReader reader(file, 2, [&seen](int percent) {
            seen << percent;
            return true;
        });
        QCOMPARE(reader.cellCount(), 4000);
        QVERIFY(!reader.read(1, 3).isValid());
        QVERIFY(!seen.isEmpty());
        QCOMPARE(seen.last(), 100);
        QVERIFY(std::is_sorted(seen.cbegin(), seen.cend()));

        // Stopped, the reading leaves no cells.
        QCOMPARE(XlsxReader(file, 3, [](int) { return false; }).cellCount(), 0);
    }

    void unreadableFilesHaveNoCells_data()
    {
        QTest::addColumn<QString>("file");

        QTest::newRow("missing") << path("missing.xlsx");
        QVERIFY(TestFiles::write(path("text.xlsx"), "Кадастровый номер;Квартира\n"));
        QTest::newRow("text renamed") << path("text.xlsx");
        QVERIFY(TestFiles::write(path("old.xls"),
                                 QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(504, '\0')));
        QTest::newRow("older format") << path("old.xls");

        const QString whole = path("whole.xlsx");
        lxw_workbook *book = workbook_new(QFile::encodeName(whole).constData());
        worksheet_write_string(workbook_add_worksheet(book, nullptr), 0, 0, "x", nullptr);
        QCOMPARE(workbook_close(book), LXW_NO_ERROR);
        const QByteArray bytes = TestFiles::read(whole);
        QVERIFY(TestFiles::write(path("truncated.xlsx"), bytes.left(bytes.size() / 2)));
        QTest::newRow("truncated") << path("truncated.xlsx");

        QTest::newRow("entry longer than any sheet")
            << writeParts("long.xlsx", plainWorkbook(),
                          sheetOf(R"(<row r="1"><c r="A1"><v>1</v></c></row>)")
                              + QByteArray(70 * 1024 * 1024, ' '));
        QByteArray nested;
        for (int depth = 0; depth < 200; ++depth)
            nested = "<x>" + nested + "</x>";
        QTest::newRow("nesting too deep")
            << writeParts("deep.xlsx", plainWorkbook(),
                          sheetOf(R"(<row r="1"><c r="A1"><v>1</v></c></row>)" + nested));
        QTest::newRow("entity declarations")
            << writeParts("entities.xlsx",
                          R"(<?xml version="1.0"?><!DOCTYPE workbook [<!ENTITY a "aaaaaaaa">
<!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;">]>)"
                              + plainWorkbook().mid(plainWorkbook().indexOf("<workbook")),
                          sheetOf(R"(<row r="1"><c r="A1" t="str"><v>&b;</v></c></row>)"));
        QTest::newRow("too many cells")
            << writeParts("many.xlsx", plainWorkbook(),
                          sheetOf(QByteArray("<row><c><v>1</v></c></row>").repeated(500001)));
        QTest::newRow("row beyond the sheet, then one counted on")
            << writeParts("lastrow.xlsx", plainWorkbook(),
                          sheetOf(R"(<row r="2147483647"/><row><c><v>1</v></c></row>)"));
        QTest::newRow("unbalanced tags")
            << writeParts("unbalanced.xlsx", plainWorkbook(),
                          sheetOf(R"(<row r="1"><c r="A1"><v>1</c></v></row>)"));
        QTest::newRow("unknown entity")
            << writeParts("entity.xlsx", plainWorkbook(),
                          sheetOf(R"(<row r="1"><c r="A1" t="str"><v>&nbsp;</v></c></row>)"));
        QTest::newRow("cell outside a sheet") << writeParts(
            "outside.xlsx", plainWorkbook(), sheetOf(R"(<row r="1"><c r="A1"><v>1</v></c>
<c r="ZZZZ1"><v>2</v></c></row>)"));
    }

    void unreadableFilesHaveNoCells()
    {
        QFETCH(QString, file);
        QVERIFY(!file.isEmpty());
        DebugCapture messages;
        const XlsxReader reader(file);
        QCOMPARE(reader.cellCount(), 0);
        QCOMPARE(reader.read(1, 1).toString(), QString());
        QCOMPARE(reader.read(2, 1).toString(), QString());
        QVERIFY2(messages.programMessages().isEmpty(),
                 qPrintable(messages.programMessages().join('\n')));
    }
};

QTEST_GUILESS_MAIN(TestXlsxReader)
#include "tst_xlsxreader.moc"
