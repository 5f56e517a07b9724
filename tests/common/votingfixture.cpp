/*
 * Builds the voting tests' database from one SQL script with fixed keys, and takes it down after a
 * test. A test calls createDatabase, which hands the script to TestDb, then reads results with
 * rows, and ends with finishTest. The functions share no variables, only the main database
 * connection named "VT_BASE". Tests can name rows by number because every key is written out or
 * computed from a loop counter.
 */
#include "votingfixture.h"

#include "testsupport.h"
#include "transactions.h"

namespace VotingFixture {

QString longItemText()
{
    return QStringLiteral("Об утверждении плана работ по содержанию общего имущества МКД");
}

// The space that ends the first literal counts: 60 characters before the join and 22 after it make
// the 82.
QString longerItemText()
{
    return QStringLiteral("О выборе способа формирования фонда капитального ремонта на "
                          "специальном счёте дома");
}

QString sql()
{
    // Rows come after the rows they refer to: houses, accounts, persons, owners, then meetings,
    // items, participants and votes. A participant fills either owner_key or invited_key and
    // leaves the other NULL. The script is also a pattern for arg(): %1 goes into item 9 and %2
    // into item 5, so neither text may hold an apostrophe, which would end its SQL literal.
    QString script = QStringLiteral(R"(
INSERT INTO houses (house_code, house_name) VALUES (1, 'г. Энск, ул. Полевая, д. 1');
INSERT INTO accounts (account_code, house_code, flat, room) VALUES
    (1, 1, '1', NULL), (2, 1, '2', NULL), (3, 1, '3', NULL), (4, 1, '4', NULL), (5, 1, '5', NULL),
    (6, 1, '6', NULL), (7, 1, '7', NULL), (8, 1, '8', NULL), (9, 1, '9', NULL),
    (10, 1, '10', NULL), (11, 1, '11', NULL), (12, 1, '12', NULL), (13, 1, '13', NULL),
    (14, 1, '14', '2');
INSERT INTO persons (person_code, person_name, account_code, ownership_code) VALUES
    (1, 'Абрамов Пётр Ильич', 1, 1310), (2, 'Белова Анна Сергеевна', 2, 1310),
    (3, 'Власов Игорь Петрович', 3, 1310), (4, 'Громова Ольга Ивановна', 4, 1310),
    (5, 'Данилов Олег Юрьевич', 5, 1310), (6, 'Ершов Павел Андреевич', 6, 1310),
    (7, 'Жукова Мария Олеговна', 7, 1310), (8, 'Зимин Артём Львович', 8, 1310),
    (9, 'Ильина Вера Павловна', 9, 1310), (10, 'Карпов Лев Ильич', 10, 1310),
    (11, 'Лебедева Нина Петровна', 11, 1310), (12, 'Морозов Юрий Олегович', 12, 1310),
    (13, 'Никитина Зоя Львовна', 13, 1310), (14, 'Орлов Денис Ильич', 14, 1310);
INSERT INTO vt_owners (owner_key, person_code, account_code, archive, area, share_numerator,
                       share_denominator) VALUES
    (1, 1, 1, 0, 10, 1, 1), (2, 2, 2, 0, 20, 1, 1), (3, 3, 3, 0, 30, 1, 1), (4, 4, 4, 0, 40, 1, 1),
    (5, 5, 5, 0, 50, 1, 1), (6, 6, 6, 1, 60, 1, 1), (7, 7, 7, 0, 30, 1, 1), (8, 8, 8, 0, 70, 1, 1),
    (9, 9, 9, 0, 50, 1, 0), (10, 10, 10, 0, 10, 1, 1), (11, 11, 11, 0, 10, 1, 1),
    (12, 12, 12, 0, 10, 1, 1), (13, 13, 13, 0, 0, 1, 1), (14, 14, 14, 0, 25, 1, 1);
INSERT INTO vt_inviteds (invited_key, invited_name) VALUES (1, 'Сидоров Глеб Ильич');
INSERT INTO vt_meetings (meeting_key, house_code, meeting_number, meeting_date) VALUES
    (1, 1, 1, '2019-04-20'), (2, 1, 2, '2019-05-20'), (3, 1, 3, '2019-06-20'),
    (4, 1, 4, '2019-07-20'), (5, 1, 5, '2019-08-20'), (6, 1, 6, '2019-09-20'),
    (7, 1, 7, '2019-10-20');
INSERT INTO vt_meeting_items (item_key, meeting_key, decision_type, item_number, item_text) VALUES
    (1, 1, 30013, 1, 'Об избрании председателя собрания'),
    (2, 1, 30013, 2, 'Об избрании счётной комиссии'),
    (3, 1, 30013, 3, 'Об утверждении отчёта управляющей организации'),
    (4, 1, 30014, 4, 'О текущем ремонте подъездов'),
    (5, 1, 30015, 5, '%2'),
    (6, 2, 30013, 1, 'О ремонте крыши'),
    (7, 3, 30013, 1, 'Об установке домофона'),
    (8, 5, 30013, 1, 'Об уборке двора'),
    (9, 6, 30013, 1, '%1'),
    (19, 7, 30013, 1, 'О парковке');
INSERT INTO vt_meeting_participants (participant_key, meeting_key, participant_type, owner_key,
                                     invited_key) VALUES
    (1, 1, 30012, 1, NULL), (2, 1, 30012, 2, NULL), (3, 1, 30012, 3, NULL),
    (4, 1, 30012, 4, NULL), (5, 1, 30012, 5, NULL), (6, 1, 30007, 1, NULL),
    (7, 1, 30011, NULL, 1), (8, 1, 30012, 6, NULL),
    (9, 2, 30012, 7, NULL), (10, 2, 30012, 8, NULL), (11, 2, 30012, 9, NULL),
    (12, 3, 30012, 10, NULL), (13, 3, 30020, 11, NULL), (14, 3, 30012, 12, NULL),
    (15, 4, 30012, 1, NULL), (16, 5, 30007, 1, NULL), (17, 6, 30012, 14, NULL),
    (18, 7, 30012, 13, NULL);
INSERT INTO vt_votes (vote_key, item_key, participant_key, vote_value) VALUES
    (1, 1, 1, 30016), (2, 2, 1, 30021), (3, 1, 2, 30021), (4, 7, 13, 30016);
)")
                         .arg(longItemText(), longerItemText());
    // Fills the key gap 10 to 18 left between items 9 and 19 above: number 2 gives (10, 6, 30013,
    // 2, 'Вопрос 2') and number 10 gives key 18. The second arg() replaces both places of %2.
    QStringList moreItems;
    for (int number = 2; number <= 10; ++number)
        moreItems << QStringLiteral("(%1, 6, 30013, %2, 'Вопрос %2')").arg(number + 8).arg(number);
    script += QStringLiteral("INSERT INTO vt_meeting_items (item_key, meeting_key, decision_type, "
                             "item_number, item_text) VALUES %1;\n")
                  .arg(moreItems.join(QStringLiteral(", ")));
    return script;
}

// Only returns the statement; it has to run after the script of sql(). No vote refers to
// participant 8, so none is left without its participant.
QString fiveOwnerRows()
{
    return QStringLiteral("DELETE FROM vt_meeting_participants WHERE participant_key = 8;");
}

void createDatabase()
{
    TestDb::createMain(sql());
}

void finishTest()
{
    // Windows go first, while the connection they may still use is open, and the depth is compared
    // once they are gone.
    deleteTopLevelWidgets();
    QCOMPARE(transactionDepth(), 0);
    TestDb::drop(QStringLiteral("VT_BASE"));
}

// Reads the main database, so createDatabase must have run; a NULL comes back as the text "NULL".
QStringList rows(const QString &statement)
{
    return TestDb::rowTexts(statement);
}

} // namespace VotingFixture
