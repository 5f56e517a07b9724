-- A house loaded by hand into the housing register the program reads: г. Энск, ул. Ленина,
-- д. 12, with three flats and a non-residential premises. Run it on the demo database
-- (sqlite3 vt_demo < example_house.sql, or psql -d vt_demo -f example_house.sql); on a database
-- of your own take keys that are not yet used (SELECT max(house_code) FROM houses, and so on).

-- The house: its full address, the street part ending before "д. ".
INSERT INTO houses (house_code, house_name, house, building, structure) VALUES
    (4, 'г. Энск, ул. Ленина, д. 12', '12', NULL, NULL);

-- Its premises and their areas, from a year and month on (not later than the Period table's).
INSERT INTO Room_Info (Room_Code, flat_code, Area_Common, is_nonresidential, Current_Year, Current_Month) VALUES
    (401, 401, 54.30, 0, 2019, 1),
    (402, 402, 38.10, 0, 2019, 1),
    (403, 403, 71.65, 0, 2019, 1),
    (404, 404, 120.00, 1, 2019, 1);

-- A personal account for each premises; the owners window lists these as "кв. 1 (л/с 4001)".
INSERT INTO accounts (account_code, house_code, building, flat, room, flat_code, room_code) VALUES
    (4001, 4, NULL, '1', NULL, 401, NULL),
    (4002, 4, NULL, '2', NULL, 402, NULL),
    (4003, 4, NULL, '3', NULL, 403, NULL),
    (4004, 4, NULL, 'Н1', NULL, 404, NULL);

-- The persons registered on each account; ownership_code 1310 marks an owner, whom the owners
-- window proposes when the premises is chosen.
INSERT INTO persons (person_code, person_name, birth_date, death_date, account_code, ownership_code, relationship, by_registration) VALUES
    (4001, 'Морозов Андрей Ильич', '1970-03-12', NULL, 4001, 1310, 'собственник', 1),
    (4002, 'Морозова Галина Петровна', '1972-08-01', NULL, 4001, 1310, 'собственник', 1),
    (4003, 'Белова Нина Сергеевна', '1958-11-23', NULL, 4002, 1310, 'собственник', 1),
    (4004, 'Орлов Виктор Павлович', '1981-05-30', NULL, 4003, 1310, 'собственник', 1),
    (4005, 'Орлова Дарья Викторовна', '2008-02-14', NULL, 4003, NULL, 'дочь', 1),
    (4006, 'ООО "Ленина 12"', NULL, NULL, 4004, 1310, 'собственник', 0);

-- The house's area from a year and month on: the total of its premises, against which the
-- owners' areas and the quorum are counted.
INSERT INTO house_additions (addition_code, house_code, current_year, current_month, area, habited_area, unhabited_area) VALUES
    (4, 4, 2019, 1, 284.05, 164.05, 120.00);
