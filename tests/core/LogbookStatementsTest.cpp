// The logbook's gathered statements against the schema script, and lists of keys bound as
// parameters.

#include "core/base/AppContext.h"
#include "core/data/DiveList.h"
#include "core/data/DivesColumns.h"
#include "core/data/LogbookTables.h"
#include "core/data/statements/DivesStatements.h"
#include "core/data/statements/KeyList.h"
#include "core/data/statements/KeyTable.h"
#include "core/data/statements/LookupStatements.h"
#include "core/data/statements/MarkerStatements.h"
#include "core/data/statements/RelationStatements.h"
#include "core/data/statements/TableStatements.h"
#include "core/store/DiveRowStatements.h"
#include "platform/db/Dataset.h"
#include "support/DiveListFixture.h"

using fixture::scalar;

namespace {

// Each test gets a fresh logbook file, made by fixture::createLogbook in its own temporary folder,
// so every text is checked against the real schema.
class LogbookStatements : public ::testing::Test {
protected:
    // Declared before dir and db, so it is constructed before them and destroyed after them.
    TAppContext context; // the logbook key comes from its user settings
    void SetUp() override {
        // An assertion in SetUp ends the test before any statement runs on a logbook that could
        // not be made.
        ASSERT_TRUE(dir.isValid());
        fixture::createLogbook(db, dir.filePath("t.flb"));
    }
    QTemporaryDir dir;
    platform::db::Connection db;
};

// A misspelt table or column, or a text the engine refuses, fails here rather than in use.
TEST_F(LogbookStatements, EveryStatementPreparesOnTheSchema) {
    // Each group's All() yields named texts. Any key-list placeholder is expanded to three
    // parameters, so the texts prepare in the shape they take once keys are bound.
    const std::pair<const char*, TStatementList> tables[] = {
        {"dives", sql::dives::All()},
        {"lookups", sql::lookups::All()},
        {"markers", sql::markers::All()},
        {"relations", sql::relations::All()},
    };
    std::size_t prepared = 0;
    for (const auto& [table, list] : tables) {
        for (const TStatementText& s : list) {
            EXPECT_NO_THROW(platform::db::Statement(db, WithKeyParameters(s.Sql, 3)))
                << table << "::" << s.Name;
            ++prepared;
        }
    }
    // The floor catches lists that come back empty or shrunken, which would otherwise let the loop
    // pass having checked nothing.
    EXPECT_GT(prepared, 30u);
}

// Statements built at run time, for every input the schema offers them: a builder that names a
// missing table or column, or makes a text the engine refuses, fails here.
class BuiltStatements : public LogbookStatements {
protected:
    // Builds and prepares one text; `label` names the builder and its inputs.
    template <typename Build> void prepare(const QString& label, Build build) {
        // build() runs inside EXPECT_NO_THROW, so a builder that throws fails the same way as a
        // text the engine refuses.
        EXPECT_NO_THROW(platform::db::Statement(db, build())) << label.toStdString();
        ++prepared;
    }
    const platform::db::Catalogue& cat() { return db.catalogue(); }
    bool has(const QString& t, const char* column) {
        return cat().hasColumn(t, QString::fromLatin1(column));
    }
    std::size_t prepared = 0;
};

TEST_F(BuiltStatements, TableOperationsAndCopy) {
    // keys.In() is appended after a key column to filter rows by this key table, as the filtered
    // builders below use it.
    TKeyTable keys(db, QStringLiteral("fl_test_keys"));
    const QString in = keys.In();
    // Every table is offered each builder its columns qualify for, so a schema change is met
    // without editing this list.
    for (const QString& t : cat().tableNames(false)) {
        const platform::db::TableInfo& info = *cat().table(t);
        QStringList written;
        for (const platform::db::ColumnInfo& c : info.columns) {
            prepare(t + " values of " + c.name,
                    [&] { return sql::tables::ColumnValues(cat(), t, c.name); });
            // Auto-increment columns are left out of the column list handed to AddRow.
            if (!c.autoIncrement)
                written << c.name;
        }
        prepare(t + " add row", [&] { return sql::tables::AddRow(cat(), t, written); });
        prepare(t + " all rows", [&] { return sql::copy::AllRows(cat(), t); });
        // Relation builders and the DiveIdx filter apply only to tables whose names end in
        // "Relation".
        if (t.endsWith(QLatin1String("Relation"))) {
            prepare(t + " exists", [&] { return sql::tables::RelationExists(cat(), t); });
            prepare(t + " add", [&] { return sql::tables::AddRelation(cat(), t); });
            prepare(t + " of dives",
                    [&] { return sql::copy::RowsWhere(cat(), t, QStringLiteral("DiveIdx"), in); });
        }
        // Everything past here needs an Idx column, so tables without one stop at this point.
        if (!has(t, "Idx"))
            continue;
        prepare(t + " max", [&] { return sql::tables::MaxIdx(cat(), t); });
        prepare(t + " keys", [&] { return sql::copy::AllKeys(cat(), t); });
        prepare(t + " keyed", [&] { return sql::copy::RowsWhere(cat(), t, "Idx", in); });
        for (const platform::db::ColumnInfo& c : info.columns) {
            prepare(t + " set " + c.name, [&] { return sql::tables::SetField(cat(), t, c.name); });
            if (has(t, "Text"))
                prepare(t + " list " + c.name,
                        [&] { return sql::tables::ListFromTable(cat(), t, c.name); });
        }
        if (has(t, "Picture")) {
            prepare(t + " pictures", [&] { return sql::tables::PicturePaths(cat(), t); });
            prepare(t + " set picture", [&] { return sql::tables::SetPicturePath(cat(), t); });
        }
        if (has(t, "DefaultItem"))
            prepare(t + " default item", [&] { return sql::copy::FlagDefaultItem(cat(), t); });
        // The lookup builders below need a Text column.
        if (!has(t, "Text"))
            continue;
        prepare(t + " lookup rows", [&] { return sql::tables::LookupRows(cat(), t); });
        prepare(t + " add lookup row",
                [&] { return sql::tables::AddRow(cat(), t, sql::tables::LookupRowColumns(t)); });
        prepare(t + " texts", [&] { return sql::copy::Texts(cat(), t); });
        prepare(t + " match", [&] { return sql::copy::MatchRows(cat(), t, {"Text"}); });
        // Site holds a key column for some lookups (Water gives WaterIdx); only those tables get
        // the site builder.
        if (has(QStringLiteral("Site"), (t + "Idx").toLatin1().constData()))
            prepare(t + " of sites", [&] { return sql::copy::LookupsOfSites(t); });
        // Related keys are built both unfiltered (a single space) and restricted to the keyed
        // dives.
        if (cat().hasTable(t + "Relation"))
            for (const QString& sel : {QStringLiteral(" "), " WHERE Dives.Idx " + in + " "})
                prepare(t + " related" + sel, [&] { return sql::copy::RelatedKeys(t, sel); });
    }
    for (const platform::db::ColumnInfo& c : cat().table(QStringLiteral("Tank"))->columns)
        prepare("tank " + c.name, [&] { return sql::tables::TankField(cat(), c.name); });
    QStringList owner;
    for (const platform::db::ColumnInfo& c : cat().table(QStringLiteral("UserName"))->columns)
        owner << c.name;
    prepare("owner", [&] { return sql::copy::SetOwner(cat(), owner); });
    prepare("owner rows", [&] { return sql::copy::OwnerRows; });
    prepare("destination owner", [&] { return sql::copy::DestinationOwner; });
    prepare("tank types of tanks", [&] { return sql::copy::TankTypesOfTanks(); });

    for (const QString& sel : {QStringLiteral(" "), " WHERE Idx " + in + " "})
        prepare("dives" + sel, [&] { return sql::copy::SelectedDives(sel); });
    for (const QString& sel : {QStringLiteral(" "), " WHERE Dives.Idx " + in + " "}) {
        for (const char* t : {"Location", "Water", "Platform", "Bottom"})
            prepare(QString::fromLatin1(t) + " of dives' sites" + sel,
                    [&] { return sql::copy::LookupKeysOfSites(QString::fromLatin1(t), sel); });
        // Slots 1 to 3 are the three tanks a dive row can name.
        for (int n = 1; n <= 3; ++n)
            prepare(QStringLiteral("tank type of tank %1").arg(n) + sel,
                    [&] { return sql::copy::TankTypeKeysOfTanks(n, sel); });
    }
    // The floor checks that the loops above really produced the bulk of the builders' inputs.
    EXPECT_GT(prepared, 500u);
}

// The dive list in every order it can take, with and without a filter of bound keys.
TEST_F(BuiltStatements, DiveListInEveryOrder) {
    // The dive list is built on a dataset and the table helpers. Every orderable column is
    // prepared in both directions, with and without the key filter: four texts per column.
    platform::db::Dataset list(db);
    TLogbookTables tables(db);
    const TDiveList dives(list, tables);
    TKeyTable keys(db, QStringLiteral("fl_test_keys"));
    const QStringList columns = dives.OrderableColumns();
    // Over 60 columns shows that the list really spans the Dives columns and is not cut short.
    ASSERT_GT(columns.size(), 60);
    for (const QString& filter : {QString(), "WHERE Dives.Idx " + keys.In()})
        for (const QString& c : columns)
            for (const bool descending : {false, true})
                prepare(c + filter, [&] {
                    // Immersion is passed as the ordering term that follows the chosen column.
                    return dives.DiveListSqlFor(filter, " ORDER BY [" + c + "]", ", [Immersion]",
                                                descending);
                });
}

// The store writes any set of Dives columns.
TEST_F(BuiltStatements, StoredColumnSets) {
    // `every` collects all the columns, so each column is tried alone and then all of them at
    // once.
    TDiveRow every;
    for (const TDivesColumn& c : DivesColumns()) {
        TDiveRow one;
        // The value is left null; the row only has to name the column for the texts to be built.
        one.Set(c, QVariant());
        every.Set(c, QVariant());
        prepare(c.name() + " insert", [&] { return InsertDiveSql(one); });
        prepare(c.name() + " write", [&] { return WriteDiveColumnsSql(one); });
    }
    prepare("every insert", [&] { return InsertDiveSql(every); });
    prepare("every write", [&] { return WriteDiveColumnsSql(every); });
}

// Name and type pairs are compared in order, so a renamed, retyped, added or reordered column on
// either side fails.
TEST_F(LogbookStatements, DivesColumnsAreTheSchemasColumns) {
    const platform::db::TableInfo* table = db.catalogue().table(QStringLiteral("Dives"));
    ASSERT_TRUE(table);
    QStringList schema, described;
    for (const platform::db::ColumnInfo& c : table->columns)
        schema << c.name + QLatin1Char(' ') + QLatin1String(platform::db::fieldTypeName(c.type));
    for (const TDivesColumn& c : DivesColumns())
        described << c.name() + QLatin1Char(' ') +
                         QLatin1String(platform::db::fieldTypeName(c.Type));
    EXPECT_EQ(described, schema);
}

TEST_F(LogbookStatements, KeysAreBoundInChunks) {
    // The placeholder becomes as many numbered parameters as requested: two gives ":keys0,
    // :keys1".
    EXPECT_EQ(WithKeyParameters(QStringLiteral("x IN (:keys)"), 2), "x IN (:keys0, :keys1)");
    struct Case {
        std::size_t keys;
        std::vector<std::size_t> chunks;
    } cases[] = {{0, {}}, {1, {1}}, {500, {500}}, {1201, {500, 500, 201}}};
    for (const Case& c : cases) {
        std::vector<std::size_t> sizes;
        for (const auto& chunk : KeyChunks(std::vector<qint64>(c.keys, 7)))
            sizes.push_back(chunk.size());
        EXPECT_EQ(sizes, c.chunks) << c.keys;
    }

    // An empty list matches nothing.
    db.executeScript(R"(INSERT INTO "Dives" ("DiveNumber") VALUES (1))");
    platform::db::Statement none(db, WithKeyParameters(R"(SELECT COUNT(*) FROM "Dives" )"
                                                       R"(WHERE "Idx" IN (:keys))",
                                                       0));
    BindKeys(none, {});
    ASSERT_TRUE(none.step());
    EXPECT_EQ(none.integer(0), 0);
}

// More dives than one statement may name go in one delete, with their dependent rows.
TEST_F(LogbookStatements, DeletingManyDives) {
    // Dives 1 to 1300 are made, with markers on 1250 and 1300. Deleting 1 to 1299 takes three
    // chunks (500, 500, 299), and the marker of 1250 sits in the last of them.
    db.executeScript(R"(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n )"
                     R"(WHERE i < 1300) INSERT INTO "Dives" ("Idx", "DiveNumber") )"
                     R"(SELECT i, i FROM n;)"
                     R"(INSERT INTO "Marker" ("DiveIdx", "Idx") VALUES (1250, 100), (1300, 100))");
    std::vector<std::int32_t> keys;
    for (std::int32_t i = 1; i < 1300; ++i)
        keys.push_back(i);
    TLogbookTables(db).DeleteDivesByIdx(keys);
    // group_concat gives "1300" only when exactly that dive, and only its marker, remain.
    EXPECT_EQ(scalar(db, R"(SELECT group_concat("Idx") FROM "Dives")").toString(), "1300");
    EXPECT_EQ(scalar(db, R"(SELECT group_concat("DiveIdx") FROM "Marker")").toString(), "1300");
}

} // namespace
