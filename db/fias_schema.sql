-- FIAS address classifier (connection FIAS_BASE), as the program reads it.
--
-- The tables keep the columns and the column order of the classifier's own distribution
-- (ADDROB and HOUSE), so that a full load fits and positional reads of whole rows line up.
-- Codes, GUIDs and numbers are text as distributed; levels and statuses are integers;
-- dates are text "yyyy-MM-dd", compared as text with today's date.

-- Address objects: regions, areas, cities, settlements, streets. One row per version of an
-- object; the current version has ActStatus = 1 and the same AOGUID as the older ones.
CREATE TABLE AddrOb (
    ActStatus  INTEGER,
    AOGUID     VARCHAR(36),
    AOID       VARCHAR(36),
    AOLevel    INTEGER,                  -- 1 region, 3 area, 4 city, 6 settlement, 7+ street
    AreaCode   VARCHAR(3),
    AutoCode   VARCHAR(1),
    CentStatus INTEGER,                  -- 1 centre of its area, 2 of its region, 3 of both
    CityCode   VARCHAR(3),
    Code       VARCHAR(17),
    CurrStatus INTEGER,
    EndDate    TEXT,
    FormalName VARCHAR(120),
    IFNSFL     VARCHAR(4),
    IFNSUL     VARCHAR(4),
    NextID     VARCHAR(36),
    OffName    VARCHAR(120),
    OKATO      VARCHAR(11),
    OKTMO      VARCHAR(11),
    OperStatus INTEGER,
    ParentGUID VARCHAR(36),
    PlaceCode  VARCHAR(3),
    PlainCode  VARCHAR(15),              -- KLADR code without its actuality digits
    PostalCode VARCHAR(6),
    PrevID     VARCHAR(36),
    RegionCode VARCHAR(2),
    ShortName  VARCHAR(10),
    StartDate  TEXT,
    StreetCode VARCHAR(4),
    TerrIFNSFL VARCHAR(4),
    TerrIFNSUL VARCHAR(4),
    UpdateDate TEXT,
    CTARCode   VARCHAR(3),
    ExtrCode   VARCHAR(4),
    SextCode   VARCHAR(3),
    LiveStatus INTEGER,
    NormDoc    VARCHAR(36),
    PlanCode   VARCHAR(4),
    CadNum     VARCHAR(100),
    DivType    INTEGER
);
CREATE INDEX addrob_aoguid ON AddrOb (AOGUID, ActStatus);
CREATE INDEX addrob_parent ON AddrOb (ParentGUID, AOLevel, ActStatus);
CREATE INDEX addrob_plaincode ON AddrOb (PlainCode);
-- The region list of the address dialog, asked at every opening.
CREATE INDEX addrob_level ON AddrOb (AOLevel, ActStatus);

-- Houses of the address objects. A row is in force while EndDate is not before today.
CREATE TABLE House (
    AOGUID     VARCHAR(36),
    BuildNum   VARCHAR(10),
    EndDate    TEXT,
    EstStatus  INTEGER,                  -- 1 владение, 2 дом, 3 домовладение, 4 гараж, 5 здание
    HouseGUID  VARCHAR(36),
    HouseID    VARCHAR(36),
    HouseNum   VARCHAR(20),
    StatStatus INTEGER,
    IFNSFL     VARCHAR(4),
    IFNSUL     VARCHAR(4),
    OKATO      VARCHAR(11),
    OKTMO      VARCHAR(11),
    PostalCode VARCHAR(6),
    StartDate  TEXT,
    StrucNum   VARCHAR(10),
    StrStatus  INTEGER,
    TerrIFNSFL VARCHAR(4),
    TerrIFNSUL VARCHAR(4),
    UpdateDate TEXT,
    NormDoc    VARCHAR(36),
    Counter    INTEGER,
    CadNum     VARCHAR(100),
    DivType    INTEGER
);
CREATE INDEX house_aoguid ON House (AOGUID, HouseNum);
CREATE INDEX house_houseguid ON House (HouseGUID);
