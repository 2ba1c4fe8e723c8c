// The logbook's gathered statements against the schema script, and lists of keys bound as
// parameters.

#include "core/data/DivesColumns.h"
#include "core/data/LogbookTables.h"
#include "core/data/statements/DivesStatements.h"
#include "core/data/statements/KeyList.h"
#include "core/data/statements/LookupStatements.h"
#include "core/data/statements/MarkerStatements.h"
#include "core/data/statements/RelationStatements.h"
#include "support/DiveListFixture.h"

using fixture::scalar;

namespace {

class LogbookStatements : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        fixture::createLogbook(db, dir.filePath("t.flb"));
    }
    QTemporaryDir dir;
    platform::db::Connection db;
};

// A misspelt table or column, or a text the engine refuses, fails here rather than in use.
TEST_F(LogbookStatements, EveryStatementPreparesOnTheSchema) {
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
    EXPECT_GT(prepared, 30u);
}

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
    db.executeScript(R"(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n )"
                     R"(WHERE i < 1300) INSERT INTO "Dives" ("Idx", "DiveNumber") )"
                     R"(SELECT i, i FROM n;)"
                     R"(INSERT INTO "Marker" ("DiveIdx", "Idx") VALUES (1250, 100), (1300, 100))");
    std::vector<std::int32_t> keys;
    for (std::int32_t i = 1; i < 1300; ++i)
        keys.push_back(i);
    TLogbookTables(db).DeleteDivesByIdx(keys);
    EXPECT_EQ(scalar(db, R"(SELECT group_concat("Idx") FROM "Dives")").toString(), "1300");
    EXPECT_EQ(scalar(db, R"(SELECT group_concat("DiveIdx") FROM "Marker")").toString(), "1300");
}

} // namespace
