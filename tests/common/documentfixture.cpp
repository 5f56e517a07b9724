/*
 * Prepares the surroundings that document tests need, then reads the finished documents back as
 * plain strings and numbers. Page metrics and the main database are shared program state, so they
 * have to be set before a document is built. DocumentFolder switches the process's current
 * directory, which sends relative paths into a temporary folder. Saved reports are read through
 * XmlReport, with one loader choosing the sheet for the row, height and break readers. Office
 * takes a separate route and reads what LibreOffice and pdftotext make of the same files.
 */
#include "documentfixture.h"

#include "QGUIExtender.h"
#include "bulletinsreport.h"
#include "messagereport.h"
#include "pagemetrics.h"
#include "panelvoting.h"
#include "protocolreport.h"
#include "qpopcombobox.h"
#include "qsumtablewidget.h"
#include "reestrreport.h"
#include "reportfixtures.h"
#include "testsupport.h"
#include "votesreport.h"
#include "xmlreport.h"

#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QtTest>

// The current directory is saved before anything can fail, so the destructor can restore it after
// an early return too. Those returns leave m_valid false; it becomes true only when every copy and
// the directory switch have succeeded.
DocumentFolder::DocumentFolder()
    : m_previous(QDir::currentPath())
{
    if (!m_dir.isValid())
        return;
    QDir templates(m_dir.filePath(QStringLiteral("Templates")));
    // The path "." creates the Templates directory itself. It has to exist before the loop,
    // because QFile::copy makes no directories.
    if (!templates.mkpath(QStringLiteral(".")))
        return;
    QDirIterator shipped(TestDb::sourcePath(QStringLiteral("site/Templates")), QDir::Files);
    bool copied = true;
    while (shipped.hasNext()) {
        shipped.next();
        // The &= remembers an earlier failure while the remaining files are still tried. A file
        // already present counts as a failure, since QFile::copy does not overwrite.
        copied &= QFile::copy(shipped.filePath(), templates.filePath(shipped.fileName()));
    }
    // The && leaves the current directory alone when a template failed to copy.
    m_valid = copied && QDir::setCurrent(m_dir.path());
}

// The process leaves the folder here because m_dir is destroyed after this body, and some
// platforms refuse to remove a current directory.
DocumentFolder::~DocumentFolder()
{
    QDir::setCurrent(m_previous);
}

// Gives bare file names sorted by name, and an empty list while the Reports directory does not
// exist.
QStringList DocumentFolder::reports() const
{
    return QDir(m_dir.filePath(QStringLiteral("Reports"))).entryList(QDir::Files, QDir::Name);
}

// The default size is A4 at this resolution: 210 mm / 25.4 * 96 rounds to 794 and 297 mm to 1123.
// Nothing here puts earlier metrics back, so a test that needs another size has to set it itself.
void usePageSize(int width, int height)
{
    PageMetrics metrics;
    metrics.resolution = 96;
    metrics.printableWidth = width;
    metrics.printableHeight = height;
    setPageMetrics(metrics);
}

void usePrintableA4()
{
    // The printer the painter writes a PDF with, whatever printer the machine has.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    PageMetrics metrics;
    metrics.resolution = printer.resolution();
    // The rectangle is asked for in the resolution stored just above, so the width and height in
    // dots agree with the density they are read with.
    const QRect printable = printer.pageLayout().paintRectPixels(metrics.resolution);
    metrics.printableWidth = printable.width();
    metrics.printableHeight = printable.height();
    setPageMetrics(metrics);
}

void useDemoMeetings()
{
    usePageSize();
    TestDb::createMain(QString(), true);
}

// The requested size is handed over in a one-row temporary table, created before the script runs.
// Such a table is visible only to the connection that made it, so the script has to run on
// mainDatabase as well.
bool addGeneratedHouse(int premises)
{
    QSqlQuery query(mainDatabase);
    if (!query.exec(QStringLiteral("CREATE TEMP TABLE large_house_size AS SELECT %1 AS premises")
                        .arg(premises)))
        return false;
    QFile script(TestDb::sourcePath(QStringLiteral("db/large_house.sql")));
    if (!script.open(QIODevice::ReadOnly))
        return false;
    // The script is a transaction of its own; runSql runs its statements as they come.
    QString statements = QString::fromUtf8(script.readAll());
    // The markers are removed by their exact text; spelled any other way in the script, they would
    // stay and be run.
    statements.remove(QStringLiteral("BEGIN TRANSACTION;")).remove(QStringLiteral("COMMIT;"));
    return TestDb::runSql(mainDatabase, statements);
}

// Parents come before the rows that name them: houses before accounts, accounts and persons before
// owners, meetings before items. Keep that order when adding rows, or enforced foreign keys would
// reject them. Owner 1 holds 100 * 1/3, which has no finite decimal, owner 2 holds 50, and owner 3
// holds 40 with no ownership document. Item 2 stores '0' as its proposal.
QString meetingFixtureSql()
{
    return QStringLiteral(R"(
INSERT INTO Internal_Lists (Internal_List_Key, Internal_List_Name, Internal_List_Type_Key) VALUES
    (30000, 'очное', 3000), (30001, 'очно-заочное', 3000), (30002, 'заочное', 3000),
    (30003, 'размещение сообщения в помещении дома', 3001);
INSERT INTO houses (house_code, house_name) VALUES (1, 'г. Энск, ул. Полевая, д. 1'),
    (2, 'г. Энск, ул. Полевая, д. 2');
INSERT INTO accounts (account_code, house_code, flat, room) VALUES
    (11, 1, '1', NULL), (12, 1, '2', NULL), (13, 1, '3', NULL), (14, 1, '4', NULL);
INSERT INTO persons (person_code, person_name) VALUES
    (1, 'Иванов Иван Петрович'), (2, 'Иванова Мария Петровна'), (3, 'Ким Ли'),
    (4, 'Белов Борис Борисович');
INSERT INTO vt_owners (owner_key, person_code, account_code, ownership_date, ownership_document,
    archive, area, share_numerator, share_denominator) VALUES
    (1, 1, 11, '2010-01-02', 'Свидетельство 1', 0, 100.00, 1, 3),
    (2, 2, 12, '2011-02-03', 'Свидетельство 2', 0, 100.00, 1, 2),
    (3, 3, 13, '2012-03-04', NULL, 0, 40.00, 1, 1),
    (4, 4, 14, '2000-01-01', 'Свидетельство 4', 1, 40.00, 1, 1);
INSERT INTO vt_meetings (meeting_key, house_code, meeting_date, meeting_time_start,
    meeting_place, voting_form, is_out_of_order, notification, decision_date, decision_place,
    review_place) VALUES
    (1, 1, '2019-04-15', '18:00', 'двор дома', 30001, 0, 30003, '2019-04-25', 'кв. 2',
     'офис управляющей компании'),
    (2, 2, '2019-05-16', '19:00', 'двор дома', 30001, 0, 30003, '2019-05-26', 'кв. 2',
     'офис управляющей компании'),
    (3, 1, '2019-06-17', '10:30', 'подъезд № 1', 30000, 1, 30003, NULL, NULL,
     'офис управляющей компании');
INSERT INTO vt_meeting_items (item_key, meeting_key, item_number, item_text, voiting_propose)
    VALUES (1, 1, 1, 'Об избрании председателя собрания', 'Избрать Иванова И. П.'),
    (2, 1, 2, 'О ремонте крыши', '0'), (3, 3, 1, 'О ремонте подъезда', 'Провести ремонт');
)");
}

// Only kind 0 with a recognisable surname, given name and patronymic is addressed by the last two,
// with the adjective in the matching gender. Other rows expect the two-gender form followed by the
// whole name. QTest needs the columns declared before the rows, and each row streams its values in
// column order.
void addAppealRows()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("appeal");
    QTest::newRow("man") << "Соколов Пётр Андреевич" << 0 << "Уважаемый Пётр Андреевич !";
    QTest::newRow("woman") << "Соколова Анна Ивановна" << 0 << "Уважаемая Анна Ивановна !";
    QTest::newRow("firm") << "Общество с ограниченной ответственностью «Аптека «Здоровье»" << 1
                          << "Уважаемый (-ая) Общество с ограниченной ответственностью «Аптека "
                             "«Здоровье» !";
    // Its last word ends as a woman's patronymic.
    QTest::newRow("partnership") << "Товарищество собственников  недвижимости Берёза" << 1
                                 << "Уважаемый (-ая) Товарищество собственников недвижимости "
                                    "Берёза !";
    QTest::newRow("municipality") << "Муниципальное образование «Город Энск»" << 2
                                  << "Уважаемый (-ая) Муниципальное образование «Город Энск» !";
    // No given name to address by: the owner as registered, of either sex.
    QTest::newRow("surname alone") << "Захарова" << 0 << "Уважаемый (-ая) Захарова !";
    QTest::newRow("initials") << "Захаров В.А." << 0 << "Уважаемый (-ая) Захаров В.А. !";
    // The two spaces after the surname are expected as one, so spacing is normalised even when the
    // name is kept whole.
    QTest::newRow("initials apart") << "Захарова  В. А." << 0 << "Уважаемый (-ая) Захарова В. А. !";
    QTest::newRow("initials without dots") << "Захаров В А" << 0 << "Уважаемый (-ая) Захаров В А !";
    QTest::newRow("one dot") << "Захарова В.А" << 0 << "Уважаемый (-ая) Захарова В.А !";
    QTest::newRow("initials run together") << "Захаров ВА" << 0 << "Уважаемый (-ая) Захаров ВА !";
    // Has all three parts of a full name, yet is expected whole because of its capitals.
    QTest::newRow("capitals") << "ЗАХАРОВА АННА ВИКТОРОВНА" << 0
                              << "Уважаемый (-ая) ЗАХАРОВА АННА ВИКТОРОВНА !";
    QTest::newRow("no patronymic") << "Захарова Анна" << 0 << "Уважаемый (-ая) Захарова Анна !";
    QTest::newRow("foreign") << "Smith John" << 0 << "Уважаемый (-ая) Smith John !";
    QTest::newRow("firm as a person") << "ООО «Ромашка»" << 0 << "Уважаемый (-ая) ООО «Ромашка» !";
    QTest::newRow("yo") << "Королёва Алёна Фёдоровна" << 0 << "Уважаемая Алёна Фёдоровна !";
    // Four words still make a full name here, as the patronymic takes two of them; only the
    // surname is dropped.
    QTest::newRow("oglu") << "Мамедов Али Гасан оглы" << 0 << "Уважаемый Али Гасан оглы !";
    QTest::newRow("kyzy") << "Алиева Лейла Гасан кызы" << 0 << "Уважаемая Лейла Гасан кызы !";
    QTest::newRow("double surname")
        << "Римский-Корсаков Николай Андреевич" << 0 << "Уважаемый Николай Андреевич !";
    QTest::newRow("patronymic in -ich") << "Кузнецов Пётр Фомич" << 0 << "Уважаемый Пётр Фомич !";
    QTest::newRow("patronymic in -ichna")
        << "Лукина Анна Ильинична" << 0 << "Уважаемая Анна Ильинична !";
    // Organisations registered as natural persons: no full name of a person, whole.
    QTest::newRow("town") << "город Энск" << 0 << "Уважаемый (-ая) город Энск !";
    QTest::newRow("town's administration")
        << "Администрация города Энска" << 0 << "Уважаемый (-ая) Администрация города Энска !";
    QTest::newRow("company") << "компания Уютный дом" << 0
                             << "Уважаемый (-ая) компания Уютный дом !";
    QTest::newRow("managing company") << "Управляющая компания Уютный дом" << 0
                                      << "Уважаемый (-ая) Управляющая компания Уютный дом !";
    QTest::newRow("partnership as a person")
        << "Товарищество собственников недвижимости Берёза" << 0
        << "Уважаемый (-ая) Товарищество собственников "
           "недвижимости Берёза !";
    // Also four words, like the "oglu" row, but the leading abbreviation means that nothing is
    // dropped.
    QTest::newRow("abbreviated form and a person's name") << "ИП Петров Иван Иванович" << 0
                                                          << "Уважаемый (-ая) ИП Петров Иван "
                                                             "Иванович !";
}

// A name that matches none of the tests falls through to the protocol, so a misspelt document
// gives a protocol and no error. The item matters to "results" alone.
QString buildMeetingDocument(const QString &document, const QString &meeting, const QString &item)
{
    // The register is built for a house, so the meeting's house code is looked up first; value(0)
    // gives an empty code when no meeting matches.
    if (document == QLatin1String("register"))
        return CreateReestrReport(
            TestDb::rowTexts(
                QStringLiteral("SELECT house_code FROM vt_meetings WHERE meeting_key = %1")
                    .arg(meeting))
                .value(0));
    if (document == QLatin1String("notice"))
        return CreateMessageReport(meeting, true, true, false, QString());
    if (document == QLatin1String("ballots"))
        return CreateBulletinsReport(meeting);
    if (document == QLatin1String("results"))
        return CreateVotesReport(meeting, item);
    return CreateProtocolReport(meeting, QStringLiteral("0"), false);
}

// Whole repeats are added until the length is reached, then the text is cut, possibly inside a
// word: "ab" with length 7 grows to nine characters and becomes "ab ab a". Trimming can make the
// result shorter than asked: length 6 cuts after a space and leaves the five characters "ab ab".
// The added space also lets the loop end for empty words.
QString longText(const QString &words, int length)
{
    QString text;
    while (text.size() < length)
        text += words + QLatin1Char(' ');
    return text.left(length).trimmed();
}

QStringList votingTabRows(const QString &meeting, const QString &item)
{
    PanelVoting panel(nullptr, meeting);
    panel.populate();
    // The order matters: the item can be selected only once populate() has filled the list, and
    // the tables and result text are read after the selection.
    panel.cmbItem->select(item);
    const QSumTableWidget *table = panel.sumTable;
    QStringList rows;
    const auto rowText = [](const QTableWidget *cells, int row) {
        QStringList line;
        for (int column = 0; column <= PanelVoting::AbsentColumn; ++column) {
            // A cell that was never set has no item. An empty text holds its place, so later
            // columns keep their numbers.
            const QTableWidgetItem *cell = cells->item(row, column);
            line << (cell ? cell->text() : QString());
        }
        return line.join(QStringLiteral(" | "));
    };
    for (int row = 0; row < table->rowCount(); ++row)
        rows << rowText(table, row);
    // The totals live in a table of their own with the same columns, so the same lambda reads
    // them.
    for (int row = 0; row < table->totalTable->rowCount(); ++row)
        rows << QStringLiteral("total ") + rowText(table->totalTable, row);
    rows << panel.lblResult->text();
    return rows;
}

// Empty cells keep their place: "a", "" and "c" joined and read from 1 give "" and "c". A column
// past the end gives an empty list. In a totals row the word "total " is part of cell 0.
QStringList cells(const QString &row, int from)
{
    return row.split(QStringLiteral(" | ")).mid(from);
}

// The replacement works on a copy because QString::replace changes the string in place; "12,5" is
// parsed as "12.5".
ExactVotes figure(const QString &text)
{
    return ExactVotes::fromDecimal(QString(text).replace(QLatin1Char(','), QLatin1Char('.')));
}

QStringList rowsStarting(const QStringList &rows, const QString &start)
{
    QStringList found;
    for (const QString &row : rows)
        if (row.startsWith(start))
            found << row;
    return found;
}

// A row "Name | ______" gives "Name". The test for more than zero skips both rows without the
// marker (-1) and rows with nothing before it.
QStringList protocolSignatureLines(const QStringList &protocol)
{
    QStringList lines;
    for (const QString &row : protocol) {
        const int line = row.indexOf(QStringLiteral(" | ______"));
        if (line > 0)
            lines << row.left(line);
    }
    return lines;
}

// Collects the non-empty rows between two headings and includes neither. Without the opening
// heading the result is empty; without the closing one it runs to the end of the sheet.
QStringList protocolOfficerLines(const QStringList &protocol)
{
    QStringList lines;
    bool inside = false;
    for (const QString &row : protocol) {
        if (row.startsWith(QStringLiteral("Голоса собственников")))
            break;
        if (inside && !row.isEmpty())
            lines << row;
        // Set only after the row was considered, which keeps the opening heading itself out of the
        // result.
        inside = inside || row.startsWith(QStringLiteral("Присутствующие на собрании"));
    }
    return lines;
}

// The separator has no spaces around it, so cells() does not split these rows. A position without
// an item gives an empty text and keeps its place.
QStringList modelRows(const QStandardItemModel &model)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model.columnCount(); ++column)
            cells.append(model.index(row, column).data().toString());
        rows.append(cells.join(QLatin1Char('|')));
    }
    return rows;
}

namespace ReportFile {

// With no sheet name, the table that load() left in place is used. The null check covers both
// routes, and callers return their empty result on false.
static bool loadSheet(XmlReport &report, const QString &path, const QString &sheet)
{
    if (!report.load(path))
        return false;
    if (!sheet.isEmpty())
        report.selectWorksheet(sheet);
    return !report.table.isNull();
}

// A row without text still adds an empty line, so line i belongs to row element i + 1. Cells are
// different: empty ones are dropped, so "a", "" and "c" give "a | c" and a cell's position is not
// its column.
QStringList rows(const QString &path, const QString &sheet)
{
    XmlReport report;
    QStringList lines;
    if (!loadSheet(report, path, sheet))
        return lines;
    for (QDomElement row = report.table.firstChildElement(QStringLiteral("Row")); !row.isNull();
         row = row.nextSiblingElement(QStringLiteral("Row"))) {
        QStringList cells;
        for (QDomElement cell = row.firstChildElement(QStringLiteral("Cell")); !cell.isNull();
             cell = cell.nextSiblingElement(QStringLiteral("Cell"))) {
            const QString text = cell.firstChildElement(QStringLiteral("Data")).text();
            if (!text.isEmpty())
                cells.append(text);
        }
        lines.append(cells.join(QStringLiteral(" | ")));
    }
    return lines;
}

QList<double> rowHeights(const QString &path, const QString &sheet, const QString &cellText)
{
    XmlReport report;
    QList<double> heights;
    if (!loadSheet(report, path, sheet))
        return heights;
    for (QDomElement row = report.table.firstChildElement(QStringLiteral("Row")); !row.isNull();
         row = row.nextSiblingElement(QStringLiteral("Row"))) {
        // The text is compared again so that only an exact match counts. A null element has empty
        // text and cannot match a non-empty cellText.
        if (XmlReport::findRowData(row, cellText).text() == cellText)
            heights.append(double(report.rowHeightPoints(row, false)));
    }
    return heights;
}

QString text(const QString &path, const QString &sheet)
{
    return rows(path, sheet).join(QLatin1Char('\n'));
}

QList<int> rowBreaks(const QString &path, const QString &sheet)
{
    XmlReport report;
    QList<int> breaks;
    if (!loadSheet(report, path, sheet))
        return breaks;
    // The breaks are searched in the whole worksheet, not in its table. A RowBreak whose Row holds
    // 40 gives 40; a missing or unreadable number gives 0, which pageFills never matches because
    // it counts from 1.
    const QDomNodeList rows = report.worksheet.elementsByTagName(QStringLiteral("RowBreak"));
    for (int i = 0; i < rows.size(); ++i)
        breaks.append(rows.at(i).firstChildElement(QStringLiteral("Row")).text().toInt());
    return breaks;
}

// Rows of 20, 30 and 25 pixels with a break after row 2 give 50 and 25. A break after the last row
// adds a final page of 0. pageHeight must point to an int, and it is left untouched when the sheet
// cannot be loaded.
QList<int> pageFills(const QString &path, const QString &sheet, int *pageHeight)
{
    XmlReport report;
    QList<int> fills;
    if (!loadSheet(report, path, sheet))
        return fills;
    *pageHeight = report.pageHeight;
    const QList<int> breaks = rowBreaks(path, sheet);
    int number = 0;
    // The first page exists before the loop, so last() has an element to add to.
    fills.append(0);
    for (QDomElement row = report.table.firstChildElement(QStringLiteral("Row")); !row.isNull();
         row = row.nextSiblingElement(QStringLiteral("Row"))) {
        fills.last() += report.rowHeight(row, false);
        // The row is added before the break is tested, since a break follows its row; the
        // pre-increment numbers rows from 1, as the breaks do.
        if (breaks.contains(++number))
            fills.append(0);
    }
    return fills;
}

// Needs no table, so it loads the workbook directly. Names come in document order.
QStringList sheets(const QString &path)
{
    XmlReport report;
    QStringList names;
    if (!report.load(path))
        return names;
    const QDomNodeList worksheets = report.workbook.elementsByTagName(QStringLiteral("Worksheet"));
    for (int i = 0; i < worksheets.size(); ++i)
        names.append(worksheets.at(i).toElement().attribute(QStringLiteral("ss:Name")));
    return names;
}

} // namespace ReportFile

Office::Office() = default;

bool Office::convert(const QStringList &paths, const QString &filter, const QString &outDir)
{
    // Detection picks an import that drops wrapping and fonts; this one keeps them.
    return ReportFixtures::runLibreOffice(paths, filter, outDir,
                                          QStringLiteral("MS Excel 2003 XML"));
}

QMap<QString, QString> Office::csvSheets(const QString &path)
{
    QMap<QString, QString> sheets;
    const QString outDir = m_dir.filePath(QStringLiteral("csv"));
    // Files of an earlier call are removed, because the listing below takes every CSV in the
    // folder and would mix two workbooks.
    QDir(outDir).removeRecursively();
    QDir().mkpath(outDir);
    // UTF-8 (76), every sheet (-1) into a file "<name>-<sheet>.csv".
    if (!convert({ path },
                 QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,"
                                "false,false,-1"),
                 outDir))
        return sheets;
    // For "votes.xml" the base is "votes-", six characters, so "votes-Main.csv" is stored under
    // "Main". Only the last suffix is cut, which preserves dots within a sheet name.
    const QString base = QFileInfo(path).completeBaseName() + QLatin1Char('-');
    const QStringList files = QDir(outDir).entryList({ QStringLiteral("*.csv") }, QDir::Files);
    for (const QString &file : files) {
        const QString sheet = QFileInfo(file).completeBaseName().mid(base.size());
        sheets.insert(sheet, QString::fromUtf8(TestFiles::read(QDir(outDir).filePath(file))));
    }
    return sheets;
}

// Adds one text for each path even after a failure, so indexes match the input. The paths need
// distinct base names, because their PDFs share one folder and are named after them.
QStringList Office::pdfTexts(const QStringList &paths)
{
    const QString outDir = m_dir.filePath(QStringLiteral("pdf"));
    QDir().mkpath(outDir);
    const bool converted = convert(paths, QStringLiteral("pdf"), outDir);
    QStringList texts;
    for (const QString &path : paths) {
        QString text;
        QProcess reader;
        if (converted) {
            reader.start(QStringLiteral("pdftotext"),
                         { QDir(outDir).filePath(QFileInfo(path).completeBaseName()
                                                 + QStringLiteral(".pdf")),
                           QStringLiteral("-") });
            // Each reader has two minutes. A failed start, a timeout or a non-zero exit code
            // leaves this file's text empty without stopping the others.
            if (reader.waitForFinished(120000) && reader.exitCode() == 0)
                text = QString::fromUtf8(reader.readAllStandardOutput());
            // Stops a reader that ran out of time and has no effect on a finished one; the second
            // wait lets it end before QProcess is destroyed.
            reader.kill();
            reader.waitForFinished();
        }
        texts.append(text);
    }
    return texts;
}
