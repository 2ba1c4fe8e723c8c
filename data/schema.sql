-- The logbook schema. The build turns this script into the template logbook FLLog.cfg, the
-- file every new logbook is copied from.
--
-- Column types as the catalogue reads them: INTEGER, SMALLINT, DOUBLE, DATETIME REAL (day
-- numbers, day 0 = 30 December 1899, time of day as fraction), BOOLEAN (0 or 1), VARCHAR(n)
-- (at most n characters, enforced by a CHECK), LONGTEXT (long text), BLOB. An auto-numbered key is
-- INTEGER PRIMARY KEY AUTOINCREMENT. Texts sort and compare with the collation FLTEXT, which every
-- connection of the program registers.

CREATE TABLE "Dives" (
    "Idx" INTEGER PRIMARY KEY AUTOINCREMENT,
    "DiveNumber" INTEGER,
    "Date" DATETIME REAL,
    "Immersion" DATETIME REAL,
    "AltitudeIdx" INTEGER,
    "Intvl" DATETIME REAL,
    "DiveTime" DATETIME REAL,
    "OutTime" DATETIME REAL,
    "DesatBefore" DATETIME REAL,
    "DesatAfter" DATETIME REAL,
    "NoFlyBefore" DATETIME REAL,
    "NoFly" DATETIME REAL,
    "NostopDeco" INTEGER,
    "MaxDepth" DOUBLE,
    "Visibility" DOUBLE,
    "Weight" DOUBLE DEFAULT 0.0,
    "O2Fraction" DOUBLE,
    "O2Fraction2" DOUBLE,
    "O2Fraction3" DOUBLE,
    "PStart" DOUBLE,
    "PEnd" DOUBLE,
    "PStart2" DOUBLE,
    "PEnd2" DOUBLE,
    "PStart3" DOUBLE,
    "PEnd3" DOUBLE,
    "AirTemperature" DOUBLE,
    "MinWaterTemperature" DOUBLE,
    "MaxWaterTemperature" DOUBLE,
    "Alarms" INTEGER,
    "Mode" INTEGER,
    "DiveComputerType" INTEGER,
    "DiveComputerNumber" INTEGER,
    "DiveTimeCounter" INTEGER,
    "Log" BLOB,
    "Profile" BLOB,
    "SiteIdx" INTEGER,
    "SuitIdx" INTEGER,
    "WeatherIdx" INTEGER,
    "SurfaceIdx" INTEGER,
    "UnderwaterIdx" INTEGER,
    "Tank1Idx" INTEGER,
    "Tank2Idx" INTEGER,
    "Tank3Idx" INTEGER,
    "SecFact" SMALLINT,
    "Remarks" LONGTEXT COLLATE FLTEXT,
    "DepthLimit" DOUBLE,
    "TimeLimit" SMALLINT,
    "PPO2Limit" DOUBLE,
    "PPO2Limit2" DOUBLE,
    "PPO2Limit3" DOUBLE,
    "TankPressureLimit" DOUBLE,
    "PReserveLimit" DOUBLE,
    "WorkSensitivity" DOUBLE,
    "Current" DOUBLE,
    "RepetitiveNo" SMALLINT,
    "BatteryQ" SMALLINT,
    "Purpose" SMALLINT,
    "Program" SMALLINT,
    "Environment" SMALLINT,
    "Platform" SMALLINT,
    "DivePlan" SMALLINT,
    "DiveTable" SMALLINT,
    "Dress" SMALLINT,
    "Apparatus" SMALLINT,
    "GasSource" SMALLINT,
    "BreathingGas" SMALLINT,
    "Decompression" SMALLINT,
    "RestBeforeDive" SMALLINT,
    "AlcoholBeforeDive" SMALLINT,
    "ExerciseBeforeDive" SMALLINT,
    "ThermalComfort" SMALLINT,
    "Workload" SMALLINT,
    "Problems" SMALLINT,
    "Malfunctions" SMALLINT,
    "ExposureToAltitude" SMALLINT,
    "Symptoms" BOOLEAN,
    "Medication" VARCHAR(100) COLLATE FLTEXT CHECK (length("Medication") <= 100),
    "VoskID" VARCHAR(20) COLLATE FLTEXT CHECK (length("VoskID") <= 20)
);

CREATE TABLE "Site" (
    "Idx" INTEGER PRIMARY KEY,
    "Text" VARCHAR(50) COLLATE FLTEXT CHECK (length("Text") <= 50),
    "LocationIdx" INTEGER,
    "WaterIdx" INTEGER,
    "PlatformIdx" INTEGER,
    "BottomIdx" INTEGER,
    "Latitude" DOUBLE,
    "Longitude" DOUBLE,
    "Altitude" DOUBLE,
    "Depth" DOUBLE,
    "Notes" LONGTEXT COLLATE FLTEXT,
    "VoskID" VARCHAR(20) COLLATE FLTEXT CHECK (length("VoskID") <= 20)
);

CREATE TABLE "Location" (
    "Idx" INTEGER PRIMARY KEY AUTOINCREMENT,
    "Text" VARCHAR(50) COLLATE FLTEXT CHECK (length("Text") <= 50),
    "Province" VARCHAR(50) COLLATE FLTEXT CHECK (length("Province") <= 50),
    "Country" VARCHAR(50) COLLATE FLTEXT CHECK (length("Country") <= 50),
    "Depth" DOUBLE
);

CREATE TABLE "Water" (
    "Idx" INTEGER PRIMARY KEY,
    "Text" VARCHAR(20) COLLATE FLTEXT CHECK (length("Text") <= 20),
    "Type" SMALLINT
);

CREATE TABLE "Platform" (
    "Idx" INTEGER PRIMARY KEY,
    "Text" VARCHAR(20) COLLATE FLTEXT CHECK (length("Text") <= 20)
);

CREATE TABLE "Bottom" (
    "Idx" INTEGER PRIMARY KEY,
    "Text" VARCHAR(20) COLLATE FLTEXT CHECK (length("Text") <= 20)
);

CREATE TABLE "Weather" (
    "Idx" INTEGER PRIMARY KEY,
    "Text" VARCHAR(50) COLLATE FLTEXT CHECK (length("Text") <= 50)
);

CREATE TABLE "Surface" (
    "Idx" INTEGER PRIMARY KEY,
    "Text" VARCHAR(50) COLLATE FLTEXT CHECK (length("Text") <= 50),
    "Waves" DOUBLE
);

CREATE TABLE "Underwater" (
    "Idx" INTEGER PRIMARY KEY,
    "Text" VARCHAR(50) COLLATE FLTEXT CHECK (length("Text") <= 50)
);

CREATE TABLE "Suit" (
    "Idx" INTEGER PRIMARY KEY,
    "Text" VARCHAR(50) COLLATE FLTEXT CHECK (length("Text") <= 50),
    "Vendor" VARCHAR(50) COLLATE FLTEXT CHECK (length("Vendor") <= 50),
    "Material" VARCHAR(50) COLLATE FLTEXT CHECK (length("Material") <= 50),
    "Thickness" DOUBLE,
    "Type" VARCHAR(50) COLLATE FLTEXT CHECK (length("Type") <= 50),
    "TypeNo" SMALLINT,
    "Notes" LONGTEXT COLLATE FLTEXT,
    "VoskID" VARCHAR(20) COLLATE FLTEXT CHECK (length("VoskID") <= 20)
);

CREATE TABLE "Tank" (
    "Idx" INTEGER PRIMARY KEY,
    "Text" VARCHAR(50) COLLATE FLTEXT CHECK (length("Text") <= 50),
    "Volume" DOUBLE,
    "TankTypeIdx" INTEGER,
    "NominalPressure" DOUBLE,
    "GasType" SMALLINT,
    "Notes" LONGTEXT COLLATE FLTEXT,
    "VoskID" VARCHAR(20) COLLATE FLTEXT CHECK (length("VoskID") <= 20)
);

CREATE TABLE "TankType" (
    "Idx" INTEGER PRIMARY KEY,
    "Text" VARCHAR(50) COLLATE FLTEXT CHECK (length("Text") <= 50)
);

CREATE TABLE "Gear" (
    "Idx" INTEGER PRIMARY KEY,
    "Text" VARCHAR(50) COLLATE FLTEXT CHECK (length("Text") <= 50),
    "Vendor" VARCHAR(50) COLLATE FLTEXT CHECK (length("Vendor") <= 50),
    "Type" VARCHAR(50) COLLATE FLTEXT CHECK (length("Type") <= 50),
    "TypeNo" SMALLINT,
    "Notes" LONGTEXT COLLATE FLTEXT,
    "DefaultItem" BOOLEAN,
    "VoskID" VARCHAR(20) COLLATE FLTEXT CHECK (length("VoskID") <= 20)
);

CREATE TABLE "Activity" (
    "Idx" INTEGER PRIMARY KEY,
    "Text" VARCHAR(50) COLLATE FLTEXT CHECK (length("Text") <= 50),
    "DefaultItem" BOOLEAN
);

CREATE TABLE "Type" (
    "Idx" INTEGER PRIMARY KEY,
    "Text" VARCHAR(50) COLLATE FLTEXT CHECK (length("Text") <= 50),
    "DefaultItem" BOOLEAN
);

CREATE TABLE "Fish" (
    "Idx" INTEGER PRIMARY KEY,
    "Text" VARCHAR(50) COLLATE FLTEXT CHECK (length("Text") <= 50),
    "Name" VARCHAR(50) COLLATE FLTEXT CHECK (length("Name") <= 50),
    "LatinName" VARCHAR(50) COLLATE FLTEXT CHECK (length("LatinName") <= 50),
    "TypLength" DOUBLE,
    "MaxLength" DOUBLE,
    "Picture" BLOB,
    "DefaultItem" BOOLEAN,
    "Notes" LONGTEXT COLLATE FLTEXT,
    "VoskID" VARCHAR(20) COLLATE FLTEXT CHECK (length("VoskID") <= 20)
);

CREATE TABLE "Wreck" (
    "Idx" INTEGER PRIMARY KEY,
    "SiteIdx" INTEGER,
    "Text" VARCHAR(50) COLLATE FLTEXT CHECK (length("Text") <= 50),
    "Built" DATETIME REAL,
    "Sank" DATETIME REAL,
    "SankTime" DATETIME REAL,
    "Reason" VARCHAR(50) COLLATE FLTEXT CHECK (length("Reason") <= 50),
    "Nationality" VARCHAR(50) COLLATE FLTEXT CHECK (length("Nationality") <= 50),
    "Shipyard" VARCHAR(50) COLLATE FLTEXT CHECK (length("Shipyard") <= 50),
    "ShipType" VARCHAR(50) COLLATE FLTEXT CHECK (length("ShipType") <= 50),
    "Length" DOUBLE,
    "Beam" DOUBLE,
    "Draught" DOUBLE,
    "Displacement" DOUBLE,
    "Cargo" LONGTEXT COLLATE FLTEXT,
    "Notes" LONGTEXT COLLATE FLTEXT,
    "VoskID" VARCHAR(20) COLLATE FLTEXT CHECK (length("VoskID") <= 20)
);

CREATE TABLE "Buddy" (
    "Idx" INTEGER PRIMARY KEY,
    "Text" VARCHAR(50) COLLATE FLTEXT CHECK (length("Text") <= 50),
    "Name" VARCHAR(50) COLLATE FLTEXT CHECK (length("Name") <= 50),
    "FirstName" VARCHAR(50) COLLATE FLTEXT CHECK (length("FirstName") <= 50),
    "MiddleName" VARCHAR(50) COLLATE FLTEXT CHECK (length("MiddleName") <= 50),
    "Title" VARCHAR(50) COLLATE FLTEXT CHECK (length("Title") <= 50),
    "Phone" VARCHAR(50) COLLATE FLTEXT CHECK (length("Phone") <= 50),
    "e-Mail" VARCHAR(50) COLLATE FLTEXT CHECK (length("e-Mail") <= 50),
    "Picture" BLOB,
    "Mobile" VARCHAR(30) COLLATE FLTEXT CHECK (length("Mobile") <= 30),
    "PhoneWork" VARCHAR(30) COLLATE FLTEXT CHECK (length("PhoneWork") <= 30),
    "Fax" VARCHAR(30) COLLATE FLTEXT CHECK (length("Fax") <= 30),
    "Street" VARCHAR(50) COLLATE FLTEXT CHECK (length("Street") <= 50),
    "Street2" VARCHAR(50) COLLATE FLTEXT CHECK (length("Street2") <= 50),
    "City" VARCHAR(20) COLLATE FLTEXT CHECK (length("City") <= 20),
    "State" VARCHAR(20) COLLATE FLTEXT CHECK (length("State") <= 20),
    "ZIP" VARCHAR(10) COLLATE FLTEXT CHECK (length("ZIP") <= 10),
    "Country" VARCHAR(50) COLLATE FLTEXT CHECK (length("Country") <= 50),
    "DivingLicenseNo" VARCHAR(20) COLLATE FLTEXT CHECK (length("DivingLicenseNo") <= 20),
    "DivingLicenseOrg" VARCHAR(20) COLLATE FLTEXT CHECK (length("DivingLicenseOrg") <= 20),
    "DateOfBirth" DATETIME REAL,
    "BirthPlace" VARCHAR(60) COLLATE FLTEXT CHECK (length("BirthPlace") <= 60),
    "Sex" SMALLINT,
    "Language" VARCHAR(50) COLLATE FLTEXT CHECK (length("Language") <= 50),
    "Citizenship" VARCHAR(2) COLLATE FLTEXT CHECK (length("Citizenship") <= 2),
    "MothersMaidenName" VARCHAR(20) COLLATE FLTEXT CHECK (length("MothersMaidenName") <= 20),
    "DANMemberNumber" VARCHAR(25) COLLATE FLTEXT CHECK (length("DANMemberNumber") <= 25),
    "ExternalID" VARCHAR(20) COLLATE FLTEXT CHECK (length("ExternalID") <= 20),
    "Passport" VARCHAR(50) COLLATE FLTEXT CHECK (length("Passport") <= 50),
    "HomePage" VARCHAR(50) COLLATE FLTEXT CHECK (length("HomePage") <= 50),
    "DefaultItem" BOOLEAN,
    "Notes" LONGTEXT COLLATE FLTEXT,
    "VoskID" VARCHAR(20) COLLATE FLTEXT CHECK (length("VoskID") <= 20)
);

CREATE TABLE "UserName" (
    "Idx" INTEGER PRIMARY KEY AUTOINCREMENT,
    "Text" VARCHAR(50) COLLATE FLTEXT CHECK (length("Text") <= 50),
    "Name" VARCHAR(50) COLLATE FLTEXT CHECK (length("Name") <= 50),
    "FirstName" VARCHAR(50) COLLATE FLTEXT CHECK (length("FirstName") <= 50),
    "MiddleName" VARCHAR(50) COLLATE FLTEXT CHECK (length("MiddleName") <= 50),
    "Title" VARCHAR(50) COLLATE FLTEXT CHECK (length("Title") <= 50),
    "Phone" VARCHAR(50) COLLATE FLTEXT CHECK (length("Phone") <= 50),
    "e-Mail" VARCHAR(50) COLLATE FLTEXT CHECK (length("e-Mail") <= 50),
    "Picture" BLOB,
    "Mobile" VARCHAR(30) COLLATE FLTEXT CHECK (length("Mobile") <= 30),
    "PhoneWork" VARCHAR(30) COLLATE FLTEXT CHECK (length("PhoneWork") <= 30),
    "Fax" VARCHAR(30) COLLATE FLTEXT CHECK (length("Fax") <= 30),
    "Street" VARCHAR(50) COLLATE FLTEXT CHECK (length("Street") <= 50),
    "Street2" VARCHAR(50) COLLATE FLTEXT CHECK (length("Street2") <= 50),
    "City" VARCHAR(20) COLLATE FLTEXT CHECK (length("City") <= 20),
    "State" VARCHAR(20) COLLATE FLTEXT CHECK (length("State") <= 20),
    "ZIP" VARCHAR(10) COLLATE FLTEXT CHECK (length("ZIP") <= 10),
    "Country" VARCHAR(50) COLLATE FLTEXT CHECK (length("Country") <= 50),
    "DivingLicenseNo" VARCHAR(20) COLLATE FLTEXT CHECK (length("DivingLicenseNo") <= 20),
    "DivingLicenseOrg" VARCHAR(20) COLLATE FLTEXT CHECK (length("DivingLicenseOrg") <= 20),
    "DateOfBirth" DATETIME REAL,
    "BirthPlace" VARCHAR(60) COLLATE FLTEXT CHECK (length("BirthPlace") <= 60),
    "Sex" SMALLINT,
    "Language" VARCHAR(50) COLLATE FLTEXT CHECK (length("Language") <= 50),
    "Citizenship" VARCHAR(2) COLLATE FLTEXT CHECK (length("Citizenship") <= 2),
    "MothersMaidenName" VARCHAR(20) COLLATE FLTEXT CHECK (length("MothersMaidenName") <= 20),
    "DANMemberNumber" VARCHAR(25) COLLATE FLTEXT CHECK (length("DANMemberNumber") <= 25),
    "ExternalID" VARCHAR(20) COLLATE FLTEXT CHECK (length("ExternalID") <= 20),
    "Passport" VARCHAR(50) COLLATE FLTEXT CHECK (length("Passport") <= 50),
    "HomePage" VARCHAR(50) COLLATE FLTEXT CHECK (length("HomePage") <= 50),
    "Notes" LONGTEXT COLLATE FLTEXT,
    "VoskID" VARCHAR(20) COLLATE FLTEXT CHECK (length("VoskID") <= 20)
);

CREATE TABLE "BuddyRelation" (
    "DiveIdx" INTEGER,
    "Idx" INTEGER
);

CREATE TABLE "GearRelation" (
    "DiveIdx" INTEGER,
    "Idx" INTEGER
);

CREATE TABLE "ActivityRelation" (
    "DiveIdx" INTEGER,
    "Idx" INTEGER
);

CREATE TABLE "TypeRelation" (
    "DiveIdx" INTEGER,
    "Idx" INTEGER
);

CREATE TABLE "FishRelation" (
    "DiveIdx" INTEGER,
    "Idx" INTEGER,
    "Length" DOUBLE,
    "Amount" SMALLINT,
    "Shoal" BOOLEAN,
    "Notes" LONGTEXT COLLATE FLTEXT
);

CREATE TABLE "Marker" (
    "DiveIdx" INTEGER,
    "Idx" INTEGER,
    "Text" VARCHAR(50) COLLATE FLTEXT CHECK (length("Text") <= 50),
    "Type" INTEGER,
    "XPosition" DOUBLE,
    "YPosition" DOUBLE,
    "XConnect" DOUBLE,
    "YConnect" DOUBLE
);

CREATE TABLE "DivePictures" (
    "DiveIdx" INTEGER,
    "Picture" BLOB,
    "Text" VARCHAR(50) COLLATE FLTEXT CHECK (length("Text") <= 50),
    "Idx" INTEGER PRIMARY KEY AUTOINCREMENT
);

CREATE TABLE "SitePictures" (
    "SiteIdx" INTEGER,
    "Text" VARCHAR(50) COLLATE FLTEXT CHECK (length("Text") <= 50),
    "Picture" BLOB,
    "Idx" INTEGER PRIMARY KEY AUTOINCREMENT
);

CREATE TABLE "WreckPictures" (
    "WreckIdx" INTEGER,
    "Text" VARCHAR(50) COLLATE FLTEXT CHECK (length("Text") <= 50),
    "Picture" BLOB,
    "Idx" INTEGER PRIMARY KEY AUTOINCREMENT
);

CREATE TABLE "Fathomlog" (
    "SWVersion" INTEGER,
    "Template" INTEGER
);

-- Rows of one dive: each view's Idx carries the dive's Idx.
CREATE VIEW "BuddyQuery" AS SELECT
    "BuddyRelation"."DiveIdx" AS "Idx",
    "Buddy"."Text" AS "Text",
    "Buddy"."Name" AS "Name",
    "Buddy"."FirstName" AS "FirstName",
    "Buddy"."MiddleName" AS "MiddleName",
    "Buddy"."Title" AS "Title",
    "Buddy"."Phone" AS "Phone",
    "Buddy"."e-Mail" AS "e-Mail",
    "Buddy"."Picture" AS "Picture",
    "Buddy"."Mobile" AS "Mobile",
    "Buddy"."PhoneWork" AS "PhoneWork",
    "Buddy"."Fax" AS "Fax",
    "Buddy"."Street" AS "Street",
    "Buddy"."Street2" AS "Street2",
    "Buddy"."City" AS "City",
    "Buddy"."State" AS "State",
    "Buddy"."ZIP" AS "ZIP",
    "Buddy"."Country" AS "Country",
    "Buddy"."DivingLicenseNo" AS "DivingLicenseNo",
    "Buddy"."DivingLicenseOrg" AS "DivingLicenseOrg",
    "Buddy"."DateOfBirth" AS "DateOfBirth",
    "Buddy"."BirthPlace" AS "BirthPlace",
    "Buddy"."Sex" AS "Sex",
    "Buddy"."Language" AS "Language",
    "Buddy"."Citizenship" AS "Citizenship",
    "Buddy"."MothersMaidenName" AS "MothersMaidenName",
    "Buddy"."DANMemberNumber" AS "DANMemberNumber",
    "Buddy"."ExternalID" AS "ExternalID",
    "Buddy"."Passport" AS "Passport",
    "Buddy"."HomePage" AS "HomePage",
    "Buddy"."DefaultItem" AS "DefaultItem",
    "Buddy"."Notes" AS "Notes",
    "Buddy"."VoskID" AS "VoskID"
FROM "BuddyRelation" INNER JOIN "Buddy" ON "Buddy"."Idx" = "BuddyRelation"."Idx";

CREATE VIEW "GearQuery" AS SELECT
    "GearRelation"."DiveIdx" AS "Idx",
    "Gear"."Text" AS "Text",
    "Gear"."Vendor" AS "Vendor",
    "Gear"."Type" AS "Type",
    "Gear"."TypeNo" AS "TypeNo",
    "Gear"."Notes" AS "Notes",
    "Gear"."DefaultItem" AS "DefaultItem",
    "Gear"."VoskID" AS "VoskID"
FROM "GearRelation" INNER JOIN "Gear" ON "Gear"."Idx" = "GearRelation"."Idx";

CREATE VIEW "ActivityQuery" AS SELECT
    "ActivityRelation"."DiveIdx" AS "Idx",
    "Activity"."Text" AS "Text",
    "Activity"."DefaultItem" AS "DefaultItem"
FROM "ActivityRelation" INNER JOIN "Activity" ON "Activity"."Idx" = "ActivityRelation"."Idx";

CREATE VIEW "TypeQuery" AS SELECT
    "TypeRelation"."DiveIdx" AS "Idx",
    "Type"."Text" AS "Text",
    "Type"."DefaultItem" AS "DefaultItem"
FROM "TypeRelation" INNER JOIN "Type" ON "Type"."Idx" = "TypeRelation"."Idx";

CREATE VIEW "FishQuery" AS SELECT
    "FishRelation"."DiveIdx" AS "Idx",
    "Fish"."Text" AS "Text",
    "Fish"."Name" AS "Name",
    "Fish"."LatinName" AS "LatinName",
    "Fish"."TypLength" AS "TypLength",
    "Fish"."MaxLength" AS "MaxLength",
    "Fish"."Picture" AS "Picture",
    "Fish"."DefaultItem" AS "DefaultItem",
    "Fish"."Notes" AS "Fish.Notes",
    "Fish"."VoskID" AS "VoskID",
    "FishRelation"."Length" AS "Length",
    "FishRelation"."Amount" AS "Amount",
    "FishRelation"."Shoal" AS "Shoal",
    "FishRelation"."Notes" AS "FishRelation.Notes"
FROM "FishRelation" INNER JOIN "Fish" ON "Fish"."Idx" = "FishRelation"."Idx";

CREATE VIEW "ConditionQuery" AS SELECT
    "Dives"."Idx" AS "Idx",
    "Weather"."Text" AS "Weather.Text",
    "Surface"."Text" AS "Surface.Text",
    "Underwater"."Text" AS "Underwater.Text",
    "Surface"."Waves" AS "Waves"
FROM "Dives"
    LEFT JOIN "Weather" ON "Weather"."Idx" = "Dives"."WeatherIdx"
    LEFT JOIN "Surface" ON "Surface"."Idx" = "Dives"."SurfaceIdx"
    LEFT JOIN "Underwater" ON "Underwater"."Idx" = "Dives"."UnderwaterIdx";

CREATE VIEW "Tank1Query" AS SELECT
    "Dives"."Idx" AS "Idx",
    "Tank"."Text" AS "Tank.Text",
    "Tank"."Volume" AS "Volume",
    "TankType"."Text" AS "TankType.Text",
    "Tank"."NominalPressure" AS "NominalPressure",
    "Tank"."GasType" AS "GasType",
    "Tank"."Notes" AS "Notes",
    "Tank"."VoskID" AS "VoskID"
FROM "Dives"
    INNER JOIN "Tank" ON "Tank"."Idx" = "Dives"."Tank1Idx"
    LEFT JOIN "TankType" ON "TankType"."Idx" = "Tank"."TankTypeIdx";

CREATE VIEW "Tank2Query" AS SELECT
    "Dives"."Idx" AS "Idx",
    "Tank"."Text" AS "Tank.Text",
    "Tank"."Volume" AS "Volume",
    "TankType"."Text" AS "TankType.Text",
    "Tank"."NominalPressure" AS "NominalPressure",
    "Tank"."GasType" AS "GasType",
    "Tank"."Notes" AS "Notes",
    "Tank"."VoskID" AS "VoskID"
FROM "Dives"
    INNER JOIN "Tank" ON "Tank"."Idx" = "Dives"."Tank2Idx"
    LEFT JOIN "TankType" ON "TankType"."Idx" = "Tank"."TankTypeIdx";

CREATE VIEW "Tank3Query" AS SELECT
    "Dives"."Idx" AS "Idx",
    "Tank"."Text" AS "Tank.Text",
    "Tank"."Volume" AS "Volume",
    "TankType"."Text" AS "TankType.Text",
    "Tank"."NominalPressure" AS "NominalPressure",
    "Tank"."GasType" AS "GasType",
    "Tank"."Notes" AS "Notes",
    "Tank"."VoskID" AS "VoskID"
FROM "Dives"
    INNER JOIN "Tank" ON "Tank"."Idx" = "Dives"."Tank3Idx"
    LEFT JOIN "TankType" ON "TankType"."Idx" = "Tank"."TankTypeIdx";

-- Keys of the program's lookups.
-- The dive list's keys in its usual orders; the columns behind them let a selection by number,
-- date, dive time, depth or a lookup value be decided from the index, not the dive rows with
-- their profiles.
CREATE INDEX "DivesDiveNumber" ON "Dives" ("DiveNumber", "Date", "DiveTime", "MaxDepth",
    "SiteIdx", "WeatherIdx", "SurfaceIdx", "UnderwaterIdx", "SuitIdx");
CREATE INDEX "DivesDate" ON "Dives" ("Date", "Immersion", "DiveNumber");
CREATE INDEX "DivesComputer" ON "Dives" ("DiveTimeCounter", "DiveComputerNumber");
CREATE INDEX "DivesSite" ON "Dives" ("SiteIdx");
-- The tank views read these instead of the dive rows with their profiles.
CREATE INDEX "DivesTank1" ON "Dives" ("Tank1Idx");
CREATE INDEX "DivesTank2" ON "Dives" ("Tank2Idx");
CREATE INDEX "DivesTank3" ON "Dives" ("Tank3Idx");
CREATE INDEX "WreckSite" ON "Wreck" ("SiteIdx");
CREATE INDEX "BuddyRelationDive" ON "BuddyRelation" ("DiveIdx", "Idx");
CREATE INDEX "GearRelationDive" ON "GearRelation" ("DiveIdx", "Idx");
CREATE INDEX "ActivityRelationDive" ON "ActivityRelation" ("DiveIdx", "Idx");
CREATE INDEX "TypeRelationDive" ON "TypeRelation" ("DiveIdx", "Idx");
CREATE INDEX "FishRelationDive" ON "FishRelation" ("DiveIdx", "Idx");
CREATE INDEX "MarkerDive" ON "Marker" ("DiveIdx", "Idx");
CREATE INDEX "DivePicturesDive" ON "DivePictures" ("DiveIdx");
CREATE INDEX "SitePicturesSite" ON "SitePictures" ("SiteIdx");
CREATE INDEX "WreckPicturesWreck" ON "WreckPictures" ("WreckIdx");

-- The logbook format version (times 10000) and the template dive (-1: none).
INSERT INTO "Fathomlog" ("SWVersion", "Template") VALUES (10212, -1);
