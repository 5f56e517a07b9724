/*
 * Checks the text that states how a meeting item was voted on and whether the decision passed,
 * from rows written straight into a test database. The result has two lines, the tally of votes
 * and the outcome, and many slots compare just one of them. init() builds a fresh database before
 * each test row; helpers add owners, participants and votes; the text is read last. cleanup() then
 * looks for error dialogs and drops the database. The later slots check whether votes or
 * participants exist and how many persons take part. Keys are given out in sequence, so the order
 * of the helper calls decides which owner has which key.
 */
#include "QGUIExtender.h"
#include "decimaltext.h"
#include "meetingdata.h"
#include "qerrdialog.h"
#include "testsupport.h"

#include <QSqlQuery>
#include <QtTest>

// Meeting 1 with item 1; every owner holds a whole share of his area, so the weights are the
// areas themselves.
class TestVoteResult : public QObject
{
    Q_OBJECT

private:
    // The key given out last. addParticipant() uses it for the owner and the participant,
    // addVote() and addShareOwner() for the vote as well, so one number leads through all three
    // tables. Rows that a slot inserts by hand use keys from 100 up to stay clear of it.
    int m_lastKey = 0;

    // Changes item 1 and no other. The code goes into the statement as it stands, and an empty
    // text stores NULL, which is how a row tests an item without a decision type.
    static void setDecisionType(const QString &type)
    {
        TestDb::exec(
            QStringLiteral("UPDATE vt_meeting_items SET decision_type = %1 WHERE item_key = 1")
                .arg(type.isEmpty() ? QStringLiteral("NULL") : type));
    }

    // An owner of `area` taking part in meeting 1 as participantType; returns the participant.
    // A weight of three decimals, which no area column holds, is half of twice the area.
    int addParticipant(int participantType, const QString &area, bool archived = false)
    {
        const int key = ++m_lastKey;
        // Takes the digits after the point: "500.005" has three, so the owner is stored with
        // 1000.01 m² and a share of 1/2. "60.5" and "50" are stored as they are with a share of
        // 1/1. Doubling rescues a third decimal of 5 but not a fourth decimal; addShareOwner()
        // serves for finer weights.
        const bool halved = area.section(QLatin1Char('.'), 1).size() > 2;
        TestDb::exec(QStringLiteral("INSERT INTO vt_owners (owner_key, area, share_numerator, "
                                    "share_denominator, archive) VALUES (%1, %2, 1, %3, %4)")
                         .arg(key)
                         .arg(halved ? decimalMul(area, QStringLiteral("2"), 2) : area)
                         .arg(halved ? 2 : 1)
                         .arg(archived ? 1 : 0));
        // %1 stands for both the participant's key and the owner's, so the two are equal in each
        // row added here.
        TestDb::exec(
            QStringLiteral("INSERT INTO vt_meeting_participants (participant_key, meeting_key, "
                           "participant_type, owner_key) VALUES (%1, 1, %2, %1)")
                .arg(key)
                .arg(participantType));
        return key;
    }

    // Adds a new owner who is present and votes once on the given item. With item 2 he takes part
    // in meeting 1 yet has no vote on item 1, which several slots use for ballots left blank. The
    // placeholders are filled by number, not by position: %3, the item, stands second in the list.
    void addVote(int voteValue, const QString &area, bool archived = false, int item = 1)
    {
        const int participant = addParticipant(ParticipantType::OwnerPresent, area, archived);
        TestDb::exec(QStringLiteral("INSERT INTO vt_votes (vote_key, item_key, participant_key, "
                                    "vote_value) VALUES (%1, %3, %1, %2)")
                         .arg(participant)
                         .arg(voteValue)
                         .arg(item));
    }

    // An absent owner gets a participant row and no vote row, so his area counts towards the votes
    // of all owners but not towards those taking part.
    void addAbsent(const QString &area) { addParticipant(ParticipantType::OwnerAbsent, area); }

    // An owner present with the share numerator/denominator of `area`; a vote value of 0 casts
    // no vote on item 1.
    void addShareOwner(const QString &area, int numerator, int denominator, int voteValue)
    {
        // The area must have at most two decimals here. A longer one would be stored doubled with
        // a share of 1/2, and the update below would overwrite that half.
        const int key = addParticipant(ParticipantType::OwnerPresent, area);
        TestDb::exec(QStringLiteral("UPDATE vt_owners SET share_numerator = %2, share_denominator "
                                    "= %3 WHERE owner_key = %1")
                         .arg(key)
                         .arg(numerator)
                         .arg(denominator));
        if (voteValue != 0)
            TestDb::exec(QStringLiteral("INSERT INTO vt_votes (vote_key, item_key, "
                                        "participant_key, vote_value) VALUES (%1, 1, %1, %2)")
                             .arg(key)
                             .arg(voteValue));
    }

    static bool accepted(const QString &text)
    {
        // The outcome follows the first line break. The comparison is with its beginning, so
        // "Решение не принято" does not match, nor can words in the tally line.
        return text.section(QLatin1Char('\n'), 1).startsWith(QStringLiteral("Решение принято"));
    }

private slots:
    // Qt Test calls this before each test function and again before each of its data rows, so the
    // keys start at 1 every time. Meeting 1 has items 1 and 2, meeting 2 has item 3, both meetings
    // belong to house 1, and the items start with the simple majority, 30013.
    void init()
    {
        m_lastKey = 0;
        TestDb::createMain(QStringLiteral(
            "INSERT INTO vt_meetings (meeting_key, house_code) VALUES (1, 1), (2, 1);"
            "INSERT INTO vt_meeting_items (item_key, meeting_key, decision_type, item_number) "
            "VALUES (1, 1, 30013, 1), (2, 1, 30013, 2), (3, 2, 30013, 1);"));
    }

    void cleanup()
    {
        // Every statement above must have been valid SQL.
        QCOMPARE(topLevelWindows<QErrDialog>().size(), 0);
        TestDb::drop(QStringLiteral("VT_BASE"));
    }

    // The base is 60.5 + 20 = 80.5; the 10 absent votes are named after it and not added. 60.5 /
    // 80.5 is 75.155...%, shown as 75,16. Numbers are written with a decimal comma and without
    // needless zeros, the percentage with two decimals.
    void workedExample()
    {
        addVote(VoteValue::For, "60.5");
        addVote(VoteValue::Against, "20");
        addAbsent("10");
        QCOMPARE(voteResultText("1").value(),
                 QStringLiteral(
                     "Голосовали: 60,5 голосов - за; 20 голосов - против из 80,5 голосов "
                     "принимавших участие в собрании; 10 голосов - отсутствующие. Тип принятия "
                     "решения: простым большинством голосов.\nРешение принято: 'за' отдано 60,5 из "
                     "80,5 голосов "
                     "принимавших участие в собрании, что составляет 75,16% (более 50%) голосов "
                     "от числа голосов принимавших участие в собрании "));
    }

    void boundaries_data()
    {
        QTest::addColumn<QString>("decisionType");
        QTest::addColumn<QString>("forVotes");
        QTest::addColumn<QString>("againstVotes");
        QTest::addColumn<QString>("decisionLine");
        QTest::addColumn<QString>("outcome");

        const QString simple
            = QStringLiteral("Тип принятия решения: простым большинством голосов.");
        // Half of the votes is not more than half, so 50 of 100 fails, and one vote moved to the
        // other side in the next row passes.
        QTest::newRow("simple, exactly half")
            << "30013"
            << "50"
            << "50" << simple
            << "Решение не принято: 'за' отдано 50 из 100 голосов принимавших участие в "
               "собрании, что составляет 50,00% (не более 50%) голосов от числа голосов "
               "принимавших участие в собрании ";
        QTest::newRow("simple, one vote more")
            << "30013"
            << "51"
            << "49" << simple
            << "Решение принято: 'за' отдано 51 из 100 голосов принимавших участие в собрании, "
               "что составляет 51,00% (более 50%) голосов от числа голосов принимавших участие "
               "в собрании ";
        // The percentage is rounded once, at the decimals that show "за" and "против" on their
        // sides of one half, "за" and "против" adding up to their 100.
        QTest::newRow("simple, 50.005")
            << "30013"
            << "10001"
            << "9999" << simple
            << "Решение принято: 'за' отдано 10001 из 20000 голосов принимавших участие в "
               "собрании, что составляет 50,01% (более 50%) голосов от числа голосов "
               "принимавших участие в собрании ";
        // 500.005 of 1000 is 50.0005%. Two decimals would print 50,00 beside "more than 50%", so a
        // third is shown and the figure becomes 50,001.
        QTest::newRow("simple, a majority two decimals would show as 50,00")
            << "30013"
            << "500.005"
            << "499.995" << simple
            << "Решение принято: 'за' отдано 500,01 из 1000 голосов принимавших участие в "
               "собрании, что составляет 50,001% (более 50%) голосов от числа голосов "
               "принимавших участие в собрании ";
        // 50.004995% would also read 50,00 at two decimals, and at three it is 50,005. Rounding
        // that figure once more to two decimals would give 50,01, which is not what is expected.
        QTest::newRow("simple, 50.004995")
            << "30013"
            << "10000999"
            << "9999001" << simple
            << "Решение принято: 'за' отдано 10000999 из 20000000 голосов принимавших участие в "
               "собрании, что составляет 50,005% (более 50%) голосов от числа голосов "
               "принимавших участие в собрании ";
        QTest::newRow("simple, nobody for")
            << "30013"
            << ""
            << "20" << simple
            << "Решение не принято: 'за' отдано 0 из 20 голосов принимавших участие в "
               "собрании, что составляет 0,00% (не более 50%) голосов от числа голосов "
               "принимавших участие в собрании ";

        // The figure in brackets is the threshold in votes, worked out from the total: half of 100
        // is 50,00.
        const QString allHalf = QStringLiteral("Тип принятия решения: более 50% (50,00 голосов) от "
                                               "общего числа голосов собственников.");
        // Neither side is above half, so the outcome ends after the bare refusal. In the two rows
        // that follow, the side that has passed the threshold is named.
        QTest::newRow("majority of all, exactly half") << "30014"
                                                       << "50"
                                                       << "50" << allHalf << "Решение не принято";
        QTest::newRow("majority of all, for above half")
            << "30014"
            << "50.25"
            << "49.75" << allHalf
            << "Решение принято: более 50% от общего числа голосов собственников 'за'";
        QTest::newRow("majority of all, against above half")
            << "30014"
            << "49"
            << "51" << allHalf
            << "Решение не принято: более 50% от общего числа голосов собственников 'против'";

        // Two thirds of 100 is 66.666..., printed as 66,67. The rows with 66 and 67 lie on either
        // side of it.
        const QString twoThirds = QStringLiteral("Тип принятия решения: не менее 2/3 (66,67 "
                                                 "голосов) от общего числа голосов собственников.");
        QTest::newRow("two thirds, 66 of 100") << "30015"
                                               << "66"
                                               << "34" << twoThirds << "Решение не принято";
        QTest::newRow("two thirds, 67 of 100")
            << "30015"
            << "67"
            << "33" << twoThirds
            << "Решение принято: не менее 2/3 от общего числа голосов собственников 'за'";
        // With 300 votes the threshold is exactly 200. "Not less than" includes equality, so 200
        // is enough, unlike the rules that ask for more than half.
        QTest::newRow("two thirds, exactly 200 of 300")
            << "30015"
            << "200"
            << "100"
            << "Тип принятия решения: не менее 2/3 (200,00 голосов) от общего числа голосов "
               "собственников."
            << "Решение принято: не менее 2/3 от общего числа голосов собственников 'за'";
        QTest::newRow("two thirds, against reaches it")
            << "30015"
            << "33"
            << "67" << twoThirds
            << "Решение не принято: не менее 2/3 от общего числа голосов собственников 'против'";
        // An item whose decision type is NULL falls to the two-thirds rule, and so does the code
        // 30099 in the last row. Both are therefore counted against all owners and not against
        // those taking part.
        QTest::newRow("no decision type decides by two thirds")
            << ""
            << "67"
            << "33" << twoThirds
            << "Решение принято: не менее 2/3 от общего числа голосов собственников 'за'";
        QTest::newRow("an unknown code decides by two thirds")
            << "30099"
            << "66"
            << "34" << twoThirds << "Решение не принято";
    }

    // All owners in these rows are present and no area of the house is stored, so the total is the
    // sum of the two sides whichever rule applies.
    void boundaries()
    {
        QFETCH(QString, decisionType);
        QFETCH(QString, forVotes);
        QFETCH(QString, againstVotes);
        QFETCH(QString, decisionLine);
        QFETCH(QString, outcome);
        setDecisionType(decisionType);
        // An empty text means no vote row at all, which differs from a vote of zero weight; the
        // outcome must still print "0" for that side.
        if (!forVotes.isEmpty())
            addVote(VoteValue::For, forVotes);
        addVote(VoteValue::Against, againstVotes);

        const QStringList lines = voteResultText("1").value().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2);
        // A simple majority's total is that of those taking part, the others' that of all owners.
        const QString total = decisionType == QLatin1String("30013")
            ? QStringLiteral("голосов принимавших участие в собрании. ")
            : QStringLiteral("голосов собственников. ");
        QVERIFY2(lines.at(0).endsWith(total + decisionLine), qPrintable(lines.at(0)));
        QCOMPARE(lines.at(1), outcome);
    }

    // "All owners' votes" are the house's: ballots not handed in and owners left off the
    // list count against a rule over all votes, those left off among the absent. Without an area of
    // the house for the month, every owner registered counts, with a vote row on the item or
    // without.
    void allOwnersVotes_data()
    {
        // In all rows 400 votes are for, 300 belong to an owner who voted on another item, and 50
        // are absent. What changes is whether the house's 1000 m² are known and which rule is set.
        QTest::addColumn<bool>("houseArea");
        QTest::addColumn<QString>("decisionType");
        QTest::addColumn<QString>("opening");
        QTest::addColumn<QString>("outcome");
        const QString allHalf = QStringLiteral("Тип принятия решения: более 50% (%1 голосов) от "
                                               "общего числа голосов собственников.");
        const QString twoThirds = QStringLiteral("Тип принятия решения: не менее 2/3 (%1 голосов) "
                                                 "от общего числа голосов собственников.");
        // Of the 1000 votes 750 are registered. The missing 250 join the 50 absent and make 300.
        // The threshold is 500, so 400 for is not enough.
        QTest::newRow("majority of a house of 1000")
            << true << "30014"
            << "Голосовали: 400 голосов - за; 300 голосов - не голосовавшие; 300 голосов - "
               "отсутствующие из 1000 голосов "
               "собственников. "
                + allHalf.arg("500,00")
            << "Решение не принято";
        QTest::newRow("two thirds of a house of 1000")
            << true << "30015"
            << "Голосовали: 400 голосов - за; 300 голосов - не голосовавшие; 300 голосов - "
               "отсутствующие из 1000 голосов "
               "собственников. "
                + twoThirds.arg("666,67")
            << "Решение не принято";
        // Without the house's area the total is 400 + 300 + 50 = 750 and half of it 375, so the
        // same 400 votes now pass. Two thirds, 500 in the next row, are still out of reach.
        QTest::newRow("majority of the owners registered")
            << false << "30014"
            << "Голосовали: 400 голосов - за; 300 голосов - не голосовавшие; 50 голосов - "
               "отсутствующие из 750 голосов "
               "собственников. "
                + allHalf.arg("375,00")
            << "Решение принято: более 50% от общего числа голосов собственников 'за'";
        QTest::newRow("two thirds of the owners registered")
            << false << "30015"
            << "Голосовали: 400 голосов - за; 300 голосов - не голосовавшие; 50 голосов - "
               "отсутствующие из 750 голосов "
               "собственников. "
                + twoThirds.arg("500,00")
            << "Решение не принято";
        // This rule divides by the 700 votes taking part: 400 / 700 is 57,14%. The house's area
        // still shows in the 300 absent votes, which stand after the base.
        QTest::newRow("simple majority of all taking part")
            << true << "30013"
            << "Голосовали: 400 голосов - за; 300 голосов - не голосовавшие из 700 голосов "
               "принимавших участие в собрании; 300 голосов - отсутствующие. Тип принятия решения: "
               "простым большинством голосов."
            << "Решение принято: 'за' отдано 400 из 700 голосов принимавших участие в "
               "собрании, что составляет 57,14% (более 50%) голосов от числа голосов "
               "принимавших участие в собрании ";
    }

    void allOwnersVotes()
    {
        QFETCH(bool, houseArea);
        QFETCH(QString, decisionType);
        QFETCH(QString, opening);
        QFETCH(QString, outcome);
        // Flats 1 and 2 of house 1 hold 1000 m² from March 2019 on; a later row is not used.
        TestDb::exec("UPDATE vt_meetings SET meeting_date = '2019-04-20'");
        if (houseArea) {
            TestDb::exec("INSERT INTO accounts (account_code, house_code, flat_code, room_code) "
                         "VALUES (1, 1, 1, NULL), (2, 1, 2, NULL)");
            // The two March rows add up to 1000. The row for May, after the meeting of 20 April,
            // would raise the total to 4600 if it replaced the 400 of March.
            TestDb::exec("INSERT INTO Room_Info (Room_Code, flat_code, Area_Common, "
                         "is_nonresidential, Current_Year, Current_Month) VALUES (1, NULL, 600, "
                         "0, 2019, 3), (2, NULL, 400, 0, 2019, 3), (2, NULL, 4000, 0, 2019, 5)");
        }
        setDecisionType(decisionType);
        addVote(VoteValue::For, "400");
        addAbsent("50");
        // Taking part, but without a vote on this item.
        addVote(VoteValue::For, "300", false, 2);

        const QStringList lines = voteResultText("1").value().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0), opening);
        QCOMPARE(lines.at(1), outcome);
    }

    // Votes kept for a document stand for the meeting's as they were read, and only for the
    // items of their own meeting.
    void keptMeetingVotes()
    {
        // Without a WHERE this dates both meetings, and meeting 2 needs its date too for its area
        // to be found below.
        TestDb::exec("UPDATE vt_meetings SET meeting_date = '2019-04-20'");
        TestDb::exec("INSERT INTO accounts (account_code, house_code, flat_code, room_code) "
                     "VALUES (1, 1, 1, NULL)");
        TestDb::exec("INSERT INTO Room_Info (Room_Code, flat_code, Area_Common, "
                     "is_nonresidential, Current_Year, Current_Month) VALUES (1, NULL, 1000, 0, "
                     "2019, 3)");
        // A rule over all votes is set because its tally line prints the total and the absent
        // votes, where the kept area becomes visible.
        setDecisionType(QString::number(DecisionType::MajorityOfAll));
        addVote(VoteValue::For, "600");
        MeetingVotes kept(QStringLiteral("1"));
        MeetingVotes otherMeeting(QStringLiteral("2"));
        // Both meetings are of house 1 and give the same 1000. These reads must come before the
        // area is changed below, so that each object holds the old figure.
        QCOMPARE(kept.houseArea(), QStringLiteral("1000"));
        QCOMPARE(otherMeeting.houseArea(), QStringLiteral("1000"));
        TestDb::exec("UPDATE Room_Info SET Area_Common = 700");

        // The owners of the 400 or 100 votes left off the list are absent.
        const QString read = QStringLiteral("Голосовали: 600 голосов - за; %2 голосов - "
                                            "отсутствующие из %1 голосов собственников. ");
        // %1 is the total and %2 the absent votes, although %2 stands first in the text. The kept
        // 1000 leaves 400 absent. The votes of meeting 2 are not applied to an item of meeting 1,
        // so the next line reads the new area, 700, and gets 100.
        QVERIFY(voteResultText("1", &kept).value().startsWith(read.arg("1000", "400")));
        QVERIFY(voteResultText("1", &otherMeeting).value().startsWith(read.arg("700", "100")));
        QVERIFY(voteResultText("1").value().startsWith(read.arg("700", "100")));
    }

    // An item on which nobody voted and an item that does not exist give the same single sentence,
    // without a tally or an outcome. An absent owner alone does not make a vote.
    void withoutVoteRows()
    {
        addAbsent("10");
        QCOMPARE(voteResultText("1").value(), QStringLiteral("Голосования не было"));
        QCOMPARE(voteResultText("999").value(), QStringLiteral("Голосования не было"));
    }

    // Owners registered in a held meeting who sold later (archived since) keep their votes in
    // it; a buyer recorded afterwards is not registered and takes no part.
    void archivedOwnersRegisteredStillCount_data()
    {
        QTest::addColumn<QString>("decisionType");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("simple majority") << "30013"
                                         << "Решение принято: 'за' отдано 40 из 50 голосов";
        QTest::newRow("majority of all")
            << "30014"
            << "Решение принято: более 50% от общего числа голосов собственников 'за'";
        QTest::newRow("two thirds")
            << "30015"
            << "Решение принято: не менее 2/3 от общего числа голосов собственников 'за'";
    }

    // Both voters are archived when the text is read. The total must be 40 + 10 = 50: with the
    // buyer's 40 it would be 90, and 40 votes for would reach neither half nor two thirds of it.
    void archivedOwnersRegisteredStillCount()
    {
        QFETCH(QString, decisionType);
        QFETCH(QString, outcome);
        setDecisionType(decisionType);
        addVote(VoteValue::For, "40", true);
        addVote(VoteValue::Against, "10", true);
        // This owner is in the register but has no participant row, and that is what keeps him out
        // of the count.
        TestDb::exec("INSERT INTO vt_owners (owner_key, area, share_numerator, share_denominator, "
                     "archive) VALUES (100, 40, 1, 1, 0)");

        const QString text = voteResultText("1").value();
        const QString total = decisionType == QLatin1String("30013")
            ? QStringLiteral("принимавших участие в собрании")
            : QStringLiteral("собственников");
        QVERIFY2(text.startsWith(QStringLiteral("Голосовали: 40 голосов - за; 10 голосов - "
                                                "против из 50 голосов %1. ")
                                     .arg(total)),
                 qPrintable(text));
        QVERIFY2(text.section(QLatin1Char('\n'), 1).startsWith(outcome), qPrintable(text));
    }

    // A held meeting counts the areas of its month: premises re-measured later, and the owners'
    // areas brought to the new figure, change none of its votes.
    void areasOfTheMeetingsMonth()
    {
        // The meeting of April lies between the area rows of January and May, so those of January
        // are the ones that count for it.
        TestDb::exec("UPDATE vt_meetings SET meeting_date = '2019-04-20'");
        TestDb::exec("INSERT INTO accounts (account_code, house_code, flat_code, room_code) "
                     "VALUES (1, 1, 1, NULL), (2, 1, 2, NULL)");
        TestDb::exec("INSERT INTO Room_Info (Room_Code, flat_code, Area_Common, "
                     "is_nonresidential, Current_Year, Current_Month) VALUES (1, NULL, 69.41, 0, "
                     "2019, 1), (2, NULL, 60, 0, 2019, 1)");
        setDecisionType(QString::number(DecisionType::TwoThirdsOfAll));
        addVote(VoteValue::Against, "69.41");
        addVote(VoteValue::For, "60");
        // Owner 1 gets account 1 and owner 2 account 2, which ties each owner to a flat whose area
        // is stored by month.
        TestDb::exec("UPDATE vt_owners SET account_code = owner_key");
        const QString before = voteResultText("1").value();
        QVERIFY2(before.startsWith(QStringLiteral("Голосовали: 60 голосов - за; 69,41 голосов - "
                                                  "против из 129,41 голосов собственников. ")),
                 qPrintable(before));

        TestDb::exec("INSERT INTO Room_Info (Room_Code, flat_code, Area_Common, "
                     "is_nonresidential, Current_Year, Current_Month) VALUES (1, NULL, 70.33, 0, "
                     "2019, 5)");
        // Both places that could leak the new figure are changed, the area by month above and the
        // owner's own area here. The text must stay the same to the letter, with the total 69.41 +
        // 60 = 129.41.
        TestDb::exec("UPDATE vt_owners SET area = 70.33 WHERE owner_key = 1");
        QCOMPARE(voteResultText("1").value(), before);
    }

    // The rules compared exactly at their thresholds, the votes made of thirds and sixths of two
    // flats, so that no vote is a finite decimal: exactly on the threshold, a thousandth of a
    // vote above it and below it (a small owner's vote added). The flats hold 100 m² each, as
    // the house of 200 votes where four thirds made two thirds, and 100,01 m², a total that is
    // no round number.
    void exactThresholds_data()
    {
        QTest::addColumn<QString>("decisionType");
        QTest::addColumn<QString>("flatArea");
        QTest::addColumn<int>("denominator");
        QTest::addColumn<int>("forShares");
        QTest::addColumn<QString>("smallArea");
        QTest::addColumn<int>("smallDenominator");
        QTest::addColumn<int>("smallVote");
        QTest::addColumn<bool>("accepted");
        // Held as int because Qt Test checks at run time that each value in a row has the type of
        // its column.
        const int forVote = VoteValue::For;
        const int against = VoteValue::Against;
        for (const QString &area : { QStringLiteral("100"), QStringLiteral("100.01") }) {
            for (const int denominator : { 3, 6 }) {
                // Everyone is present and votes on the item, so the votes taking part equal the
                // votes of all owners, and both rules must give the same verdict in these rows.
                for (const QString &type : { QStringLiteral("30013"), QStringLiteral("30014") }) {
                    const QString name
                        = QStringLiteral("%1, %2ths of %3, ").arg(type).arg(denominator).arg(area);
                    // With 100 m² and thirds, three of six owners are for: 3 * 33.33... = 100 of
                    // 200, exactly half, so the item fails. The last values mean that no small
                    // owner is added.
                    QTest::newRow(qPrintable(name + "half"))
                        << type << area << denominator << denominator << QString() << 1 << 0
                        << false;
                    // 0.02 m² at 1/10 is 0.002 votes. The total becomes 200.002 and half of it
                    // 100.001, so 100.002 for is a thousandth above. Cast against in the next row,
                    // they leave 100 for, a thousandth below.
                    QTest::newRow(qPrintable(name + "half and a thousandth"))
                        << type << area << denominator << denominator << "0.02" << 10 << forVote
                        << true;
                    QTest::newRow(qPrintable(name + "a thousandth below half"))
                        << type << area << denominator << denominator << "0.02" << 10 << against
                        << false;
                }
                const QString name
                    = QStringLiteral("30015, %1ths of %2, ").arg(denominator).arg(area);
                // Two thirds of 2 * denominator shares: 4 of 6 thirds or 8 of 12 sixths. The
                // integer division is exact because both denominators are multiples of 3; another
                // denominator would have to be one as well.
                const int twoThirds = denominator * 4 / 3;
                QTest::newRow(qPrintable(name + "two thirds"))
                    << "30015" << area << denominator << twoThirds << QString() << 1 << 0 << true;
                // 0.03 / 10 = 0.003 votes for raise the threshold by two thirds of that, 0.002,
                // and the votes for by 0.003, which leaves them a thousandth above.
                QTest::newRow(qPrintable(name + "a thousandth above two thirds"))
                    << "30015" << area << denominator << twoThirds << "0.03" << 10 << forVote
                    << true;
                // 0.03 / 20 = 0.0015 votes against raise the threshold by 0.001 and the votes for
                // by nothing. The divisor is 20 here so that the gap is again a thousandth.
                QTest::newRow(qPrintable(name + "a thousandth below two thirds"))
                    << "30015" << area << denominator << twoThirds << "0.03" << 20 << against
                    << false;
            }
        }
    }

    void exactThresholds()
    {
        QFETCH(QString, decisionType);
        QFETCH(QString, flatArea);
        QFETCH(int, denominator);
        QFETCH(int, forShares);
        QFETCH(QString, smallArea);
        QFETCH(int, smallDenominator);
        QFETCH(int, smallVote);
        QFETCH(bool, accepted);
        setDecisionType(decisionType);
        // The two flats are split into 2 * denominator owners of one share each. The first
        // forShares of them vote for, the others against.
        for (int share = 0; share < 2 * denominator; ++share)
            addShareOwner(flatArea, 1, denominator,
                          share < forShares ? VoteValue::For : VoteValue::Against);
        if (!smallArea.isEmpty())
            addShareOwner(smallArea, 1, smallDenominator, smallVote);
        const QString text = voteResultText("1").value();
        // The fetched variable has the same name as the helper and hides it, so the class name is
        // needed to call the function.
        QVERIFY2(TestVoteResult::accepted(text) == accepted, qPrintable(text));
    }

    // The simple majority is of the votes of all owners taking part, those who left the item
    // blank included, and never of the absent owners'.
    void simpleMajorityOfThoseTakingPart_data()
    {
        // Each row gives the votes for, against, left blank and absent. An empty text leaves that
        // group out, except for the votes for, which must be given.
        QTest::addColumn<QString>("forVotes");
        QTest::addColumn<QString>("againstVotes");
        QTest::addColumn<QString>("blank");
        QTest::addColumn<QString>("absent");
        QTest::addColumn<QString>("outcome");
        // 50.5 of 100.5 is a majority. If the 40 absent votes joined the base it would be 140.5
        // and the item would fail.
        QTest::newRow("absent owners stay out of the base")
            << "50.5"
            << ""
            << "50"
            << "40"
            << "Решение принято: 'за' отдано 50,5 из 100,5 голосов принимавших участие в "
               "собрании, что составляет 50,25% (более 50%)";
        // The base is 50 + 40 + 20 = 110, of which 50 is less than half. Without the 20 blank
        // votes it would be 90 and the item would pass.
        QTest::newRow("a blank item counts in the base")
            << "50"
            << "40"
            << "20"
            << ""
            << "Решение не принято: 'за' отдано 50 из 110 голосов принимавших участие в "
               "собрании, что составляет 45,46% (не более 50%)";
        // The margin is a ten-thousandth of a vote in 1000, or 50.00001%. The percentage gets as
        // many decimals as it takes to show it above 50.
        QTest::newRow("the last digit of the votes decides")
            << "500.0001"
            << "499.9999"
            << ""
            << ""
            << "Решение принято: 'за' отдано 500,0001 из 1000 голосов принимавших участие в "
               "собрании, что составляет 50,00001% (более 50%)";
        QTest::newRow("a tie is no majority")
            << "500"
            << "500"
            << ""
            << ""
            << "Решение не принято: 'за' отдано 500 из 1000 голосов принимавших участие в "
               "собрании, что составляет 50,00% (не более 50%)";
    }

    void simpleMajorityOfThoseTakingPart()
    {
        QFETCH(QString, forVotes);
        QFETCH(QString, againstVotes);
        QFETCH(QString, blank);
        QFETCH(QString, absent);
        QFETCH(QString, outcome);
        // Shares of a square metre carry the four decimals that no area column holds.
        const auto addVotes = [this](const QString &votes, int voteValue) {
            // The weight becomes a numerator over 10000 of one square metre: "500.0001" gives
            // 5000001/10000. The numerator may exceed the denominator, since the share is used as
            // a plain factor. A fifth decimal would be lost in the product, which is taken without
            // decimals.
            addShareOwner(QStringLiteral("1"),
                          decimalMul(votes, QStringLiteral("10000"), 0).toInt(), 10000, voteValue);
        };
        addVotes(forVotes, VoteValue::For);
        if (!againstVotes.isEmpty())
            addVotes(againstVotes, VoteValue::Against);
        // Taking part, with a vote on another item only.
        if (!blank.isEmpty())
            addVote(VoteValue::For, blank, false, 2);
        if (!absent.isEmpty())
            addAbsent(absent);
        const QString text = voteResultText("1").value();
        QVERIFY2(text.section(QLatin1Char('\n'), 1).startsWith(outcome), qPrintable(text));
    }

    // Without a quorum the meeting takes no decision, however the owners present voted.
    void noDecisionWithoutQuorum_data()
    {
        // In all rows the votes add up to 300 and those present are for. 150 is exactly half and
        // still no quorum, so a quorum takes more than half.
        QTest::addColumn<QString>("decisionType");
        QTest::addColumn<QString>("present");
        QTest::newRow("simple majority, half present") << "30013"
                                                       << "150";
        QTest::newRow("majority of all, half present") << "30014"
                                                       << "150";
        QTest::newRow("two thirds, half present") << "30015"
                                                  << "150";
        QTest::newRow("simple majority, a third present") << "30013"
                                                          << "100.01";
    }

    void noDecisionWithoutQuorum()
    {
        QFETCH(QString, decisionType);
        QFETCH(QString, present);
        setDecisionType(decisionType);
        addVote(VoteValue::For, present);
        // The absent owner holds what is left of 300, for example 199.99 when 100.01 is present.
        addAbsent(decimalSub("300", present));
        const QString text = voteResultText("1").value();
        const QString outcome = text.section(QLatin1Char('\n'), 1);
        // The outcome is the same sentence for each of the three rules, although under the simple
        // majority all the votes taking part are for the item.
        QCOMPARE(outcome,
                 QStringLiteral("Решение не принято: кворума на собрании не было, собрание не "
                                "правомочно принимать решения"));
        QVERIFY(!text.contains(QStringLiteral("Решение принято")));

        // With the absent owners voting on item 2 the meeting has its quorum, and the rule
        // decides.
        TestDb::exec("INSERT INTO vt_votes (vote_key, item_key, participant_key, vote_value) "
                     "SELECT participant_key + 1000, 2, participant_key, 30016 FROM "
                     "vt_meeting_participants WHERE participant_type = 30020");
        // This must come after the insert above, which finds the absent owner by type 30020. His
        // vote there takes the key participant_key + 1000, as the plain participant key may
        // already be the key of another vote.
        TestDb::exec("UPDATE vt_meeting_participants SET participant_type = 30012");
        QVERIFY2(!voteResultText("1").value().contains(QStringLiteral("кворума")),
                 qPrintable(voteResultText("1").value()));
    }

    void tallyOrderAndSeparators()
    {
        // The total in the tally line covers all owners under this rule, so one comparison shows
        // the order of the groups, their sums and the total.
        setDecisionType(QString::number(DecisionType::TwoThirdsOfAll));
        addAbsent("3");
        addVote(VoteValue::DidNotVote, "5");
        // A vote of zero weight adds nothing, and its group is left out of the line: the tally
        // begins with those who did not vote.
        addVote(VoteValue::For, "0");
        QVERIFY(voteResultText("1").value().startsWith(
            QStringLiteral("Голосовали: 5 голосов - не голосовавшие; 3 голосов - отсутствующие из "
                           "8 голосов собственников. ")));

        // The votes are added in an order unlike that of the text, so the expected line shows that
        // the order of the groups is fixed and does not follow the rows.
        addVote(VoteValue::Spoiled, "1.25");
        addVote(VoteValue::Abstained, "2");
        addVote(VoteValue::Against, "4");
        addVote(VoteValue::For, "6.5");
        // Owners of another meeting's absence stay out; an owner present who voted on another
        // item only takes part all the same, as one who did not vote on this one.
        TestDb::exec("INSERT INTO vt_owners (owner_key, area, share_numerator, share_denominator, "
                     "archive) VALUES (100, 1000, 1, 1, 0)");
        // One owner of 1000 m² is registered twice, as absent in meeting 2 and as present in
        // meeting 1. The absent votes of meeting 1 must stay at 3.
        TestDb::exec(
            "INSERT INTO vt_meeting_participants (participant_key, meeting_key, "
            "participant_type, owner_key) VALUES (100, 2, 30020, 100), (101, 1, 30012, 100)");
        TestDb::exec(
            "INSERT INTO vt_votes (vote_key, item_key, participant_key, vote_value) VALUES "
            "(100, 2, 101, 30016)");
        // The 1005 votes are the 5 recorded as not voting plus the 1000 of the owner who voted on
        // item 2 only. The total is 6.5 + 4 + 2 + 1.25 + 1005 + 3 = 1021.75.
        QVERIFY(voteResultText("1").value().startsWith(
            QStringLiteral("Голосовали: 6,5 голосов - за; 4 голосов - против; 2 голосов - "
                           "воздержались; 1,25 голосов - испорченные; 1005 голосов - не "
                           "голосовавшие; 3 голосов - отсутствующие из 1021,75 голосов "
                           "собственников. ")));
    }

    // The absent owners are those of the item's meeting, archived ones included. Item 2 of
    // meeting 1 is taken: its key is that of meeting 2, which has an absent owner of its own.
    void absentOwnersOfTheItemsMeeting()
    {
        // Written out because setDecisionType() changes item 1 only.
        TestDb::exec("UPDATE vt_meeting_items SET decision_type = 30015 WHERE item_key = 2");
        addAbsent("3");
        addParticipant(ParticipantType::OwnerAbsent, "7", true);
        TestDb::exec("INSERT INTO vt_owners (owner_key, area, share_numerator, share_denominator, "
                     "archive) VALUES (100, 1000, 1, 1, 0)");
        // If the item's key were taken for the meeting's, this owner's 1000 votes would turn up
        // among the absent. The right sum is 3 + 7 = 10, the archived owner's 7 included, and the
        // total 6 + 10 = 16.
        TestDb::exec("INSERT INTO vt_meeting_participants (participant_key, meeting_key, "
                     "participant_type, owner_key) VALUES (100, 2, 30020, 100)");
        addVote(VoteValue::For, "6", false, 2);
        const QString text = voteResultText("2").value();
        QVERIFY2(text.startsWith(QStringLiteral("Голосовали: 6 голосов - за; 10 голосов - "
                                                "отсутствующие из 16 голосов собственников. ")),
                 qPrintable(text));
    }

    void sharesWeighTheArea()
    {
        setDecisionType(QString::number(DecisionType::TwoThirdsOfAll));
        addVote(VoteValue::For, "60");
        // The single owner so far now holds a quarter of 60 m², which gives the 15 votes expected
        // below.
        TestDb::exec("UPDATE vt_owners SET share_numerator = 1, share_denominator = 4");
        addVote(VoteValue::Against, "15");
        // A share with a zero denominator weighs nothing. The 15 votes against disappear from both
        // the tally and the total, and reading them raises no error.
        TestDb::exec("UPDATE vt_owners SET share_denominator = 0 WHERE owner_key = 2");
        QVERIFY(voteResultText("1").value().startsWith(
            QStringLiteral("Голосовали: 15 голосов - за из 15 голосов собственников. ")));
    }

    void tinyVoteWeight()
    {
        // A millionth of 50 m² shows at the four decimals of votes, and still decides exactly.
        addVote(VoteValue::For, "50");
        // 50 / 1000000 is 0.00005, which rounds up to 0,0001 at four decimals. The total 40.00005
        // is shown as 40,0001 in the same way.
        TestDb::exec("UPDATE vt_owners SET share_denominator = 1000000 WHERE owner_key = 1");
        addVote(VoteValue::Against, "40");
        const QStringList lines = voteResultText("1").value().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines.at(0).startsWith(QStringLiteral("Голосовали: 0,0001 голосов - за; 40 "
                                                       "голосов - против из 40,0001 голосов "
                                                       "принимавших участие в собрании. ")),
                 qPrintable(lines.at(0)));
        QVERIFY2(lines.at(1).startsWith(QStringLiteral("Решение не принято: 'за' отдано 0,0001 "
                                                       "из 40,0001 голосов")),
                 qPrintable(lines.at(1)));
    }

    void hasVotesByKind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("expected");
        // The test casts one vote, by participant 1 on item 1 of meeting 1, and adds participant 2
        // as absent. Key 1 therefore has votes for each kind and key 2 for none.
        QTest::newRow("meeting with votes") << "Meeting"
                                            << "1" << true;
        QTest::newRow("meeting without votes") << "Meeting"
                                               << "2" << false;
        QTest::newRow("item with votes") << "Item"
                                         << "1" << true;
        QTest::newRow("item without votes") << "Item"
                                            << "2" << false;
        QTest::newRow("participant with votes") << "Participant"
                                                << "1" << true;
        QTest::newRow("participant without votes") << "Participant"
                                                   << "2" << false;
        // The kind is compared with its letter case. A kind that is not known answers false as
        // well and is not treated as an error.
        QTest::newRow("kind in the wrong case") << "item"
                                                << "1" << false;
        QTest::newRow("unknown kind") << "Vote"
                                      << "1" << false;
        // A key that is empty or no number belongs to no row, so the answer is a plain false.
        // cleanup() also makes sure that no error dialog was opened on the way.
        QTest::newRow("empty key") << "Item" << QString() << false;
        QTest::newRow("key that is no number") << "Item"
                                               << "1' OR '1' = '1" << false;
    }

    void hasVotesByKind()
    {
        QFETCH(QString, kind);
        QFETCH(QString, key);
        QFETCH(bool, expected);
        addVote(VoteValue::For, "10");
        addAbsent("5");
        QCOMPARE(hasVotes(kind, key).value(), expected);
    }

    // Two owners voting in meeting 1, each on a person row of his own as the housing register
    // keeps them, are one person taking part where a natural person's name and birth date, both
    // stored, or an organisation's kind and name tie them: "ё" read as "е", a legal form in full
    // as its abbreviation.
    void personsOfTheRoll_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("births");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("persons");
        // An empty birth date is stored as NULL by the test. Two missing dates are not taken as
        // equal, so namesakes without dates stay two persons.
        const QStringList born { "1970-01-02", "1970-01-02" };
        const QStringList none { "", "" };
        QTest::newRow("one name and birth date")
            << QStringList { "Иванова Анна Ивановна", "Иванова Анна Ивановна" } << born << 0 << 1;
        QTest::newRow("ё typed е")
            << QStringList { "Сёмина Алёна Петровна", "Семина Алена Петровна" } << born << 0 << 1;
        QTest::newRow("namesakes without birth dates")
            << QStringList { "Иванова Анна Ивановна", "Иванова Анна Ивановна" } << none << 0 << 2;
        QTest::newRow("one birth date missing")
            << QStringList { "Иванова Анна Ивановна", "Иванова Анна Ивановна" }
            << QStringList { "1970-01-02", "" } << 0 << 2;
        QTest::newRow("namesakes born on other days")
            << QStringList { "Иванова Анна Ивановна", "Иванова Анна Ивановна" }
            << QStringList { "1970-01-02", "1971-01-02" } << 0 << 2;
        QTest::newRow("other names, one birth date")
            << QStringList { "Иванова Анна Ивановна", "Иванова Анна Петровна" } << born << 0 << 2;
        const std::pair<const char *, const char *> forms[] = {
            { "ООО", "Общество с ограниченной ответственностью" },
            { "АО", "Акционерное общество" },
            { "ПАО", "Публичное акционерное общество" },
            { "ЗАО", "Закрытое акционерное общество" },
            { "ОАО", "Открытое акционерное общество" },
            { "НКО", "Некоммерческая организация" },
            { "ТСЖ", "Товарищество собственников жилья" },
            { "ТСН", "Товарищество собственников недвижимости" },
            { "ЖСК", "Жилищно-строительный кооператив" },
            { "МУП", "Муниципальное унитарное предприятие" },
            { "ГУП", "Государственное унитарное предприятие" },
            { "ИП", "Индивидуальный предприниматель" },
        };
        // Makes one row for each legal form, the abbreviation on one side and the full words on
        // the other. The quotation marks differ too, «» against \"\", so each row also needs them
        // to be read as the same.
        for (const auto &form : forms)
            QTest::addRow("%s in full", form.first) << QStringList {
                QStringLiteral("%1 «Ромашка»").arg(QString::fromUtf8(form.first)),
                QStringLiteral("%1 \"Ромашка\"").arg(QString::fromUtf8(form.second))
            } << none << 1 << 1;
        // The longer form contains the words of the shorter one, yet the two are different kinds
        // of company and must not be joined.
        QTest::newRow("other legal forms")
            << QStringList { "ПАО «Ромашка»", "Акционерное общество «Ромашка»" } << none << 1 << 2;
        QTest::newRow("other names")
            << QStringList { "ООО «Ромашка»", "ООО «Ромашка-2»" } << none << 1 << 2;
        QTest::newRow("abbreviation against a quote, other letter case")
            << QStringList { "ооо«РОМАШКА»",
                             "Общество с ограниченной ответственностью \"Ромашка\"" }
            << none << 1 << 1;
        QTest::newRow("ё in an organisation's name")
            << QStringList { "ООО «Ёлка»", "Общество с ограниченной ответственностью «Елка»" }
            << none << 1 << 1;
        // "Аоромашка" starts with the letters of the abbreviation but is one word, so the
        // abbreviation has to end where the word does.
        QTest::newRow("a name beginning as an abbreviation")
            << QStringList { "Акционерное общество «Ромашка»", "Аоромашка" } << none << 1 << 2;
        QTest::newRow("a legal form in full inside a name")
            << QStringList { "АО «Ромашка»", "Ромашка акционерное общество" } << none << 1 << 2;
    }

    void personsOfTheRoll()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, births);
        QFETCH(int, kind);
        QFETCH(int, persons);
        for (int i = 0; i < names.size(); ++i) {
            // addVote() has to come first: it sets m_lastKey to the new owner's key, which the
            // statements below use for the person row and for the owner's link to it.
            addVote(VoteValue::For, QStringLiteral("10"));
            TestDb::exec(QStringLiteral("INSERT INTO persons (person_code, person_name, "
                                        "birth_date) VALUES (%1, '%2', %3)")
                             .arg(m_lastKey)
                             .arg(names.at(i),
                                  births.at(i).isEmpty()
                                      ? QStringLiteral("NULL")
                                      : QLatin1Char('\'') + births.at(i) + QLatin1Char('\'')));
            TestDb::exec(QStringLiteral("UPDATE vt_owners SET person_code = %1, is_juristic = %2 "
                                        "WHERE owner_key = %1")
                             .arg(m_lastKey)
                             .arg(kind));
        }
        QCOMPARE(MeetingVotes(QStringLiteral("1")).takingPartCount(), persons);
    }

    void participantOfType()
    {
        addAbsent("5");
        QVERIFY(hasParticipantOfType("30020", "1").value());
        QVERIFY(!hasParticipantOfType("30020", "2").value());
        QVERIFY(!hasParticipantOfType("30007", "1").value());
        QVERIFY(!hasParticipantOfType("30020", QString()).value());
    }
};

QTEST_MAIN(TestVoteResult)
#include "tst_voteresult.moc"
