/*
 * Drives the options dialog TUserNameForm and reads back what it applied through ProgramOptions(),
 * ApplicationHints() and the stored settings. The form applies each change as it is made, so
 * Cancel has to undo those changes and OK has to store them. The cases also cover the digits-only
 * maximum field and the dialog keys it must pass on, and check that only a dialog that was shown
 * stores its placement. Each case builds its own form, and one resets context.Options so that a
 * second form can only take its values from the stored settings.
 */
#include "core/base/settings/SettingsSections.h"
#include "core/ui/HintFilter.h"
#include "core/ui/UserName.h"
#include "platform/settings/FormStorage.h"
#include "support/ui/FormsTestApp.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

TEST_F(FormsTest, OptionsCancelRestoresEveryBox) {
    TUserNameForm form;
    QSignalSpy closed(&form, &TUserNameForm::OptionsClosed);
    EXPECT_EQ(ProgramOptions(), TProgramOptions{}); // first start: the design defaults
    form.show();
    // Every box is clicked away from its default, and the maximum is moved to 42, so reject has a
    // change to undo in every field.
    for (const auto& s : OptionSwitches())
        form.Box(s.name)->click();
    form.UpDownMax->SetPosition(42);
    // The hints switch is already off before reject, so it takes effect at the click, not at OK.
    EXPECT_FALSE(ApplicationHints());
    EXPECT_FALSE(form.LabelMax->isEnabled()); // Generate off
    EXPECT_FALSE(ProgramOptions().AlarmAscent);
    form.reject();
    for (const auto& s : OptionSwitches())
        EXPECT_EQ(form.Box(s.name)->isChecked(), TProgramOptions{}.*s.field) << s.name;
    EXPECT_EQ(ProgramOptions(), TProgramOptions{});
    EXPECT_EQ(form.EditMax->text(), "100");
    EXPECT_TRUE(ApplicationHints());         // follows the restored box
    EXPECT_TRUE(form.LabelMax->isEnabled()); // and so does the maximum field
    EXPECT_EQ(closed.count(), 1);            // the dive window reloads its dive
    // A second close, this time by OK, emits OptionsClosed again.
    form.show();
    form.accept();
    EXPECT_EQ(closed.count(), 2);
}

TEST_F(FormsTest, OptionsOkKeepsAndStoresTheChanges) {
    {
        TUserNameForm form;
        form.show();
        form.Box("AlarmCNS75")->click();
        form.LabelSaveUnused->setAttribute(Qt::WA_UnderMouse);
        QTest::mouseClick(form.LabelSaveUnused, Qt::LeftButton);
        EXPECT_TRUE(form.Box("CheckBoxSaveUnused")->isChecked());
        form.accept();
        // The click turned off a box that was on by default, and accept kept it off.
        EXPECT_FALSE(ProgramOptions().AlarmCNS75);
    }
    // The form was destroyed at the end of the block above, and it stored the text False.
    EXPECT_EQ(ReadRegString("\\UserName", "AlarmCNS75_Checked"), "False");
    // With the options back at their defaults, the next form can only get the change from the
    // stored settings.
    context.Options = TProgramOptions{};
    TUserNameForm again;
    EXPECT_FALSE(again.Box("AlarmCNS75")->isChecked());
    EXPECT_FALSE(ProgramOptions().AlarmCNS75);
    EXPECT_TRUE(ProgramOptions().CheckBoxSaveUnused);
}

TEST_F(FormsTest, MaximumFieldTakesDigitsOnlyAndEmptyGivesOne) {
    TUserNameForm form;
    form.show();
    QApplication::setActiveWindow(&form);
    form.Box("CheckBoxGenerate")->setChecked(false);
    EXPECT_TRUE(form.EditMax->isEnabled()); // greyed but still typeable
    EXPECT_FALSE(form.UpDownMax->isEnabled());
    form.EditMax->setFocus();
    form.EditMax->selectAll();
    // Non-digits, including the minus, are dropped as they are typed: 7x-3 leaves 73, and each
    // digit reaches the options at once.
    QTest::keyClicks(form.EditMax, "7x-3");
    EXPECT_EQ(form.EditMax->text(), "73");
    EXPECT_EQ(ProgramOptions().UpDownMax, 73);
    form.EditMax->clear();
    // Clearing the field does not emit editingFinished, so it is sent by hand. The empty field
    // then becomes 1.
    emit form.EditMax->editingFinished();
    EXPECT_EQ(form.EditMax->text(), "1");
    EXPECT_EQ(ProgramOptions().UpDownMax, 1);
    form.reject();
}

// The digits-only rule must not keep the dialog's own keys from the field: a diver tabbing through
// the options would be stuck in it, and Escape would not close the window.
TEST_F(FormsTest, MaximumFieldPassesTheDialogKeysOn) {
    struct Case {
        Qt::Key key;
        bool leavesField;
        bool closesDialog;
    };
    const Case cases[] = {
        {Qt::Key_Tab, true, false},
        {Qt::Key_Backtab, true, false},
        {Qt::Key_Escape, true, true},
    };
    for (const Case& c : cases) {
        TUserNameForm form;
        form.show();
        QApplication::setActiveWindow(&form);
        form.EditMax->setFocus();
        ASSERT_TRUE(form.EditMax->hasFocus());
        QTest::keyClick(form.EditMax, c.key);
        EXPECT_EQ(!form.EditMax->hasFocus() || !form.isVisible(), c.leavesField) << c.key;
        EXPECT_EQ(!form.isVisible(), c.closesDialog) << c.key;
        EXPECT_EQ(form.EditMax->text(), "100") << c.key;
        if (form.isVisible())
            form.reject();
    }
}

TEST_F(FormsTest, OnlyAShownOptionsDialogStoresItsPlacement) {
    platform::settings::FormStorage stored(UserSettings(), UserNameSection);
    stored.writePlacement({300, 200, 500, 400, platform::settings::ShowCmd::Normal});
    { TUserNameForm never; }
    ASSERT_TRUE(stored.readPlacement());
    EXPECT_EQ(stored.readPlacement()->left, 300); // a run that never showed it keeps the last one
    QRect where;
    {
        TUserNameForm shown;
        shown.show();
        shown.move(120, 90);
        where = shown.geometry();
        shown.reject();
    }
    const auto p = stored.readPlacement();
    ASSERT_TRUE(p);
    EXPECT_EQ(QRect(p->left, p->top, p->width, p->height), where);
}
