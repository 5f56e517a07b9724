/*
 * Pins the numeric codes of the meeting enums and the exact bytes of a standard text, then checks
 * that the database agrees with them. The code table needs no database; each of the later tests
 * creates a fresh one, with demo data or empty, and reads results back as text through
 * selectText() or the numbering functions. Because stored rows hold the same numbers as the enums,
 * a changed value on one side only breaks the match between them.
 */
#include "QGUIExtender.h"
#include "meetingcodes.h"
#include "numbering.h"
#include "testsupport.h"

#include <QtTest>

// The codes the meeting panels compare, and what the schema does with the values they write.
class TestMeetingCodes : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each row of codes() too, where there is no database to drop.
    void cleanup() { TestDb::drop(QStringLiteral("VT_BASE")); }

    // The expected numbers are written out instead of being taken from the enums, so a renumbered
    // or reordered enumerator fails here. The casts to int let values of different enum types
    // share one column.
    void codes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("expected");
        QTest::newRow("list: voting form") << int(InternalListType::VotingForm) << 3000;
        QTest::newRow("list: notification") << int(InternalListType::NotificationForm) << 3001;
        QTest::newRow("list: participant") << int(InternalListType::ParticipantType) << 3002;
        QTest::newRow("list: decision") << int(InternalListType::DecisionType) << 3003;
        // The codes from 30000 on belong to several enums but share one number range without
        // overlap. They have to stay distinct, because decision_type and participant_type are both
        // joined to the same Internal_List_Key.
        QTest::newRow("in person") << int(VotingForm::InPerson) << 30000;
        QTest::newRow("mixed") << int(VotingForm::Mixed) << 30001;
        QTest::newRow("absentee") << int(VotingForm::Absentee) << 30002;
        QTest::newRow("hand delivery") << int(NotificationForm::HandDelivery) << 30004;
        QTest::newRow("initiator") << int(ParticipantType::Initiator) << 30006;
        QTest::newRow("chairman") << int(ParticipantType::Chairman) << 30007;
        QTest::newRow("secretary") << int(ParticipantType::Secretary) << 30008;
        QTest::newRow("management") << int(ParticipantType::ManagementCompany) << 30009;
        QTest::newRow("counting") << int(ParticipantType::CountingMember) << 30010;
        QTest::newRow("invited") << int(ParticipantType::Invited) << 30011;
        QTest::newRow("owner present") << int(ParticipantType::OwnerPresent) << 30012;
        // The participant types are not contiguous: 30013 is already a decision type. A range
        // check from 30006 to 30012 would miss this one.
        QTest::newRow("owner absent") << int(ParticipantType::OwnerAbsent) << 30020;
        QTest::newRow("simple majority") << int(DecisionType::SimpleMajority) << 30013;
        QTest::newRow("majority of all") << int(DecisionType::MajorityOfAll) << 30014;
        QTest::newRow("for") << int(VoteValue::For) << 30016;
        QTest::newRow("against") << int(VoteValue::Against) << 30017;
        QTest::newRow("abstained") << int(VoteValue::Abstained) << 30018;
        QTest::newRow("spoiled") << int(VoteValue::Spoiled) << 30019;
        QTest::newRow("did not vote") << int(VoteValue::DidNotVote) << 30021;
        QTest::newRow("owners register") << int(AppendixType::OwnersRegister) << 10;
        QTest::newRow("notice copy") << int(AppendixType::NoticeCopy) << 20;
        QTest::newRow("notice proof") << int(AppendixType::NoticeProof) << 30;
        QTest::newRow("initiators") << int(AppendixType::Initiators) << 40;
        QTest::newRow("presence list") << int(AppendixType::PresenceList) << 51;
        QTest::newRow("ballot receipt") << int(AppendixType::BallotReceiptList) << 52;
        QTest::newRow("voting list") << int(AppendixType::VotingList) << 53;
        QTest::newRow("invited list") << int(AppendixType::InvitedList) << 54;
        QTest::newRow("delegates present") << int(AppendixType::DelegatesInPresent) << 55;
        QTest::newRow("delegates invited") << int(AppendixType::DelegatesInInvited) << 56;
        QTest::newRow("delegates separate") << int(AppendixType::DelegatesSeparate) << 57;
        QTest::newRow("owners decisions") << int(AppendixType::OwnersDecisions) << 60;
        QTest::newRow("powers of attorney") << int(AppendixType::PowersOfAttorney) << 70;
        QTest::newRow("user appendix") << int(AppendixType::UserAppendix) << 80;
        // The last two constants are passed without a cast, so they must be plain ints: QtTest
        // checks each value's type against its column.
        QTest::newRow("swap marker") << RenumberSwapValue << 200;
        QTest::newRow("election not in agenda") << ElectionNotInAgenda << 1000;
    }
    void codes()
    {
        QFETCH(int, code);
        QFETCH(int, expected);
        QCOMPARE(code, expected);
    }

    void standardProposeByteForByte()
    {
        // Spelled as UTF-8 bytes, the expectation does not depend on the encoding in which the
        // compiler reads this source. The line feed and the space after the colon are part of the
        // text.
        const QByteArray expected(
            "\xD0\x9F\xD0\xBE\xD1\x81\xD1\x82\xD0\xB0\xD0\xB2\xD0\xB8\xD1\x82\xD1\x8C "
            "\xD0\xB2\xD0\xBE\xD0\xBF\xD1\x80\xD0\xBE\xD1\x81 \xD0\xBD\xD0\xB0 "
            "\xD0\xB3\xD0\xBE\xD0\xBB\xD0\xBE\xD1\x81\xD0\xBE\xD0\xB2\xD0\xB0\xD0\xBD\xD0\xB8\xD0"
            "\xB5 \xD0\xB2 "
            "\xD1\x81\xD0\xBB\xD0\xB5\xD0\xB4\xD1\x83\xD1\x8E\xD1\x89\xD0\xB5\xD0\xB9 "
            "\xD1\x84\xD0\xBE\xD1\x80\xD0\xBC\xD1\x83\xD0\xBB\xD0\xB8\xD1\x80\xD0\xBE\xD0\xB2\xD0"
            "\xBA\xD0\xB5:\n ");
        // Checks the literal itself first, so a byte lost or added while editing it is not
        // mistaken for a change in StandardPropose.
        QCOMPARE(expected.size(), 109);
        QCOMPARE(StandardPropose.toUtf8(), expected);
    }

    // The demo codes satisfy what the panels rely on: the inner joins find every type used, the
    // present owner's name is the one the participants list compares, the voting forms make
    // their genitive from a two-letter ending.
    void demoListsKeepTheRules()
    {
        // The second argument asks for the demo data; the script is empty, so the test adds no
        // rows of its own.
        TestDb::createMain(QString(), true);
        QCOMPARE(selectText("SELECT Internal_List_Name FROM Internal_Lists WHERE "
                            "Internal_List_Key = 30012"),
                 QStringLiteral("присутствующий"));
        // Cuts two characters and appends the genitive ending: the name has to be 'очн' plus two
        // characters to give 'очного'. A name with a longer or shorter ending would come out
        // wrong.
        QCOMPARE(selectText("SELECT substr(Internal_List_Name, 1, length(Internal_List_Name)-2) "
                            "|| 'ого' FROM Internal_Lists WHERE Internal_List_Key = 30000"),
                 QStringLiteral("очного"));
        // The left join keeps items whose type has no list entry, and the IS NULL test counts
        // them. These, including items with a NULL type, are the rows an inner join would silently
        // drop.
        QCOMPARE(selectText("SELECT count(*) FROM vt_meeting_items MI LEFT JOIN Internal_Lists IL "
                            "ON IL.Internal_List_Key = MI.decision_type WHERE "
                            "IL.Internal_List_Key IS NULL"),
                 QStringLiteral("0"));
        QCOMPARE(selectText("SELECT count(*) FROM vt_meeting_participants P LEFT JOIN "
                            "Internal_Lists IL ON IL.Internal_List_Key = P.participant_type WHERE "
                            "IL.Internal_List_Key IS NULL"),
                 QStringLiteral("0"));
    }

    void aParticipantWithoutElectionReadsZero()
    {
        TestDb::createMain();
        // election_in_current is left out of the insert, so the value read below comes from the
        // schema. A NULL would read as empty text and not as 0.
        TestDb::exec("INSERT INTO vt_meeting_participants (participant_key, meeting_key, "
                     "participant_type, owner_key, self, comment) VALUES (1, 1, 30012, 1, 1, '')");
        QCOMPARE(selectText("SELECT election_in_current FROM vt_meeting_participants"),
                 QStringLiteral("0"));
    }

    // Numbers are written as quoted texts; stored as integers they count past 9.
    void quotedNumbersCountNumerically()
    {
        TestDb::createMain();
        for (int number = 1; number <= 10; ++number) {
            // One arg() call fills both %1 places, the key and the quoted number.
            TestDb::exec(QStringLiteral("INSERT INTO vt_meeting_items (item_key, meeting_key, "
                                        "item_number) VALUES (%1, '1', '%1')")
                             .arg(number));
            // The day is padded to two digits, giving 2024-05-01 to 2024-05-10, so that the dates
            // keep the ISO form.
            TestDb::exec(QStringLiteral("INSERT INTO vt_meetings (meeting_key, house_code, "
                                        "meeting_number, meeting_date) VALUES (%1, '1', '%1', "
                                        "'2024-05-%2')")
                             .arg(number)
                             .arg(number, 2, 10, QLatin1Char('0')));
        }
        // Compared as texts, '9' would be the maximum and the next number 10; compared as integers
        // the maximum is 10 and the next is 11.
        QCOMPARE(nextKey("SELECT max(item_number) FROM vt_meeting_items WHERE meeting_key = '1'"),
                 QStringLiteral("11"));
        // 1 December lies in the same year as the May meetings, so all ten of them count.
        QCOMPARE(nextDocumentNumber("vt_Meetings", "Meeting_number", "Meeting_date", "year",
                                    QDate(2024, 12, 1), "AND house_code = '1' "),
                 QStringLiteral("11"));
    }
};

// Starts a QCoreApplication only, so no test here may create a widget.
QTEST_GUILESS_MAIN(TestMeetingCodes)
#include "tst_meetingcodes.moc"
