// The main window's store routine on the open logbook: dives land in the dive list, which is
// renumbered and usable again, and the status area's progress bar is put away.

#include "core/base/AppContext.h"
#include "core/ui/Main.h"
#include "demodives/SyntheticDives.h"
#include "support/FakeCalc.h"
#include "support/LogbookFixture.h"
#include "support/ui/FormsTestApp.h"

#include <QProgressBar>

TEST_F(FormsTest, MainWindowStoresADownload) {
    platform::ScriptedPrompts prompts;
    TAppContext context(prompts);
    context.CalcFactory = fakeCalcFactory();
    QTemporaryDir dir;
    const QString file = dir.filePath("store.flb");
    TDiveData* opened = OpenNewContextLogbook(context, file);
    ASSERT_NE(opened, nullptr) << prompts.texts().join("|").toStdString();
    TDiveData& data = *opened;
    TMainForm main;
    main.show();

    demodives::TSyntheticDive a, b;
    a.Counter = 1000;
    b.Counter = 2000;
    TDCIdent ident;
    ident.ModelCode = 16;
    ident.SerialNumber = 5;
    ident.DeviceClock = 172800;
    const QByteArray image = demodives::SyntheticImage({a, b});
    EXPECT_EQ(main.StoreDownloadedDives(image, ident, 45000, {}, 30, -1, true, true), 2);
    EXPECT_TRUE(prompts.log().empty()) << prompts.texts().join("|").toStdString();
    EXPECT_FALSE(data.tblDive.controlsDisabled());
    EXPECT_FALSE(main.ProgressBarDB->isVisible());
    EXPECT_FALSE(data.Connection.inTransaction());
    data.tblDive.refresh();
    EXPECT_EQ(data.tblDive.recordCount(), 2);
    // The dive list shows when each dive surfaced.
    const auto at = [&](int row, const char* name) {
        return data.tblDive.valueAt(row, data.tblDive.field(name).index()).toDouble();
    };
    for (int row = 0; row < 2; ++row) {
        EXPECT_GT(at(row, "DiveTime"), 0);
        EXPECT_NEAR(at(row, "OutTime"), at(row, "Immersion") + at(row, "DiveTime"), 1e-9);
    }
    // The same download again adds nothing.
    EXPECT_EQ(main.StoreDownloadedDives(image, ident, 45000, {}, 30, -1, true, true), 0);
}
