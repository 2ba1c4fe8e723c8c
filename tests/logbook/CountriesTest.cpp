// The country tables and lookups, the item a stored country selects, and the diver details'
// transaction: Cancel restores, OK commits.

#include "logbook/details/Countries.h"
#include "core/base/AppContext.h"
#include "logbook/details/DiverDetails.h"
#include "support/DiveListFixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Names and codes must map both ways for every case, including countries since split or renamed.
// Lookups need the exact case and give empty text for anything unknown, as 'germany' and 'RS'
// show.
TEST(Countries, TableAndLookupsBothWays) {
    const QStringList& names = CountryNames();
    // ASSERT stops the test here, so the index checks below never read past a short list.
    ASSERT_EQ(names.size(), CountryCount);
    EXPECT_EQ(names[0], "Afghanistan");
    EXPECT_EQ(names[1], QString::fromUtf8("Åland Islands"));
    EXPECT_EQ(names.last(), "Zimbabwe");
    struct Case {
        const char* Name;
        const char* Code;
    } const cases[] = {{"Germany", "DE"},
                       {"Serbia and Montenegro", "CS"},
                       {"Netherlands Antilles", "AN"},
                       {"Korea, Republic of", "KR"},
                       {"Virgin Islands, U.S.", "VI"},
                       {"Cote d'Ivoire", "CI"},
                       {"Guinea", "GN"},
                       {"Guinea-Bissau", "GW"}};
    for (const Case& c : cases) {
        EXPECT_EQ(CountryNameToCode(c.Name), c.Code) << c.Name;
        EXPECT_EQ(CountryCodeToName(c.Code), c.Name) << c.Code;
        EXPECT_EQ(CountryCodeToEnglishName(c.Code), c.Name) << c.Code;
    }
    EXPECT_EQ(CountryCodeToEnglishName("CS"), "Serbia and Montenegro");
    EXPECT_EQ(CountryNameToCode("germany"), "");
    EXPECT_EQ(CountryNameToCode(""), "");
    EXPECT_EQ(CountryCodeToName("RS"), ""); // Serbia came later
    EXPECT_EQ(CountryCodeToName("GG"), "");
    EXPECT_EQ(CountryCodeToName(""), "");
}

// A name that begins a longer one, as Guinea begins Guinea-Bissau, must pick its own entry. The
// third argument is the stored field's width, and Dominica fills its 8 exactly.
TEST(Countries, StoredTextSelectsItsExactMatchFirst) {
    const QStringList& names = CountryNames();
    EXPECT_EQ(CountryItemFor(names, "Guinea", 50), names.indexOf("Guinea"));
    EXPECT_EQ(CountryItemFor(names, "Niger", 50), names.indexOf("Niger"));
    EXPECT_EQ(CountryItemFor(names, "Dominica", 8), names.indexOf("Dominica"));
    // A name cut to a 20-character field selects the full name.
    const QString longest = "South Georgia and the South Sandwich Islands";
    // The stored text holds only the first 20 characters, so it is matched as the start of the
    // full name rather than as a whole name.
    EXPECT_EQ(CountryItemFor(names, longest.left(20), 20), names.indexOf(longest));
    EXPECT_EQ(CountryItemFor(names, "Atlantis", 50), -1);
    EXPECT_EQ(CountryItemFor(names, "", 50), -1);
}

class DiverDetailsTest : public ::testing::Test {
protected:
    // Each test starts from one UserName row in a new logbook file, so one test's changes never
    // reach the next.
    void SetUp() override {
        fixture::createLogbook(db, dir.filePath("details.flb"));
        fixture::insert(
            db, "UserName",
            {{"Text", "Me"}, {"Sex", 1}, {"Street", "Old Road 1"}, {"Citizenship", "DE"}});
    }
    QString stored(const char* field) {
        return fixture::scalar(db, QStringLiteral("SELECT \"%1\" FROM UserName").arg(field))
            .toString();
    }
    TAppContext context; // the logbook key is a setting
    QTemporaryDir dir;
    platform::db::Connection db;
};

// Edits are written at once, since the stored Street already reads the new value before Cancel.
// They sit in a transaction that Cancel rolls back and Ok commits, and either way none is left
// open.
TEST_F(DiverDetailsTest, CancelRestoresAndOkCommits) {
    {
        TDiverDetails details(db);
        EXPECT_EQ(details.CitizenshipName(), "Germany");
        details.SetValue("Sex", 2);
        details.SetValue("Street", "New Road 2");
        details.SetCitizenshipName("Switzerland");
        EXPECT_EQ(stored("Street"), "New Road 2");
        details.Cancel();
    }
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(stored("Sex"), "1");
    EXPECT_EQ(stored("Street"), "Old Road 1");
    EXPECT_EQ(stored("Citizenship"), "DE");
    {
        TDiverDetails details(db);
        details.SetValue("Sex", 3);
        details.SetCitizenshipName("Atlantis"); // not in the table: nothing written
        details.SetCitizenshipName("Switzerland");
        details.Ok();
    }
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(stored("Sex"), "3");
    EXPECT_EQ(stored("Citizenship"), "CH");
}

// Inside an outer transaction, Cancel undoes only the details' own edits and Ok leaves the outer
// transaction open, so the kept street is final only once the outer one commits.
TEST_F(DiverDetailsTest, NestsInTheTransactionOfTheOptionsDialog) {
    platform::db::Transaction options(db);
    {
        TDiverDetails details(db);
        details.SetValue("Street", "Cancelled Road");
        details.Cancel();
    }
    EXPECT_EQ(stored("Street"), "Old Road 1");
    {
        TDiverDetails details(db);
        details.SetValue("Street", "Kept Road");
        details.Ok();
    }
    EXPECT_TRUE(db.inTransaction());
    options.commit(); // the outer transaction is still there to end
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(stored("Street"), "Kept Road");
}

// A value too long for its field must be refused with an error that names the field but not the
// value, and setting the key column Idx must throw.
TEST_F(DiverDetailsTest, ErrorsNeverCarryTheValue) {
    TDiverDetails details(db);
    const QString secret = "1234-SECRET-LICENCE-NUMBER-TOO-LONG";
    try {
        details.SetValue("DivingLicenseNo", secret); // longer than the field's 20 characters
        FAIL() << "the field's size was not enforced";
    } catch (const platform::db::Error& e) {
        EXPECT_FALSE(QString::fromUtf8(e.what()).contains("SECRET"));
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("DivingLicenseNo"));
    }
    EXPECT_THROW(details.SetValue("Idx", 5), platform::db::Error);
}

} // namespace
