-- A large house for the benchmark, added to a copy of the demo main database. The number of
-- premises comes from the temporary table large_house_size (premises), which the caller creates
-- first (scripts/make-large-house.sh). For every ten premises there are fifteen ownership
-- records: premises with one owner, with two halves, with three thirds, and premises sold once,
-- whose former owner is archived. Shares add up to exactly 1 per premises among current owners.
-- House 900 holds meeting 900 with twelve agenda items; every current owner takes part and votes
-- on every item.
BEGIN TRANSACTION;

CREATE TEMP TABLE large_premises AS
WITH RECURSIVE counter(i) AS (
    SELECT 1
    UNION ALL
    SELECT i + 1 FROM counter WHERE i < (SELECT premises FROM large_house_size)
)
SELECT i,
       900000 + i AS code,
       -- 25.00 to 64.75 m² in quarters, so that the database's floating sums stay exact
       25 + (i * 37 % 160) * 0.25 AS area,
       CASE WHEN i % 50 = 0 THEN 1 ELSE 0 END AS nonresidential,
       -- owners per premises, by the last digit of its number: 1 2 1 3 1 1 2 1 2 1
       CASE i % 10 WHEN 1 THEN 2 WHEN 3 THEN 3 WHEN 6 THEN 2 WHEN 8 THEN 2 ELSE 1 END AS owners
FROM counter;

CREATE TEMP TABLE large_owners AS
WITH slots(s) AS (VALUES (0), (1), (2))
SELECT p.i, p.code AS account, p.area, p.nonresidential, s,
       900000 + (p.i - 1) * 3 + s AS owner_key,
       -- premises 6, 16, ...: the first record is the former owner of the whole premises
       CASE WHEN p.i % 10 = 6 AND s = 0 THEN 1 ELSE 0 END AS archive,
       CASE WHEN p.i % 10 = 6 THEN 1 ELSE p.owners END AS denominator
FROM large_premises p JOIN slots ON s < p.owners;

INSERT INTO houses (house_code, house_name, house, building, structure) VALUES
    (900, 'г. Энск, ул. Широкая, д. 100', '100', NULL, NULL);
INSERT INTO house_firms (house_code, firm_code) VALUES (900, 1);

INSERT INTO Room_Info (Room_Code, flat_code, Area_Common, is_nonresidential, Current_Year,
    Current_Month)
SELECT code, code, area, nonresidential, 2019, 1 FROM large_premises;

INSERT INTO accounts (account_code, house_code, building, flat, room, flat_code, room_code)
SELECT code, 900, NULL, CASE WHEN nonresidential = 1 THEN 'Н' || i ELSE i END, NULL, code, NULL
FROM large_premises;

INSERT INTO house_additions (addition_code, house_code, current_year, current_month, area,
    habited_area, unhabited_area, flats, habited_quarters, unhabited_quarters)
SELECT 900, 900, 2019, 1, sum(area), sum(area * (1 - nonresidential)), sum(area * nonresidential),
       sum(1 - nonresidential), sum(1 - nonresidential), sum(nonresidential)
FROM large_premises;

-- Names of three parts, men and women in turn.
CREATE TEMP TABLE large_surnames (n INTEGER, name TEXT);
INSERT INTO large_surnames VALUES (0, 'Иванов'), (1, 'Петров'), (2, 'Сидоров'), (3, 'Кузнецов'),
    (4, 'Смирнов'), (5, 'Попов'), (6, 'Васильев'), (7, 'Соколов'), (8, 'Михайлов'),
    (9, 'Новиков'), (10, 'Фёдоров'), (11, 'Морозов'), (12, 'Волков'), (13, 'Алексеев'),
    (14, 'Лебедев'), (15, 'Семёнов'), (16, 'Егоров'), (17, 'Павлов'), (18, 'Козлов'),
    (19, 'Степанов');
CREATE TEMP TABLE large_given (n INTEGER, male TEXT, female TEXT);
INSERT INTO large_given VALUES (0, 'Александр', 'Анна'), (1, 'Сергей', 'Елена'),
    (2, 'Андрей', 'Ольга'), (3, 'Дмитрий', 'Наталья'), (4, 'Алексей', 'Татьяна'),
    (5, 'Николай', 'Ирина'), (6, 'Михаил', 'Светлана'), (7, 'Игорь', 'Марина'),
    (8, 'Владимир', 'Юлия'), (9, 'Павел', 'Людмила'), (10, 'Олег', 'Галина');
CREATE TEMP TABLE large_fathers (n INTEGER, male TEXT, female TEXT);
INSERT INTO large_fathers VALUES (0, 'Петрович', 'Петровна'), (1, 'Иванович', 'Ивановна'),
    (2, 'Сергеевич', 'Сергеевна'), (3, 'Николаевич', 'Николаевна'),
    (4, 'Александрович', 'Александровна'), (5, 'Викторович', 'Викторовна'),
    (6, 'Юрьевич', 'Юрьевна'), (7, 'Олегович', 'Олеговна');

INSERT INTO persons (person_code, person_name, birth_date, death_date, account_code,
    ownership_code, relationship, by_registration)
SELECT o.owner_key,
       CASE WHEN o.owner_key % 2 = 0
            THEN s.name || ' ' || g.male || ' ' || f.male
            ELSE s.name || 'а ' || g.female || ' ' || f.female END,
       (1940 + o.owner_key % 60) || '-0' || (1 + o.owner_key % 9) || '-1' || (o.owner_key % 10),
       NULL, o.account, 1310, 'собственник', 1
FROM large_owners o
JOIN large_surnames s ON s.n = o.owner_key % 20
JOIN large_given g ON g.n = o.owner_key / 2 % 11
JOIN large_fathers f ON f.n = o.owner_key / 3 % 8;

INSERT INTO vt_owners (owner_key, person_code, account_code, ownership_date, ownership_document,
    comment, archive, area, share_numerator, share_denominator, is_uninhabited, is_juristic)
SELECT owner_key, owner_key, account,
       CASE WHEN archive = 1 THEN '1995-03-01' ELSE '20' || (10 + i % 9) || '-0' || (1 + i % 9)
            || '-1' || (i % 10) END,
       'Выписка из ЕГРН № 35-35/001-' || owner_key,
       CASE WHEN archive = 1 THEN 'Помещение продано' END,
       archive, area, 1, denominator, nonresidential, 0
FROM large_owners;

INSERT INTO vt_meetings (meeting_key, house_code, meeting_number, meeting_date, protocol_date,
    meeting_time_start, meeting_place, voting_form, is_out_of_order, notification, decision_date,
    decision_place, review_place, storage_place, storage_place_copy, comment, decision_time_start)
VALUES (900, 900, 1, '2019-04-20', '2019-05-06', '18:00',
    'г. Энск, ул. Широкая, д. 100, во дворе дома', 30001, 0, 30004, '2019-04-30',
    'г. Энск, ул. Широкая, д. 100, помещение Н50', 'г. Энск, пр-кт Мира, д. 3, пом. 1',
    'Государственная жилищная инспекция Энской области, г. Энск, ул. Ленина, д. 14',
    'г. Энск, пр-кт Мира, д. 3, пом. 1', 'Годовое собрание', '20:00');

WITH RECURSIVE counter(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM counter WHERE n < 12)
INSERT INTO vt_meeting_items (item_key, meeting_key, decision_type, item_number, item_text,
    listen, propose, decide, voiting_propose, comment, for_signature)
SELECT 9000 + n, 900, CASE n % 3 WHEN 0 THEN 30015 WHEN 1 THEN 30013 ELSE 30014 END, n,
       'Вопрос ' || n || ' повестки дня общего собрания собственников помещений',
       'Председателя совета дома с предложением по вопросу ' || n || '.',
       'Поставить вопрос на голосование в следующей формулировке:' || char(10)
           || ' Утвердить предложение по вопросу ' || n || '.',
       'Решение по вопросу ' || n || '.',
       'Утвердить предложение по вопросу ' || n || '.', NULL, 0
FROM counter;

-- Every current owner takes part; the roles come from the first premises.
INSERT INTO vt_meeting_participants (participant_key, meeting_key, participant_type, owner_key,
    invited_key, firm_key, reason, self, comment, election_in_current)
SELECT owner_key, 900, 30012, owner_key, NULL, NULL, NULL, 1, '', 0
FROM large_owners WHERE archive = 0;
INSERT INTO vt_meeting_participants (participant_key, meeting_key, participant_type, owner_key,
    invited_key, firm_key, reason, self, comment, election_in_current) VALUES
    (1900001, 900, 30006, 900000, NULL, NULL, NULL, 1, NULL, 0),
    (1900002, 900, 30007, 900003, NULL, NULL, NULL, 1, NULL, 1),
    (1900003, 900, 30008, 900006, NULL, NULL, NULL, 1, NULL, 1),
    (1900004, 900, 30010, 900009, NULL, NULL, NULL, 1, NULL, 2),
    (1900005, 900, 30009, NULL, 1, NULL, NULL, 1, NULL, 0);

INSERT INTO vt_votes (vote_key, item_key, participant_key, vote_value)
SELECT 10000000 + (mp.participant_key - 900000) * 12 + mi.item_number, mi.item_key, mp.participant_key,
       CASE WHEN (mp.participant_key * 7 + mi.item_number * 3) % 20 < 13 THEN 30016
            WHEN (mp.participant_key * 7 + mi.item_number * 3) % 20 < 16 THEN 30017
            WHEN (mp.participant_key * 7 + mi.item_number * 3) % 20 < 19 THEN 30018
            ELSE 30019 END
FROM vt_meeting_participants mp JOIN vt_meeting_items mi ON mi.meeting_key = mp.meeting_key
WHERE mp.meeting_key = 900 AND mp.participant_type = 30012;

INSERT INTO vt_protocol_app (app_key, meeting_key, app_type, app_number, name, pages) VALUES
    (900, 900, 30, 3, 'Реестр вручения собственникам помещений в многоквартирном доме сообщений о проведении общего собрания', NULL),
    (901, 900, 40, 4, 'Список инициаторов', NULL),
    (902, 900, 53, 5, 'Список принявших участие в собрании: участие в голосовании', NULL),
    (903, 900, 60, 6, 'Решения собственников', NULL);

COMMIT;
