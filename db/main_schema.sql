-- Main database of Veltrana (connection VT_BASE).
--
-- This file is the schema the program expects, marked with its version (vt_schema_version).
-- The program creates no tables but those it brings to a database of an earlier build at start
-- (src/mainschema.cpp, one numbered step a change): this file is their end state. It loads
-- into SQLite and into PostgreSQL alike, so identifiers are unquoted (PostgreSQL folds them to
-- lower case, and the program spells the same table in several letter cases) and only portable
-- types are used.
--
-- Conventions:
--   * Keys are MAX(key)+1 taken by the program right before an INSERT: no sequences.
--   * Keys, codes, flags and counters are INTEGER. The program writes most of them as quoted
--     literals ('12'); INTEGER affinity turns those back into numbers in SQLite, otherwise the
--     joins on them would silently find nothing.
--   * Flags are 0/1 integers, never booleans: the program writes and compares the numbers.
--   * Areas are NUMERIC with two decimals; vote weights are never stored, they are summed from
--     vt_owners whenever needed.
--   * Every date is text "yyyy-MM-dd": the program compares dates as text and cuts year and
--     month out of them, which only works in that form. Times are text "hh:mm".
--   * No foreign keys are enforced: deleting a meeting, a firm or an invited person leaves the
--     rows that refer to it, on purpose.
--   * Columns that the program names without a table alias exist in one table of each join
--     only (area, comment, house_code, room_code, is_divided ...): do not add same-named
--     columns to neighbouring tables.

-- ---------------------------------------------------------------------------------------------
-- Meetings
-- ---------------------------------------------------------------------------------------------

CREATE TABLE vt_meetings (
    meeting_key         INTEGER NOT NULL PRIMARY KEY,
    house_code          INTEGER,
    meeting_number      INTEGER,         -- MAX within house and year + 1; text would sort 9 > 10
    meeting_date        TEXT,
    protocol_date       TEXT,
    meeting_time_start  VARCHAR(5),
    meeting_place       VARCHAR(500),
    voting_form         INTEGER,         -- Internal_Lists, type 3000
    is_out_of_order     INTEGER DEFAULT 0,
    notification        INTEGER,         -- Internal_Lists, type 3001
    decision_date       TEXT,
    decision_place      VARCHAR(500),
    review_place        VARCHAR(500),
    storage_place       VARCHAR(500),
    storage_place_copy  VARCHAR(500),
    comment             VARCHAR(500),
    decision_time_start VARCHAR(5)
);
CREATE INDEX vt_meetings_house ON vt_meetings (house_code, meeting_date);
-- A house holds one meeting of a number on a date: two copies saving the same card at once
-- would store it twice.
CREATE UNIQUE INDEX vt_meetings_number_once ON vt_meetings (house_code, meeting_date, meeting_number);

CREATE TABLE vt_meeting_items (
    item_key        INTEGER NOT NULL PRIMARY KEY,
    meeting_key     INTEGER,
    decision_type   INTEGER,             -- Internal_Lists, type 3003
    item_number     INTEGER,             -- 1..n; 200 only while two items swap places
    item_text       VARCHAR(1000),
    listen          VARCHAR(2000),       -- ' ' stands for "not written yet"
    propose         VARCHAR(2000),
    decide          VARCHAR(2000),
    voiting_propose VARCHAR(500),        -- '0' = nothing to print on the ballot
    comment         VARCHAR(500),
    for_signature   INTEGER DEFAULT 0    -- election items are inserted without it
);
-- One number per item within a meeting; a swap of two items passes through 200 one item at a time.
CREATE UNIQUE INDEX vt_meeting_items_number ON vt_meeting_items (meeting_key, item_number);

CREATE TABLE vt_meeting_participants (
    participant_key     INTEGER NOT NULL PRIMARY KEY,
    meeting_key         INTEGER,
    participant_type    INTEGER,         -- below 30011 a role, above it an owner
    owner_key           INTEGER,         -- exactly one of owner_key, invited_key, firm_key
    invited_key         INTEGER,
    firm_key            INTEGER,
    reason              VARCHAR(500),
    self                INTEGER DEFAULT 1,
    comment             VARCHAR(500),
    election_in_current INTEGER DEFAULT 0 -- item number that elects; 1000 = not on the agenda
);
CREATE INDEX vt_meeting_participants_meeting ON vt_meeting_participants (meeting_key, participant_type);
CREATE INDEX vt_meeting_participants_owner ON vt_meeting_participants (owner_key);
-- An owner takes part in a meeting once, present or absent; roles and invitations of the same
-- person are rows of their own.
CREATE UNIQUE INDEX vt_meeting_participants_owner_once ON vt_meeting_participants (meeting_key, owner_key)
    WHERE participant_type > 30011;

CREATE TABLE vt_votes (
    vote_key        INTEGER NOT NULL PRIMARY KEY,
    item_key        INTEGER,
    participant_key INTEGER,
    vote_value      INTEGER,             -- 30016..30019, 30021
    UNIQUE (item_key, participant_key)
);
CREATE INDEX vt_votes_participant ON vt_votes (participant_key);

-- The number each owner's ballot carries in a meeting, kept from its first print: a later
-- registration, an heir or a deleted participant renumbers no ballot on paper.
CREATE TABLE vt_meeting_ballots (
    meeting_key   INTEGER NOT NULL,
    owner_key     INTEGER NOT NULL,
    ballot_number INTEGER NOT NULL,
    PRIMARY KEY (meeting_key, owner_key),
    UNIQUE (meeting_key, ballot_number)
);

-- The largest key a table held when rows were deleted from it (its name in lower case): a new
-- key lies past it, so that a save of a deleted row, made by its key in another copy of the
-- program, lands on no row stored after.
CREATE TABLE vt_given_keys (
    table_name VARCHAR(64) NOT NULL,
    last_key   INTEGER NOT NULL
);
CREATE INDEX vt_given_keys_table ON vt_given_keys (table_name, last_key);

-- The day the whole protocol of a meeting was last printed: once the protocol's day has passed, a
-- print on that day or later draws it up, and the meeting's own tabs keep what it printed.
CREATE TABLE vt_protocol_prints (
    meeting_key  INTEGER NOT NULL PRIMARY KEY,
    printed_date TEXT NOT NULL
);

-- The number of the last change of the schema the database holds (src/mainschema.cpp).
CREATE TABLE vt_schema_version (
    version INTEGER NOT NULL
);
INSERT INTO vt_schema_version (version) VALUES (4);

CREATE TABLE vt_protocol_app (
    app_key     INTEGER NOT NULL PRIMARY KEY,
    meeting_key INTEGER,
    app_type    INTEGER,
    app_number  INTEGER,
    name        TEXT,
    pages       VARCHAR(50)              -- the sheet count as typed; NULL for "авто"
);
CREATE INDEX vt_protocol_app_meeting ON vt_protocol_app (meeting_key, app_type);

-- ---------------------------------------------------------------------------------------------
-- Owners and invited persons
-- ---------------------------------------------------------------------------------------------

CREATE TABLE vt_owners (
    owner_key          INTEGER NOT NULL PRIMARY KEY,
    person_code        INTEGER,          -- persons.person_code
    account_code       INTEGER,          -- accounts.account_code
    ownership_date     TEXT,
    ownership_document VARCHAR(500),
    comment            VARCHAR(250),
    archive            INTEGER DEFAULT 0, -- a past ownership: counts in no sum
    area               NUMERIC(10, 2),
    share_numerator    INTEGER,
    share_denominator  INTEGER,
    is_uninhabited     INTEGER DEFAULT 0,
    is_juristic        INTEGER DEFAULT 0 -- 0 natural person, 1 legal entity, 2 state or municipal
);
CREATE INDEX vt_owners_account ON vt_owners (account_code);
CREATE INDEX vt_owners_person ON vt_owners (person_code);
-- A person owns in a premises once from a date: a second current row would count his share and
-- votes twice. Archived rows are history and may repeat; ownerships without a date are not
-- compared.
CREATE UNIQUE INDEX vt_owners_ownership_once ON vt_owners (person_code, account_code, ownership_date)
    WHERE archive = 0;

CREATE TABLE vt_inviteds (
    invited_key   INTEGER NOT NULL PRIMARY KEY,
    invited_name  VARCHAR(500),
    delegate_name VARCHAR(500),
    document      VARCHAR(500),
    owner_key     INTEGER,               -- set: the person represents this owner
    comment       VARCHAR(500)
);

-- ---------------------------------------------------------------------------------------------
-- Codes and settings
-- ---------------------------------------------------------------------------------------------

CREATE TABLE Internal_Lists (
    Internal_List_Key      INTEGER NOT NULL PRIMARY KEY,
    Internal_List_Name     VARCHAR(250),
    Internal_List_Type_Key INTEGER
);
CREATE INDEX internal_lists_type ON Internal_Lists (Internal_List_Type_Key);

CREATE TABLE Adjustment (
    Adjustment_Key       INTEGER NOT NULL PRIMARY KEY,
    Adjustment_Value     TEXT,
    Adjustment_Reference TEXT            -- empty, or "showColumn;keyColumn;table"
);

CREATE TABLE Period (
    Current_Year  INTEGER,
    Current_Month INTEGER
);

CREATE TABLE Ones (
    First_Name  VARCHAR(250),
    Second_Name VARCHAR(250),
    Ok_Code     VARCHAR(250),
    Services    TEXT,
    Firms       TEXT
);

CREATE TABLE User_Settings (
    User_Name           VARCHAR(250),
    Report_Dir          VARCHAR(1000),
    GIS_JKH_Unload_Path VARCHAR(1000),
    Style_File          VARCHAR(1000)
);

CREATE TABLE Operation_Log (
    Log_Code           INTEGER NOT NULL PRIMARY KEY,
    Operation_Type     INTEGER,          -- 1 insert, 2 update, 3 delete
    Operation_Date     TEXT,
    Operation_Time     VARCHAR(8),
    Host_Name          VARCHAR(250),
    User_Name          VARCHAR(250),
    Table_Name         VARCHAR(250),
    Current_Year       INTEGER,
    Current_Month      INTEGER,
    Real_Current_Year  INTEGER,
    Real_Current_Month INTEGER
);

CREATE TABLE Operation_Log_Lines (
    Log_Code         INTEGER,
    Column_Name      VARCHAR(250),
    Column_Old_Value TEXT,
    Column_New_Value TEXT
);
CREATE INDEX operation_log_lines_log ON Operation_Log_Lines (Log_Code);

-- ---------------------------------------------------------------------------------------------
-- Reference books
-- ---------------------------------------------------------------------------------------------

CREATE TABLE Okopf (
    Okopf_Code      INTEGER NOT NULL PRIMARY KEY,
    Okopf_Char_Code VARCHAR(10),
    Okopf_Name      VARCHAR(250)
);

-- Digit-only codes (INN, KPP, accounts ...) are text: they keep their leading zeros.
CREATE TABLE Firms (
    Firm_Code        INTEGER NOT NULL PRIMARY KEY,
    Firm_Name        VARCHAR(250),
    Firm_Name_Short  VARCHAR(250),
    INN              VARCHAR(12),
    KPP              VARCHAR(9),
    Phone            VARCHAR(100),
    OGRN             VARCHAR(15),
    Bank_Name        VARCHAR(250),
    Bank_Number      VARCHAR(20),
    Korr_Number      VARCHAR(20),
    BIK              VARCHAR(9),
    First_Post       VARCHAR(250),
    First_Name       VARCHAR(250),
    Second_Post      VARCHAR(250),
    Second_Name      VARCHAR(250),
    fourth_Post      VARCHAR(250),
    fourth_Name      VARCHAR(250),
    Okopf_Code       INTEGER,
    EMail            VARCHAR(250),
    Site             VARCHAR(250),
    Fax              VARCHAR(100),
    Archive          INTEGER DEFAULT 0,
    OKTMO            VARCHAR(11),
    KBK              VARCHAR(20),
    Firm_Comment     VARCHAR(1000),
    Fias_Region_Code VARCHAR(36),
    Fias_Area_Code   VARCHAR(36),
    Fias_City_Code   VARCHAR(36),
    Fias_Town_Code   VARCHAR(36),
    Fias_Street_Code VARCHAR(36),
    Fias_House_Code  VARCHAR(36),
    House            VARCHAR(20),
    Building         VARCHAR(20),
    Structure        VARCHAR(20),
    Flat             VARCHAR(20),
    firm_type        INTEGER             -- Internal_Lists, type 57
);

-- A firm may carry several organisation types; the window lists the firms of types 721 and 722.
CREATE TABLE Firm_Types (
    Firm_Code INTEGER,
    Firm_Type INTEGER
);
CREATE INDEX firm_types_firm ON Firm_Types (Firm_Code);

CREATE TABLE house_firms (
    house_code INTEGER,
    firm_code  INTEGER
);
CREATE INDEX house_firms_house ON house_firms (house_code);
CREATE INDEX house_firms_firm ON house_firms (firm_code);

-- A contract belongs to a house; the firm is found through house_firms.
CREATE TABLE House_Management_Contracts (
    Contract_Code                  INTEGER NOT NULL PRIMARY KEY,
    House_Code                     INTEGER,
    Management_Reason              VARCHAR(250),
    Contract_Start_Date            TEXT,
    Contract_End_Date              TEXT,
    Management_Contract_Number     VARCHAR(250),
    Management_Contract_Date       TEXT,
    Confirm_Method_Document_Name   VARCHAR(2500),
    Confirm_Method_Document_Number VARCHAR(250),
    Confirm_Method_Document_Date   TEXT
);
CREATE INDEX house_management_contracts_house ON House_Management_Contracts (House_Code);

CREATE TABLE Addresses (
    Address_Key      INTEGER NOT NULL PRIMARY KEY,
    FIAS_Region_Code VARCHAR(36),
    FIAS_Area_Code   VARCHAR(36),
    FIAS_City_Code   VARCHAR(36),
    FIAS_Town_Code   VARCHAR(36),
    FIAS_Street_Code VARCHAR(36),
    FIAS_House_Code  VARCHAR(36),
    House            VARCHAR(20),
    Building         VARCHAR(20),
    Structure        VARCHAR(20),
    Flat             VARCHAR(20),
    Room             VARCHAR(20),
    Postal_Index     VARCHAR(6),
    Address          VARCHAR(250),
    Street_Code      VARCHAR(17)         -- KLADR code of the street (or of the settlement)
);

CREATE TABLE Identity_Card_Types (
    Paper_Key  INTEGER NOT NULL PRIMARY KEY,
    Paper_Code VARCHAR(10),
    Paper_Name VARCHAR(250)
);

CREATE TABLE Identity_Cards (
    Card_Key        INTEGER NOT NULL PRIMARY KEY,
    Paper_Key       INTEGER,
    Paper_Number    VARCHAR(50),
    Paper_Place     VARCHAR(500),
    Paper_Date      TEXT,
    Department_Code VARCHAR(20)
);

-- Natural persons. The prefix keeps the table apart from the housing register's "persons":
-- table names do not differ by letter case in either database.
CREATE TABLE np_Persons (
    Person_Key  INTEGER NOT NULL PRIMARY KEY,
    Second_Name VARCHAR(50),
    First_Name  VARCHAR(50),
    Middle_Name VARCHAR(50),
    Birth_Date  TEXT,
    Sex_Key     INTEGER,                 -- 0 female, 1 male
    Address_Key INTEGER,
    Card_Key    INTEGER
);

CREATE TABLE Simple_List_Types (
    Simple_List_Type_Key  INTEGER NOT NULL PRIMARY KEY,
    Simple_List_Type_Name VARCHAR(250),
    Need_External_Code    INTEGER DEFAULT 0
);

CREATE TABLE Simple_Lists (
    Simple_List_Key      INTEGER NOT NULL PRIMARY KEY,
    Simple_List_Type_Key INTEGER,
    Simple_List_Name     VARCHAR(250),
    Simple_List_Code     VARCHAR(50)     -- '' when the type needs no code
);
CREATE INDEX simple_lists_type ON Simple_Lists (Simple_List_Type_Key);

-- ---------------------------------------------------------------------------------------------
-- Housing register. It belongs to the housing software that shares this database; the program
-- reads it and updates owner marks and areas. Areas are kept by period: a row holds the value
-- from its year and month on, until a later row.
-- ---------------------------------------------------------------------------------------------

CREATE TABLE houses (
    house_code INTEGER NOT NULL PRIMARY KEY,
    house_name VARCHAR(500),             -- full address; the street part ends before "д. "
    house      VARCHAR(20),
    building   VARCHAR(20),
    structure  VARCHAR(20)
);

-- A personal account. flat_code and room_code are Room_Info.Room_Code of the flat and of the
-- room; several accounts may share one premises. An account with neither code stands for the
-- whole house, so every real account has at least one of them.
CREATE TABLE accounts (
    account_code INTEGER NOT NULL PRIMARY KEY,
    house_code   INTEGER,
    building     VARCHAR(20),
    flat         VARCHAR(20),
    room         VARCHAR(20),
    flat_code    INTEGER,
    room_code    INTEGER
);
CREATE INDEX accounts_house ON accounts (house_code);

-- Registered persons of the accounts (not the natural persons of np_Persons).
CREATE TABLE persons (
    person_code     INTEGER NOT NULL PRIMARY KEY,
    person_name     VARCHAR(250),
    birth_date      TEXT,
    death_date      TEXT,                -- NULL while alive
    account_code    INTEGER,
    ownership_code  INTEGER,             -- 1310 = owner
    relationship    VARCHAR(100),
    by_registration INTEGER
);
CREATE INDEX persons_account ON persons (account_code);

-- One row per flat or room and period; a room's flat_code is its flat.
CREATE TABLE Room_Info (
    Room_Code         INTEGER NOT NULL,
    flat_code         INTEGER,
    Area_Common       NUMERIC(10, 2),
    is_nonresidential INTEGER DEFAULT 0,
    Current_Year      INTEGER NOT NULL,
    Current_Month     INTEGER NOT NULL,
    PRIMARY KEY (Room_Code, Current_Year, Current_Month)
);

-- The rooms of a flat let to separate accounts.
CREATE TABLE Rooms (
    Room_Code   INTEGER NOT NULL PRIMARY KEY,
    Parent_Code INTEGER
);
CREATE INDEX rooms_parent ON Rooms (Parent_Code);

-- An account's own area by period. is_divided marks an account that holds a part of its
-- premises: its area is then taken from here rather than from Room_Info.
CREATE TABLE Account_Info (
    Account_Code  INTEGER NOT NULL,
    Area_Common   NUMERIC(10, 2),
    is_divided    INTEGER DEFAULT 0,
    Current_Year  INTEGER NOT NULL,
    Current_Month INTEGER NOT NULL,
    PRIMARY KEY (Account_Code, Current_Year, Current_Month)
);

-- House data by period. A new month's row is a copy of the latest one with the changed area,
-- so the column set below is copied as a whole: keep it in step with the program's list.
CREATE TABLE house_additions (
    addition_code                                      INTEGER NOT NULL PRIMARY KEY,
    house_code                                         INTEGER,
    current_year                                       INTEGER,
    current_month                                      INTEGER,
    area                                               NUMERIC(12, 2),
    habited_area                                       NUMERIC(12, 2),
    unhabited_area                                     NUMERIC(12, 2),
    common_area                                        NUMERIC(12, 2),
    attic_area                                         NUMERIC(12, 2),
    cellar_area                                        NUMERIC(12, 2),
    outhouse_area                                      NUMERIC(12, 2),
    land_area                                          NUMERIC(12, 2),
    parking_area                                       NUMERIC(12, 2),
    levels_min                                         INTEGER,
    levels_max                                         INTEGER,
    underground_levels                                 INTEGER,
    entrances                                          INTEGER,
    elevators                                          INTEGER,
    flats                                              INTEGER,
    habited_quarters                                   INTEGER,
    unhabited_quarters                                 INTEGER,
    energy_efficiency                                  VARCHAR(20),
    additional_info                                    TEXT,
    has_playground                                     INTEGER,
    has_sportsground                                   INTEGER,
    other_beautification                               TEXT,
    foundation_type                                    VARCHAR(250),
    floor_type                                         VARCHAR(250),
    walls_material                                     VARCHAR(250),
    chute_type                                         VARCHAR(250),
    chutes                                             INTEGER,
    electrical_type                                    VARCHAR(250),
    electrical_entries                                 INTEGER,
    heating_type                                       VARCHAR(250),
    hot_water_type                                     VARCHAR(250),
    cold_water_type                                    VARCHAR(250),
    sewerage_type                                      VARCHAR(250),
    sewerage_cesspools_volume                          NUMERIC(12, 2),
    gas_type                                           VARCHAR(250),
    ventilation_type                                   VARCHAR(250),
    firefighting_type                                  VARCHAR(250),
    drainage_type                                      VARCHAR(250),
    contract_code                                      INTEGER,
    house_state                                        VARCHAR(250),
    method_of_forming_overhaul_fund                    VARCHAR(250),
    provider_inn                                       VARCHAR(12),
    provider_name                                      VARCHAR(500),
    common_meeting_protocol_date                       TEXT,
    common_meeting_protocol_number                     VARCHAR(50),
    payment_amount_for_1sm                             NUMERIC(15, 2),
    overhaul_additional_info                           TEXT,
    cash_balance_beginning_period_consumers_overpayment NUMERIC(15, 2),
    cash_balance_beginning_period                      NUMERIC(15, 2),
    cash_balance_beginning_period_consumers_arrears    NUMERIC(15, 2),
    charged_for_services                               NUMERIC(15, 2),
    charged_for_maintenance_of_house                   NUMERIC(15, 2),
    charged_for_maintenance_work                       NUMERIC(15, 2),
    charged_for_management_service                     NUMERIC(15, 2),
    received_cash                                      NUMERIC(15, 2),
    received_cash_from_owners                          NUMERIC(15, 2),
    received_target_payment_from_owners                NUMERIC(15, 2),
    received_subsidies                                 NUMERIC(15, 2),
    received_from_use_of_common_property               NUMERIC(15, 2),
    received_from_other                                NUMERIC(15, 2),
    cash_total                                         NUMERIC(15, 2),
    cash_balance_ending_period_consumers_overpayment   NUMERIC(15, 2),
    cash_balance_ending_period                         NUMERIC(15, 2),
    cash_balance_ending_period_consumers_arrears       NUMERIC(15, 2),
    balance_beginning_period_consumers_overpayment     NUMERIC(15, 2),
    balance_beginning_period                           NUMERIC(15, 2),
    balance_beginning_period_consumers_arrears         NUMERIC(15, 2),
    balance_ending_period_consumers_overpayment        NUMERIC(15, 2),
    balance_ending_period                              NUMERIC(15, 2),
    balance_ending_period_consumers_arrears            NUMERIC(15, 2),
    services_claims_received_count                     INTEGER,
    services_claims_satisfied_count                    INTEGER,
    services_claims_denied_count                       INTEGER,
    services_produced_recalculation_amount             NUMERIC(15, 2),
    sent_claims_count                                  INTEGER,
    filed_actions_count                                INTEGER,
    received_cash_amount                               NUMERIC(15, 2),
    works_claims_received_count                        INTEGER,
    works_claims_satisfied_count                       INTEGER,
    works_claims_denied_count                          INTEGER,
    works_produced_recalculation_amount                NUMERIC(15, 2),
    is_alarm                                           INTEGER,
    alarm_document_date                                TEXT,
    alarm_document_number                              VARCHAR(50),
    alarm_reason                                       VARCHAR(500),
    alarm_reason_other                                 VARCHAR(500),
    alarm_failure_reason                               VARCHAR(500),
    alarm_failure_document_name                        VARCHAR(500),
    alarm_failure_document_date                        TEXT,
    alarm_failure_document_number                      VARCHAR(50),
    unhabited_not_meter_h                              INTEGER,
    unhabited_not_meter_cw                             INTEGER,
    unhabited_not_meter_hw                             INTEGER,
    unhabited_not_meter_s                              INTEGER,
    goodness_h                                         INTEGER,
    goodness_cw                                        INTEGER,
    goodness_hw                                        INTEGER,
    goodness_s                                         INTEGER,
    is_nature_gas                                      INTEGER,
    is_liquefied_gas                                   INTEGER,
    supply_system_h                                    VARCHAR(250),
    supply_system_hw                                   VARCHAR(250),
    is_not_centralized_h                               INTEGER,
    is_not_centralized_hw                              INTEGER,
    risers_kind                                        VARCHAR(250),
    bath_kind                                          VARCHAR(250),
    is_shower_without_bath                             INTEGER,
    is_sink                                            INTEGER,
    is_washer                                          INTEGER,
    is_toilet                                          INTEGER,
    can_install_house_meter_h                          INTEGER,
    can_install_house_meter_cw                         INTEGER,
    can_install_house_meter_hw                         INTEGER,
    heat_load_by_hour                                  NUMERIC(12, 4),
    service_supplier                                   VARCHAR(500),
    service_supplier_h                                 VARCHAR(500),
    service_supplier_cw                                VARCHAR(500),
    service_supplier_hw                                VARCHAR(500),
    service_supplier_s                                 VARCHAR(500)
);
CREATE INDEX house_additions_house ON house_additions (house_code, current_year, current_month);
