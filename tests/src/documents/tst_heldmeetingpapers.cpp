#include "bulletinsreport.h"
#include "documentfixture.h"
#include "exactvotes.h"
#include "meetingdata.h"
#include "messagereport.h"
#include "panelmeetingparticipants.h"
#include "panelvoting.h"
#include "protocolreport.h"
#include "qpopcombobox.h"
#include "qpopstandarditemmodel.h"
#include "qpoptableview.h"
#include "qsumtablewidget.h"
#include "testsupport.h"
#include "votesreport.h"

#include <QLabel>
#include <QRegularExpression>
#include <QtTest>

// Every tab and every paper of a held meeting: the figures of its own dates, whatever the
// register records afterwards, and the same figures wherever they are printed.
class TestHeldMeetingPapers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void laterRecordsLeaveTheFigures_data();
    void laterRecordsLeaveTheFigures();
    void areaOfTheMeetingsMonthReadEverywhere();
};

namespace {

// Meeting 2 (16.05.2019, in person and by ballot) of house 2, whose premises hold 3234,58 m²:
// flat 21 (700,07) in sevenths, 4/7 and 3/7; flat 22 (300) of an owner present without a vote
// row; flat 23 (234,51) in sevenths that no decimal ends, of two absent owners; flat 24 (2000)
// shared so that item 1, by two thirds of all votes, gets a ten-thousandth of a vote less than
// two thirds "за". Nobody marks item 2.
const char *const heldMeetingSql = R"(
INSERT INTO accounts (account_code, house_code, flat, room, flat_code) VALUES
    (21, 2, '21', NULL, 21), (22, 2, '22', NULL, 22), (23, 2, '23', NULL, 23),
    (24, 2, '24', NULL, 24);
INSERT INTO Room_Info (Room_Code, flat_code, Area_Common, is_nonresidential, Current_Year,
    Current_Month) VALUES (21, NULL, 700.07, 0, 2019, 1), (22, NULL, 300, 0, 2019, 1),
    (23, NULL, 234.51, 0, 2019, 1), (24, NULL, 2000, 0, 2019, 1);
INSERT INTO persons (person_code, person_name) VALUES (21, 'Гаврилов Гавриил Гаврилович'),
    (22, 'Гаврилова Галина Петровна'), (23, 'Дмитриева Дарья Дмитриевна'),
    (24, 'Егоров Егор Егорович'), (25, 'Жуков Жан Жанович'), (26, 'Зайцева Зоя Захаровна'),
    (28, 'Ершова Елена Егоровна');
INSERT INTO vt_owners (owner_key, person_code, account_code, ownership_date, ownership_document,
    archive, area, share_numerator, share_denominator) VALUES
    (21, 21, 21, '2010-01-02', 'Свидетельство 21', 0, 700.07, 4, 7),
    (22, 22, 21, '2010-01-02', 'Свидетельство 22', 0, 700.07, 3, 7),
    (23, 23, 22, '2010-01-02', 'Свидетельство 23', 0, 300, 1, 1),
    (24, 24, 23, '2010-01-02', 'Свидетельство 24', 0, 234.51, 3, 7),
    (28, 28, 23, '2010-01-02', 'Свидетельство 28', 0, 234.51, 4, 7),
    (25, 25, 24, '2010-01-02', 'Свидетельство 25', 0, 2000, 52690397, 60000000),
    (26, 26, 24, '2010-01-02', 'Свидетельство 26', 0, 2000, 7309603, 60000000);
INSERT INTO vt_meeting_items (item_key, meeting_key, item_number, item_text, decision_type)
    VALUES (21, 2, 1, 'О ремонте кровли', 30015), (22, 2, 2, 'О ремонте подъезда', 30013),
    (23, 2, 3, 'Об уборке двора', 30014);
INSERT INTO vt_meeting_participants (participant_key, meeting_key, participant_type, owner_key)
    VALUES (21, 2, 30012, 21), (22, 2, 30012, 22), (23, 2, 30012, 23), (24, 2, 30020, 24),
    (25, 2, 30012, 25), (26, 2, 30012, 26), (28, 2, 30020, 28);
INSERT INTO vt_votes (vote_key, item_key, participant_key, vote_value) VALUES
    (1, 21, 21, 30016), (2, 21, 25, 30016), (3, 21, 22, 30017), (4, 21, 26, 30017),
    (5, 23, 21, 30016), (6, 23, 22, 30016), (7, 23, 25, 30018), (8, 23, 26, 30016);
)";

const QStringList items { "21", "22", "23" };

QStringList sheetRows(const QString &path, const QString &sheet = QString())
{
    const QStringList rows = ReportFile::rows(path, sheet);
    QFile::remove(path);
    return rows;
}

// The rows of the voting tab of each item: every cell, the totals and the result.
QStringList votingTab(const QString &item)
{
    PanelVoting panel(nullptr, QStringLiteral("2"));
    panel.populate();
    panel.cmbItem->select(item);
    const QSumTableWidget *table = panel.sumTable;
    QStringList rows;
    const auto rowText = [](const QTableWidget *cells, int row) {
        QStringList line;
        for (int column = 0; column <= PanelVoting::AbsentColumn; ++column) {
            const QTableWidgetItem *cell = cells->item(row, column);
            line << (cell ? cell->text() : QString());
        }
        return line.join(QStringLiteral(" | "));
    };
    for (int row = 0; row < table->rowCount(); ++row)
        rows << rowText(table, row);
    for (int row = 0; row < table->totalTable->rowCount(); ++row)
        rows << QStringLiteral("total ") + rowText(table->totalTable, row);
    rows << panel.lblResult->text();
    return rows;
}

QStringList participantsTab()
{
    PanelMeetingParticipants panel(nullptr, QString(), false, QStringLiteral("2"));
    panel.populate();
    QStringList rows;
    const QPopStandardItemModel *model = panel.tblReference->model;
    for (int row = 0; model && row < model->rowCount(); ++row) {
        QStringList line;
        for (int column = 0; column < model->columnCount(); ++column)
            line << model->index(row, column).data().toString();
        rows << line.join(QStringLiteral(" | "));
    }
    rows << panel.lblQuorum1->text();
    return rows;
}

// Every tab and paper of meeting 2, row by row.
QMap<QString, QStringList> papers()
{
    QMap<QString, QStringList> all;
    const QString protocol = CreateProtocolReport(QStringLiteral("2"), QStringLiteral("0"), false);
    for (const QString &sheet : ReportFile::sheets(protocol))
        all.insert(QStringLiteral("protocol ") + sheet, ReportFile::rows(protocol, sheet));
    QFile::remove(protocol);
    QStringList results;
    for (const QString &item : items) {
        all.insert(QStringLiteral("results ") + item,
                   sheetRows(CreateVotesReport(QStringLiteral("2"), item)));
        all.insert(QStringLiteral("voting tab ") + item, votingTab(item));
        results << voteResultText(item);
    }
    all.insert(QStringLiteral("result texts"), results);
    all.insert(QStringLiteral("ballots"),
               sheetRows(CreateBulletinsReport(QStringLiteral("2")), QStringLiteral("Meeting")));
    all.insert(QStringLiteral("notices"),
               sheetRows(CreateMessageReport(QStringLiteral("2"), false, true, false, QString()),
                         QStringLiteral("Notify")));
    all.insert(QStringLiteral("participants tab"), participantsTab());
    return all;
}

// The numbers of each row, names and words left out.
QStringList figures(const QStringList &rows)
{
    static const QRegularExpression number(QStringLiteral("\\d+(?:,\\d+)?"));
    QStringList numbers;
    for (const QString &row : rows) {
        QStringList inRow;
        for (auto match = number.globalMatch(row); match.hasNext();)
            inRow << match.next().captured();
        numbers << inRow.join(QLatin1Char(' '));
    }
    return numbers;
}

// The cells of a row " | "-separated, from the column on.
QStringList cells(const QString &row, int from)
{
    return row.split(QStringLiteral(" | ")).mid(from);
}

ExactVotes figure(const QString &text)
{
    return ExactVotes::fromDecimal(QString(text).replace(QLatin1Char(','), QLatin1Char('.')));
}

// Every figure of every tab and paper is the protocol's: each item's votes and percentages,
// each owner's votes; the lines' percentages of the results add up to their total.
void verifyAgreement(const QMap<QString, QStringList> &all)
{
    const QStringList protocol = all.value(QStringLiteral("protocol Protocol"));
    const QStringList itemVotes = rowsStarting(protocol, QStringLiteral("количество голосов | "));
    const QStringList itemPercents
        = rowsStarting(protocol, QStringLiteral("% от общего числа голосов собственников | "));
    QCOMPARE(itemVotes.size(), items.size());
    QCOMPARE(itemPercents.size(), items.size());
    for (int k = 0; k < items.size(); ++k) {
        const QStringList votes = cells(itemVotes.at(k), 1);
        const QStringList percents = cells(itemPercents.at(k), 1);
        const QStringList results = all.value(QStringLiteral("results ") + items.at(k));
        const QStringList sums = rowsStarting(results, QStringLiteral("Итого | "));
        const QStringList shares = rowsStarting(results, QStringLiteral("% от общего числа"));
        QCOMPARE(sums.size(), 1);
        QCOMPARE(shares.size(), 1);
        QCOMPARE(cells(sums.first(), 3), votes);
        QCOMPARE(cells(shares.first(), 2), percents);
        // The owners' lines add up to their total, as printed.
        ExactVotes lines;
        int owners = 0;
        for (const QString &row : results) {
            const QStringList line = cells(row, 0);
            if (line.size() > 5 && line.at(3).contains(QLatin1Char('/'))) {
                lines += figure(line.at(5));
                ++owners;
            }
        }
        QCOMPARE(owners, 7);
        QCOMPARE(lines, figure(cells(sums.first(), 2).value(0)));
        const QStringList tab = all.value(QStringLiteral("voting tab ") + items.at(k));
        const QStringList totals = rowsStarting(tab, QStringLiteral("total "));
        QCOMPARE(totals.size(), 2);
        QCOMPARE(cells(totals.at(0), 6), votes);
        QCOMPARE(cells(totals.at(1), 6), percents);
    }

    // Each owner's votes, as the protocol's register prints them.
    QMap<QString, QString> register_;
    for (const QString &row : all.value(QStringLiteral("protocol App_1"))) {
        const QStringList line = cells(row, 0);
        if (line.size() > 4 && line.at(3).contains(QLatin1Char('/')))
            register_.insert(line.at(1), line.at(4));
    }
    QCOMPARE(register_.size(), 7);
    const auto verifyOwner = [&](const QString &paper, const QString &name, const QString &votes) {
        QVERIFY2(register_.contains(name), qPrintable(paper + ": " + name));
        QVERIFY2(register_.value(name) == votes, qPrintable(paper + ": " + name + " " + votes));
    };
    for (const QString &item : items) {
        for (const QString &row : all.value(QStringLiteral("results ") + item)) {
            const QStringList line = cells(row, 0);
            if (line.size() > 5 && line.at(3).contains(QLatin1Char('/')))
                verifyOwner(QStringLiteral("results"), line.at(1), line.at(4));
        }
        for (const QString &row : all.value(QStringLiteral("voting tab ") + item)) {
            const QStringList line = cells(row, 0);
            if (line.size() > 5 && line.at(3).contains(QLatin1Char('/')))
                verifyOwner(QStringLiteral("voting tab"), line.at(1), line.at(4));
        }
    }
    const QStringList ballots = all.value(QStringLiteral("ballots"));
    static const QRegularExpression ballotVotes(
        QStringLiteral("^Помещение № \\d+, количество голосов: ([\\d,]+)$"));
    int ballotCount = 0;
    for (int row = 1; row < ballots.size(); ++row) {
        const QRegularExpressionMatch match = ballotVotes.match(ballots.at(row));
        if (!match.hasMatch())
            continue;
        ++ballotCount;
        verifyOwner(QStringLiteral("ballots"),
                    ballots.at(row - 1).section(QStringLiteral("Собственник: "), 1),
                    match.captured(1));
    }
    QCOMPARE(ballotCount, 7);
    const QStringList notices = all.value(QStringLiteral("notices"));
    int noticeCount = 0;
    for (int row = 1; row < notices.size(); ++row) {
        if (!notices.at(row).startsWith(QStringLiteral("Количество голосов: ")))
            continue;
        ++noticeCount;
        verifyOwner(QStringLiteral("notices"), notices.at(row - 1),
                    notices.at(row).section(QStringLiteral(": "), 1));
    }
    QCOMPARE(noticeCount, 7);
}

} // namespace

void TestHeldMeetingPapers::initTestCase()
{
    usePageSize();
}

void TestHeldMeetingPapers::cleanup()
{
    deleteTopLevelWidgets();
    TestDb::drop(QStringLiteral("VT_BASE"));
}

void TestHeldMeetingPapers::laterRecordsLeaveTheFigures_data()
{
    QTest::addColumn<QString>("laterChange");
    QTest::addColumn<bool>("namesKept");
    // The owner of 4/7 of flat 21 sells in June: the register archives him and records the
    // buyer's ownership.
    QTest::newRow("a sale")
        << "UPDATE vt_owners SET archive = 1 WHERE owner_key = 21;"
           "INSERT INTO persons (person_code, person_name) VALUES (27, 'Покупатель Пётр Ильич');"
           "INSERT INTO vt_owners (owner_key, person_code, account_code, ownership_date, "
           "ownership_document, archive, area, share_numerator, share_denominator) VALUES (27, "
           "27, 21, '2019-06-10', 'Договор купли-продажи', 0, 700.07, 4, 7);"
        << true;
    // Flat 21 re-measured from June, its owners' areas brought to the new figure.
    QTest::newRow("a re-measurement the month after")
        << "INSERT INTO Room_Info (Room_Code, flat_code, Area_Common, is_nonresidential, "
           "Current_Year, Current_Month) VALUES (21, NULL, 701.5, 0, 2019, 6);"
           "UPDATE vt_owners SET area = 701.5 WHERE account_code = 21;"
        << true;
    QTest::newRow("a renamed person")
        << "UPDATE persons SET person_name = 'Орлова Дарья Дмитриевна' WHERE person_code = 23;"
        << false;
}

// The meeting's tabs and papers are built, the register records a later change, and they are
// built again: every figure stands as it stood, and every paper prints the protocol's figures.
void TestHeldMeetingPapers::laterRecordsLeaveTheFigures()
{
    QFETCH(QString, laterChange);
    QFETCH(bool, namesKept);
    TestDb::createMain(meetingFixtureSql() + QString::fromUtf8(heldMeetingSql));
    DocumentFolder folder;
    QVERIFY(folder.isValid());
    const QMap<QString, QStringList> before = papers();
    verifyAgreement(before);
    const QString protocol = before.value(QStringLiteral("protocol Protocol")).join('\n');
    // The item a ten-thousandth short of two thirds (2156,38667) shows it, and is not taken.
    QVERIFY2(protocol.contains(QStringLiteral("количество голосов | 2156,3866 |")),
             qPrintable(protocol));
    QVERIFY2(!protocol.contains(QStringLiteral("66,67")), qPrintable(protocol));
    QVERIFY(before.value(QStringLiteral("result texts"))
                .first()
                .contains(QStringLiteral("Решение не принято")));
    // The present owner without a vote row did not vote on any item; the absent owner took no
    // part.
    QCOMPARE(cells(before.value(QStringLiteral("voting tab 22")).filter("total ").first(), 6),
             (QStringList { "0", "0", "0", "0", "3000,07", "234,51" }));

    for (const QString &statement : laterChange.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        TestDb::exec(statement);
    const QMap<QString, QStringList> after = papers();
    verifyAgreement(after);
    QCOMPARE(after.keys(), before.keys());
    for (auto paper = before.cbegin(); paper != before.cend(); ++paper) {
        const QStringList &rows = after.value(paper.key());
        QCOMPARE(figures(rows), figures(paper.value()));
        if (namesKept)
            QCOMPARE(rows, paper.value());
    }
}

// An area corrected in the meeting's own month is the area of its dates: every tab and paper
// reads the corrected one alike.
void TestHeldMeetingPapers::areaOfTheMeetingsMonthReadEverywhere()
{
    TestDb::createMain(meetingFixtureSql() + QString::fromUtf8(heldMeetingSql));
    DocumentFolder folder;
    QVERIFY(folder.isValid());
    TestDb::exec("INSERT INTO Room_Info (Room_Code, flat_code, Area_Common, is_nonresidential, "
                 "Current_Year, Current_Month) VALUES (22, NULL, 302.49, 0, 2019, 5)");
    const QMap<QString, QStringList> all = papers();
    verifyAgreement(all);
    QVERIFY(all.value(QStringLiteral("protocol Protocol"))
                .join('\n')
                .contains(QStringLiteral("составляет  3237,07 (один голос")));
}

QTEST_MAIN(TestHeldMeetingPapers)
#include "tst_heldmeetingpapers.moc"
