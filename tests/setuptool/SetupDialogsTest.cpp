// The firmware wizard and the language disclaimer offscreen, driven through their controls.

#include "platform/dialogs/Prompts.h"
#include "setuptool/ui/LangDisclaimerForm.h"
#include "setuptool/ui/WaitForm.h"
#include "setuptool/ui/WizardForm.h"
#include "support/ui/WaysOut.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <gtest/gtest.h>

namespace {

// Each test gets a new wizard whose messages go to the scripted prompts, where the tests read
// them.
struct Wizard : ::testing::Test {
    platform::ScriptedPrompts prompts;
    TWizardForm form{prompts};

    template <typename T> T* Child(const char* name) {
        T* child = form.findChild<T*>(QLatin1String(name));
        // A missing child is reported as a failure naming it, but null is still returned, so the
        // calling line then fails on its own.
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QPushButton* Next() { return Child<QPushButton>("NextButton"); }
    int Step() { return Child<QStackedWidget>("Notebook")->currentIndex(); }
    // Types the code and presses Apply, the same way a user would.
    void Apply(const QString& code) {
        Child<QLineEdit>("eSecurity")->setText(code);
        Child<QPushButton>("ApplyButton")->click();
    }
};

TEST_F(Wizard, AWrongCodeEmptiesTheFieldAndTheRightOneEnablesNext) {
    EXPECT_FALSE(Next()->isEnabled());
    EXPECT_FALSE(Child<QPushButton>("BackButton")->isEnabled());
    // A wrong code empties the field and leaves Next off.
    Apply("724");
    EXPECT_EQ(Child<QLineEdit>("eSecurity")->text(), "");
    EXPECT_FALSE(Next()->isEnabled());
    Apply("742");
    EXPECT_TRUE(Next()->isEnabled());
    // An accepted code is replaced in the field by a fixed mask, and Next is enabled.
    EXPECT_EQ(Child<QLineEdit>("eSecurity")->text(), "XXXXXXXXXX");
}

TEST_F(Wizard, TheConfirmationGatesTheSafetyPageAndGoingBackClearsTheCode) {
    Apply("742");
    Next()->click();
    EXPECT_EQ(Step(), 1);
    EXPECT_FALSE(Next()->isEnabled());
    // The confirmation turns Next on when ticked and off again when unticked.
    Child<QCheckBox>("cbConfirm")->click();
    EXPECT_TRUE(Next()->isEnabled());
    Child<QCheckBox>("cbConfirm")->click();
    EXPECT_FALSE(Next()->isEnabled());

    Child<QPushButton>("BackButton")->click();
    EXPECT_EQ(Step(), 0);
    // Going back to the first step clears the accepted code, so Apply has to be used again before
    // Next.
    EXPECT_EQ(Child<QLineEdit>("eSecurity")->text(), "");
    EXPECT_FALSE(Next()->isEnabled());
}

TEST_F(Wizard, ContinueOnTheLastPageFinishesWithOk) {
    Apply("742");
    Next()->click();
    Child<QCheckBox>("cbConfirm")->click();
    Next()->click();
    EXPECT_EQ(Step(), 2);
    EXPECT_TRUE(Next()->isEnabled());
    // Leaving the confirmation step unticks the box. This is why Next is off again when the test
    // returns to step 1.
    EXPECT_FALSE(Child<QCheckBox>("cbConfirm")->isChecked());
    Next()->click();
    EXPECT_EQ(Step(), 3);
    // Only the last step labels Next as "Continue"; going back restores the "Next" label.
    EXPECT_EQ(Next()->text(), "&Continue >");
    Child<QPushButton>("BackButton")->click();
    EXPECT_EQ(Next()->text(), "&Next >");
    EXPECT_TRUE(Next()->isEnabled());
    Child<QPushButton>("BackButton")->click();
    EXPECT_EQ(Step(), 1);
    EXPECT_FALSE(Next()->isEnabled());
    Child<QCheckBox>("cbConfirm")->click();
    // Three clicks go from step 1 to step 2, then to step 3, and the last one (Continue) accepts
    // the dialog.
    Next()->click();
    Next()->click();
    Next()->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

// Every way out cancels as the Cancel button does: good bye, and Rejected.
TEST_F(Wizard, EveryWayOutSaysGoodByeAndRejects) {
    // WaysOut is handed a lambda that presses Cancel and gives named ways to close the form. Each
    // way must end the same way Cancel does.
    for (const auto& [name, wayOut] :
         WaysOut([this](QWidget&) { Child<QPushButton>("CancelButton")->click(); })) {
        SCOPED_TRACE(name);
        // The same form and prompts are used for every way, so earlier messages are cleared first
        // and only this way's good-bye is counted.
        prompts.clear();
        // Shown again because the previous way hid it.
        form.show();
        wayOut(form);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(prompts.texts("information"),
                  QStringList{"Complete your firmware upgrade another time. Good Bye."});
        EXPECT_EQ(form.result(), QDialog::Rejected);
    }
}

TEST(WaitWindow, StaysUntilTheWaitEnds) {
    QWidget owner;
    owner.show();
    std::unique_ptr<TWaitForm> wait = ShowClosingWait(&owner);
    // Escape leaves the closing wait window open.
    PressEscape(*wait);
    EXPECT_TRUE(wait->isVisible());
}

TEST(LanguageDisclaimer, ContinueNeedsBothBoxes) {
    TLangDisclaimerForm form;
    // The language text is set before any box is clicked. The button needs both boxes ticked, and
    // unticking either one turns it off again.
    form.SetLanguageTexts("Svenska");
    auto* ok = form.findChild<QPushButton*>("bOk");
    auto* confirm = form.findChild<QCheckBox*>("cbConfirm");
    auto* understand = form.findChild<QCheckBox*>("cbUnderstand");
    EXPECT_FALSE(ok->isEnabled());
    confirm->click();
    EXPECT_FALSE(ok->isEnabled());
    understand->click();
    EXPECT_TRUE(ok->isEnabled());
    confirm->click();
    EXPECT_FALSE(ok->isEnabled());
}

} // namespace
