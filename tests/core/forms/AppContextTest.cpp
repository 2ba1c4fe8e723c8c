/*
 * Tests that TAppContext works as a stack of current contexts. Creating one makes it current with
 * default settings and its own prompts. Destroying it brings back the outer context unchanged and
 * takes along everything it owned. A second test builds the program's forms and modules under one
 * context and records the order in which its destruction removes them.
 */
#include "core/base/AppContext.h"
#include "core/base/LocaleFormats.h"
#include "core/data/DataModul.h"
#include "core/ui/Main.h"
#include "core/ui/SetUnits.h"
#include "core/ui/UserName.h"
#include "core/units/Units.h"
#include "link/session/LinkSession.h"
#include "link/ui/LinkForms.h"
#include "link/ui/LinkMonitorWindow.h"
#include "link/ui/TransferSettingsDialog.h"
#include "link/ui/TransferWindow.h"
#include "logbook/ui/ImageViewer.h"
#include "support/ui/FormsTestApp.h"

#include <QStringList>

// The outer context gets values that differ from the defaults, so any leak into the inner context,
// or back out of it, shows up in the checks.
TEST_F(FormsTest, ContextsNestAndTheInnerOneEndsCleanly) {
    platform::ScriptedPrompts outerPrompts, innerPrompts;
    context.UsePrompts(outerPrompts);
    context.Units.LengthUnit = 1;
    context.Switches.LogbookFileName = "outer.flb";
    context.SetProgramFolder("/outer/");
    context.Locale.DecimalSeparator = ',';
    {
        TAppContext inner(innerPrompts);
        EXPECT_EQ(&AppContext(), &inner);
        EXPECT_EQ(LengthUnit(), 0) << "a fresh context starts from the defaults";
        EXPECT_EQ(AppContext().Switches.LogbookFileName, QString());
        inner.Units.LengthUnit = 1;
        inner.Switches.LogbookFileName = "inner.flb";
        inner.SetProgramFolder("/inner/");
        inner.Locale.DecimalSeparator = ';';
        EXPECT_EQ(AppContext().Switches.LogbookFileName, "inner.flb");
        EXPECT_EQ(AppContext().ProgramFolder(), "/inner/");
        EXPECT_EQ(localeFormats().DecimalSeparator, ';');
        prompts().error("inner");
        // The data module goes into the inner context's slot, so it must be gone once the inner
        // scope ends.
        Own(inner.DiveData, std::make_unique<TDiveData>(inner));
        EXPECT_NE(DiveData(), nullptr);
    }
    EXPECT_EQ(&AppContext(), &context);
    EXPECT_EQ(LengthUnit(), 1);
    EXPECT_EQ(AppContext().Switches.LogbookFileName, "outer.flb");
    EXPECT_EQ(AppContext().ProgramFolder(), "/outer/");
    EXPECT_EQ(localeFormats().DecimalSeparator, ',');
    EXPECT_EQ(DiveData(), nullptr) << "the inner context's module went with it";
    prompts().error("outer");
    // Each prompt went to the context that was current when it was shown.
    EXPECT_EQ(innerPrompts.texts("error"), QStringList{"inner"});
    EXPECT_EQ(outerPrompts.texts("error"), QStringList{"outer"});
}

TEST_F(FormsTest, OwnedFormsAndModulesGoInTheReverseOrderOfCreation) {
    QStringList destroyed;
    {
        TAppContext owner;
        // Connects the destroyed signal to a recorder. The list is declared outside the block, so
        // it is still alive when the owner's objects are destroyed at the closing brace.
        const auto track = [&](QObject* object, const char* name) {
            QObject::connect(object, &QObject::destroyed,
                             [&destroyed, name] { destroyed << name; });
        };
        TMainForm* main = Own(owner, std::make_unique<TMainForm>());
        track(main, "MainForm");
        track(Own(owner, std::make_unique<TUserNameForm>(main)), "UserNameForm");
        // This call creates the link session and both transfer windows, which are then reached
        // through their accessor functions for tracking.
        CreateTransferForms(owner, main);
        track(LinkSession(), "LinkSession");
        track(TransferSettingsDialog(), "TransferSettingsDialog");
        track(TransferDialog(), "TransferDialog");
        track(Own(owner.DiveData, std::make_unique<TDiveData>(owner)), "DiveData");
        track(Own(owner, std::make_unique<TSetUnitsForm>(main)), "SetUnitsForm");
        track(Own(owner, std::make_unique<TImageViewForm>(main)), "ImageViewForm");
        // The monitor window is created last, so it is the first one expected to be destroyed.
        CreateLinkMonitorForm(owner, main);
        track(IrDAMonitorDialog(), "IrDAMonitorDialog");
        EXPECT_EQ(MainForm(), main);
        EXPECT_NE(ImageViewForm(), nullptr);
        EXPECT_NE(TransferDialog(), nullptr);
    }
    // The windows created before the data module go after it; the link goes after every window
    // that shows it.
    EXPECT_EQ(destroyed, (QStringList{"IrDAMonitorDialog", "ImageViewForm", "SetUnitsForm",
                                      "DiveData", "TransferDialog", "TransferSettingsDialog",
                                      "UserNameForm", "MainForm", "LinkSession"}));
}
