/*
 * Works the window that previews an .xlsx extract of owners and loads it, mostly by clicks on its
 * buttons and with workbooks written to a temporary folder. init() opens a new window for each
 * test or data row, and cleanup() fails on a database error left on screen before it deletes the
 * windows. A test puts a path into the file label, clicks preview or load, and compares the
 * listing, the messages and the logs in the Reesters folder. The database is created once and
 * shared, so a test that alters it has to restore it.
 */
#include "dlgloadreestr.h"
#include "mainwindow.h"
#include "ownersfixture.h"
#include "panelloadreestr.h"
#include "qcontextsearch.h"
#include "qerrdialog.h"
#include "qpopcombobox.h"
#include "qprogresspanel.h"
#include "registerextractreader.h"
#include "testsupport.h"
#include "xlsxdocument.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>

using OwnersFixture::extractHeader;
using OwnersFixture::extractLine;
using OwnersFixture::extractRow;
using Rows = QList<QStringList>;

// Both houses have a flat 12, with accounts 7 and 8, so a look-up that ignored the house could
// find the wrong one. House 1 also has 12А and 1, near matches for the premises names tried in
// rowStepTexts().
static const char *housesSql = R"(
INSERT INTO houses (house_code, house_name, house) VALUES
    (1, 'г. Энск, ул. Садовая, д. 5', '5'), (2, 'г. Энск, ул. Мира, д. 1', '1');
INSERT INTO accounts (account_code, house_code, flat) VALUES (7, 1, '12'), (8, 2, '12'),
    (9, 1, '12А'), (10, 1, '1');
)";

class TestPanelLoadReestr : public QObject
{
    Q_OBJECT

private:
    // The folder lives as long as the test object, so files written while data rows are built are
    // still there when those rows run.
    QTemporaryDir m_dir;
    // cleanup() deletes the window along with the other top-level widgets, so this pointer and
    // m_panel are valid only from init() to cleanup().
    DlgLoadReestr *m_window = nullptr;
    PanelLoadReestr *m_panel = nullptr;

    // A workbook of the rows in the test's folder (see TestFiles::writeWorkbook).
    QString workbook(const char *name, const Rows &rows)
    {
        return TestFiles::writeWorkbook(m_dir.filePath(QLatin1String(name)), rows);
    }

    // Puts the path straight into the label, where the panel looks for the file, so that no file
    // dialog has to be opened.
    void choose(const QString &file) { m_panel->lblFileName->setText(file); }
    // Splitting an empty text would give a list with one empty line. The empty case is handled
    // apart, so that the size is the number of lines listed and 0 means nothing was.
    QStringList listing() const
    {
        const QString text = m_panel->edListing->toPlainText();
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    }
    // The folder is taken relative to the working directory. A missing folder gives an empty list,
    // just as an empty one does.
    static QStringList logs() { return QDir(QStringLiteral("Reesters")).entryList(QDir::Files); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        TestDb::createMain(QString::fromUtf8(housesSql));
    }

    void init()
    {
        // The folder is removed here as well as in cleanup(), because a failed check in cleanup()
        // returns before its own removal.
        QDir(QStringLiteral("Reesters")).removeRecursively();
        m_window = new DlgLoadReestr(nullptr);
        m_panel = m_window->panel;
        // The window has to be active, since later tests send it keys and look at where its focus
        // goes.
        QVERIFY(showActive(m_window));
        QVERIFY(deferredStartDone(m_panel));
    }

    void cleanup()
    {
        // The check comes before the widgets are deleted, or an error window would vanish unseen.
        // A test that provokes such an error must delete its window itself.
        QVERIFY2(topLevelWindows<QErrDialog>().isEmpty(), "a database error was reported");
        deleteTopLevelWidgets();
        QDir(QStringLiteral("Reesters")).removeRecursively();
    }

    void window()
    {
        QCOMPARE(m_window->windowTitle(),
                 QStringLiteral("Загрузка реестра собственников из файла Росреестра"));
        QCOMPARE(m_window->windowModality(), Qt::WindowModal);
        QCOMPARE(m_window->preferredWidth, 1200);
        QCOMPARE(m_panel->pbOk->text(), QStringLiteral("Просмотр"));
        QCOMPARE(m_panel->pbLoad->text(), QStringLiteral("Загрузить в базу"));
        QCOMPARE(m_panel->cmbHouseCode->count(), 2);
        // The register is a required appendix under the order in force, not the repealed one.
        QVERIFY(m_panel->lblExplanation->text().startsWith(
            QStringLiteral("В соответствии с подпунктом «а» пункта 20 Приложения N 1 к Приказу "
                           "Минстроя России от 28.01.2019 N 44/пр")));
        QVERIFY(!m_panel->lblExplanation->text().contains(QStringLiteral("937/пр")));
        // Two line breaks mean that the explanation is exactly three lines long.
        QCOMPARE(m_panel->lblExplanation->text().count(QLatin1Char('\n')), 2);

        // Esc empties the house, the file and the listing.
        m_panel->cmbHouseCode->select(QStringLiteral("1"));
        choose(workbook("one.xlsx", { extractHeader(), extractRow("35:1", "2") }));
        // "Просмотр" runs no statement: the window has no record to save.
        {
            const DebugCapture capture;
            QTest::mouseClick(m_panel->pbOk, Qt::LeftButton);
            QCOMPARE(capture.programMessages(), QStringList());
        }
        QCOMPARE(listing().size(), 1);
        // The key goes to the listing, not to the window, so Esc has to work while the focus is in
        // a child that could take keys itself.
        QTest::keyClick(m_panel->edListing, Qt::Key_Escape);
        QCOMPARE(m_panel->cmbHouseCode->currentIndex(), -1);
        QVERIFY(m_panel->lblFileName->text().isEmpty());
        QVERIFY(listing().isEmpty());
    }

    void houseSearch()
    {
        m_panel->pbContextSearchAddress->click();
        const QList<DlgContextSearch *> searches = topLevelWindows<DlgContextSearch>();
        QCOMPARE(searches.size(), 1);
        // The search window is expected to delete itself after OK. The guarded pointer turns null
        // when that happens, and the test waits for it without touching a dead object.
        QPointer<DlgContextSearch> search = searches.first();
        search->panel->edSearch->setText(QStringLiteral("Мира"));
        // Only one of the two houses stands in a street of this name, so the filter must leave a
        // single entry.
        QCOMPARE(search->panel->cmbName->count(), 1);
        search->panel->pbOk->click();
        QTRY_VERIFY(search.isNull());
        QCOMPARE(m_panel->cmbHouseCode->currentCode(), QStringLiteral("2"));

        // House 2 is still chosen from the search, so an unknown code has to clear the choice and
        // not leave the old house standing.
        m_panel->ContextAddress(QStringLiteral("99"));
        QCOMPARE(m_panel->cmbHouseCode->currentIndex(), -1);
        // A house is chosen again first; otherwise the empty code would find nothing to clear and
        // the check would prove nothing.
        m_panel->ContextAddress(QStringLiteral("1"));
        m_panel->ContextAddress(QString());
        QCOMPARE(m_panel->cmbHouseCode->currentIndex(), -1);
    }

    // The second argument of extractRow() is the share's denominator over a numerator of 1, so "2"
    // is listed as 0.5. An empty or zero denominator gives a line with the reason in place of a
    // share.
    void listsTheRowsWithAShare()
    {
        // Row 2 has a zero denominator and row 3 none: each is listed as not read. The rows
        // after the last number are read on.
        const QStringList afterLast = extractRow(QString(), "4");
        const QStringList noNumber = extractRow("35:3", "");
        choose(workbook("rows.xlsx",
                        { extractHeader(), extractRow("35:1", "2"), extractRow("35:2", "0"),
                          noNumber, extractRow("35:4", "3"), afterLast, extractRow("35:6", "2") }));
        QTest::mouseClick(m_panel->pbOk, Qt::LeftButton);
        const QString notRead = QStringLiteral(
            "Строка %1. Кадастровый номер : %2; Квартира : 12; Площадь : 45.3; Тип : Жилое "
            "помещение; Собственник : Иванов; Тип собственника : Физическое лицо; Право : "
            "Общая долевая собственность; Не прочитана: %3");
        // Two counters run here. The first counts the owners listed, the second the rows below the
        // header, so 35:4 is owner 2 in row 4 because rows 2 and 3 were not read. Unread rows
        // carry no owner number but keep their place.
        QCOMPARE(listing(),
                 QStringList({ extractLine(1, 1, "35:1", "12", "2", "0.5000000000000000000"),
                               notRead.arg("2", "35:2", "знаменатель доли «1/0» равен нулю"),
                               notRead.arg("3", "35:3", "у доли «1» нет знаменателя"),
                               extractLine(2, 4, "35:4", "12", "3", "0.3333333333333333333"),
                               extractLine(3, 5, "", "12", "4", "0.2500000000000000000"),
                               extractLine(4, 6, "35:6", "12", "2", "0.5000000000000000000") }));
        // The preview must not leave a log, even when some rows could not be read.
        QVERIFY(logs().isEmpty());
    }

    // The window lists a management company's register of several hundred rows as the reader
    // reads it: its current owners, its former ones left out and its ends not placed.
    void listsACompanysRegisterAsTheReader()
    {
        const QString file = workbook("company.xlsx", OwnersFixture::companyRegister().rows);
        // The reader gets the same file and column limit directly, so its listing serves as the
        // expected text and no several hundred lines have to be written out here.
        const XlsxReader sheet(file, RegisterExtractReader::columnsRead);
        const RegisterExtractReader reader(sheet);
        QVERIFY(reader.refusal().isEmpty());
        // This guards the comparison below, which two empty listings would also pass.
        QVERIFY(reader.listing().size() > 300);
        choose(file);
        QTest::mouseClick(m_panel->pbOk, Qt::LeftButton);
        QCOMPARE(m_panel->edListing->toPlainText(), reader.listing().join(QLatin1Char('\n')));
    }

    // Sets the file's time of change, which writing it anew has moved on.
    static bool touch(const QString &file, const QDateTime &moment)
    {
        QFile opened(file);
        // Append opens the file for writing without emptying it, and setFileTime() needs an open
        // file. The time is set last, as the writing before it has already moved it.
        return opened.open(QIODevice::Append)
            && opened.setFileTime(moment, QFileDevice::FileModificationTime);
    }

    // A file corrected on disk is read again when its size or its time of change differs from
    // when it was read.
    void readsTheFileAgainWhenItChanged()
    {
        const QString file = workbook("changed.xlsx", { extractHeader(), extractRow("35:1", "2") });
        const QFileInfo first(file);
        const QDateTime written = first.lastModified();
        choose(file);
        QTest::mouseClick(m_panel->pbOk, Qt::LeftButton);
        QCOMPARE(listing(),
                 QStringList(extractLine(1, 1, "35:1", "12", "2", "0.5000000000000000000")));
        QVERIFY(m_panel->progress->isHidden());

        // The same size and the same time: the listing read before.
        QCOMPARE(workbook("changed.xlsx", { extractHeader(), extractRow("35:9", "2") }), file);
        // This is a condition of the step, not its result: the two workbooks differ by one digit
        // and must have the same size, or the size alone would cause a new reading.
        QCOMPARE(QFileInfo(file).size(), first.size());
        // With the old time put back the file looks untouched, although it now holds 35:9. The
        // listing below must still show 35:1, which proves that the file was not read again.
        QVERIFY(touch(file, written));
        QTest::mouseClick(m_panel->pbOk, Qt::LeftButton);
        QCOMPARE(listing(),
                 QStringList(extractLine(1, 1, "35:1", "12", "2", "0.5000000000000000000")));
        // Another time of change.
        QVERIFY(touch(file, written.addSecs(60)));
        QTest::mouseClick(m_panel->pbOk, Qt::LeftButton);
        QCOMPARE(listing(),
                 QStringList(extractLine(1, 1, "35:9", "12", "2", "0.5000000000000000000")));
        // Another size at the same time.
        QCOMPARE(workbook("changed.xlsx",
                          { extractHeader(), extractRow("35:9", "2"), extractRow("35:10", "4") }),
                 file);
        QVERIFY(QFileInfo(file).size() != first.size());
        // The time is the one the file had at its last reading, so only the size can give the
        // change away.
        QVERIFY(touch(file, written.addSecs(60)));
        m_panel->cmbHouseCode->select(QStringLiteral("1"));
        // This step uses the load button, so loading too has to notice a changed file and not go
        // on with the rows of the last preview. Loading needs a house, hence the choice just
        // before.
        QTest::mouseClick(m_panel->pbLoad, Qt::LeftButton);
        QCOMPARE(listing(),
                 QStringList({ extractLine(1, 1, "35:9", "12", "2", "0.5000000000000000000"),
                               extractLine(2, 2, "35:10", "12", "4", "0.2500000000000000000") }));
    }

    void listingShowsItsProgress_data()
    {
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("listed whole") << false;
        QTest::newRow("cancelled while listed") << true;
    }

    // The listing moves the bar on from where the file's reading left it, and over the whole
    // bar for a file kept as read; "Отмена" while it lists leaves the listing empty without a
    // word, as during the reading, and the next preview lists the file whole.
    void listingShowsItsProgress()
    {
        QFETCH(bool, cancelled);
        choose(workbook("company.xlsx", OwnersFixture::companyRegister().rows));
        QList<int> values;
        // This connection stays for all the previews of the test, so the list is cleared between
        // the first and the second to judge each one alone.
        connect(m_panel->progress->progressBar, &QProgressBar::valueChanged, m_panel,
                [&values](int value) { values << value; });
        QTest::mouseClick(m_panel->pbOk, Qt::LeftButton);
        const QString whole = m_panel->edListing->toPlainText();
        QVERIFY(!whole.isEmpty());
        // A sorted list means that the bar never moved back during the preview.
        QVERIFY(std::is_sorted(values.cbegin(), values.cend()));
        QVERIFY(values.contains(50));
        QCOMPARE(values.last(), 100);
        QVERIFY(values.size() > 20);

        values.clear();
        // Clicked once, as the bar passes a third.
        bool clicked = !cancelled;
        // In the row that lists the file whole, the flag starts as true, so this slot returns at
        // once and nothing is cancelled. Otherwise the first value of 30 or more sets it, and
        // later values cannot click again.
        connect(m_panel->progress->progressBar, &QProgressBar::valueChanged, m_panel,
                [this, &clicked](int value) {
                    if (clicked || value < 30)
                        return;
                    clicked = true;
                    // The click is put off to the event loop, so it does not run inside the bar's
                    // own signal. It arrives only if the panel handles events while it lists,
                    // which is what makes cancelling possible.
                    QTimer::singleShot(0, m_panel, [this] {
                        QTest::mouseClick(m_panel->progress->pbCancel, Qt::LeftButton);
                    });
                });
        DialogWatcher watcher;
        QTest::mouseClick(m_panel->pbOk, Qt::LeftButton);
        watcher.poll();
        QCOMPARE(watcher.count(), 0);
        QVERIFY(m_panel->progress->isHidden());
        QVERIFY(!values.isEmpty());
        QCOMPARE(values.first(), 0);
        QVERIFY(std::is_sorted(values.cbegin(), values.cend()));
        if (cancelled) {
            // A bar that had reached 100 would mean that the listing was finished before the click
            // took effect.
            QVERIFY(values.last() < 100);
            QVERIFY(listing().isEmpty());
            // The flag is already set, so this third preview runs to its end. The check of the
            // order stands above it, because the values of a new run are added to the same list
            // and would break the sorting.
            QTest::mouseClick(m_panel->pbOk, Qt::LeftButton);
        } else {
            // In steps small enough that the window is never still for long.
            QVERIFY(values.size() > 50);
        }
        QCOMPARE(values.last(), 100);
        QCOMPARE(m_panel->edListing->toPlainText(), whole);
    }

    void readsTheDemoExtract()
    {
        // The extract the build writes for the demo house and the demo working folder offers.
        const QString sample = QFileInfo(QStringLiteral(VT_PROGRAM_PATH)).absolutePath()
            + QStringLiteral("/samples/Выписка из ЕГРН, ул. Садовая, д. 5.xlsx");
        // The extract is made by the build and lies beside the program. If it is missing, the test
        // stops here and names the path.
        QVERIFY2(QFile::exists(sample), qPrintable(sample));
        m_panel->cmbHouseCode->select(QStringLiteral("1"));
        choose(sample);
        QTest::mouseClick(m_panel->pbOk, Qt::LeftButton);
        const QStringList lines = listing();
        // The extract's 20 rows give 20 lines, but the last one has owner number 18: row 4, a
        // right that has ended, and row 19, a lease, take no number.
        QCOMPARE(lines.size(), 20);
        const auto owner = [](const QString &head, const QString &flat, const QString &area,
                              const QString &name, const QString &right, const QString &share) {
            // The last part of the cadastral number follows from the flat as 282 plus its number,
            // so flat 1 has 283, flat 3 has 285 and flat 10 has 292. All values are filled in by
            // one call, so a percent sign in one of them is not taken for a place to fill.
            return QStringLiteral("%1 Кадастровый номер : 35:28:0102003:%2; Квартира : %3; "
                                  "Площадь : %4; Тип : Жилое помещение; Собственник : %5; "
                                  "Тип собственника : Физическое лицо; Право : %6; Доля : %7 ")
                .arg(head, QString::number(282 + flat.toInt()), flat, area, name, right, share);
        };
        QCOMPARE(lines.at(0),
                 owner("1. Строка 1.", "1", "32.25", "Иванов Сергей Петрович",
                       "Собственность, № 35:28:0102003:283-35/012/2002-1 от 08.10.2002",
                       "1/1 (1.0000000000000000000)"));
        // The former owner of flat 3 is said to be left out.
        QVERIFY(lines.at(3).startsWith(QStringLiteral("Строка 4. ")));
        QVERIFY(lines.at(3).endsWith(QStringLiteral("Не учтена: право прекращено")));
        QCOMPARE(lines.at(4),
                 owner("4. Строка 5.", "3", "60.75", "Кузнецов Дмитрий Александрович",
                       "Собственность, № 35:28:0102003:285-35/012/2017-6 от 14.03.2017",
                       "1/1 (1.0000000000000000000)"));
        // The share of two thirds ends in a 6: the digits are cut off after the nineteenth, not
        // rounded up.
        QCOMPARE(lines.at(14),
                 owner("14. Строка 15.", "10", "45", "Новикова Людмила Петровна",
                       "Общая долевая собственность, № 35:28:0102003:292-35/012/2013-2 от "
                       "02.04.2013",
                       "2/3 (0.6666666666666666666)"));
        // The lease of Н1 makes the tenant no owner.
        QVERIFY(lines.at(18).startsWith(QStringLiteral("Строка 19. ")));
        QVERIFY(lines.at(18).contains(QStringLiteral("Энскторг")));
        QVERIFY(lines.at(18).endsWith(
            QStringLiteral("Не прочитана: не является правом собственности")));
        QVERIFY(lines.last().startsWith(QStringLiteral("18. Строка 20. ")));
    }

    // Headers without rows are a valid, empty extract, so nothing is listed and no message
    // appears. A file without headers is refused instead, as the rows below show.
    void fileWithoutDataListsNothing()
    {
        DialogWatcher watcher;
        choose(workbook("empty.xlsx", { extractHeader() }));
        QTest::mouseClick(m_panel->pbOk, Qt::LeftButton);
        QVERIFY(listing().isEmpty());
        watcher.poll();
        QCOMPARE(watcher.count(), 0);
    }

    void unreadableFileIsNamed_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reason");

        const QString text = m_dir.filePath("text.xlsx");
        QVERIFY(TestFiles::write(text, "Кадастровый номер\n"));
        QTest::newRow("text file") << text << "не является книгой Excel (.xlsx)";
        QTest::newRow("missing") << m_dir.filePath("missing.xlsx") << "файл не найден";
        // A zip archive keeps its directory at the end, so cutting off the last third removes it
        // while the beginning still looks like a workbook. That is why the reason is damage and
        // not a wrong kind of file.
        const QByteArray whole = TestFiles::read(workbook(
            "whole.xlsx", { extractHeader(), extractRow("35:1", "2"), extractRow("35:2", "2") }));
        const QString truncated = m_dir.filePath("truncated.xlsx");
        QVERIFY(TestFiles::write(truncated, whole.left(whole.size() * 2 / 3)));
        QTest::newRow("truncated") << truncated << "файл повреждён";
        // A small well-formed sheet that the next rows spoil one at a time. Spaces after the root
        // element are still legal XML, so in the oversized file only the size is left as a reason
        // to refuse.
        const QByteArray sheet
            = "<worksheet xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/main'>"
              "<sheetData><row r='1'><c r='A1' t='inlineStr'><is><t>Кадастровый номер</t></is>"
              "</c></row></sheetData></worksheet>";
        // Spaces inflate from a few kilobytes to past any sheet's size.
        QTest::newRow("zip bomb") << TestFiles::writeWorkbookParts(
            m_dir.filePath("bomb.xlsx"), sheet + QByteArray(100 * 1024 * 1024, ' '))
                                  << "слишком большой";
        // The same sheet is refused merely because a document type with an entity stands before
        // it, although the entity is not used.
        QTest::newRow("part with a document type") << TestFiles::writeWorkbookParts(
            m_dir.filePath("doctype.xlsx"),
            "<?xml version='1.0'?><!DOCTYPE worksheet [<!ENTITY a 'aaaa'>]>" + sheet)
                                                   << "не является книгой Excel (.xlsx)";
        // The sheet is valid and empty here. The fault lies in the styles, whose root element is
        // never closed, and the message has to name that part.
        QTest::newRow("styles not well formed")
            << TestFiles::writeWorkbookParts(
                   m_dir.filePath("styles.xlsx"),
                   "<worksheet xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/main'>"
                   "<sheetData/></worksheet>",
                   QByteArray(), TestFiles::plainWorkbookXml(),
                   "<styleSheet><numFmts><numFmt numFmtId='164' formatCode='0\"'/></numFmts>")
            << "файл повреждён: часть книги «xl/styles.xml» не прочитана";
        // The merged range has no reference to its cells. It is put in just before the closing
        // tag, so the rest of the sheet stays well formed.
        QTest::newRow("merged range without its cells")
            << TestFiles::writeWorkbookParts(
                   m_dir.filePath("merged.xlsx"),
                   sheet.left(sheet.indexOf("</worksheet>"))
                       + "<mergeCells count='1'><mergeCell/></mergeCells></worksheet>")
            << "файл повреждён: часть книги "
               "«xl/worksheets/sheet1.xml» не прочитана";
        // Row 1 holds no header: the extract's rows are not listed one by one with a reason.
        const QString noHeaders = QStringLiteral(
            "строка заголовков не найдена (в столбцах A–K первой строки нет ни одного из "
            "заголовков «Кадастровый номер», «Квартира», «Площадь», «Тип», «Собственник», «Доля», "
            "«Право»)");
        QTest::newRow("title line above the headers")
            << workbook("title.xlsx",
                        { { "Выписка из ЕГРН о правах на объекты недвижимости" },
                          extractHeader(),
                          extractRow("35:1", "2"),
                          extractRow("35:2", "2") })
            << noHeaders;
        // The header list is copied because replaceInStrings() changes the list it is called on.
        // The pattern is anchored at both ends, so only a cell that is exactly this word is
        // renamed, not a longer header that contains it.
        QTest::newRow("no share's header") << workbook(
            "noshare.xlsx",
            { QStringList(extractHeader()).replaceInStrings(QRegularExpression("^Доля$"), "Доли"),
              extractRow("35:1", "2") }) << "в столбцах A–K строки заголовков нет заголовка «Доля»";
        QTest::newRow("no right's header") << workbook(
            "noright.xlsx",
            { QStringList(extractHeader()).replaceInStrings(QRegularExpression("^Право$"), ""),
              extractRow("35:1",
                         "2") }) << "в столбцах A–K строки заголовков нет заголовка «Право»";
        // Two leading columns push the right's header past the columns looked at.
        QTest::newRow("the right's header past column K")
            << workbook("wide.xlsx",
                        { QStringList { "№ п/п", "Адрес" } + extractHeader(),
                          QStringList { "1", "г. Энск" } + extractRow("35:1", "2") })
            << "в столбцах A–K строки заголовков нет заголовка «Право»";
        // Two missing headers have to be named in one message, with the plural form of the word.
        QTest::newRow("no owner's and no kind's header")
            << workbook("noowner.xlsx",
                        { QStringList(extractHeader())
                              .replaceInStrings(QRegularExpression("^(Собственник|Тип)$"), "-"),
                          extractRow("35:1", "2") })
            << "в столбцах A–K строки заголовков нет заголовков «Тип», «Собственник»";
        // A value read right of its header never comes from another header's column.
        QTest::newRow("no denominator's column")
            << workbook("noden.xlsx",
                        { { "Кадастровый номер", "Квартира", "Площадь", "Тип", "", "Собственник",
                            "Тип собственника", "Доля", "Право" },
                          { "35:30", "30", "45", "-", "Жилое помещение", "Иванов",
                            "Физическое лицо", "1/2", "Общая долевая собственность" } })
            << "в строке заголовков нет столбца «Доля2»: справа от «Доля», где он читается, "
               "стоит заголовок «Право»";
        // The value of "Тип" is read from the column to its right, but here that column has the
        // header "Собственник". Reading on would take the owner's name for the kind of premises,
        // so the whole file is refused.
        QTest::newRow("the owner right of the kind's header")
            << workbook("nokind.xlsx",
                        { { "Кадастровый номер", "Квартира", "Площадь", "Тип", "Собственник", "",
                            "Доля", "", "Право" },
                          { "35:30", "30", "45", "Жилое помещение", "Иванов", "Физическое лицо",
                            "1", "1", "Собственность" } })
            << "в строке заголовков нет столбца «Тип»: справа от «Тип», где он читается, стоит "
               "заголовок «Собственник»";
        // The first row is data, and a row of data must not pass for the headers, so the reason is
        // the same as for a title line.
        QTest::newRow("no header row")
            << workbook("noheader.xlsx", { extractRow("35:1", "2"), extractRow("35:2", "2") })
            << noHeaders;
    }

    // One message names the file and the reason, and nothing is listed.
    void unreadableFileIsNamed()
    {
        QFETCH(QString, file);
        QFETCH(QString, reason);
        // An empty path would bring up the message about no file being chosen and hide that the
        // row's workbook was not written.
        QVERIFY(!file.isEmpty());
        // A good file is listed first, so that the empty listing at the end shows that a failed
        // reading clears the old lines.
        choose(workbook("good.xlsx", { extractHeader(), extractRow("35:1", "2") }));
        QTest::mouseClick(m_panel->pbOk, Qt::LeftButton);
        QCOMPARE(listing().size(), 1);

        DialogWatcher watcher;
        choose(file);
        QTest::mouseClick(m_panel->pbOk, Qt::LeftButton);
        QTRY_COMPARE(watcher.count(), 1);
        QCOMPARE(watcher.last().title, QStringLiteral("Ошибка"));
        QCOMPARE(watcher.last().text,
                 QStringLiteral("Файл «%1» не прочитан: %2")
                     .arg(QDir::toNativeSeparators(file), reason));
        QVERIFY(listing().isEmpty());
        // Events still waiting are handled before the second count, so a second message that comes
        // late is caught too.
        processPostedEvents();
        watcher.poll();
        QCOMPARE(watcher.count(), 1);
    }

    // An extract of rows rows of an owner each whose cell in the column (from 0) is one shared
    // text of that length, of the words repeated.
    QString craftedExtract(const char *name, int rows, int column, int length, const QString &words)
    {
        // Columns count from 0 and rows from 1, so column 5 of row 2 is cell F2. The text is
        // escaped for XML and filled in last, so a percent sign in it cannot be taken for a place
        // to fill.
        const auto inlineCell = [](int column, int row, const QString &text) {
            return QStringLiteral("<c r='%1%2' t='inlineStr'><is><t>%3</t></is></c>")
                .arg(QChar('A' + column))
                .arg(row)
                .arg(text.toHtmlEscaped());
        };
        QString sheet = QStringLiteral(
            "<worksheet xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/main'>"
            "<sheetData><row r='1'>");
        const QStringList header = extractHeader();
        for (int c = 0; c < header.size(); ++c)
            sheet += inlineCell(c, 1, header.at(c));
        sheet += QStringLiteral("</row>");
        // Row 1 holds the headers, so the data rows have numbers from 2 to rows + 1. The same
        // number goes into the cadastral number, which makes each row distinct.
        for (int row = 2; row <= rows + 1; ++row) {
            sheet += QStringLiteral("<row r='%1'>").arg(row);
            const QStringList values = extractRow(QStringLiteral("35:%1").arg(row), "1");
            // The cell of the chosen column holds only an index into the shared texts, and the
            // index is 0 in each row. The file stays small however long the text is, while a
            // reader that copies it per row would need the length times the rows.
            for (int c = 0; c < values.size(); ++c)
                sheet += c == column
                    ? QStringLiteral("<c r='%1%2' t='s'><v>0</v></c>").arg(QChar('A' + c)).arg(row)
                    : inlineCell(c, row, values.at(c));
            sheet += QStringLiteral("</row>");
        }
        sheet += QStringLiteral("</sheetData></worksheet>");
        QString text;
        // The words are repeated until the text is long enough, and left() then cuts it to the
        // exact length.
        while (text.size() < length)
            text += words + QLatin1Char(' ');
        const QByteArray strings
            = "<sst xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/main'><si><t>"
            + text.left(length).toUtf8() + "</t></si></sst>";
        return TestFiles::writeWorkbookParts(m_dir.filePath(QLatin1String(name)), sheet.toUtf8(),
                                             strings);
    }

    void craftedExtract_data()
    {
        QTest::addColumn<int>("column"); // of the long text, from 0
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("reason"); // empty: listed
        const QString longCell = QStringLiteral(
            "в ячейке больше 32 767 знаков, больше, чем вмещает ячейка таблицы: так выписку не "
            "пишут");
        const QString tooMuch = QStringLiteral(
            "в ячейках больше 4 миллионов знаков текста: столько не пишет ни одна выписка");
        // The lengths lie around two limits. A million characters break the limit of 32 767 for
        // one cell. A full cell in 2000 rows gives 65 534 000 characters, far over 4 million,
        // while in 100 rows it gives 3 276 700, which leaves room for the other cells and has to
        // be listed.
        for (const int column : { 5, 9 }) {
            const char *what = column == 5 ? "owner" : "right";
            QTest::addRow("%s of 10^6 characters in 2000 rows", what)
                << column << 1000000 << 2000 << longCell;
            QTest::addRow("%s of a full cell in 2000 rows", what)
                << column << 32767 << 2000 << tooMuch;
            QTest::addRow("%s of a full cell in 100 rows", what)
                << column << 32767 << 100 << QString();
        }
    }

    // An extract of many rows that all point at one long text: refused in words, or listed, at
    // once and within a bounded memory.
    void craftedExtract()
    {
        QFETCH(int, column);
        QFETCH(int, length);
        QFETCH(int, rows);
        QFETCH(QString, reason);
        const QString file = craftedExtract(
            "crafted.xlsx", rows, column, length,
            column == 5 ? QStringLiteral("Иванов Иван Иванович")
                        : QStringLiteral("Общая долевая собственность прекращено"));
        DialogWatcher watcher;
        choose(file);
        const ProcessorClock clock;
        {
            // The ceiling holds only inside these braces, so it covers the reading and the listing
            // but not the checks that follow.
            const MemoryCeiling ceiling(1024);
            QTest::mouseClick(m_panel->pbOk, Qt::LeftButton);
        }
        // The bound is wide, so a slow machine passes, but work that grows with both the text's
        // length and the number of rows would not.
        QVERIFY2(clock.elapsed() < 30000, qPrintable(QString::number(clock.elapsed())));
        if (reason.isEmpty()) {
            QCOMPARE(listing().size(), rows);
            QCOMPARE(watcher.count(), 0);
            return;
        }
        QTRY_COMPARE(watcher.count(), 1);
        QCOMPARE(watcher.last().text,
                 QStringLiteral("Файл «%1» не прочитан: %2")
                     .arg(QDir::toNativeSeparators(file), reason));
        QVERIFY(listing().isEmpty());
    }

    void loadWritesTheLog_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("with the folder") << true;
        QTest::newRow("without the folder") << false;
    }

    void loadWritesTheLog()
    {
        QFETCH(bool, folder);
        if (folder)
            QVERIFY(QDir().mkpath(QStringLiteral("Reesters")));
        DialogWatcher watcher;
        m_panel->cmbHouseCode->select(QStringLiteral("2"));
        choose(workbook("load.xlsx", { extractHeader(), extractRow("35:1", "2") }));
        QTest::mouseClick(m_panel->pbOk, Qt::LeftButton);
        // The folder may exist at this point, so it is the preview that must leave no log, not a
        // missing folder.
        QVERIFY(logs().isEmpty());

        QTest::mouseClick(m_panel->pbLoad, Qt::LeftButton);
        // Loading lists the rows as the preview does, in both data rows, before the log is looked
        // at.
        QCOMPARE(listing(),
                 QStringList(extractLine(1, 1, "35:1", "12", "2", "0.5000000000000000000")));
        watcher.poll();
        QCOMPARE(watcher.count(), 0);
        // A missing folder is neither created nor reported: the load still lists its rows and just
        // leaves no log.
        if (!folder) {
            QVERIFY(!QDir(QStringLiteral("Reesters")).exists());
            return;
        }
        const QStringList files = logs();
        QCOMPARE(files.size(), 1);
        // One pattern serves the file's name and both moments inside the log. It checks their form
        // only, so the three may differ by the milliseconds between them.
        const QString moment
            = QStringLiteral("\\d{4}-\\d\\d-\\d\\d-\\d\\d\\.\\d\\d\\.\\d\\d\\.\\d{3}");
        QVERIFY2(QRegularExpression(QStringLiteral("^log_%1\\.txt$").arg(moment))
                     .match(files.first())
                     .hasMatch(),
                 qPrintable(files.first()));
        const QByteArray log = TestFiles::read(QStringLiteral("Reesters/") + files.first());
        QVERIFY2(QRegularExpression(
                     QStringLiteral("^Начата загрузка %1\nЗакончена загрузка %1$").arg(moment))
                     .match(QString::fromUtf8(log))
                     .hasMatch(),
                 log.constData());
        // In a regular expression "$" also matches before a final line break, so the pattern above
        // would accept one. This check rules it out.
        QVERIFY(!log.endsWith('\n'));
    }

    void loadRefusals()
    {
        DialogWatcher watcher;
        // A file is chosen but no house, so the house must be what is asked for. The focus then
        // goes to the field that needs the user.
        choose(workbook("refused.xlsx", { extractHeader(), extractRow("35:1", "2") }));
        QTest::mouseClick(m_panel->pbLoad, Qt::LeftButton);
        QTRY_COMPARE(watcher.count(), 1);
        QCOMPARE(watcher.last().title, QStringLiteral("Ошибка"));
        QCOMPARE(watcher.last().text, QStringLiteral("Не выбран дом"));
        // The focus the window gets back when the message box is gone.
        QCOMPARE(m_window->focusWidget(), m_panel->cmbHouseCode);
        QVERIFY(listing().isEmpty());

        // A cancelled file dialog forgets the file chosen before.
        m_panel->cmbHouseCode->select(QStringLiteral("1"));
        // The helper is set up before the click, because the file dialog keeps the click from
        // returning until it is closed.
        const WhenShown<QFileDialog> cancel([](QFileDialog *dialog) { dialog->reject(); });
        QTest::mouseClick(m_panel->pbFromFile, Qt::LeftButton);
        QVERIFY(cancel.done());
        QVERIFY(m_panel->lblFileName->text().isEmpty());
        // Preview and load both refuse without a file. The watcher is cleared after each button;
        // otherwise the first button's message would satisfy the check for the second, as the text
        // is the same.
        for (QPushButton *button : { m_panel->pbLoad, m_panel->pbOk }) {
            QTest::mouseClick(button, Qt::LeftButton);
            QTRY_COMPARE(watcher.last().text, QStringLiteral("Не выбран файл"));
            QCOMPARE(m_window->focusWidget(), m_panel->pbFromFile);
            watcher.clear();
        }
        QVERIFY(logs().isEmpty());
    }

    void rowStepTexts()
    {
        // Spaces are removed inside the text as well as around it, and the letter stays. The
        // second function keeps the digits alone, so "кв. 1 2а" becomes 12.
        QCOMPARE(m_panel->SplitWithoutSpace(QStringLiteral(" 12 а ")), QStringLiteral("12а"));
        QCOMPARE(m_panel->GetValueOnlyChifre(QStringLiteral("кв. 1 2а")), QStringLiteral("12"));

        QVERIFY(QDir().mkpath(QStringLiteral("Reesters")));
        const QString log = QStringLiteral("Reesters/row.txt");
        m_panel->cmbHouseCode->select(QStringLiteral("1"));
        // Only the premises and their kind vary between the calls; the other seven values are
        // fixed, so differences between the log lines come from these two.
        const auto values = [](const QString &flat, const QString &kind) {
            return QStringList { "35:1", flat,     "45.3",
                                 kind,   "Иванов", "Юридическое лицо",
                                 "1",    "2",      "Собственность № 35-35/012-35/012/2017-1234" };
        };
        // Each call adds one entry to the log. A matched flat is split into its number and the
        // rest, so "кв. 12" is logged as 12 with "кв." in brackets and finds account 7, while
        // "12А" finds account 9.
        m_panel->UpdateOwner(values("кв. 12", "Жилое помещение"), log);
        m_panel->UpdateOwner(values("12А", "Жилое помещение"), log);
        m_panel->UpdateOwner(values("Квартира 12", "Жилое помещение"), log);
        // Premises of their own are not taken for the flat of the same digits.
        for (const char *flat : { "чердак", "45Б", "Н1", "м/м 1", "12 Б" })
            m_panel->UpdateOwner(values(QString::fromUtf8(flat), "Нежилое помещение"), log);
        const auto unmatched = [](const QString &flat) {
            return QStringLiteral("35:1; Иванов; помещение %1 не найдено в доме, строка не "
                                  "загружена")
                .arg(flat);
        };
        // An entry starts with a line break and has none at its end, so the eight calls give nine
        // parts, the first of them empty. Account 8, flat 12 of the other house, must not turn up,
        // and "Н1" and "м/м 1" must not be taken for flat 1.
        QCOMPARE(QString::fromUtf8(TestFiles::read(log)).split(QLatin1Char('\n')),
                 QStringList({ "",
                               "35:1; Иванов; площадь 45.3; доля 1/2; право /2017-1234; "
                               "юридическое лицо; жилое; помещение 12 (кв.); лицевой счет 7",
                               "35:1; Иванов; площадь 45.3; доля 1/2; право /2017-1234; "
                               "юридическое лицо; жилое; помещение 12 (А); лицевой счет 9",
                               "35:1; Иванов; площадь 45.3; доля 1/2; право /2017-1234; "
                               "юридическое лицо; жилое; помещение 12 (Квартира); лицевой счет 7",
                               unmatched("чердак"), unmatched("45Б"), unmatched("Н1"),
                               unmatched("м/м 1"), unmatched("12 Б") }));
    }

    // A premises that could not be looked up is not logged as missing from the house.
    void aFailedLookUpIsNotLoggedAsMissing()
    {
        QVERIFY(QDir().mkpath(QStringLiteral("Reesters")));
        const QString log = QStringLiteral("Reesters/failed.txt");
        m_panel->cmbHouseCode->select(QStringLiteral("1"));
        // Without its table the look-up fails instead of finding nothing, which is the difference
        // this test is about.
        TestDb::exec(QStringLiteral("ALTER TABLE accounts RENAME TO accounts_away"));
        m_panel->UpdateOwner({ "35:1", "кв. 12", "45.3", "Жилое помещение", "Иванов",
                               "Физическое лицо", "1", "2", "Собственность" },
                             log);
        // The table gets its name back before anything is compared. A failed comparison leaves the
        // test at once, and the later tests need the table.
        TestDb::exec(QStringLiteral("ALTER TABLE accounts_away RENAME TO accounts"));
        QCOMPARE(QString::fromUtf8(TestFiles::read(log)),
                 QStringLiteral("\n35:1; Иванов; помещение кв. 12 не проверено: база данных не "
                                "ответила, строка не загружена"));
        // Exactly one error window is expected, and it is deleted here because cleanup() would
        // otherwise fail the test for it.
        const QList<QErrDialog *> reported = topLevelWindows<QErrDialog>();
        QCOMPARE(reported.size(), 1);
        qDeleteAll(reported);
    }

    void mainMenuOpensTheWindow()
    {
        // The main window gets an empty set of panel makers, as only its menu action is needed
        // here.
        MainWindow main(MainWindow::DockPanelMakers {});
        QVERIFY(windowOpenedBy<DlgLoadReestr>(&main, "actLoadReestr"));
    }
};

// Widgets need the QApplication that this macro creates, and the moc output has to come after the
// class declared above.
QTEST_MAIN(TestPanelLoadReestr)
#include "tst_panelloadreestr.moc"
