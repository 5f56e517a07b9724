/*
 * Tests how reports are made from template workbooks: which template is taken, which encodings are
 * read, how a refusal is told, how query results fill models, and how rows and sheets become
 * numbered pages. The template cases share one path: a DocumentFolder holds the template, the test
 * changes it, CreateBulletinsReport runs, and a DialogWatcher and the folder's reports show the
 * outcome. A refusal means one error box, an empty path and no report file, all together. The page
 * cases build small workbooks in memory and read breaks, footers and first page numbers back from
 * the XmlReport.
 */
#include "bulletinsreport.h"
#include "documentfixture.h"
#include "documentframe.h"
#include "reportfixtures.h"
#include "testsupport.h"

#include <QMessageBox>
#include <QStandardItemModel>
#include <QTextCodec>
#include <QtTest>

// Qt Test runs these slots by name: init and cleanup surround every run, and a slot ending in
// _data fills the table whose rows are the runs of its namesake. Renaming one of such a pair
// without the other parts the test from its rows.
class TestDocumentFrame : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void fileDate_data();
    void fileDate();
    void reportsFolderMade();
    void localTemplateFirst();
    void templateNotLoaded_data();
    void templateNotLoaded();
    void oversizedLocalTemplate();
    void templateInUtf16_data();
    void templateInUtf16();
    void failingLoader();
    void loaderForms();
    void headingsGoOverWithTheirRow_data();
    void headingsGoOverWithTheirRow();
    void partsNumberedThrough();
};

namespace {

// Blocks of one row each on a page of 130 pixels: lines of text and a heading 20 pixels high,
// an empty spacer of 8 and a text of 200.
XmlReport pageOfBlocks()
{
    using namespace ReportFixtures;
    // Bold is the one difference in style between a heading and a line: HEAD and FILL have the
    // same font, size and height.
    const QString styles = QStringLiteral(
        "<Style ss:ID=\"n\"><Font ss:FontName=\"DejaVu Sans\" ss:Size=\"8\"/></Style>\n"
        "<Style ss:ID=\"b\"><Font ss:FontName=\"DejaVu Sans\" ss:Size=\"8\" "
        "ss:Bold=\"1\"/></Style>\n");
    // Row heights are in points and the page is in pixels, 4 pixels to 3 points: 15 gives 20, 6
    // gives 8, 75 gives 100 and 150 gives 200.
    const auto block = [](const QString &name, const QString &height, const QString &text,
                          const QString &style) {
        // The marker row names the block that follows it and is not printed with it: five FILL
        // blocks end at printed row 5, not 10.
        return row({ QStringLiteral("#BLOCK#%1#").arg(name) })
            + QStringLiteral("<Row ss:Height=\"%1\">%2</Row>\n")
                  .arg(height, cell(text, QStringLiteral("ss:StyleID=\"%1\"").arg(style)));
    };
    XmlReport report;
    load(report,
         workbook(worksheet(QStringLiteral("Лист1"),
                            block(QStringLiteral("FILL"), QStringLiteral("15"),
                                  QStringLiteral("текст"), QStringLiteral("n"))
                                + block(QStringLiteral("HEAD"), QStringLiteral("15"),
                                        QStringLiteral("Заголовок"), QStringLiteral("b"))
                                + block(QStringLiteral("SPACE"), QStringLiteral("6"), QString(),
                                        QStringLiteral("n"))
                                + block(QStringLiteral("TALL"), QStringLiteral("150"),
                                        QStringLiteral("длинный текст"), QStringLiteral("n"))
                                + block(QStringLiteral("BOLD"), QStringLiteral("75"),
                                        QStringLiteral("длинный вопрос"), QStringLiteral("b"))),
                  styles));
    // Six lines fit (120 pixels) and a seventh does not (140). TALL is higher than the whole page,
    // and BOLD leaves 30 pixels, room for one line.
    report.pageHeight = 130;
    return report;
}

} // namespace

void TestDocumentFrame::initTestCase()
{
    usePageSize();
}

// Made anew for every run, data rows included, so a test may damage the database, as failingLoader
// does by dropping a table, without touching the next one.
void TestDocumentFrame::init()
{
    TestDb::createMain(meetingFixtureSql());
}

void TestDocumentFrame::cleanup()
{
    TestDb::drop(QStringLiteral("VT_BASE"));
}

void TestDocumentFrame::fileDate_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("part");
    QTest::newRow("meeting date") << "05.03.2019"
                                  << "20190305";
    QTest::newRow("no meeting") << ""
                                << "";
}

// The date is turned round to year, month, day, so 05.03.2019 gives 20190305. A meeting without a
// date gives an empty part, not an error.
void TestDocumentFrame::fileDate()
{
    QFETCH(QString, date);
    QFETCH(QString, part);
    QCOMPARE(fileDatePart(date), part);
}

void TestDocumentFrame::reportsFolderMade()
{
    DocumentFolder folder;
    QVERIFY(folder.isValid());
    QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("Reports"))));
    // Asking for a file name is what makes the Reports folder, so its absence has to be checked
    // before this call and its presence after it.
    QCOMPARE(reportFileName(QStringLiteral("Bulletins"), QStringLiteral("20190305")),
             folder.filePath(QStringLiteral("Reports/Bulletins_20190305.xml")));
    QVERIFY(QFileInfo(folder.filePath(QStringLiteral("Reports"))).isDir());
}

void TestDocumentFrame::localTemplateFirst()
{
    DocumentFolder folder;
    QVERIFY(folder.isValid());
    QByteArray local = TestFiles::read(folder.filePath(QStringLiteral("Templates/WB.xml")));
    // The text searched for is plain ASCII, so it can be replaced in the raw bytes without
    // decoding the Russian text around it.
    local.replace("#appeal_name#", "#appeal_name# (site)");
    QVERIFY(TestFiles::write(folder.filePath(QStringLiteral("Templates/Local/WB.xml")), local));
    const QString text
        = ReportFile::text(CreateBulletinsReport(QStringLiteral("1")), QStringLiteral("Meeting"));
    // The suffix stands outside the placeholder and so outlives its filling. The folder's own
    // WB.xml is left without it, so finding it proves the local copy was used.
    QVERIFY(text.contains(QStringLiteral("Уважаемый Иван Петрович ! (site)")));
}

void TestDocumentFrame::templateNotLoaded_data()
{
    // Empty content stands for no template file at all. Each message keeps a %1 for the template's
    // path, which is known only once templateNotLoaded has made its folder.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << QByteArray() << QStringLiteral("Не найден файл шаблона %1");
    QTest::newRow("not a workbook") << QByteArray("<Workbook><Worksheet></Workbook>")
                                    << QStringLiteral("Файл шаблона %1 не удалось прочитать как "
                                                      "шаблон");
    // Nested deeper than the parser's stack reaches: refused before it is parsed.
    QTest::newRow("deeply nested") << "<Workbook>" + QByteArray("<a>").repeated(30000)
            + QByteArray("</a>").repeated(30000) + "</Workbook>"
                                   << QStringLiteral("Файл шаблона %1 не удалось прочитать как "
                                                     "шаблон");
    // Nesting the parser builds from what it reads, not from the bytes as they stand.
    const QString sheet
        = ReportFixtures::worksheet(QStringLiteral("S"), ReportFixtures::row({ "a" }));
    const QString deep
        = QStringLiteral("<a>").repeated(40000) + QStringLiteral("</a>").repeated(40000);
    // The entity holds 20 opening tags and is used 2000 times, which makes 40000 levels, matched
    // by the 40000 closing tags. A count of the opening tags in the raw bytes would find only a
    // handful.
    QTest::newRow("expanding entity")
        << QStringLiteral("<!DOCTYPE Workbook [<!ENTITY o \"%1\">]>\n<Workbook>%2%3</Workbook>")
               .arg(QStringLiteral("<a>").repeated(20), sheet,
                    QStringLiteral("&o;").repeated(2000) + QStringLiteral("</a>").repeated(40000))
               .toUtf8()
        << QStringLiteral("Файл шаблона %1 не удалось прочитать как шаблон");
    QTest::newRow("UTF-7, nested") << ReportFixtures::xmlInUtf7(
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-7\"?>\n<Workbook>%1%2</Workbook>")
            .arg(sheet, deep)) << QStringLiteral("Файл шаблона %1 не удалось прочитать как шаблон");
    // Every Russian word of it would print as replacement characters.
    const auto misencodedIn = [](const QString &encoding) {
        // The encoding is joined with + because arg() would put it into %1, the place kept for the
        // path.
        return QStringLiteral("Файл шаблона %1 не в кодировке ") + encoding
            + QStringLiteral(", которую называет его объявление (без объявления - UTF-8): "
                             "сохраните его в этой кодировке");
    };
    const QString misencoded = misencodedIn(QStringLiteral("UTF-8"));
    // Encoded here and only then joined with ASCII tags, so the same bytes can go under no
    // declaration, a false one or a true one.
    const QByteArray russian = QTextCodec::codecForName("windows-1251")
                                   ->fromUnicode(ReportFixtures::worksheet(
                                       QStringLiteral("S"), ReportFixtures::row({ "Уважаемый" })));
    QTest::newRow("windows-1251 without a declaration")
        << "<Workbook>" + russian + "</Workbook>" << misencoded;
    QTest::newRow("windows-1251 declared as UTF-8")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Workbook>" + russian + "</Workbook>"
        << misencoded;
    // "И" is 0xD0 0x98 in UTF-8; windows-1251 leaves 0x98 undefined.
    const QByteArray utf8
        = ReportFixtures::worksheet(QStringLiteral("S"), ReportFixtures::row({ "Уважаемый Иван" }))
              .toUtf8();
    // The declaration is only a label: the sheet's bytes go in as given, so the encoding named and
    // the one used can differ.
    const auto declared = [](const char *encoding, const QByteArray &sheet) {
        return QByteArray("<?xml version=\"1.0\" encoding=\"") + encoding + "\"?>\n<Workbook>"
            + sheet + "</Workbook>";
    };
    QTest::newRow("UTF-8 declared US-ASCII")
        << declared("US-ASCII", utf8) << misencodedIn(QStringLiteral("US-ASCII"));
    QTest::newRow("UTF-8 declared windows-1251")
        << declared("windows-1251", utf8) << misencodedIn(QStringLiteral("windows-1251"));
    // Without an undefined byte: every word would read as two letters of no word each.
    const QByteArray plainUtf8
        = ReportFixtures::worksheet(QStringLiteral("S"), ReportFixtures::row({ "Уважаемый" }))
              .toUtf8();
    // These encodings take one character from each byte, so the nine letters of the word, two
    // bytes each in UTF-8, would read as eighteen characters. Decoding meets no error here, so the
    // refusal cannot rest on decoding errors alone.
    for (const char *encoding :
         { "windows-1251", "KOI8-R", "ISO-8859-5", "IBM866", "windows-1252" })
        QTest::newRow(qPrintable(QStringLiteral("UTF-8 without an undefined byte declared %1")
                                     .arg(QLatin1String(encoding))))
            << declared(encoding, plainUtf8) << misencodedIn(QLatin1String(encoding));
    // The declaration itself is written one byte to a character, which already contradicts the
    // UTF-16 it names.
    QTest::newRow("UTF-8 declared UTF-16")
        << declared("UTF-16", utf8) << misencodedIn(QStringLiteral("UTF-16"));
    // Read as its start says, and refused naming what said it.
    const QString workbook = QStringLiteral("<Workbook>")
        + ReportFixtures::worksheet(QStringLiteral("S"), ReportFixtures::row({ "Уважаемый@" }))
        + QStringLiteral("</Workbook>");
    // UTF-7 uses only bytes below 0x80, while the Russian letters of windows-1251 all lie above
    // it.
    QTest::newRow("windows-1251 declared UTF-7")
        << declared("UTF-7", russian) << misencodedIn(QStringLiteral("UTF-7"));
    const auto markedIn = [](const QString &encoding) {
        // Worded apart from misencodedIn because here the byte order mark, not the declaration,
        // names the encoding. The %1 is again left for the path.
        return QStringLiteral("Файл шаблона %1 не в кодировке ") + encoding
            + QStringLiteral(", которую называет метка порядка байтов в его начале: сохраните "
                             "его в этой кодировке");
    };
    QByteArray loneSurrogate = QTextCodec::codecForName("UTF-16LE")->fromUnicode(workbook);
    // The @ in the workbook's text is there to be replaced: its bytes 40 00 become 00 D8, the unit
    // D800, the first half of a surrogate pair with no second half after it. The lengths are given
    // because the arrays hold zero bytes.
    loneSurrogate.replace(QByteArray("@\0", 2), QByteArray("\0\xD8", 2));
    QTest::newRow("UTF-16 with half of a pair")
        << "\xFF\xFE" + loneSurrogate << markedIn(QStringLiteral("UTF-16LE"));
    // The bytes do match their declaration, but the mark outranks it: the file is judged as UTF-8,
    // and the message names UTF-8.
    QTest::newRow("a UTF-8 mark over a windows-1251 declaration")
        << "\xEF\xBB\xBF" + declared("windows-1251", russian) << markedIn(QStringLiteral("UTF-8"));
    QByteArray beyondUnicode = QTextCodec::codecForName("UTF-32LE")->fromUnicode(workbook);
    // Read from its low byte up, the unit becomes 7F000000, far above 10FFFF, the last code point
    // of Unicode.
    beyondUnicode.replace(QByteArray("@\0\0\0", 4), QByteArray("\0\0\0\x7F", 4));
    QTest::newRow("UTF-32 beyond Unicode")
        << QByteArray("\xFF\xFE\0\0", 4) + beyondUnicode << markedIn(QStringLiteral("UTF-32LE"));
    // The encoding cannot be checked when no codec is known for it, so the message advises UTF-8
    // instead of the declared name.
    QTest::newRow("an unknown encoding declared")
        << declared("x-bogus-enc", utf8)
        << QStringLiteral("Файл шаблона %1 объявлен в кодировке x-bogus-enc, которую программа "
                          "не знает: сохраните его в кодировке UTF-8");
    // Four bytes repeated 51200 times are 204800, so the well-formed sheet comes only after 200 KB
    // of declarations.
    QTest::newRow("200 KB of declarations")
        << (QStringLiteral("<!a>").repeated(50 * 1024) + ReportFixtures::workbook(sheet)).toUtf8()
        << QStringLiteral("Файл шаблона %1 не удалось прочитать как шаблон");
}

void TestDocumentFrame::templateNotLoaded()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    DocumentFolder folder;
    QVERIFY(folder.isValid());
    const QString shipped = folder.filePath(QStringLiteral("Templates/WB.xml"));
    QVERIFY(QFile::remove(shipped));
    // With empty content the file stays removed, which is the "missing" row.
    if (!content.isEmpty())
        QVERIFY(TestFiles::write(shipped, content));

    DialogWatcher watcher;
    QCOMPARE(CreateBulletinsReport(QStringLiteral("1")), QString());
    watcher.poll();
    QCOMPARE(watcher.count(), 1);
    QCOMPARE(watcher.last().title, QStringLiteral("Ошибка открытия файла"));
    // The message shows the absolute path with the platform's separators, so the expected text is
    // built the same way.
    QCOMPARE(watcher.last().text,
             message.arg(QDir::toNativeSeparators(QFileInfo(shipped).absoluteFilePath())));
    QCOMPARE(watcher.last().icon, int(QMessageBox::Critical));
    QCOMPARE(folder.reports(), QStringList());
}

// A site's template of one wide row copied up to the grid's last row: refused in words naming
// it, at once and within a bounded memory.
void TestDocumentFrame::oversizedLocalTemplate()
{
    // The folder's ordinary WB.xml stays in place, so the empty path also shows that a bad local
    // template is refused and not passed over for the ordinary one.
    DocumentFolder folder;
    QVERIFY(folder.isValid());
    QStringList cells;
    for (int i = 0; i < 200; ++i)
        cells << QStringLiteral("#appeal_name# %1").arg(i);
    const QString local = folder.filePath(QStringLiteral("Templates/Local/WB.xml"));
    QVERIFY(QDir().mkpath(QFileInfo(local).path()));
    // Laid out in full, the sheet would have 1048576 rows of 200 cells, about 210 million,
    // although the file itself holds two short row elements.
    QVERIFY(ReportFixtures::writeUtf8(
        local,
        ReportFixtures::workbook(ReportFixtures::worksheet(
            QStringLiteral("Meeting"),
            ReportFixtures::row(cells, QStringLiteral("ss:Span=\"1\""))
                + ReportFixtures::row({ "#BLOCK#B#" }, QStringLiteral("ss:Index=\"1048576\""))))));

    DialogWatcher watcher;
    const ProcessorClock clock;
    {
        // The braces keep the ceiling to the one call it is meant to bound, so the checks after it
        // run without it.
        const MemoryCeiling ceiling(1024);
        QCOMPARE(CreateBulletinsReport(QStringLiteral("1")), QString());
    }
    QVERIFY2(clock.elapsed() < 20000, qPrintable(QString::number(clock.elapsed())));
    watcher.poll();
    QCOMPARE(watcher.count(), 1);
    QCOMPARE(watcher.last().title, QStringLiteral("Ошибка открытия файла"));
    QCOMPARE(watcher.last().text,
             QStringLiteral("Файл шаблона %1 не прочитан: его строки или столбцы выходят за "
                            "пределы листа электронной таблицы или развернулись бы в лист, "
                            "который не поместится в памяти; замените файл исправным")
                 .arg(QDir::toNativeSeparators(QFileInfo(local).absoluteFilePath())));
    QCOMPARE(folder.reports(), QStringList());
}

void TestDocumentFrame::templateInUtf16_data()
{
    // The mark is kept apart from the codec so the same test writes files with and without it. The
    // UTF-32 mark needs its length given, as it ends in two zero bytes.
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QByteArray>("mark");
    QTest::newRow("with its mark") << QByteArray("UTF-16LE") << QByteArray("\xFF\xFE");
    QTest::newRow("without a mark") << QByteArray("UTF-16BE") << QByteArray();
    QTest::newRow("UTF-32 with its mark")
        << QByteArray("UTF-32LE") << QByteArray("\xFF\xFE\0\0", 4);
    QTest::newRow("UTF-32 without a mark") << QByteArray("UTF-32BE") << QByteArray();
}

// A template saved in UTF-16 or UTF-32, its line ends CR LF, is read as its parser reads it.
void TestDocumentFrame::templateInUtf16()
{
    QFETCH(QByteArray, codec);
    QFETCH(QByteArray, mark);
    DocumentFolder folder;
    QVERIFY(folder.isValid());
    const QString shipped = folder.filePath(QStringLiteral("Templates/WB.xml"));
    QString text = QTextCodec::codecForName("windows-1251")->toUnicode(TestFiles::read(shipped));
    // A precondition: if the template had plain LF line ends, the test would pass without trying
    // CR LF at all.
    QVERIFY(text.contains(QStringLiteral("\r\n")));
    // The first six characters drop the byte order from the name: UTF-16LE is declared as UTF-16
    // and UTF-32BE as UTF-32.
    text.replace(QStringLiteral("encoding=\"windows-1251\""),
                 QStringLiteral("encoding=\"%1\"").arg(QString::fromLatin1(codec.left(6))));
    QVERIFY(TestFiles::write(shipped, mark + QTextCodec::codecForName(codec)->fromUnicode(text)));

    DialogWatcher watcher;
    const QString path = CreateBulletinsReport(QStringLiteral("1"));
    watcher.poll();
    QCOMPARE(watcher.count(), 0);
    // Counting the title shows the Russian text was decoded and the whole template was used, once
    // for each of the three ballots.
    QCOMPARE(ReportFile::text(path, QStringLiteral("Meeting"))
                 .count(QStringLiteral("РЕШЕНИЕ (БЮЛЛЕТЕНЬ)")),
             3);
}

void TestDocumentFrame::failingLoader()
{
    // The table is dropped before the report is asked for, so the agenda's statement fails while
    // the template is in order.
    QVERIFY(TestDb::runSql(QSqlDatabase::database(QStringLiteral("VT_BASE")),
                           QStringLiteral("DROP TABLE vt_meeting_items;")));
    DocumentFolder folder;
    QVERIFY(folder.isValid());
    DialogWatcher watcher;
    const QString path = CreateBulletinsReport(QStringLiteral("1"));
    watcher.poll();
    // One box for the agenda; ballots without it would pass for ballots of no items.
    QCOMPARE(watcher.titles(), QStringList { "Ошибка" });
    QVERIFY(watcher.last().text.contains(QStringLiteral("vt_meeting_items")));
    QCOMPARE(path, QString());
    QCOMPARE(folder.reports(), QStringList());
}

void TestDocumentFrame::loaderForms()
{
    const QString nothing = QStringLiteral("SELECT house_name, house_code FROM houses WHERE "
                                           "house_code = 0");
    QStandardItemModel model;
    model.appendRow(new QStandardItem(QStringLiteral("old")));
    // A one-row model keeps its shape when nothing is found: the old row gives way to one row of
    // two empty cells, so its readers need no check for a missing row. A list model, loaded next,
    // is left with no rows.
    loadOneRowModel(&model, 2, nothing);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.columnCount(), 2);
    QCOMPARE(modelText(&model, 0, 0), QString());

    loadListModel(&model, 2, nothing);
    QCOMPARE(model.rowCount(), 0);

    // Bound values, and columns beyond the model's serve the order only.
    loadListModel(&model, 1,
                  QStringLiteral("SELECT house_name, house_code FROM houses WHERE house_code >= ? "
                                 "ORDER BY 2 DESC"),
                  { 1 });
    // The query returns two columns but the model asked for one; house_code only sorts the rows,
    // highest first.
    QCOMPARE(model.columnCount(), 1);
    QCOMPARE(modelText(&model, 0, 0), QStringLiteral("г. Энск, ул. Полевая, д. 2"));
    QCOMPARE(modelText(&model, 1, 0), QStringLiteral("г. Энск, ул. Полевая, д. 1"));

    DialogWatcher watcher;
    loadOneRowModel(&model, 2, QStringLiteral("SELECT * FROM no_such_table"));
    watcher.poll();
    QCOMPARE(watcher.titles(), QStringList { "Ошибка" });
    // A failed statement differs from an empty result: even the one-row model is left without its
    // blank row, and a box is shown.
    QCOMPARE(model.rowCount(), 0);

    // A null model has to be tolerated; there is nothing to compare, as the check is that the call
    // returns.
    loadListModel(nullptr, 2, nothing);
    QCOMPARE(statementKey(QStringLiteral("12")), QStringLiteral("12"));
    // A key that is not wholly a number gives an empty string; its leading 12 is not kept.
    QCOMPARE(statementKey(QStringLiteral("12; DROP TABLE houses")), QString());
}

void TestDocumentFrame::headingsGoOverWithTheirRow_data()
{
    // Blocks by name, a page check after each group.
    QTest::addColumn<QString>("printed");
    // Each number is the printed row after which a page ends. In the first row of data, five lines
    // take 100 pixels and the next two would reach 140, so the break falls after row 5 and the
    // group goes over whole, though its first line would still fit.
    QTest::addColumn<QList<int>>("breaks");
    QTest::newRow("lines alone") << "FILL FILL FILL FILL FILL; FILL FILL;" << QList<int> { 5 };
    QTest::newRow("heading before a line")
        << "FILL FILL FILL FILL FILL; HEAD; FILL;" << QList<int> { 5 };
    QTest::newRow("heading and spacer")
        << "FILL FILL FILL FILL FILL; HEAD SPACE; FILL;" << QList<int> { 5 };
    QTest::newRow("heading over a text taller than a page")
        << "FILL FILL; HEAD TALL;" << QList<int> { 2 };
    QTest::newRow("heading opening its page stays") << "HEAD; TALL;" << QList<int> { 1 };
    // A bold text most of a page tall, as the part of a tall question split to fill its page.
    QTest::newRow("heading leaving no room stays")
        << "FILL; BOLD; FILL FILL FILL;" << QList<int> { 2 };
}

void TestDocumentFrame::headingsGoOverWithTheirRow()
{
    QFETCH(QString, printed);
    QFETCH(QList<int>, breaks);
    XmlReport report = pageOfBlocks();
    // A semicolon ends a group, and the page check runs only there, so the blocks of a group are
    // judged together.
    for (const QString &group : printed.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        for (const QString &name : group.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            QVERIFY(printDocumentBlock(report, QStringLiteral("#BLOCK#%1#").arg(name)));
        breakFlowingPage(report);
    }
    QList<int> rows;
    const QDomNodeList written = report.worksheet.elementsByTagName(QStringLiteral("RowBreak"));
    // The text of a RowBreak is that of its Row child, the row number; another child holding text
    // would spoil the conversion.
    for (int i = 0; i < written.size(); ++i)
        rows << written.item(i).toElement().text().toInt();
    QCOMPARE(rows, breaks);
}

// The sheets of one appendix in parts number their pages on from the part before.
void TestDocumentFrame::partsNumberedThrough()
{
    using namespace ReportFixtures;
    const QString text = row({ QStringLiteral("текст") });
    // One break after row 1 makes two pages. The set-up has margins but no Layout or Footer, so
    // both have to be added, the Layout ahead of what is already there.
    const QString twoPages = QStringLiteral(
        "<WorksheetOptions xmlns=\"urn:schemas-microsoft-com:office:excel\"><PageSetup>"
        "<PageMargins x:Bottom=\"0.4\"/></PageSetup></WorksheetOptions>"
        "<PageBreaks xmlns=\"urn:schemas-microsoft-com:office:excel\"><RowBreaks><RowBreak>"
        "<Row>1</Row></RowBreak></RowBreaks></PageBreaks>");
    XmlReport report;
    QVERIFY(load(report,
                 workbook(worksheet(QStringLiteral("App_4"), text, QString(), twoPages)
                          + worksheet(QStringLiteral("App_5_1"), text, QString(), twoPages)
                          + worksheet(QStringLiteral("App_5_2"), text + text, QString(), twoPages)
                          + worksheet(QStringLiteral("App_5_3"), text))));
    // Only the named sheets count on from the sheet before them. App_5_1 is not named and starts
    // at 1, although App_4 before it has two pages.
    numberSheetPages(report, { QStringLiteral("App_5_2"), QStringLiteral("App_5_3") });
    QList<int> first;
    for (const char *sheet : { "App_4", "App_5_1", "App_5_2", "App_5_3" }) {
        // The page set-up and first page number read below are those of the selected sheet, so
        // each sheet is selected first.
        report.selectWorksheet(QLatin1String(sheet));
        first << report.firstPageNumber();
        QCOMPARE(report.pageSetup.firstChildElement(QStringLiteral("Footer"))
                     .attribute(QStringLiteral("x:Data")),
                 QStringLiteral("&CЛист &P"));
    }
    // App_5_1 has pages 1 and 2, so App_5_2 starts at 3, and its own two pages put App_5_3 at 5.
    QCOMPARE(first, QList<int>({ 1, 1, 3, 5 }));
    // Excel reads the page set-up's elements in their order: Layout first.
    QCOMPARE(report.pageSetup.firstChildElement().tagName(), QStringLiteral("Layout"));
}

QTEST_MAIN(TestDocumentFrame)
#include "tst_documentframe.moc"
