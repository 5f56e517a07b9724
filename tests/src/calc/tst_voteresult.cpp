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
    int m_lastKey = 0;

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
        const bool halved = area.section(QLatin1Char('.'), 1).size() > 2;
        TestDb::exec(QStringLiteral("INSERT INTO vt_owners (owner_key, area, share_numerator, "
                                    "share_denominator, archive) VALUES (%1, %2, 1, %3, %4)")
                         .arg(key)
                         .arg(halved ? decimalMul(area, QStringLiteral("2"), 2) : area)
                         .arg(halved ? 2 : 1)
                         .arg(archived ? 1 : 0));
        TestDb::exec(
            QStringLiteral("INSERT INTO vt_meeting_participants (participant_key, meeting_key, "
                           "participant_type, owner_key) VALUES (%1, 1, %2, %1)")
                .arg(key)
                .arg(participantType));
        return key;
    }

    void addVote(int voteValue, const QString &area, bool archived = false, int item = 1)
    {
        const int participant = addParticipant(ParticipantType::OwnerPresent, area, archived);
        TestDb::exec(QStringLiteral("INSERT INTO vt_votes (vote_key, item_key, participant_key, "
                                    "vote_value) VALUES (%1, %3, %1, %2)")
                         .arg(participant)
                         .arg(voteValue)
                         .arg(item));
    }

    void addAbsent(const QString &area) { addParticipant(ParticipantType::OwnerAbsent, area); }

private slots:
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

    void workedExample()
    {
        addVote(VoteValue::For, "60.5");
        addVote(VoteValue::Against, "20");
        addAbsent("10");
        QCOMPARE(voteResultText("1"),
                 QStringLiteral(
                     "Голосовали: 60,5 голосов - за; 20 голосов - против; 10 голосов - "
                     "отсутствующие из 90,5 голосов собственников. Тип принятия решения: простым "
                     "большинством голосов.\nРешение принято: 'за' отдано 60,5 из 80,5 голосов "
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
        QTest::newRow("simple, 50.005 rounds up")
            << "30013"
            << "10001"
            << "9999" << simple
            << "Решение принято: 'за' отдано 10001 из 20000 голосов принимавших участие в "
               "собрании, что составляет 50,01% (более 50%) голосов от числа голосов "
               "принимавших участие в собрании ";
        QTest::newRow("simple, a majority the percentage rounds to 50,00")
            << "30013"
            << "500.005"
            << "499.995" << simple
            << "Решение принято: 'за' отдано 500,005 из 1000,000 голосов принимавших участие в "
               "собрании, что составляет 50,00% (более 50%) голосов от числа голосов "
               "принимавших участие в собрании ";
        // Rounded to 5 decimals first, 50,004995 shows as 50,01.
        QTest::newRow("simple, 50.004995 through 5 decimals")
            << "30013"
            << "10000999"
            << "9999001" << simple
            << "Решение принято: 'за' отдано 10000999 из 20000000 голосов принимавших участие в "
               "собрании, что составляет 50,01% (более 50%) голосов от числа голосов "
               "принимавших участие в собрании ";
        QTest::newRow("simple, nobody for")
            << "30013"
            << ""
            << "20" << simple
            << "Решение не принято: 'за' отдано 0 из 20 голосов принимавших участие в "
               "собрании, что составляет 0,00% (не более 50%) голосов от числа голосов "
               "принимавших участие в собрании ";

        const QString allHalf = QStringLiteral("Тип принятия решения: более 50% (50,00 голосов) от "
                                               "общего числа голосов собственников.");
        QTest::newRow("majority of all, exactly half") << "30014"
                                                       << "50"
                                                       << "50" << allHalf << "Решение не принято";
        QTest::newRow("majority of all, for above half")
            << "30014"
            << "50.25"
            << "49.75"
            << "Тип принятия решения: более 50% (50,00 голосов) от общего числа голосов "
               "собственников."
            << "Решение принято: более 50% от общего числа голосов собственников 'за'";
        QTest::newRow("majority of all, against above half")
            << "30014"
            << "49"
            << "51" << allHalf
            << "Решение не принято: более 50% от общего числа голосов собственников 'против'";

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

    void boundaries()
    {
        QFETCH(QString, decisionType);
        QFETCH(QString, forVotes);
        QFETCH(QString, againstVotes);
        QFETCH(QString, decisionLine);
        QFETCH(QString, outcome);
        setDecisionType(decisionType);
        if (!forVotes.isEmpty())
            addVote(VoteValue::For, forVotes);
        addVote(VoteValue::Against, againstVotes);

        const QStringList lines = voteResultText("1").split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines.at(0).endsWith(QStringLiteral("голосов собственников. ") + decisionLine),
                 qPrintable(lines.at(0)));
        QCOMPARE(lines.at(1), outcome);
    }

    // "All owners' votes" are the house's: ballots not handed in and owners left off the
    // list count against a rule over all votes. Without an area of the house for the month,
    // every owner registered counts, with a vote row on the item or without.
    void allOwnersVotes_data()
    {
        QTest::addColumn<bool>("houseArea");
        QTest::addColumn<QString>("decisionType");
        QTest::addColumn<QString>("opening");
        QTest::addColumn<QString>("outcome");
        const QString allHalf = QStringLiteral("Тип принятия решения: более 50% (%1 голосов) от "
                                               "общего числа голосов собственников.");
        const QString twoThirds = QStringLiteral("Тип принятия решения: не менее 2/3 (%1 голосов) "
                                                 "от общего числа голосов собственников.");
        QTest::newRow("majority of a house of 1000")
            << true << "30014"
            << "Голосовали: 400 голосов - за; 50 голосов - отсутствующие из 1000 голосов "
               "собственников. "
                + allHalf.arg("500,00")
            << "Решение не принято";
        QTest::newRow("two thirds of a house of 1000")
            << true << "30015"
            << "Голосовали: 400 голосов - за; 50 голосов - отсутствующие из 1000 голосов "
               "собственников. "
                + twoThirds.arg("666,67")
            << "Решение не принято";
        QTest::newRow("majority of the owners registered")
            << false << "30014"
            << "Голосовали: 400 голосов - за; 50 голосов - отсутствующие из 750 голосов "
               "собственников. "
                + allHalf.arg("375,00")
            << "Решение принято: более 50% от общего числа голосов собственников 'за'";
        QTest::newRow("two thirds of the owners registered")
            << false << "30015"
            << "Голосовали: 400 голосов - за; 50 голосов - отсутствующие из 750 голосов "
               "собственников. "
                + twoThirds.arg("500,00")
            << "Решение не принято";
        QTest::newRow("simple majority keeps the votes taking part")
            << true << "30013"
            << "Голосовали: 400 голосов - за; 50 голосов - отсутствующие из 450 голосов "
               "собственников. Тип принятия решения: простым большинством голосов."
            << "Решение принято: 'за' отдано 400 из 400 голосов принимавших участие в "
               "собрании, что составляет 100,00% (более 50%) голосов от числа голосов "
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
            TestDb::exec("INSERT INTO Room_Info (Room_Code, flat_code, Area_Common, "
                         "is_nonresidential, Current_Year, Current_Month) VALUES (1, NULL, 600, "
                         "0, 2019, 3), (2, NULL, 400, 0, 2019, 3), (2, NULL, 4000, 0, 2019, 5)");
        }
        setDecisionType(decisionType);
        addVote(VoteValue::For, "400");
        addAbsent("50");
        // Present, but without a ballot on the item.
        addParticipant(ParticipantType::OwnerPresent, "300");

        const QStringList lines = voteResultText("1").split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0), opening);
        QCOMPARE(lines.at(1), outcome);
    }

    // A house area kept for a document stands for the meeting's area as it was read, and only
    // for the items of its own meeting.
    void keptHouseArea()
    {
        TestDb::exec("UPDATE vt_meetings SET meeting_date = '2019-04-20'");
        TestDb::exec("INSERT INTO accounts (account_code, house_code, flat_code, room_code) "
                     "VALUES (1, 1, 1, NULL)");
        TestDb::exec("INSERT INTO Room_Info (Room_Code, flat_code, Area_Common, "
                     "is_nonresidential, Current_Year, Current_Month) VALUES (1, NULL, 1000, 0, "
                     "2019, 3)");
        setDecisionType(QString::number(DecisionType::MajorityOfAll));
        addVote(VoteValue::For, "400");
        MeetingHouseArea kept(QStringLiteral("1"));
        MeetingHouseArea otherMeeting(QStringLiteral("2"));
        QCOMPARE(kept.value(), QStringLiteral("1000"));
        QCOMPARE(otherMeeting.value(), QStringLiteral("1000"));
        TestDb::exec("UPDATE Room_Info SET Area_Common = 700");

        const QString read
            = QStringLiteral("Голосовали: 400 голосов - за из %1 голосов собственников. ");
        QVERIFY(voteResultText("1", &kept).startsWith(read.arg("1000")));
        QVERIFY(voteResultText("1", &otherMeeting).startsWith(read.arg("700")));
        QVERIFY(voteResultText("1").startsWith(read.arg("700")));
    }

    void withoutVoteRows()
    {
        addAbsent("10");
        QCOMPARE(voteResultText("1"), QStringLiteral("Голосования не было"));
        QCOMPARE(voteResultText("999"), QStringLiteral("Голосования не было"));
    }

    void onlyArchivedOwners_data()
    {
        QTest::addColumn<QString>("decisionType");
        QTest::addColumn<QString>("threshold");
        QTest::newRow("simple majority") << "30013" << QString();
        QTest::newRow("majority of all") << "30014"
                                         << "(0,00 голосов)";
        QTest::newRow("two thirds") << "30015"
                                    << "(0,00 голосов)";
    }

    void onlyArchivedOwners()
    {
        QFETCH(QString, decisionType);
        QFETCH(QString, threshold);
        setDecisionType(decisionType);
        addVote(VoteValue::For, "40", true);
        addVote(VoteValue::Against, "10", true);

        const QString text = voteResultText("1");
        QVERIFY2(text.startsWith(QStringLiteral("Голосовали из 0 голосов собственников. ")),
                 qPrintable(text));
        QVERIFY(text.contains(threshold));
        QVERIFY2(
            text.section(QLatin1Char('\n'), 1).startsWith(QStringLiteral("Решение не принято")),
            qPrintable(text));
    }

    void tallyOrderAndSeparators()
    {
        addAbsent("3");
        addVote(VoteValue::DidNotVote, "5");
        addVote(VoteValue::For, "0");
        QVERIFY(voteResultText("1").startsWith(
            QStringLiteral("Голосовали: 5 голосов - не голосовавшие; 3 голосов - отсутствующие из "
                           "8 голосов собственников. ")));

        addVote(VoteValue::Spoiled, "1.25");
        addVote(VoteValue::Abstained, "2");
        addVote(VoteValue::Against, "4");
        addVote(VoteValue::For, "6.5");
        // Owners of another meeting's absence and other items' votes stay out.
        TestDb::exec("INSERT INTO vt_owners (owner_key, area, share_numerator, share_denominator, "
                     "archive) VALUES (100, 1000, 1, 1, 0)");
        TestDb::exec(
            "INSERT INTO vt_meeting_participants (participant_key, meeting_key, "
            "participant_type, owner_key) VALUES (100, 2, 30020, 100), (101, 1, 30012, 100)");
        TestDb::exec(
            "INSERT INTO vt_votes (vote_key, item_key, participant_key, vote_value) VALUES "
            "(100, 2, 101, 30016)");
        QVERIFY(voteResultText("1").startsWith(
            QStringLiteral("Голосовали: 6,5 голосов - за; 4 голосов - против; 2 голосов - "
                           "воздержались; 1,25 голосов - испорченные; 5 голосов - не "
                           "голосовавшие; 3 голосов - отсутствующие из 21,75 голосов "
                           "собственников. ")));
    }

    // The absent owners are those of the item's meeting, archived ones left out. Item 2 of
    // meeting 1 is taken: its key is that of meeting 2, which has an absent owner of its own.
    void absentOwnersOfTheItemsMeeting()
    {
        addAbsent("3");
        addParticipant(ParticipantType::OwnerAbsent, "7", true);
        TestDb::exec("INSERT INTO vt_owners (owner_key, area, share_numerator, share_denominator, "
                     "archive) VALUES (100, 1000, 1, 1, 0)");
        TestDb::exec("INSERT INTO vt_meeting_participants (participant_key, meeting_key, "
                     "participant_type, owner_key) VALUES (100, 2, 30020, 100)");
        addVote(VoteValue::For, "6", false, 2);
        const QString text = voteResultText("2");
        QVERIFY2(text.startsWith(QStringLiteral("Голосовали: 6 голосов - за; 3 голосов - "
                                                "отсутствующие из 9 голосов собственников. ")),
                 qPrintable(text));
    }

    void sharesWeighTheArea()
    {
        addVote(VoteValue::For, "60");
        TestDb::exec("UPDATE vt_owners SET share_numerator = 1, share_denominator = 4");
        addVote(VoteValue::Against, "15");
        TestDb::exec("UPDATE vt_owners SET share_denominator = 0 WHERE owner_key = 2");
        QVERIFY(voteResultText("1").startsWith(
            QStringLiteral("Голосовали: 15 голосов - за из 15 голосов собственников. ")));
    }

    void tinyVoteWeight()
    {
        // A millionth of 50 m² comes from SQL as a small floating value.
        addVote(VoteValue::For, "50");
        TestDb::exec("UPDATE vt_owners SET share_denominator = 1000000 WHERE owner_key = 1");
        addVote(VoteValue::Against, "40");
        const QStringList lines = voteResultText("1").split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines.at(0).startsWith(QStringLiteral("Голосовали: 0,00005 голосов - за; 40 "
                                                       "голосов - против из 40,00005 голосов "
                                                       "собственников. ")),
                 qPrintable(lines.at(0)));
        QVERIFY2(lines.at(1).startsWith(QStringLiteral("Решение не принято: 'за' отдано 0,00005 "
                                                       "из 40,00005 голосов")),
                 qPrintable(lines.at(1)));
    }

    void hasVotesByKind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("expected");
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
        QTest::newRow("kind in the wrong case") << "item"
                                                << "1" << false;
        QTest::newRow("unknown kind") << "Vote"
                                      << "1" << false;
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
        QCOMPARE(hasVotes(kind, key), expected);
    }

    void participantOfType()
    {
        addAbsent("5");
        QVERIFY(hasParticipantOfType("30020", "1"));
        QVERIFY(!hasParticipantOfType("30020", "2"));
        QVERIFY(!hasParticipantOfType("30007", "1"));
        QVERIFY(!hasParticipantOfType("30020", QString()));
    }
};

QTEST_MAIN(TestVoteResult)
#include "tst_voteresult.moc"
