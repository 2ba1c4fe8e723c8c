// The diver details dialog on a small logbook: Cancel restores what was changed, OK commits it;
// the country list selects its exact match first and keeps a stored text it does not know.

#include "logbook/details/ui/UserDetailsForm.h"
#include "core/base/AppContext.h"
#include "core/ui/UserName.h"
#include "logbook/details/Countries.h"
#include "platform/db/Dataset.h"
#include "support/DiveListFixture.h"
#include "support/ui/FormsTestApp.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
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

// The details dialog is opened from the options window; each keeps what its own OK stored
// whatever the other's Cancel does, and a nickname typed before the details stays typed.
TEST_F(UserDetailsFormTest, EachDialogKeepsWhatTheOtherOneStored) {
    struct Case {
        bool detailsOk;
        bool optionsOk;
        const char* street;
        const char* nickname;
    } const cases[] = {
        {true, false, "Old Road 1X", "Me"},
        {true, true, "Old Road 1X", "MeToo"},
        {false, true, "Old Road 1", "MeToo"},
        {false, false, "Old Road 1", "Me"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.detailsOk) + " " + std::to_string(c.optionsOk));
        platform::db::Dataset userName(db);
        userName.setTable("UserName");
        TUserNameForm options;
        options.SetUserNameTable(&userName);
        options.SetDetailsHandler([&](QWidget* parent) {
            TUserDetailsForm details(db, &userName, parent);
            QTest::keyClicks(details.Edit("Street"), "X");
            c.detailsOk ? details.ButtonOKClick() : details.ButtonCancelClick();
        });
        options.show();
        options.DBEdit1->end(false);
        QTest::keyClicks(options.DBEdit1, "Too");
        options.ButtonDetails->click();
        EXPECT_EQ(options.DBEdit1->text(), "MeToo");
        (c.optionsOk ? options.ButtonOK : options.ButtonCancel)->click();
        EXPECT_FALSE(db.inTransaction());
        EXPECT_EQ(stored("Street"), c.street);
        EXPECT_EQ(stored("Text"), c.nickname);
        db.executeScript("UPDATE UserName SET Street = 'Old Road 1', Text = 'Me'");
    }
}

// The diver's country typed or pasted longer than the column is refused naming the field and its
// length, the stored country kept and shown again, never cut without a word.
TEST_F(UserDetailsFormTest, ACountryTooLongIsRefusedAndTheStoredOneKept) {
    platform::ScriptedPrompts prompts;
    TAppContext scripted{prompts};
    TUserDetailsForm form(db, nullptr, nullptr);
    QLineEdit* edit = form.DBComboBox1->lineEdit();
    edit->selectAll();
    QApplication::clipboard()->setText(QString(54, QLatin1Char('x')));
    QTest::keySequence(edit, QKeySequence::Paste);
    EXPECT_EQ(prompts.texts("error"),
              QStringList{"Country: the text is longer than 50 characters."});
    EXPECT_EQ(form.DBComboBox1->currentText(), "Atlantis");
    EXPECT_EQ(stored("Country"), "Atlantis");
    prompts.clear();
    QTest::keyClicks(edit, QString(50 - 8, QLatin1Char('y')));
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join("|").toStdString();
    QTest::keyClicks(edit, "z");
    EXPECT_EQ(prompts.texts("error"),
              QStringList{"Country: the text is longer than 50 characters."});
    form.ButtonOKClick();
    EXPECT_EQ(stored("Country"), "Atlantis" + QString(42, QLatin1Char('y')));
}

// The date of birth takes the ISO form and the locale's short form, shows which it expects, and
// refuses anything else naming the field, the stored date kept.
TEST_F(UserDetailsFormTest, TheDateOfBirthTakesIsoAndTheShortFormAndRefusesTheRest) {
    platform::ScriptedPrompts prompts;
    TAppContext scripted{prompts};
    scripted.Locale.ShortDateFormat = "dd.MM.yyyy";
    scripted.Locale.DateSeparator = '.';
    const double born = double(QDate(1899, 12, 30).daysTo(QDate(1980, 3, 12)));
    struct Case {
        QString text;
        std::optional<double> stored; // none: refused, the earlier date kept
    } const cases[] = {
        {"1980-03-12", born},
        // Nobody is born after today.
        {"2030-01-01", std::nullopt},
        {QDate::currentDate().addDays(1).toString(Qt::ISODate), std::nullopt},
        {"12.03.1980", born},
        {" 12.03.1980 ", born},
        {"12 Mar 1980", born},
        {"1980-3-12", born},
        {"abc", std::nullopt},
        {"1980-13-45", std::nullopt},
        {"12.03.1980 x", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        platform::db::Statement(db, "UPDATE UserName SET DateOfBirth = 1").execute();
        prompts.clear();
        TUserDetailsForm form(db, nullptr, nullptr);
        QLineEdit* birth = form.Edit("DateOfBirth");
        ASSERT_NE(birth, nullptr);
        EXPECT_TRUE(birth->placeholderText().contains("yyyy-mm-dd"))
            << birth->placeholderText().toStdString();
        EXPECT_TRUE(birth->placeholderText().contains("dd.mm.yyyy"))
            << birth->placeholderText().toStdString();
        birth->setText(c.text);
        emit birth->editingFinished();
        if (c.stored) {
            EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join("|").toStdString();
            EXPECT_DOUBLE_EQ(stored("DateOfBirth").toDouble(), *c.stored);
        } else {
            ASSERT_EQ(prompts.texts("error").size(), 1) << prompts.texts().join("|").toStdString();
            EXPECT_TRUE(prompts.texts("error")[0].startsWith("Date of birth:"));
            EXPECT_EQ(stored("DateOfBirth"), "1");
        }
        form.ButtonOKClick();
        // Reopened, the window shows what is stored.
        TUserDetailsForm again(db, nullptr, nullptr);
        EXPECT_EQ(again.Edit("DateOfBirth")->text(),
                  c.stored ? QStringLiteral("12.03.1980") : QStringLiteral("31.12.1899"));
    }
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
