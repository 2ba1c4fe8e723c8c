// The link windows come back where the user left them.

#include "core/base/Registry.h"
#include "link/Download.h"
#include "link/LinkMonitor.h"
#include "link/ui/LinkMonitorWindow.h"
#include "link/ui/TransferSettingsDialog.h"
#include "link/ui/TransferWindow.h"
#include "platform/settings/FormStorage.h"
#include "support/ui/FormsTestApp.h"

#include <functional>
#include <memory>

TEST_F(FormsTest, LinkWindowsRememberTheirPlacement) {
    TLinkMonitor monitor{TLinkTiming{}};
    TDownload download(monitor);
    struct Case {
        QString section;
        std::function<std::unique_ptr<QDialog>()> make;
    } cases[] = {
        {IrDAMonitorSection, [&] { return std::make_unique<TIrDAMonitorDialog>(monitor); }},
        {TransferSection, [&] { return std::make_unique<TTransferDialog>(download, monitor); }},
        {TransferSettingsSection, [] { return std::make_unique<TTransferSettingsDialog>(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section.toStdString());
        platform::settings::FormStorage stored(UserSettings(), c.section);
        QRect where;
        {
            auto window = c.make();
            window->show();
            window->move(140, 110);
            where = window->geometry();
            window->hide();
        }
        const auto p = stored.readPlacement();
        ASSERT_TRUE(p);
        EXPECT_EQ(QRect(p->left, p->top, p->width, p->height), where);

        auto again = c.make();
        again->show();
        EXPECT_EQ(again->geometry(), where);
        again->hide();
        // Shown again, it goes where the store says, not where it was last.
        stored.writePlacement(
            {200, 150, where.width(), where.height(), platform::settings::ShowCmd::Normal});
        again->show();
        EXPECT_EQ(again->geometry(), QRect(200, 150, where.width(), where.height()));
        again->hide();
    }
}
