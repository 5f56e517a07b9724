#include "documentfixture.h"
#include "documentframe.h"
#include "protocoldata.h"
#include "testsupport.h"

#include <QStandardItemModel>
#include <QtTest>

class TestProtocolData : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void header();
    void initiatorsByContractDate();
    void registerRows();
    void registerVotesBelowOne();
    void registerOfEveryOwnerOfTheMeeting();
    void shareSums();
    void itemPercentages();
    void elected();
    void pagesWord_data();
    void pagesWord();
    void appendixList();
};

namespace {

// House 1: flats 9 and 10 (owners present), flat 2 (a legal person on uninhabited premises,
// absent), an owner archived after meeting 1. Meeting 1: the firm initiator, two representatives of
// flat 9, one of the absent owner, votes on item 1 (flat 9 For, flat 10 did not vote, the archived
// owner For) and flat 9's "did not vote" on item 2. Meeting 2: three owners of 30 votes each, two
// of them also in roles (a vote kept on owner 1's chairman record), items 1 (For, Against,
// Abstained), 2 (For, Against), 3 (all For), 10 (no vote) and the elected.
const char *const protocolSql = R"(
INSERT INTO Internal_Lists (Internal_List_Key, Internal_List_Name, Internal_List_Type_Key) VALUES
    (30001, 'очно-заочное', 3000), (30003, 'размещение сообщения в помещении дома', 3001);
INSERT INTO houses (house_code, house_name) VALUES (1, 'г. Энск, ул. Полевая, д. 1');
INSERT INTO accounts (account_code, house_code, flat, room) VALUES
    (11, 1, '9', NULL), (12, 1, '10', '2'), (13, 1, '2', NULL);
INSERT INTO persons (person_code, person_name) VALUES
    (1, 'Петров Пётр Петрович'), (2, 'Андреева Анна Ивановна'), (3, 'Ким Ли'),
    (4, 'Зуев Захар Юрьевич');
INSERT INTO vt_owners (owner_key, person_code, account_code, ownership_date, ownership_document,
    archive, area, share_numerator, share_denominator, is_juristic, is_uninhabited) VALUES
    (1, 1, 11, '2010-05-06', 'Свидетельство 1', 0, 30.00, 1, 1, 0, 0),
    (2, 2, 12, '2011-06-07', 'Свидетельство 2', 0, 60.00, 1, 2, 1, 0),
    (3, 3, 13, NULL, NULL, 0, 30.00, 1, 1, 1, 1),
    (4, 4, 13, NULL, NULL, 1, 30.00, 1, 1, 1, 0);
INSERT INTO firms (firm_code, firm_name) VALUES (1, 'ООО "Уют"');
INSERT INTO house_firms (house_code, firm_code) VALUES (1, 1);
INSERT INTO House_Management_Contracts (Contract_Code, House_Code, Management_Reason,
    Contract_Start_Date, Contract_End_Date, Management_Contract_Number,
    Management_Contract_Date) VALUES
    (1, 1, 'Договор управления', '2018-01-01', '2018-12-31', '6', '2017-12-20'),
    (2, 1, 'Договор управления', '2019-01-01', '2019-12-31', '7', '2018-12-20');
INSERT INTO vt_meetings (meeting_key, house_code, meeting_number, meeting_date, protocol_date,
    meeting_time_start, meeting_place, voting_form, is_out_of_order, notification,
    decision_date, decision_place, review_place, storage_place, storage_place_copy) VALUES
    (1, 1, 5, '2019-04-15', '2019-04-26', '18:00', 'двор дома', 30001, 0, 30003, '2019-04-25',
     'кв. 2', 'офис', 'у председателя', 'в жилищной инспекции'),
    (2, 1, 6, '2019-05-16', NULL, '19:00', 'двор дома', 30001, 1, 30003, NULL, NULL, NULL,
     NULL, NULL);
INSERT INTO vt_inviteds (invited_key, invited_name, document, owner_key) VALUES
    (1, 'Сидоров С.С.', 'Доверенность 1', 1), (2, 'Орлов О.О.', 'Доверенность 2', 1),
    (3, 'Белов Б.Б.', 'Доверенность 3', 3), (4, 'Гость Г.Г.', NULL, NULL);
INSERT INTO vt_meeting_items (item_key, meeting_key, item_number, item_text, listen, propose,
    decide, decision_type) VALUES
    (1, 1, 1, 'О председателе', 'Слушали', 'Предложено', 'Решили', 30013),
    (2, 1, 2, 'О секретаре', 'Слушали', 'Предложено', 'Решили', 30013),
    (3, 2, 1, 'О крыше', NULL, NULL, NULL, 30014),
    (4, 2, 2, 'О подъезде', NULL, NULL, NULL, 30013),
    (5, 2, 10, 'О парковке', NULL, NULL, NULL, 30013),
    (6, 2, 3, 'О секретаре', NULL, NULL, NULL, 30013);
INSERT INTO vt_meeting_participants (participant_key, meeting_key, participant_type, owner_key,
    invited_key, firm_key, election_in_current) VALUES
    (1, 1, 30012, 1, NULL, NULL, 0), (2, 1, 30012, 2, NULL, NULL, 0),
    (3, 1, 30020, 3, NULL, NULL, 0), (4, 1, 30012, 4, NULL, NULL, 0),
    (5, 1, 30011, NULL, 1, NULL, 0), (6, 1, 30011, NULL, 2, NULL, 0),
    (7, 1, 30011, NULL, 3, NULL, 0), (8, 1, 30011, NULL, 4, NULL, 0),
    (9, 1, 30006, NULL, NULL, 1, 0),
    (20, 2, 30012, 1, NULL, NULL, 0), (21, 2, 30012, 2, NULL, NULL, 0),
    (22, 2, 30012, 3, NULL, NULL, 0),
    (30, 2, 30007, 1, NULL, NULL, 0), (31, 2, 30007, 2, NULL, NULL, NULL),
    (32, 2, 30008, 3, NULL, NULL, 1), (33, 2, 30008, 2, NULL, NULL, 3),
    (34, 2, 30010, 1, NULL, NULL, 1000), (35, 2, 30010, 2, NULL, NULL, 0),
    (36, 2, 30006, 3, NULL, NULL, 10);
INSERT INTO vt_votes (vote_key, item_key, participant_key, vote_value) VALUES
    (1, 1, 1, 30016), (2, 1, 2, 30021), (3, 1, 4, 30016), (4, 2, 1, 30021),
    (10, 3, 20, 30016), (11, 3, 21, 30017), (12, 3, 22, 30018),
    (13, 4, 20, 30016), (14, 4, 21, 30017),
    (15, 6, 20, 30016), (16, 6, 21, 30016), (17, 6, 22, 30016), (18, 4, 30, 30016);
INSERT INTO vt_protocol_app (app_key, meeting_key, app_type, app_number, name, pages) VALUES
    (1, 1, 1, 2, 'Реестр', NULL), (2, 1, 1, 1, 'Доверенности', '3'),
    (3, 1, 2, 1, 'Сообщение', '1'), (4, 2, 1, 1, 'Реестр', NULL);
)";

// The model's rows without the register's sort key, which only orders them.
QStringList rowsWithout(const QStandardItemModel &model, int column)
{
    QStringList rows;
    for (QString row : modelRows(model)) {
        QStringList cells = row.split(QLatin1Char('|'));
        cells.removeAt(column);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

} // namespace

void TestProtocolData::init()
{
    TestDb::createMain(QString::fromUtf8(protocolSql));
}

void TestProtocolData::cleanup()
{
    TestDb::drop(QStringLiteral("VT_BASE"));
}

void TestProtocolData::header()
{
    QStandardItemModel model;
    LoadProtocolHeader(&model, QStringLiteral("1"));
    QCOMPARE(modelRows(model),
             QStringList { "г. Энск, ул. Полевая, д. 1|15.04.2019|18:00|двор дома|годовое|"
                           "очно-заочного|30003|25.04.2019|кв. 2|офис|30001|26.04.2019|5|у "
                           "председателя|в жилищной инспекции" });
    LoadProtocolHeader(&model, QStringLiteral("77"));
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.columnCount(), 15);
    QCOMPARE(modelRows(model).first(), QString(14, QLatin1Char('|')));
    LoadProtocolHeader(nullptr, QStringLiteral("1"));
}

void TestProtocolData::initiatorsByContractDate()
{
    QStandardItemModel model;
    LoadProtocolInitiators(&model, QStringLiteral("1"), QStringLiteral("15.04.2019"));
    QCOMPARE(modelRows(model),
             QStringList { "ООО \"Уют\"||Договор управления № 7 от 20.12.2018|1" });
}

// A vote below one keeps its leading zero, on either database.
void TestProtocolData::registerVotesBelowOne()
{
    TestDb::exec(QStringLiteral(
        "UPDATE vt_owners SET area = 1234, share_denominator = 10000 WHERE owner_key = 2"));
    QStandardItemModel model;
    LoadProtocolReestr(&model, QStringLiteral("1"));
    QStringList votes;
    for (int row = 0; row < model.rowCount(); ++row)
        votes << modelText(&model, row, 3);
    QVERIFY2(votes.contains(QStringLiteral("0,1234")), qPrintable(votes.join(' ')));
}

void TestProtocolData::registerRows()
{
    // The votes keep four decimals: a third of 60.01.
    TestDb::exec(QStringLiteral(
        "UPDATE vt_owners SET area = 60.01, share_denominator = 3 WHERE owner_key = 2"));
    QStandardItemModel model;
    LoadProtocolReestr(&model, QStringLiteral("1"));
    QCOMPARE(model.columnCount(), ReestrColumns);
    QStringList rows = rowsWithout(model, 6);
    // One row per ownership registered, present or absent, each beside all its representatives
    // in the order of registering; 2 before 9 before 10. The owner of flat 2 registered in the
    // meeting and archived since keeps his row. Flat 9's "did not vote" on item 2 is no decision
    // cast.
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows.takeFirst(),
             QStringLiteral("Зуев Захар Юрьевич|2|1/1|30|||1|||30012|1|person 4||"));
    QCOMPARE(rows.takeFirst(),
             QStringLiteral("Ким Ли|2|1/1|30|||0|; Белов Б.Б.|; Доверенность 3|30020|0|person 3|"
                            "; Белов Б.Б. (Доверенность 3)|; Доверенность 3"));
    QCOMPARE(rows.takeFirst(),
             QStringLiteral("Петров Пётр Петрович|9|1/1|30|06.05.2010|Свидетельство 1|1|; "
                            "Сидоров С.С.; Орлов О.О.|; Доверенность 1; Доверенность 2|30012|1|"
                            "person 1|; Сидоров С.С. (Доверенность 1); Орлов О.О. (Доверенность "
                            "2)|; Доверенность 1; Доверенность 2"));
    // A DidNotVote row is no decision cast.
    QCOMPARE(rows.takeFirst(),
             QStringLiteral("Андреева Анна Ивановна|10, комн. 2|1/3|20,0033|07.06.2011|"
                            "Свидетельство 2|0|||30012|1|person 2||"));
    QCOMPARE(modelText(&model, 0, 6), QString(49, QLatin1Char(' ')) + QLatin1Char('2'));
}

// Meeting 2's register: the owner of flat 2 stays away unrepresented, the owners of flats 9 and
// 2 were represented at meeting 1 only; all three are its owners.
void TestProtocolData::registerOfEveryOwnerOfTheMeeting()
{
    TestDb::exec(QStringLiteral(
        "UPDATE vt_meeting_participants SET participant_type = 30020 WHERE participant_key = 22"));
    QStandardItemModel model;
    LoadProtocolReestr(&model, QStringLiteral("2"));
    QStringList owners;
    for (int row = 0; row < model.rowCount(); ++row)
        owners << modelText(&model, row, 0) + QLatin1Char('|') + modelText(&model, row, 8);
    QCOMPARE(owners,
             QStringList({ "Ким Ли|", "Петров Пётр Петрович|", "Андреева Анна Ивановна|" }));
}

void TestProtocolData::shareSums()
{
    QCOMPARE(GetProtocolShareSums(0, 0, QStringLiteral("1")), QStringLiteral("30"));
    // The legal person registered and archived since counts with the others.
    QCOMPARE(GetProtocolShareSums(1, 0, QStringLiteral("1")), QStringLiteral("60"));
    // Only owners with a vote take part: the absent owner of flat 2 in meeting 1 does not.
    QCOMPARE(GetProtocolShareSums(1, 1, QStringLiteral("1")), QString());
    QCOMPARE(GetProtocolShareSums(1, 1, QStringLiteral("2")), QStringLiteral("30"));
    QCOMPARE(GetProtocolShareSums(2, 0, QStringLiteral("1")), QString());
    // An owner in roles as well counts once, though a vote stayed on his chairman record.
    QCOMPARE(GetProtocolShareSums(0, 0, QStringLiteral("2")), QStringLiteral("30"));
    // Read at once, every kind and flag gives what it gives alone.
    for (const QString &meeting : { QStringLiteral("1"), QStringLiteral("2") }) {
        const QStringList all = GetProtocolShareSums(meeting);
        QCOMPARE(all.size(), 6);
        for (int uninhabited = 0; uninhabited <= 1; ++uninhabited)
            for (int kind = 0; kind <= 2; ++kind)
                QCOMPARE(all.at(kind + 3 * uninhabited),
                         GetProtocolShareSums(kind, uninhabited, meeting));
    }
}

void TestProtocolData::itemPercentages()
{
    QStandardItemModel model;
    LoadProtocolItems(&model, QStringLiteral("2"), QStringLiteral("90"), QStringLiteral("0"));
    QCOMPARE(model.columnCount(), 23);
    const QStringList rows = modelRows(model);
    QCOMPARE(rows.size(), 4);
    // Equal thirds print equal, never one a unit above the others: no decimals make them 100,
    // so they take the 5 that come closest. The other type leaves 18 to 22 empty.
    QCOMPARE(rows.at(0),
             QStringLiteral("1|О крыше||||30|30|30|0|0|0|33,33333|33,33333|33,33333|0,00000|"
                            "0,00000|0,00000|30014|||||"));
    QCOMPARE(rows.at(1).section(QLatin1Char('|'), 0, 0), QStringLiteral("2"));
    QCOMPARE(rows.at(2).section(QLatin1Char('|'), 0, 0), QStringLiteral("3"));
    // Nobody marked item 10: those taking part did not vote on it.
    QCOMPARE(rows.at(3),
             QStringLiteral("10|О парковке||||0|0|0|0|90|0|0,00|0,00|0,00|0,00|100,00|0,00|30013|"
                            "0,00|0,00|0,00|0,00|100,00"));

    // No total: every percentage is zero.
    LoadProtocolItems(&model, QStringLiteral("2"), QString(), QString());
    QCOMPARE(
        modelRows(model).at(0),
        QStringLiteral("1|О крыше||||30|30|30|0|0|0|0,00|0,00|0,00|0,00|0,00|0,00|30014|||||"));
    // The vote For of the owner registered and archived since counts.
    LoadProtocolItems(&model, QStringLiteral("1"), QStringLiteral("90"), QStringLiteral("30"));
    QCOMPARE(modelRows(model).at(0).section(QLatin1Char('|'), 5, 10),
             QStringLiteral("60|0|0|0|30|30"));

    // Exact halves keep 2 decimals of those taking part: the owner of flat 2 listed absent at
    // meeting 2, without a decision. Of all votes "за" and "против", 30 each of 90, print equal,
    // never 33,34 against 33,33: at 5 decimals, the five a unit short of those taking part.
    TestDb::exec("UPDATE vt_meeting_participants SET participant_type = 30020 WHERE "
                 "participant_key = 22");
    TestDb::exec("DELETE FROM vt_votes WHERE participant_key = 22");
    LoadProtocolItems(&model, QStringLiteral("2"), QStringLiteral("90"), QStringLiteral("30"));
    QCOMPARE(modelRows(model).at(1),
             QStringLiteral("2|О подъезде||||30|30|0|0|0|30|33,33333|33,33333|0,00000|0,00000|"
                            "0,00000|33,33333|30013|50,00|50,00|0,00|0,00|0,00"));
    // Two equal thirds of those taking part cannot make their 66,67 at any decimals: they print
    // equal at 5, a unit short.
    LoadProtocolItems(&model, QStringLiteral("2"), QStringLiteral("120"), QStringLiteral("30"));
    QCOMPARE(modelRows(model).at(1).section(QLatin1Char('|'), 18),
             QStringLiteral("33,33333|33,33333|0,00000|0,00000|0,00000"));
    LoadProtocolItems(nullptr, QStringLiteral("2"), QStringLiteral("90"), QStringLiteral("0"));
}

void TestProtocolData::elected()
{
    DialogWatcher watcher;
    bool byItem = true;
    // Link 0 and a link never set are listed.
    QCOMPARE(LoadProtocolElected(QStringLiteral("30007"), QStringLiteral("2"), &byItem),
             QStringList({ "Петров Пётр Петрович", "Андреева Анна Ивановна" }));
    QVERIFY(!byItem);
    // Elected by a rejected item: left out; by an accepted one: listed.
    QCOMPARE(LoadProtocolElected(QStringLiteral("30008"), QStringLiteral("2"), &byItem),
             QStringList { "Андреева Анна Ивановна" });
    QVERIFY(byItem);
    // A link no item carries is no election by an item: listed as registered, beside the
    // link 0, each with whether an item elected him.
    QStandardItemModel counters;
    LoadProtocolCounters(&counters, QStringLiteral("2"), &byItem);
    QCOMPARE(modelRows(counters),
             (QStringList { "Петров Пётр Петрович|0", "Андреева Анна Ивановна|0" }));
    QVERIFY(!byItem);
    TestDb::exec("UPDATE vt_meeting_participants SET election_in_current = 3 WHERE "
                 "participant_key = 34");
    LoadProtocolCounters(&counters, QStringLiteral("2"), &byItem);
    QCOMPARE(modelRows(counters),
             (QStringList { "Петров Пётр Петрович|1", "Андреева Анна Ивановна|0" }));
    QVERIFY(byItem);
    // A number the agenda does not hold, as after its item was deleted by another copy.
    TestDb::exec("UPDATE vt_meeting_participants SET election_in_current = 4 WHERE "
                 "participant_key = 34");
    QCOMPARE(LoadProtocolElected(QStringLiteral("30010"), QStringLiteral("2"), &byItem),
             (QStringList { "Петров Пётр Петрович", "Андреева Анна Ивановна" }));
    QVERIFY(!byItem);
    // Elected by an item never voted on: left out, and nobody named is elected by an item.
    QCOMPARE(LoadProtocolElected(QStringLiteral("30006"), QStringLiteral("2"), &byItem),
             QStringList());
    QVERIFY(!byItem);
    // Beside a holder of the role whose item failed, the one named is a registered officer.
    TestDb::exec("UPDATE vt_meeting_participants SET election_in_current = 0 WHERE "
                 "participant_key = 33");
    QCOMPARE(LoadProtocolElected(QStringLiteral("30008"), QStringLiteral("2"), &byItem),
             QStringList { "Андреева Анна Ивановна" });
    QVERIFY(!byItem);
    watcher.poll();
    QCOMPARE(watcher.titles(), QStringList());
}

void TestProtocolData::pagesWord_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("word");
    for (int count : { 1, 21, 111 })
        QTest::addRow("%d", count) << count << "листе";
    for (int count : { 0, 2, 5, 11, 12 })
        QTest::addRow("%d", count) << count << "листах";
}

void TestProtocolData::pagesWord()
{
    QFETCH(int, count);
    QFETCH(QString, word);
    QCOMPARE(PagesWord(count), word);
}

void TestProtocolData::appendixList()
{
    QCOMPARE(LoadProtocolApps(1, QStringLiteral("1")),
             QStringList({ "1", "Доверенности", "3", "2", "Реестр", "" }));
    QCOMPARE(LoadProtocolApps(3, QStringLiteral("1")), QStringList());
}

QTEST_MAIN(TestProtocolData)
#include "tst_protocoldata.moc"
