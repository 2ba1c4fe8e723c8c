// The diver details dialog on a small logbook: Cancel restores what was changed, OK commits it;
// the country list selects its exact match first and keeps a stored text it does not know.

#include "logbook/details/ui/UserDetailsForm.h"
#include "core/base/AppContext.h"
#include "logbook/details/Countries.h"
#include "support/DiveListFixture.h"
#include "support/ui/FormsTestApp.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace {

class UserDetailsFormTest : public FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        fixture::createLogbook(db, dir.filePath("details.flb"));
        fixture::insert(db, "UserName",
                        {{"Text", "Me"},
                         {"Sex", 1},
                         {"Street", "Old Road 1"},
                         {"Citizenship", "XX"},
                         {"Country", "Atlantis"}});
    }
    QString stored(const char* field) {
        return fixture::scalar(db, QStringLiteral("SELECT \"%1\" FROM UserName").arg(field))
            .toString();
    }
    QTemporaryDir dir;
    platform::db::Connection db;
};

TEST_F(UserDetailsFormTest, CancelRestoresTheSexAndTheStreet) {
    TUserDetailsForm form(db, nullptr, nullptr);
    EXPECT_EQ(form.ComboBox1->currentIndex(), 1);
    EXPECT_EQ(form.ComboBox2->currentIndex(), -1); // a code the table lacks
    EXPECT_EQ(form.DBComboBox1->currentText(), "Atlantis");
    EXPECT_EQ(form.DBComboBox1->count(), CountryCount + 1);
    form.ComboBox1->setCurrentIndex(2);
    emit form.ComboBox1->activated(2);
    QTest::keyClicks(form.Edit("Street"), "X");
    EXPECT_EQ(stored("Sex"), "2");
    EXPECT_EQ(stored("Street"), "Old Road 1X");
    form.ButtonCancelClick();
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(stored("Sex"), "1");
    EXPECT_EQ(stored("Street"), "Old Road 1");
    EXPECT_EQ(stored("Citizenship"), "XX");
}

TEST_F(UserDetailsFormTest, OkCommitsTheChanges) {
    {
        TUserDetailsForm form(db, nullptr, nullptr);
        const int guinea = form.ComboBox2->findText("Guinea");
        form.ComboBox2->setCurrentIndex(guinea);
        emit form.ComboBox2->activated(guinea);
        form.DBComboBox1->setCurrentIndex(form.DBComboBox1->findText("Guinea"));
        form.ButtonOKClick();
    }
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(stored("Citizenship"), "GN");
    EXPECT_EQ(stored("Country"), "Guinea");
    // Reopened, the stored country selects itself, not the longer name it begins.
    TUserDetailsForm again(db, nullptr, nullptr);
    EXPECT_EQ(again.DBComboBox1->currentText(), "Guinea");
    EXPECT_EQ(again.ComboBox2->currentText(), "Guinea");
    EXPECT_EQ(again.DBComboBox1->count(), CountryCount);
}

TEST(FillCountryCombo, SelectsExactFirstThenCutNameThenAddsTheStoredText) {
    formsTestApp();
    QComboBox combo;
    combo.setEditable(true);
    FillCountryCombo(combo, "Niger", 50);
    EXPECT_EQ(combo.currentText(), "Niger");
    FillCountryCombo(combo, QString("South Georgia and the South Sandwich Islands").left(20), 20);
    EXPECT_EQ(combo.currentText(), "South Georgia and the South Sandwich Islands");
    EXPECT_EQ(combo.count(), CountryCount);
    FillCountryCombo(combo, "", 50);
    EXPECT_EQ(combo.currentIndex(), -1);
    FillCountryCombo(combo, "Atlantis", 50);
    EXPECT_EQ(combo.currentText(), "Atlantis");
    EXPECT_EQ(combo.count(), CountryCount + 1);
}

} // namespace
