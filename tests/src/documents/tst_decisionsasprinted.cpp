#include "decisionreading.h"
#include "documentfixture.h"
#include "exactvotes.h"
#include "meetingdata.h"
#include "protocolreport.h"
#include "testsupport.h"
#include "votesreport.h"

#include <QRegularExpression>
#include <QtTest>

// The figures every tab and paper prints beside a decision, read as a reader reads them: "за"
// and "против" against the threshold printed and against the one worked out from the total
// printed, at the decimals printed. Figures exactly on a threshold print level with it at the
// papers' usual decimals; others at the fewest decimals that show their side of it.
class TestDecisionsAsPrinted : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void sidesReadFromEveryPaper_data();
    void sidesReadFromEveryPaper();
    void everyItemTakesTheMeetingsPercentDecimals();
    void levelFiguresPrintLevel_data();
    void levelFiguresPrintLevel();
    void quorumReadsItsSide_data();
    void quorumReadsItsSide();
};

namespace {

const QString twoThirds = QStringLiteral("30015");
const QString overHalfOfAll = QStringLiteral("30014");
const QString simpleMajority = QStringLiteral("30013");
// The outcome where "против" reaches the threshold.
const QString againstTaken = QStringLiteral("против");

// How an owner stands on the item.
enum Role { For, Against, Abstained, Absent, NeverRegistered };

Role roleNamed(const QString &word)
{
    static const QMap<QString, Role> roles { { QStringLiteral("за"), For },
                                             { QStringLiteral("против"), Against },
                                             { QStringLiteral("возд"), Abstained },
                                             { QStringLiteral("отс"), Absent },
                                             { QStringLiteral("нет"), NeverRegistered } };
    return roles.value(word);
}

// One owner of a flat of house 9.
struct Owner
{
    int flat;
    QString area;
    QString numerator;
    QString denominator;
    Role role;
};

// Flats written "area: n/d role, n/d role; area: ..." (area with a point).
QVector<Owner> ownersOf(const QString &flats)
{
    QVector<Owner> owners;
    int flat = 0;
    for (const QString &flatText : flats.split(QLatin1Char(';'))) {
        ++flat;
        const QString area = flatText.section(QLatin1Char(':'), 0, 0).trimmed();
        for (const QString &ownerText :
             flatText.section(QLatin1Char(':'), 1).split(QLatin1Char(','))) {
            const QStringList words = ownerText.simplified().split(QLatin1Char(' '));
            owners << Owner { flat, area, words.at(0).section(QLatin1Char('/'), 0, 0),
                              words.at(0).section(QLatin1Char('/'), 1), roleNamed(words.at(1)) };
        }
    }
    return owners;
}

// House 9 of the flats, meeting 9 (mixed form) with item 91 of the decision type; the house's
// area recorded for the meeting's month where `houseArea`, else all owners' votes are those
// registered.
QString meetingSql(const QVector<Owner> &owners, const QString &decisionType, bool houseArea)
{
    QString sql
        = QStringLiteral(
              "INSERT INTO houses (house_code, house_name) VALUES (9, 'г. Энск, ул. Новая, д. 9');"
              "INSERT INTO vt_meetings (meeting_key, house_code, meeting_date, meeting_time_start, "
              "meeting_place, voting_form, is_out_of_order, notification, decision_date, "
              "decision_place, review_place) VALUES (9, 9, '2019-05-16', '19:00', 'двор дома', "
              "30001, "
              "0, 30003, '2019-05-26', 'кв. 2', 'офис');"
              "INSERT INTO vt_meeting_items (item_key, meeting_key, item_number, item_text, "
              "decision_type) VALUES (91, 9, 1, 'Вопрос', %1);")
              .arg(decisionType);
    int lastFlat = 0;
    for (int k = 0; k < owners.size(); ++k) {
        const Owner &owner = owners.at(k);
        const int key = 900 + k;
        const int account = 90 + owner.flat;
        if (owner.flat != lastFlat) {
            lastFlat = owner.flat;
            sql += QStringLiteral("INSERT INTO accounts (account_code, house_code, flat, room, "
                                  "flat_code) VALUES (%1, 9, '%2', NULL, %1);")
                       .arg(account)
                       .arg(owner.flat);
            if (houseArea)
                sql += QStringLiteral("INSERT INTO Room_Info (Room_Code, flat_code, Area_Common, "
                                      "is_nonresidential, Current_Year, Current_Month) VALUES "
                                      "(%1, NULL, %2, 0, 2019, 1);")
                           .arg(account)
                           .arg(owner.area);
        }
        sql += QStringLiteral("INSERT INTO persons (person_code, person_name) VALUES (%1, "
                              "'Собственник %1');"
                              "INSERT INTO vt_owners (owner_key, person_code, account_code, "
                              "ownership_date, ownership_document, archive, area, "
                              "share_numerator, share_denominator) VALUES (%1, %1, %2, "
                              "'2010-01-02', 'С', 0, %3, %4, %5);")
                   .arg(key)
                   .arg(account)
                   .arg(owner.area, owner.numerator, owner.denominator);
        if (owner.role == NeverRegistered)
            continue;
        sql += QStringLiteral("INSERT INTO vt_meeting_participants (participant_key, "
                              "meeting_key, participant_type, owner_key) VALUES (%1, 9, %2, %1);")
                   .arg(key)
                   .arg(owner.role == Absent ? 30020 : 30012);
        if (owner.role <= Abstained)
            sql += QStringLiteral("INSERT INTO vt_votes (vote_key, item_key, participant_key, "
                                  "vote_value) VALUES (%1, 91, %1, %2);")
                       .arg(key)
                       .arg(30016 + owner.role);
    }
    return sql;
}

int decimalsOf(const QString &text)
{
    return text.contains(QLatin1Char(',')) ? text.section(QLatin1Char(','), 1).size() : 0;
}

// The exact votes of the meeting, from the owners' shares.
struct ExactItem
{
    ExactVotes byRole[5];
    ExactVotes all;
    ExactVotes takingPart;
    ExactVotes absent;
};

ExactItem exactItem(const QVector<Owner> &owners, bool houseArea)
{
    ExactItem item;
    for (const Owner &owner : owners)
        item.byRole[owner.role]
            += ExactVotes::ofShare(owner.area, owner.numerator, owner.denominator);
    for (const Role role : { For, Against, Abstained })
        item.takingPart += item.byRole[role];
    item.absent = item.byRole[Absent];
    if (houseArea)
        item.absent += item.byRole[NeverRegistered];
    item.all = item.takingPart;
    item.all += item.absent;
    return item;
}

// A decision rule: the threshold's part of its base, and whether reaching it is enough.
struct Rule
{
    quint64 numerator;
    quint64 denominator;
    bool reachingSuffices;
    bool ofTakingPart;
};

Rule ruleOf(const QString &decisionType)
{
    if (decisionType == simpleMajority)
        return { 1, 2, false, true };
    if (decisionType == overHalfOfAll)
        return { 1, 2, false, false };
    return { 2, 3, true, false };
}

// A figure printed beside a decision, with the exact figure it stands for.
struct Printed
{
    QString text;
    ExactVotes exact;
};

void verifySide(const QString &what, const Printed &printed, const ExactVotes &thresholdRead,
                const ExactVotes &threshold, const Rule &rule)
{
    QVERIFY2(readsItsSide(figure(printed.text), thresholdRead, printed.exact, threshold,
                          rule.reachingSuffices),
             qPrintable(QStringLiteral("%1: %2 beside %3")
                            .arg(what, printed.text, QString(thresholdRead.text(30)))));
}

// "за" and "против" printed beside a threshold, its base printed, and the threshold printed
// where the paper prints it: each on its side of both thresholds, "за" on its side of
// "против".
void verifyDecisionRead(const QString &paper, const Printed &forVotes, const Printed &against,
                        const Printed &base, const QString &thresholdText, const Rule &rule)
{
    const ExactVotes threshold = base.exact.scaled(rule.numerator, rule.denominator);
    QCOMPARE(figure(forVotes.text).compare(figure(against.text)),
             forVotes.exact.compare(against.exact));
    int decimals = 0;
    for (const QString &text : { forVotes.text, against.text, base.text })
        decimals = qMax(decimals, decimalsOf(text));
    const ExactVotes worked = ExactVotes::fromDecimal(
        figure(base.text).scaled(rule.numerator, rule.denominator).fixedText(decimals));
    verifySide(paper + QStringLiteral(", за from the total"), forVotes, worked, threshold, rule);
    verifySide(paper + QStringLiteral(", против from the total"), against, worked, threshold, rule);
    if (thresholdText.isEmpty())
        return;
    verifySide(paper + QStringLiteral(", за"), forVotes, figure(thresholdText), threshold, rule);
    verifySide(paper + QStringLiteral(", против"), against, figure(thresholdText), threshold, rule);
}

QString captured(const QString &text, const QString &pattern)
{
    return QRegularExpression(pattern).match(text).captured(1);
}

void verifyAddsUp(const QString &what, const QStringList &parts, const QString &whole)
{
    ExactVotes sum;
    for (const QString &part : parts)
        sum += figure(part);
    QVERIFY2(sum == figure(whole),
             qPrintable(QStringLiteral("%1: %2 make %3").arg(what, parts.join(" + "), whole)));
}

void verifyDecimals(const QString &what, const QStringList &figures, int most)
{
    for (const QString &text : figures)
        QVERIFY2(decimalsOf(text) <= most,
                 qPrintable(QStringLiteral("%1: %2 beyond %3 decimals").arg(what, text).arg(most)));
}

// The printed sums of a result text's tally by their words.
QMap<QString, QString> tallyOf(const QString &text)
{
    QMap<QString, QString> tally;
    static const QRegularExpression entry(QStringLiteral("([\\d,]+) голосов - ([а-я]+)"));
    for (auto match = entry.globalMatch(text.section(QStringLiteral(". Тип"), 0, 0));
         match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        tally.insert(found.captured(2), found.captured(1));
    }
    return tally;
}

} // namespace

void TestDecisionsAsPrinted::initTestCase()
{
    usePageSize();
}

void TestDecisionsAsPrinted::cleanup()
{
    TestDb::drop(QStringLiteral("VT_BASE"));
}

void TestDecisionsAsPrinted::sidesReadFromEveryPaper_data()
{
    QTest::addColumn<QString>("decisionType");
    QTest::addColumn<QString>("flats");
    QTest::addColumn<bool>("houseArea");
    // "Решение принято", "Решение не принято" or, the threshold reached by "против", "против".
    QTest::addColumn<QString>("outcome");
    // The most decimals the votes and the percentages may take to show the decision.
    QTest::addColumn<int>("voteDecimals");
    QTest::addColumn<int>("percentDecimals");

    const QString taken = QStringLiteral("Решение принято");
    const QString notTaken = QStringLiteral("Решение не принято");
    // A flat of 1 m² in which "за" holds its part of the whole and ten-thousandths beside it:
    // the house's part k/m, moved by `offset` ten-thousandths of a vote.
    const auto shifted = [](int k, int m, int offset, const QString &first, const QString &second) {
        return QStringLiteral("; 1: %1/%3 %4, %2/%3 %5")
            .arg(k * 10000 + m * offset)
            .arg((m - k) * 10000 - m * offset)
            .arg(m * 10000)
            .arg(first, second);
    };
    // Two thirds of a house of 200: 133,33333... is no decimal.
    QTest::newRow("2/3 of 200, on it")
        << twoThirds << "100: 2/3 за, 1/3 против; 100: 2/3 за, 1/3 против" << true << taken << 2
        << 2;
    QTest::newRow("2/3 of 200, a ten-thousandth above") << twoThirds
                                                        << "199: 2/3 за, 1/3 против"
            + shifted(2, 3, 1, QStringLiteral("за"), QStringLiteral("против"))
                                                        << true << taken << 2 << 2;
    QTest::newRow("2/3 of 200, a ten-thousandth below") << twoThirds
                                                        << "199: 2/3 за, 1/3 против"
            + shifted(2, 3, -1, QStringLiteral("за"), QStringLiteral("против"))
                                                        << true << notTaken << 4 << 4;
    QTest::newRow("2/3 of 200, против on it")
        << twoThirds << "100: 1/3 за, 2/3 против; 100: 1/3 за, 2/3 против" << true << againstTaken
        << 2 << 2;
    QTest::newRow("2/3 of 200, против a ten-thousandth below") << twoThirds
                                                               << "199: 2/3 против, 1/3 за"
            + shifted(2, 3, -1, QStringLiteral("против"), QStringLiteral("за"))
                                                               << true << notTaken << 4 << 4;
    // Two thirds of 300,01.
    QTest::newRow("2/3 of 300,01, on it")
        << twoThirds << "299.01: 2/3 за, 1/3 против; 1: 2/3 за, 1/3 против" << true << taken << 2
        << 2;
    QTest::newRow("2/3 of 300,01, a ten-thousandth below") << twoThirds
                                                           << "299.01: 2/3 за, 1/3 против"
            + shifted(2, 3, -1, QStringLiteral("за"), QStringLiteral("против"))
                                                           << true << notTaken << 4 << 4;
    // No area of the house: all owners' votes are the 300,006 registered, 300,01 at two
    // decimals. Two thirds of them, 200,004, read 200 there, where "против" takes the unit that
    // makes the parts add up: level with the threshold printed at two decimals, short of two
    // thirds of 300,01 worked out at them.
    QTest::newRow("2/3 of 300,006 registered, on it")
        << twoThirds
        << "300: 2/3 за, 1/5 против, 399971/3000000 возд, 29/3000000 нет; 1: 40/10000 за, "
           "49/10000 против, 9911/10000 нет"
        << false << taken << 3 << 2;
    // Shares in sevenths registered: all owners' votes no decimal either.
    QTest::newRow("2/3 of sevenths registered, on it")
        << twoThirds << "100: 2/7 за, 1/7 против, 4/7 нет" << false << taken << 2 << 2;
    // More than half of all owners' votes: exactly half is not more.
    QTest::newRow("1/2 of 300,01, on it")
        << overHalfOfAll << "200.01: 1/2 за, 1/2 против; 100: 1/2 за, 1/4 против, 1/4 возд" << true
        << notTaken << 2 << 2;
    QTest::newRow("1/2 of 300,01, a ten-thousandth above") << overHalfOfAll
                                                           << "299.01: 1/2 за, 1/2 против"
            + shifted(1, 2, 1, QStringLiteral("за"), QStringLiteral("против"))
                                                           << true << taken << 4 << 5;
    QTest::newRow("1/2 of 300,01, a ten-thousandth below") << overHalfOfAll
                                                           << "299.01: 1/2 за, 1/4 против, 1/4 возд"
            + shifted(1, 2, -1, QStringLiteral("за"), QStringLiteral("возд"))
                                                           << true << notTaken << 4 << 5;
    QTest::newRow("1/2 of 300,01, против a ten-thousandth above") << overHalfOfAll
                                                                  << "299.01: 1/2 против, 1/2 за"
            + shifted(1, 2, 1, QStringLiteral("против"), QStringLiteral("за"))
                                                                  << true << againstTaken << 4 << 5;
    // A simple majority of those taking part, a quarter of the house absent: half of the 151
    // taking part, not of the 201 registered.
    QTest::newRow("simple majority, absent owners, a ten-thousandth above")
        << simpleMajority
        << "200: 3/8 за, 3/8 против, 1/4 отс"
            + shifted(1, 2, 1, QStringLiteral("за"), QStringLiteral("против"))
        << true << taken << 4 << 5;
    QTest::newRow("simple majority, absent owners, a ten-thousandth below")
        << simpleMajority
        << "200: 3/8 за, 3/8 против, 1/4 отс"
            + shifted(1, 2, -1, QStringLiteral("за"), QStringLiteral("против"))
        << true << notTaken << 4 << 5;
    // Those taking part in thirds, "против" far from "за": the meeting prints all its votes at
    // the decimals that show "за" beside half of them, 33,83334 of 67,66667 at five.
    QTest::newRow("simple majority, thirds absent, a ten-thousandth above")
        << simpleMajority
        << "100: 1/3 за, 1/4 против, 1/12 возд, 1/3 отс"
            + shifted(1, 2, 1, QStringLiteral("за"), QStringLiteral("возд"))
        << true << taken << 5 << 5;
    QTest::newRow("simple majority, sevenths, on it")
        << simpleMajority << "100: 3/7 за, 2/7 против, 1/7 возд, 1/7 отс" << true << notTaken << 2
        << 2;
    // Examiner's rows: elevenths and sevenths, each rule at and either side of its threshold.
    QTest::newRow("x 2/3 of elevenths, above")
        << twoThirds << "110: 8/11 за, 3/11 против; 1: 2/3 за, 1/3 против" << true << taken << 2
        << 2;
    QTest::newRow("x 2/3 of 77 in sevenths, on it")
        << twoThirds << "10: 2/3 за, 1/3 против; 11: 2/3 за, 2/7 против, 1/21 возд" << true << taken
        << 2 << 2;
    QTest::newRow("x 2/3 of 111, a ten-thousandth above") << twoThirds
                                                          << "110: 2/3 за, 1/3 против"
            + shifted(2, 3, 1, QStringLiteral("за"), QStringLiteral("против"))
                                                          << true << taken << 4 << 5;
    QTest::newRow("x 2/3 of 111, a ten-thousandth below") << twoThirds
                                                          << "110: 2/3 за, 1/3 против"
            + shifted(2, 3, -1, QStringLiteral("за"), QStringLiteral("против"))
                                                          << true << notTaken << 4 << 5;
    QTest::newRow("x 1/2 of elevenths, on it")
        << overHalfOfAll << "11: 1/2 за, 1/2 против; 100: 1/2 за, 3/11 против, 5/22 возд" << true
        << notTaken << 2 << 2;
    QTest::newRow("x 1/2 of sevenths registered, a ten-thousandth above")
        << overHalfOfAll
        << "70: 3/7 за, 3/7 против, 1/7 нет"
            + shifted(1, 2, 1, QStringLiteral("за"), QStringLiteral("против"))
        << false << taken << 4 << 5;
    QTest::newRow("x 1/2 of sevenths registered, a ten-thousandth below")
        << overHalfOfAll
        << "70: 3/7 за, 3/7 против, 1/7 нет"
            + shifted(1, 2, -1, QStringLiteral("за"), QStringLiteral("возд"))
        << false << notTaken << 4 << 5;
    QTest::newRow("x simple majority, elevenths, on it")
        << simpleMajority << "110: 5/11 за, 4/11 против, 1/11 возд, 1/11 отс" << true << notTaken
        << 2 << 2;
    QTest::newRow("x simple majority, elevenths absent, a ten-thousandth above")
        << simpleMajority
        << "100: 3/11 за, 3/11 против, 5/11 отс"
            + shifted(1, 2, 1, QStringLiteral("за"), QStringLiteral("против"))
        << true << taken << 5 << 5;
    QTest::newRow("x simple majority, elevenths absent, a ten-thousandth below")
        << simpleMajority
        << "100: 3/11 за, 3/11 против, 5/11 отс"
            + shifted(1, 2, -1, QStringLiteral("за"), QStringLiteral("против"))
        << true << notTaken << 5 << 5;
    QTest::newRow("x simple majority, против a ten-thousandth above half")
        << simpleMajority
        << "100: 3/11 против, 3/11 за, 5/11 отс"
            + shifted(1, 2, 1, QStringLiteral("против"), QStringLiteral("за"))
        << true << notTaken << 5 << 5;
    // The widest house the register holds, 300 000 000,97: a ten-thousandth of a vote is a
    // part in 3·10¹² of it.
    const QString large = QStringLiteral(
        "99999999.99: 2/3 за, 1/3 против; 99999999.99: 2/3 за, 1/3 против; 99999999.99: 2/3 за, "
        "1/3 против");
    QTest::newRow("2/3 of a large house, on it")
        << twoThirds << large + "; 1: 2/3 за, 1/3 против" << true << taken << 2 << 2;
    QTest::newRow("2/3 of a large house, a ten-thousandth above")
        << twoThirds << large + shifted(2, 3, 1, QStringLiteral("за"), QStringLiteral("против"))
        << true << taken << 2 << 2;
    QTest::newRow("2/3 of a large house, a ten-thousandth below")
        << twoThirds << large + shifted(2, 3, -1, QStringLiteral("за"), QStringLiteral("против"))
        << true << notTaken << 4 << 10;
}

// Each case through the result text, the protocol, the results sheet and the voting tab: each
// shows the decision to a reader of its figures, at no more decimals than it takes, and each
// block adds up to the total printed beside it.
void TestDecisionsAsPrinted::sidesReadFromEveryPaper()
{
    QFETCH(QString, decisionType);
    QFETCH(QString, flats);
    QFETCH(bool, houseArea);
    QFETCH(QString, outcome);
    QFETCH(int, voteDecimals);
    QFETCH(int, percentDecimals);
    const QVector<Owner> owners = ownersOf(flats);
    TestDb::createMain(meetingFixtureSql() + meetingSql(owners, decisionType, houseArea));
    DocumentFolder folder;
    QVERIFY(folder.isValid());
    const ExactItem exact = exactItem(owners, houseArea);
    const Rule rule = ruleOf(decisionType);
    const ExactVotes &base = rule.ofTakingPart ? exact.takingPart : exact.all;
    const ExactVotes hundred = ExactVotes::fromDecimal(QStringLiteral("100"));

    // The result text, stored and beside the voting tab.
    const QStringList tab = votingTabRows(QStringLiteral("9"), QStringLiteral("91"));
    const QString stored = voteResultText(QStringLiteral("91")).value_or(QString());
    QCOMPARE(tab.last(), stored);
    const QMap<QString, QString> tally = tallyOf(stored);
    const QString forText = tally.value(QStringLiteral("за"), QStringLiteral("0"));
    const QString againstText = tally.value(QStringLiteral("против"), QStringLiteral("0"));
    // The outcome: the threshold reached by "против" is named, else the decision is or is not
    // taken.
    const bool againstNamed = stored.endsWith(QStringLiteral("'против'"));
    QCOMPARE(againstNamed, outcome == againstTaken);
    if (!againstNamed)
        QVERIFY2(stored.contains(QLatin1Char('\n') + outcome), qPrintable(stored));
    QStringList tallied = tally.values();
    if (rule.ofTakingPart) {
        const QString takingPart
            = captured(stored, QStringLiteral("из ([\\d,]+) голосов принимавших участие"));
        tallied.removeOne(tally.value(QStringLiteral("отсутствующие")));
        verifyAddsUp(QStringLiteral("result text"), tallied, takingPart);
        verifyDecisionRead(QStringLiteral("result text"), { forText, exact.byRole[For] },
                           { againstText, exact.byRole[Against] }, { takingPart, base }, QString(),
                           rule);
        const QString percent = captured(stored, QStringLiteral("составляет ([\\d,]+)%"));
        verifySide(QStringLiteral("result text, percentage"),
                   { percent, exact.byRole[For].percentOf(base) }, figure(QStringLiteral("50")),
                   figure(QStringLiteral("50")), rule);
        verifyDecimals(QStringLiteral("result text, percentage"), { percent }, percentDecimals);
    } else {
        const QString all = captured(stored, QStringLiteral("из ([\\d,]+) голосов собственников"));
        const QString threshold = captured(stored, QStringLiteral("\\(([\\d,]+) голосов\\)"));
        verifyAddsUp(QStringLiteral("result text"), tallied, all);
        verifyDecisionRead(QStringLiteral("result text"), { forText, exact.byRole[For] },
                           { againstText, exact.byRole[Against] }, { all, base }, threshold, rule);
        verifyDecimals(QStringLiteral("result text"), { threshold }, voteDecimals);
    }
    verifyDecimals(QStringLiteral("result text"), tallied, voteDecimals);

    // The protocol: the item's votes and percentages, the whole and those taking part above.
    const QString protocolPath
        = CreateProtocolReport(QStringLiteral("9"), QStringLiteral("0"), false);
    const QStringList protocol = ReportFile::rows(protocolPath, QStringLiteral("Protocol"));
    QFile::remove(protocolPath);
    const QString protocolText = protocol.join(QLatin1Char('\n'));
    const QStringList votes
        = cells(rowsStarting(protocol, QStringLiteral("количество голосов | ")).value(0), 1);
    const QStringList percents
        = cells(rowsStarting(protocol, QStringLiteral("% от общего числа голосов собственников | "))
                    .value(0),
                1);
    QCOMPARE(votes.size(), 6);
    QCOMPARE(percents.size(), 6);
    const QString whole = captured(protocolText, QStringLiteral("составляет  ([\\d,]+) \\(один"));
    const QString takingPart
        = captured(protocolText, QStringLiteral("обладающие ([\\d,]+) голосов"));
    verifyAddsUp(QStringLiteral("protocol"), votes, whole);
    verifyAddsUp(QStringLiteral("protocol, those taking part"), votes.mid(0, 5), takingPart);
    verifyAddsUp(QStringLiteral("protocol, percentages"), percents, QStringLiteral("100"));
    verifyAddsUp(QStringLiteral("protocol, percentages of those taking part"), percents.mid(0, 5),
                 captured(protocolText, QStringLiteral("что составляет ([\\d,]+)% от общего")));
    verifyDecimals(QStringLiteral("protocol"), votes, voteDecimals);
    verifyDecimals(QStringLiteral("protocol, percentages"), percents, percentDecimals);
    QCOMPARE(votes.mid(0, 2), (QStringList { forText, againstText }));
    verifyDecisionRead(QStringLiteral("protocol"), { votes.at(0), exact.byRole[For] },
                       { votes.at(1), exact.byRole[Against] },
                       { rule.ofTakingPart ? takingPart : whole, base }, QString(), rule);
    if (rule.ofTakingPart) {
        const QStringList ofTakingPart = cells(
            rowsStarting(protocol,
                         QStringLiteral("% от числа голосов собственников, принявших участие"))
                .value(0),
            1);
        QCOMPARE(ofTakingPart.size(), 5);
        verifyAddsUp(QStringLiteral("protocol, percentages of those taking part"), ofTakingPart,
                     QStringLiteral("100"));
        verifyDecimals(QStringLiteral("protocol, percentages of those taking part"), ofTakingPart,
                       percentDecimals);
        verifyDecisionRead(QStringLiteral("protocol, percentages of those taking part"),
                           { ofTakingPart.at(0), exact.byRole[For].percentOf(base) },
                           { ofTakingPart.at(1), exact.byRole[Against].percentOf(base) },
                           { QStringLiteral("100"), hundred }, QString(), rule);
    } else {
        verifyDecisionRead(QStringLiteral("protocol, percentages"),
                           { percents.at(0), exact.byRole[For].percentOf(base) },
                           { percents.at(1), exact.byRole[Against].percentOf(base) },
                           { QStringLiteral("100"), hundred }, QString(), rule);
    }

    // The results sheet and the voting tab's totals: the protocol's figures beside all owners'
    // votes.
    const QString sheetPath = CreateVotesReport(QStringLiteral("9"), QStringLiteral("91"));
    const QStringList sheet = ReportFile::rows(sheetPath);
    QFile::remove(sheetPath);
    const QStringList sheetVotes
        = cells(rowsStarting(sheet, QStringLiteral("Итого | ")).value(0), 1);
    const QStringList sheetPercents
        = cells(rowsStarting(sheet, QStringLiteral("% от общего числа")).value(0), 1);
    const QStringList totals = rowsStarting(tab, QStringLiteral("total "));
    QCOMPARE(totals.size(), 2);
    const QStringList tabVotes = cells(totals.at(0), 4);
    const QStringList tabPercents = cells(totals.at(1), 5);
    QCOMPARE(sheetVotes.mid(2), votes);
    QCOMPARE(sheetPercents.mid(1), percents);
    QCOMPARE(tabVotes.mid(2), votes);
    QCOMPARE(tabPercents.mid(1), percents);
    for (const QStringList &listed : { sheetVotes, tabVotes }) {
        QCOMPARE(listed.at(0), whole);
        verifyAddsUp(QStringLiteral("listed totals"), listed.mid(2), listed.at(0));
    }
    if (!rule.ofTakingPart)
        verifyDecisionRead(QStringLiteral("listed totals"), { votes.at(0), exact.byRole[For] },
                           { votes.at(1), exact.byRole[Against] }, { sheetVotes.at(0), base },
                           QString(), rule);
}

// A meeting's papers print every item's percentages at the same decimals: where the second
// item's "за" stands a hair above two thirds of all owners' votes, so that its percentages take
// a third decimal though its votes read at two, the first item's take it too, on the protocol,
// on each results sheet and on the voting tab.
void TestDecisionsAsPrinted::everyItemTakesTheMeetingsPercentDecimals()
{
    // За 200,001 of all owners' 300, 66,6670 %; 0,022 abstained and the rest absent: at two
    // decimals the percentages adding up to 100 would not show "за" above the threshold.
    const QVector<Owner> owners
        = ownersOf(QStringLiteral("2000.01: 1/10 за; 0.22: 1/10 возд; 999.77: 1/10 отс"));
    // The first item, all those taking part for it, reads whole at two decimals.
    TestDb::createMain(
        meetingFixtureSql() + meetingSql(owners, twoThirds, false)
        + QStringLiteral("UPDATE vt_meeting_items SET item_number = 2 WHERE item_key = 91;"
                         "INSERT INTO vt_meeting_items (item_key, meeting_key, item_number, "
                         "item_text, decision_type) VALUES (92, 9, 1, 'Первый вопрос', %1);"
                         "INSERT INTO vt_votes (vote_key, item_key, participant_key, vote_value) "
                         "SELECT vote_key + 100, 92, participant_key, 30016 FROM vt_votes WHERE "
                         "item_key = 91;")
              .arg(overHalfOfAll));
    DocumentFolder folder;
    QVERIFY(folder.isValid());
    QStringList printed;
    const QString protocolPath
        = CreateProtocolReport(QStringLiteral("9"), QStringLiteral("0"), false);
    const QStringList protocol
        = rowsStarting(ReportFile::rows(protocolPath, QStringLiteral("Protocol")),
                       QStringLiteral("% от общего числа голосов собственников | "));
    QCOMPARE(protocol.size(), 2);
    for (const QString &row : protocol)
        printed << QStringLiteral("protocol: ") + cells(row, 1).join(QLatin1Char(' '));
    for (const QString item : { "92", "91" }) {
        const QString sheetPath = CreateVotesReport(QStringLiteral("9"), item);
        const QStringList sheet
            = rowsStarting(ReportFile::rows(sheetPath), QStringLiteral("% от общего числа"));
        QCOMPARE(sheet.size(), 1);
        printed << QStringLiteral("results of %1: ").arg(item)
                + cells(sheet.first(), 2).join(QLatin1Char(' '));
        const QStringList totals
            = rowsStarting(votingTabRows(QStringLiteral("9"), item), QStringLiteral("total "));
        QCOMPARE(totals.size(), 2);
        printed << QStringLiteral("voting tab of %1: ").arg(item)
                + cells(totals.at(1), 6).join(QLatin1Char(' '));
    }
    for (const QString &line : qAsConst(printed)) {
        for (const QString &percent : line.section(QStringLiteral(": "), 1).split(QLatin1Char(' ')))
            QVERIFY2(decimalsOf(percent) == 3, qPrintable(printed.join(QLatin1Char('\n'))));
    }
}

void TestDecisionsAsPrinted::levelFiguresPrintLevel_data()
{
    QTest::addColumn<QString>("decisionType");
    QTest::addColumn<QString>("flats");
    QTest::addColumn<QString>("printed");
    QTest::newRow("2/3 of 200")
        << twoThirds << "100: 2/3 за, 1/3 против; 100: 2/3 за, 1/3 против"
        << "Голосовали: 133,33 голосов - за; 66,67 голосов - против из 200 голосов собственников. "
           "Тип принятия решения: не менее 2/3 (133,33 голосов) от общего числа голосов "
           "собственников.\nРешение принято: не менее 2/3 от общего числа голосов собственников "
           "'за'";
    QTest::newRow("1/2 of 300,01")
        << overHalfOfAll << "200.01: 1/2 за, 1/2 против; 100: 1/2 за, 1/4 против, 1/4 возд"
        << "Голосовали: 150,01 голосов - за; 125 голосов - против; 25 голосов - воздержались из "
           "300,01 голосов собственников. Тип принятия решения: более 50% (150,01 голосов) от "
           "общего числа голосов собственников.\nРешение не принято";
}

// "за" exactly on a threshold that no two decimals write prints level with it, at two.
void TestDecisionsAsPrinted::levelFiguresPrintLevel()
{
    QFETCH(QString, decisionType);
    QFETCH(QString, flats);
    QFETCH(QString, printed);
    TestDb::createMain(meetingFixtureSql() + meetingSql(ownersOf(flats), decisionType, true));
    QCOMPARE(voteResultText(QStringLiteral("91")).value_or(QString()), printed);
}

void TestDecisionsAsPrinted::quorumReadsItsSide_data()
{
    QTest::addColumn<QString>("flats");
    QTest::addColumn<bool>("quorum");
    const auto shifted = [](int offset, const QString &second) {
        return QStringLiteral("; 1: %1/20000 за, %2/20000 %3")
            .arg(10000 + 2 * offset)
            .arg(10000 - 2 * offset)
            .arg(second);
    };
    QTest::newRow("half, thirds") << "1: 1/3 за, 1/6 против, 1/2 отс; 100: 1/2 за, 1/2 отс"
                                  << false;
    QTest::newRow("half and a ten-thousandth")
        << "100: 1/2 за, 1/2 отс" + shifted(1, QStringLiteral("отс")) << true;
    QTest::newRow("half less a ten-thousandth")
        << "100: 1/2 за, 1/2 отс" + shifted(-1, QStringLiteral("отс")) << false;
    QTest::newRow("thirds, half and a ten-thousandth")
        << "99: 1/3 за, 1/6 против, 1/2 отс; 2: 1/2 за, 1/2 нет" + shifted(1, QStringLiteral("отс"))
        << true;
    QTest::newRow("sevenths, half and a ten-thousandth")
        << "70: 2/7 за, 3/14 возд, 1/2 нет; 7: 1/7 за, 5/14 против, 1/2 отс"
            + shifted(1, QStringLiteral("нет"))
        << true;
}

// The protocol's share of those taking part read beside "more than half" reaches the verdict
// the protocol prints, at no more than five decimals.
void TestDecisionsAsPrinted::quorumReadsItsSide()
{
    QFETCH(QString, flats);
    QFETCH(bool, quorum);
    TestDb::createMain(meetingFixtureSql() + meetingSql(ownersOf(flats), simpleMajority, true));
    DocumentFolder folder;
    QVERIFY(folder.isValid());
    const QString path = CreateProtocolReport(QStringLiteral("9"), QStringLiteral("0"), false);
    const QString text = ReportFile::rows(path, QStringLiteral("Protocol")).join(QLatin1Char('\n'));
    const QString percent = captured(text, QStringLiteral("что составляет ([\\d,]+)% от общего"));
    const QString votes = captured(text, QStringLiteral("обладающие ([\\d,]+) голосов"));
    const QString all = captured(text, QStringLiteral("составляет  ([\\d,]+) \\(один"));
    QVERIFY2(!percent.isEmpty(), qPrintable(text));
    const bool printedQuorum = text.contains(QStringLiteral("Собрание правомочно"));
    QCOMPARE(printedQuorum, quorum);
    const QString said = QStringLiteral("%1 of %2 votes, %3%").arg(votes, all, percent);
    QVERIFY2((figure(percent).compare(figure(QStringLiteral("50"))) > 0) == quorum,
             qPrintable(said));
    QVERIFY2((figure(votes).scaled(2).compare(figure(all)) > 0) == quorum, qPrintable(said));
    QVERIFY2(decimalsOf(percent) <= 5 && decimalsOf(votes) <= 5, qPrintable(said));
}

QTEST_MAIN(TestDecisionsAsPrinted)
#include "tst_decisionsasprinted.moc"
