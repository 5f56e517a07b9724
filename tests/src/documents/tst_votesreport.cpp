#include "documentfixture.h"
#include "meetingdata.h"
#include "testsupport.h"
#include "votesreport.h"

#include <QDomDocument>
#include <QFile>
#include <QStandardItemModel>
#include <QtTest>

class TestVotesReport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void loaders();
    void ownerLinesAndTotals();
    void percentageRoundedOnce();
    void totals_data();
    void totals();
    void headRepeatedOnOverflow();
    void percentRowKeepsItsLabel_data();
    void percentRowKeepsItsLabel();
    void withoutTemplateOrKeys();
};

namespace {

// House 1: flats 10, 2 and 3 (room 1) of 30 votes each, an owner whose account is gone, an
// owner of flat 2 archived since; the names are not in the order of the premises. Meeting 1
// (05.04.2019, no. 7): the three flats and the archived owner, item 3 voted For, Against,
// Abstained and For, item 4 without votes, item 5 voted For by the three flats. Meeting 2: the
// three flats and the owner without account. Meeting 3: flat 10 present, flat 2 absent, neither
// with a decision. Meeting 4: an invited person only.
const char *const votesSql = R"(
INSERT INTO houses (house_code, house_name) VALUES (1, 'г. Энск, ул. Полевая, д. 1');
INSERT INTO accounts (account_code, house_code, flat, room) VALUES
    (11, 1, '2', NULL), (12, 1, '10', NULL), (13, 1, '3', '1');
INSERT INTO persons (person_code, person_name) VALUES
    (1, 'Петров Пётр Петрович'), (2, 'Андреева Анна Ивановна'), (3, 'Юн Ли'),
    (4, 'Зуев Захар Юрьевич');
INSERT INTO vt_owners (owner_key, person_code, account_code, archive, area, share_numerator,
    share_denominator) VALUES
    (1, 1, 12, 0, 30.00, 1, 1), (2, 2, 11, 0, 30.00, 1, 1), (3, 3, 13, 0, 60.00, 1, 2),
    (4, 4, 99, 0, 30.00, 1, 1), (5, 4, 11, 1, 30.00, 1, 1);
INSERT INTO vt_meetings (meeting_key, house_code, meeting_number, meeting_date) VALUES
    (1, 1, 7, '2019-04-05'), (2, 1, 8, '2019-05-06'), (3, 1, 9, '2019-06-07'),
    (4, 1, 10, '2019-07-08');
INSERT INTO vt_meeting_items (item_key, meeting_key, item_number, item_text) VALUES
    (5, 1, 3, 'О ремонте крыши'), (6, 1, 4, 'О благоустройстве двора'),
    (10, 1, 5, 'О замене лифта'),
    (7, 2, 1, 'О ремонте подъезда'), (8, 3, 1, 'Об уборке'), (9, 4, 1, 'О парковке');
INSERT INTO vt_meeting_participants (participant_key, meeting_key, participant_type, owner_key,
    invited_key) VALUES
    (1, 1, 30012, 1, NULL), (2, 1, 30012, 2, NULL), (3, 1, 30012, 3, NULL),
    (4, 1, 30011, NULL, 1), (5, 1, 30012, 5, NULL),
    (6, 2, 30012, 1, NULL), (7, 2, 30012, 2, NULL), (8, 2, 30012, 3, NULL),
    (9, 2, 30012, 4, NULL), (10, 3, 30012, 1, NULL), (11, 3, 30020, 2, NULL),
    (12, 4, 30011, NULL, 1);
INSERT INTO vt_votes (vote_key, item_key, participant_key, vote_value) VALUES
    (1, 5, 1, 30016), (2, 5, 2, 30017), (3, 5, 3, 30018), (4, 5, 5, 30016),
    (5, 7, 6, 30016), (6, 7, 7, 30016), (7, 7, 8, 30019), (8, 7, 9, 30016),
    (9, 10, 1, 30016), (10, 10, 2, 30016), (11, 10, 3, 30016);
)";

// Every row of the saved sheet with all its cells' texts, empty ones included, joined by "|".
QStringList cellRows(const QString &path)
{
    QStringList rows;
    QFile file(path);
    QDomDocument document;
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file, false))
        return rows;
    const QDomNodeList rowNodes = document.elementsByTagName(QStringLiteral("Row"));
    for (int i = 0; i < rowNodes.size(); ++i) {
        QStringList cells;
        const QDomNodeList cellNodes
            = rowNodes.at(i).toElement().elementsByTagName(QStringLiteral("Cell"));
        for (int c = 0; c < cellNodes.size(); ++c)
            cells << cellNodes.at(c).toElement().text();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

} // namespace

void TestVotesReport::initTestCase()
{
    usePageSize();
}

void TestVotesReport::init()
{
    TestDb::createMain(QString::fromUtf8(votesSql));
}

void TestVotesReport::cleanup()
{
    TestDb::drop(QStringLiteral("VT_BASE"));
    usePageSize();
}

void TestVotesReport::loaders()
{
    QStandardItemModel header;
    LoadVotesHeader(&header, QStringLiteral("1"), QStringLiteral("5"));
    QCOMPARE(modelRows(header),
             QStringList { "по адресу г. Энск, ул. Полевая, д. 1|05.04.2019|7|3|О ремонте крыши" });

    QStandardItemModel rows;
    MeetingVotes meeting2(QStringLiteral("2"));
    LoadVotesRows(&rows, meeting2, QStringLiteral("7"));
    QCOMPARE(rows.columnCount(), 11);
    // Every owner the meeting registered, the one without an account too, in the order of the
    // premises: flat 2 before 10. Each holds a quarter of the votes.
    QCOMPARE(modelRows(rows),
             QStringList({ "Зуев Захар Юрьевич||1/1|30|25,00|V|||||",
                           "Андреева Анна Ивановна|2|1/1|30|25,00|V|||||",
                           "Юн Ли|3, комн. 1|1/2|30|25,00||||V||",
                           "Петров Пётр Петрович|10|1/1|30|25,00|V|||||" }));

    LoadVotesHeader(nullptr, QStringLiteral("1"), QStringLiteral("5"));
    LoadVotesRows(nullptr, meeting2, QStringLiteral("5"));
}

void TestVotesReport::ownerLinesAndTotals()
{
    DocumentFolder folder;
    QVERIFY(folder.isValid());
    const QString path = CreateVotesReport(QStringLiteral("1"), QStringLiteral("5"));
    QCOMPARE(path, folder.filePath(QStringLiteral("Reports/votes_20190405_3.xml")));
    QCOMPARE(folder.reports(), QStringList { "votes_20190405_3.xml" });

    const QStringList rows = cellRows(path);
    QVERIFY(rows.join('\n').contains(QStringLiteral("д. 1")));
    QVERIFY(rows.join('\n').contains(QStringLiteral("№ 7 от 05.04.2019")));
    QVERIFY(rows.join('\n').contains(QStringLiteral("О ремонте крыши")));
    // The owner archived since the meeting keeps his line and his vote: the register records
    // the sale after the meeting.
    for (const char *line :
         { "1|Андреева Анна Ивановна|2|1/1|30|25,00||V||||",
           "2|Зуев Захар Юрьевич|2|1/1|30|25,00|V|||||", "3|Юн Ли|3, комн. 1|1/2|30|25,00|||V|||",
           "4|Петров Пётр Петрович|10|1/1|30|25,00|V|||||" })
        QVERIFY2(rows.contains(QString::fromUtf8(line)), line);
    QCOMPARE(rowsStarting(rows, QStringLiteral("Итого")),
             QStringList { "Итого|120|100,00|60|30|30|0|0|0" });
    QCOMPARE(rowsStarting(rows, QStringLiteral("% от общего")),
             QStringList { "% от общего числа голосов|100,00|50,00|25,00|25,00|0,00|0,00|0,00" });
    const QString text = rows.join('\n');
    QVERIFY(!text.contains(QStringLiteral("#df_")));
    QVERIFY(!text.contains(QStringLiteral("#BLOCK#")));
    QVERIFY(text.contains(QStringLiteral("Председатель собрания")));
}

// The lines' percentages add up to the percentage of all the lines as printed, equal ones
// equal: three equal owners' thirds take the five decimals that come closest, 33,33333 each;
// 2,69 and 30 of 32,69 are rounded once each.
void TestVotesReport::percentageRoundedOnce()
{
    TestDb::exec("DELETE FROM vt_meeting_participants WHERE participant_key = 5");
    QStandardItemModel rows;
    MeetingVotes meeting1(QStringLiteral("1"));
    LoadVotesRows(&rows, meeting1, QStringLiteral("5"));
    QStringList percents;
    for (int row = 0; row < rows.rowCount(); ++row)
        percents << rows.index(row, 4).data().toString();
    QCOMPARE(percents, (QStringList { "33,33333", "33,33333", "33,33333" }));

    TestDb::exec("UPDATE vt_owners SET area = 2.69 WHERE owner_key = 1");
    MeetingVotes meeting3(QStringLiteral("3"));
    LoadVotesRows(&rows, meeting3, QStringLiteral("8"));
    // Neither takes part: no decision handed in where the meeting does not sit.
    QCOMPARE(modelRows(rows),
             QStringList({ "Андреева Анна Ивановна|2|1/1|30|91,77||||||V",
                           "Петров Пётр Петрович|10|1/1|2,69|8,23||||||V" }));
}

void TestVotesReport::totals_data()
{
    QTest::addColumn<QString>("meeting");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("sums");
    QTest::addColumn<QString>("percentages");
    QTest::addColumn<QString>("houseArea");
    QTest::addColumn<QString>("notRegisteredLine");

    // The owner taking part who marked nothing on the item did not vote on it.
    QTest::newRow("all for") << "1"
                             << "10"
                             << "Итого|120|100,00|90|0|0|0|30|0"
                             << "% от общего числа голосов|100,00|75,00|0,00|0,00|0,00|25,00|"
                                "0,00"
                             << QString() << QString();
    // Nobody marked the item: those taking part did not vote on it, as the protocol counts.
    QTest::newRow("no votes on the item") << "1"
                                          << "6"
                                          << "Итого|120|100,00|0|0|0|0|120|0"
                                          << "% от общего числа голосов|100,00|0,00|0,00|0,00|"
                                             "0,00|100,00|0,00"
                                          << QString() << QString();
    QTest::newRow("nobody taking part") << "3"
                                        << "8"
                                        << "Итого|60|100,00|0|0|0|0|0|60"
                                        << "% от общего числа голосов|100,00|0,00|0,00|0,00|"
                                           "0,00|0,00|100,00"
                                        << QString() << QString();
    // The owner without an account has his line and his vote.
    QTest::newRow("owner without account")
        << "2"
        << "7"
        << "Итого|120|100,00|90|0|0|30|0|0"
        << "% от общего числа голосов|100,00|75,00|0,00|0,00|25,00|0,00|0,00" << QString()
        << QString();
    QTest::newRow("no owner participants")
        << "4"
        << "9"
        << "Итого|0|||||||"
        << "% от общего числа голосов|0,00||||||" << QString() << QString();
    // A house of 150: the owners never registered have a line of their own, absent; with it
    // the lines add up to all owners' votes, the protocol's totals.
    QTest::newRow("owners never registered")
        << "1"
        << "10"
        << "Итого|150|100,00|90|0|0|0|30|30"
        << "% от общего числа голосов|100,00|60,00|0,00|0,00|0,00|20,00|20,00"
        << "150"
        << "5|Собственники, не зарегистрированные на собрании|||30|20,00||||||V";
    QTest::newRow("owners never registered, sixths")
        << "1"
        << "10"
        << "Итого|180|100,00|90|0|0|0|30|60"
        << "% от общего числа голосов|100,00|50,00|0,00|0,00|0,00|16,67|33,33"
        << "180"
        << "5|Собственники, не зарегистрированные на собрании|||60|33,32||||||V";
}

void TestVotesReport::totals()
{
    QFETCH(QString, meeting);
    QFETCH(QString, item);
    QFETCH(QString, sums);
    QFETCH(QString, percentages);
    QFETCH(QString, houseArea);
    QFETCH(QString, notRegisteredLine);
    if (!houseArea.isEmpty())
        TestDb::exec(QStringLiteral("INSERT INTO house_additions (addition_code, house_code, "
                                    "current_year, current_month, area) VALUES (1, 1, 2019, 1, %1)")
                         .arg(houseArea));
    DocumentFolder folder;
    QVERIFY(folder.isValid());
    const QStringList rows = cellRows(CreateVotesReport(meeting, item));
    QCOMPARE(rowsStarting(rows, QStringLiteral("Итого")), QStringList { sums });
    QCOMPARE(rowsStarting(rows, QStringLiteral("% от общего")), QStringList { percentages });
    // The line of the owners never registered, the last, only where there are any.
    QCOMPARE(rowsStarting(rows, QStringLiteral("5|Собственники")),
             notRegisteredLine.isEmpty() ? QStringList() : QStringList { notRegisteredLine });
}

void TestVotesReport::headRepeatedOnOverflow()
{
    QString insert;
    for (int i = 0; i < 30; ++i)
        insert += QStringLiteral("INSERT INTO accounts (account_code, house_code, flat) VALUES "
                                 "(%1, 1, '%2'); INSERT INTO vt_owners (owner_key, person_code, "
                                 "account_code, archive, area, share_numerator, "
                                 "share_denominator) VALUES (%1, 1, %1, 0, 30, 1, 1); INSERT "
                                 "INTO vt_meeting_participants (participant_key, meeting_key, "
                                 "participant_type, owner_key) VALUES (%1, 4, 30012, %1);")
                      .arg(100 + i)
                      .arg(i + 20);
    QVERIFY(TestDb::runSql(QSqlDatabase::database(QStringLiteral("VT_BASE")), insert));
    DocumentFolder folder;
    QVERIFY(folder.isValid());
    usePageSize(794, 300);
    const QString path = CreateVotesReport(QStringLiteral("4"), QStringLiteral("9"));
    const QStringList rows = ReportFile::rows(path);
    const QList<int> breaks = ReportFile::rowBreaks(path);
    QVERIFY2(breaks.size() >= 2, qPrintable(rows.join('\n')));

    const QString pageHead = QStringLiteral("№ п/п | Собственник помещения");
    QCOMPARE(rows.filter(pageHead).size(), breaks.size() + 1);
    QCOMPARE(rows.filter(QStringLiteral("1 | 2 | 3 | 4 | 5 | 6 | 7")).size(), 1);
    for (int row : breaks)
        QVERIFY2(rows.value(row).startsWith(pageHead), qPrintable(rows.value(row)));
    int pageHeight = 0;
    // The totals and the footer follow the last line without a page check.
    const QList<int> fills = ReportFile::pageFills(path, QString(), &pageHeight);
    for (int fill : fills.mid(0, fills.size() - 1))
        QVERIFY(fill <= pageHeight);
    QCOMPARE(rows.filter(QStringLiteral("Петров Пётр Петрович")).size(), 30);
}

void TestVotesReport::percentRowKeepsItsLabel_data()
{
    QTest::addColumn<int>("denominator");
    QTest::addColumn<int>("decimals");
    QTest::newRow("7 decimals") << 30000001 << 7;
    QTest::newRow("9 decimals") << 700000001 << 9;
    QTest::newRow("15 decimals") << 200000001 << 15;
}

// "За" ahead of "против" by 30/(q(q + 2)) votes: the percentages print with as many decimals as
// keep them apart, each shrunk to fit its cell. Their row, of no height in the template, still
// holds its 10-point label as it does beside short figures.
void TestVotesReport::percentRowKeepsItsLabel()
{
    QFETCH(int, denominator);
    QFETCH(int, decimals);
    const QString label = QStringLiteral("% от общего числа голосов");
    DocumentFolder folder;
    QVERIFY(folder.isValid());
    const QList<double> plain
        = ReportFile::rowHeights(CreateVotesReport("1", "10"), QString(), label);
    QCOMPARE(plain.size(), 1);

    const qint64 q = denominator;
    TestDb::exec(QStringLiteral("UPDATE vt_meeting_items SET decision_type = 30013"));
    // "За" of flat 10 alone, (q + 1)/2q of it, against (q + 3)/2(q + 2) of flat 2.
    TestDb::exec(QStringLiteral("UPDATE vt_votes SET vote_value = 30018 WHERE vote_key = 4"));
    TestDb::exec(QStringLiteral("UPDATE vt_owners SET share_numerator = %1, share_denominator = "
                                "%2 WHERE owner_key = 1")
                     .arg((q + 1) / 2)
                     .arg(q));
    TestDb::exec(QStringLiteral("UPDATE vt_owners SET share_numerator = %1, share_denominator = "
                                "%2 WHERE owner_key = 2")
                     .arg((q + 3) / 2)
                     .arg(q + 2));
    const QString path = CreateVotesReport("1", "5");
    const QStringList percents = rowsStarting(cellRows(path), label);
    QCOMPARE(percents.size(), 1);
    QCOMPARE(percents.first().section(QLatin1Char('|'), 2, 2).section(QLatin1Char(','), 1).size(),
             decimals);
    const QList<double> shrunk = ReportFile::rowHeights(path, QString(), label);
    QCOMPARE(shrunk.size(), 1);
    QVERIFY2(shrunk.first() >= plain.first(),
             qPrintable(QStringLiteral("%1 pt, %2 pt beside short figures")
                            .arg(shrunk.first())
                            .arg(plain.first())));
}

void TestVotesReport::withoutTemplateOrKeys()
{
    DocumentFolder folder;
    QVERIFY(folder.isValid());
    {
        // Not keys: the loaders' boxes and the totals', and no document made of the reads that
        // failed.
        DialogWatcher watcher;
        const QString path = CreateVotesReport(QStringLiteral("1 OR 1=1"), QStringLiteral("5"));
        watcher.poll();
        QVERIFY(!watcher.titles().isEmpty());
        const QStringList titles = watcher.titles();
        QCOMPARE(QSet<QString>(titles.cbegin(), titles.cend()),
                 QSet<QString> { QStringLiteral("Ошибка") });
        QCOMPARE(path, QString());
        QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("Reports/votes__.xml"))));
    }
    QVERIFY(QFile::remove(folder.filePath(QStringLiteral("Templates/votes.xml"))));
    DialogWatcher watcher;
    QCOMPARE(CreateVotesReport(QStringLiteral("1"), QStringLiteral("5")), QString());
    watcher.poll();
    QCOMPARE(watcher.titles(), QStringList { "Ошибка открытия файла" });
}

QTEST_MAIN(TestVotesReport)
#include "tst_votesreport.moc"
