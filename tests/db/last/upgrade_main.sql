-- Brings a main database made by an older build up to main_schema.sql: the table of the kept
-- ballot numbers and the unique indexes that keep two copies of the program from numbering two
-- agenda items alike, registering one owner twice in a meeting, entering one ownership twice or
-- storing one meeting twice. Runs on SQLite and PostgreSQL alike and may run again:
--     sqlite3 -bail vt_demo < db/upgrade_main.sql
--     psql -v ON_ERROR_STOP=1 -d vt_demo -f db/upgrade_main.sql
-- It fails, changing nothing, while the database already holds such duplicates; these queries
-- list them for the user to correct:
--     SELECT meeting_key, item_number FROM vt_meeting_items
--         GROUP BY meeting_key, item_number HAVING count(*) > 1;
--     SELECT meeting_key, owner_key FROM vt_meeting_participants WHERE participant_type > 30011
--         GROUP BY meeting_key, owner_key HAVING count(*) > 1;
--     SELECT person_code, account_code, ownership_date FROM vt_owners WHERE archive = 0
--         GROUP BY person_code, account_code, ownership_date HAVING count(*) > 1;
--     SELECT house_code, meeting_date, meeting_number FROM vt_meetings
--         GROUP BY house_code, meeting_date, meeting_number HAVING count(*) > 1;
BEGIN;
DROP INDEX IF EXISTS vt_meeting_items_meeting;
CREATE UNIQUE INDEX IF NOT EXISTS vt_meeting_items_number ON vt_meeting_items (meeting_key, item_number);
CREATE UNIQUE INDEX IF NOT EXISTS vt_meeting_participants_owner_once ON vt_meeting_participants (meeting_key, owner_key)
    WHERE participant_type > 30011;
CREATE UNIQUE INDEX IF NOT EXISTS vt_owners_ownership_once ON vt_owners (person_code, account_code, ownership_date)
    WHERE archive = 0;
CREATE TABLE IF NOT EXISTS vt_meeting_ballots (
    meeting_key   INTEGER NOT NULL,
    owner_key     INTEGER NOT NULL,
    ballot_number INTEGER NOT NULL,
    PRIMARY KEY (meeting_key, owner_key),
    UNIQUE (meeting_key, ballot_number)
);
CREATE UNIQUE INDEX IF NOT EXISTS vt_meetings_number_once ON vt_meetings (house_code, meeting_date, meeting_number);
COMMIT;
