/*
 * Returns one block of INSERT statements that describes a single house, its owners and a meeting,
 * as plain text for the caller to run. The rows hang together by fixed keys, so a changed key has
 * to be changed in each later statement that repeats it.
 */
#include "houseshapes.h"

namespace HouseShapes {

// Owner keys and person codes agree up to 9707 and then part: the municipality takes ownerships
// 9707 and 9708, so person 9708 is owner 9709 and person 9710 holds both 9711 and 9712. Code that
// mixes the two keys up gets another owner's name.
QString sql()
{
    // The area in vt_owners is that of the whole premises, repeated for each share. Counted once a
    // flat it sums to 370, but the shares come to 330, since flat 8 has 80 * (1/4 + 1/4) = 40
    // owned and 40 without an owner. Account 9705 has ownership 9708 but no row of its own in
    // persons.
    return QStringLiteral(R"(
INSERT INTO houses (house_code, house_name, house, building, structure) VALUES
    (97, 'г. Энск, ул. Речная, д. 9', '9', NULL, NULL);
INSERT INTO accounts (account_code, house_code, building, flat, room) VALUES
    (9701, 97, NULL, '1', NULL), (9702, 97, NULL, '2', NULL), (9703, 97, NULL, '3', NULL),
    (9704, 97, NULL, '4', NULL), (9705, 97, NULL, '5', NULL), (9706, 97, NULL, '6', NULL),
    (9707, 97, NULL, '7', NULL), (9708, 97, NULL, '8', NULL);
INSERT INTO persons (person_code, person_name, account_code, ownership_code) VALUES
    (9701, 'Волков Семён Ильич', 9701, 1310),
    (9702, 'Петров Николай Сергеевич', 9702, 1310),
    (9703, 'Петрова Анна Михайловна', 9702, 1310),
    (9704, 'Кузнецов Дмитрий Андреевич', 9703, 1310),
    (9705, 'Кузнецова Елена Викторовна', 9703, 1310),
    (9706, 'Кузнецов Андрей Дмитриевич', 9703, 1310),
    (9707, 'Муниципальное образование «Город Энск»', 9704, 1310),
    (9708, 'Иванов Иван Иванович', 9706, 1310),
    (9709, 'Иванов Иван Иванович', 9707, 1310),
    (9710, 'Смирнов Алексей Викторович', 9708, 1310);
INSERT INTO vt_owners (owner_key, person_code, account_code, archive, area, share_numerator,
                       share_denominator) VALUES
    (9701, 9701, 9701, 0, 40, 1, 1),
    (9702, 9702, 9702, 0, 50, 1, 2), (9703, 9703, 9702, 0, 50, 1, 2),
    (9704, 9704, 9703, 0, 60, 1, 3), (9705, 9705, 9703, 0, 60, 1, 3),
    (9706, 9706, 9703, 0, 60, 1, 3),
    (9707, 9707, 9704, 0, 45, 1, 1), (9708, 9707, 9705, 0, 35, 1, 1),
    (9709, 9708, 9706, 0, 30, 1, 1), (9710, 9709, 9707, 0, 30, 1, 1),
    (9711, 9710, 9708, 0, 80, 1, 4), (9712, 9710, 9708, 0, 80, 1, 4);
INSERT INTO vt_inviteds (invited_key, invited_name, owner_key) VALUES
    (9701, 'Орлова Анна Павловна', NULL), (9702, 'Орлова Анна Павловна', NULL),
    (9703, 'Смирнова Ольга Петровна', 9712);
INSERT INTO vt_meetings (meeting_key, house_code, meeting_number, meeting_date, voting_form)
    VALUES (97, 97, 1, '2124-04-15', 30000);
INSERT INTO vt_meeting_items (item_key, meeting_key, decision_type, item_number, item_text)
    VALUES (9701, 97, 30013, 1, 'О выборе совета дома');
INSERT INTO vt_meeting_participants (participant_key, meeting_key, participant_type, owner_key)
    VALUES (9701, 97, 30012, 9701), (9702, 97, 30012, 9702), (9703, 97, 30012, 9703),
    (9704, 97, 30012, 9704), (9705, 97, 30012, 9705), (9706, 97, 30012, 9706),
    (9707, 97, 30012, 9707), (9708, 97, 30012, 9708), (9709, 97, 30012, 9709),
    (9710, 97, 30012, 9710), (9711, 97, 30012, 9711), (9712, 97, 30012, 9712);
INSERT INTO np_Persons (Person_Key, Second_Name, First_Name, Middle_Name, Birth_Date, Sex_Key)
    VALUES (9701, 'Морозова', 'Галина', 'Степановна', '1958-03-12', 0),
    (9702, 'Морозова', 'Галина', 'Степановна', '1975-06-01', 0);
)");
}

} // namespace HouseShapes
