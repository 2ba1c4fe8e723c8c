// The shell's action registry: every command it binds runs behind the command boundary after the
// pre-execute step, follows its enabling rule, and shows at the places it names.

#include "core/shell/ui/ActionRegistry.h"
#include "core/base/AppContext.h"
#include "platform/dialogs/Prompts.h"
#include "support/ui/FormsTestApp.h"

#include <QAction>
#include <QMenu>
#include <QWidget>
#include <stdexcept>

namespace {

// Each test gets a registry whose actions belong to owner and whose prompts are scripted. The
// before-command hook writes "before" into order, so the tests can see that it runs ahead of every
// command body.
class ActionRegistryTest : public FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        context.UsePrompts(prompts);
        registry.SetBeforeCommand([this] { order << "before"; });
    }
    // The name fills the first two fields of the spec and the other fields stay empty. With no
    // enabling rule given, the action stays enabled.
    TActionSpec spec(const QString& name, std::function<void()> run,
                     std::function<bool()> enabled = {}) {
        return {name, name, {}, {}, {}, {}, std::move(enabled), std::move(run)};
    }

    // Records each prompt's text by kind, so the tests can read back the errors that were shown.
    platform::ScriptedPrompts prompts;
    QWidget owner;
    TActionRegistry registry{&owner};
    QStringList order;
};

} // namespace

// The exception is caught and reported once as "Broken failed: no room left". The "&" and the
// "..." are removed from the name in the message. The next command still gets its own before step
// and runs.
TEST_F(ActionRegistryTest, AFailingCommandIsReportedOnceAndTheNextOneRuns) {
    QAction* failing = registry.Add(spec("&Broken...", [this] {
        order << "broken";
        throw std::runtime_error("no room left");
    }));
    QAction* working = registry.Add(spec("Working", [this] { order << "working"; }));
    failing->trigger();
    EXPECT_EQ(prompts.texts("error"), QStringList{"Broken failed: no room left"});
    working->trigger();
    EXPECT_EQ(order, (QStringList{"before", "broken", "before", "working"}));
    EXPECT_EQ(prompts.texts("error").size(), 1);
}

// Run returns false when the command throws and true otherwise, and the before hook runs in both
// cases.
TEST_F(ActionRegistryTest, AWindowButtonsCommandRunsTheSameWay) {
    EXPECT_FALSE(registry.Run("Details", [] { throw std::logic_error("bad row"); }));
    EXPECT_TRUE(registry.Run("Details", [this] { order << "details"; }));
    EXPECT_EQ(prompts.texts("error"), QStringList{"Details failed: bad row"});
    EXPECT_EQ(order, (QStringList{"before", "before", "details"}));
}

// The rule is checked when the action is added and after that only on UpdateEnabled. Changing open
// alone therefore leaves the action unchanged until UpdateEnabled is called.
TEST_F(ActionRegistryTest, ActionsFollowTheirEnablingRule) {
    bool open = false;
    QAction* ruled = registry.Add(spec(
        "Ruled", [] {}, [&open] { return open; }));
    QAction* free = registry.Add(spec("Free", [] {}));
    EXPECT_FALSE(ruled->isEnabled()) << "the rule holds from the start";
    EXPECT_TRUE(free->isEnabled());
    open = true;
    EXPECT_FALSE(ruled->isEnabled()) << "until the owner asks again";
    registry.UpdateEnabled();
    EXPECT_TRUE(ruled->isEnabled());
    open = false;
    registry.UpdateEnabled();
    EXPECT_FALSE(ruled->isEnabled());
    EXPECT_TRUE(free->isEnabled());
    EXPECT_TRUE(registry.IsBound(ruled));
    EXPECT_EQ(registry.Action("Ruled"), ruled);
    EXPECT_EQ(registry.Action("Missing"), nullptr);
}

// Only actions given to Add or Bind are listed, in that order. An action that is merely parented
// to owner is not listed.
TEST_F(ActionRegistryTest, TheBoundActionsAreListedInTheOrderBound) {
    QAction* added = registry.Add(spec("Added", [] {}));
    QAction bound(QStringLiteral("Bound"), &owner);
    QAction unbound(QStringLiteral("Unbound"), &owner);
    registry.Bind(&bound, [] {});
    EXPECT_EQ(registry.BoundActions(), (QList<QAction*>{added, &bound}));
}

// Whichever of AddCondition and Bind comes first, the action is enabled only when the rule and the
// condition both hold.
TEST_F(ActionRegistryTest, AnotherFeaturesConditionNarrowsTheRuleWhicheverComesFirst) {
    for (const bool conditionFirst : {false, true}) {
        SCOPED_TRACE(conditionFirst ? "condition first" : "rule first");
        bool open = true;
        bool otherShown = false;
        auto* action = new QAction("Narrowed", &owner);
        const auto condition = [&otherShown] { return !otherShown; };
        if (conditionFirst)
            registry.AddCondition(action, condition);
        registry.Bind(
            action, [] {}, [&open] { return open; });
        if (!conditionFirst)
            registry.AddCondition(action, condition);
        EXPECT_TRUE(action->isEnabled());
        otherShown = true;
        registry.UpdateEnabled();
        EXPECT_FALSE(action->isEnabled()) << "the condition disables it";
        otherShown = false;
        open = false;
        registry.UpdateEnabled();
        EXPECT_FALSE(action->isEnabled()) << "the condition never enables against the rule";
        open = true;
        registry.UpdateEnabled();
        EXPECT_TRUE(action->isEnabled());
    }
}

// A place names a menu and the action before which new entries are inserted; a null anchor appends
// at the end. An action listed under two places shows in both. The name becomes the objectName and
// the Hint becomes the tooltip.
TEST_F(ActionRegistryTest, ActionsGoToTheirPlacesInTheOrderAdded) {
    QMenu menu, other;
    QAction* first = menu.addAction("First");
    QAction* last = menu.addAction("Last");
    registry.AddPlace("Menu.Middle", &menu, last);
    registry.AddPlace("Other.End", &other, nullptr);
    TActionSpec a = spec("A", [] {});
    a.Places = {"Menu.Middle"};
    a.Shortcut = QKeySequence("Ctrl+I");
    a.Hint = "Import dives";
    TActionSpec b = spec("B", [] {});
    b.Places = {"Menu.Middle", "Other.End"};
    QAction* addedA = registry.Add(a);
    QAction* addedB = registry.Add(b);
    EXPECT_EQ(menu.actions(), (QList<QAction*>{first, addedA, addedB, last}));
    EXPECT_EQ(other.actions(), QList<QAction*>{addedB});
    EXPECT_EQ(addedA->shortcut(), QKeySequence("Ctrl+I"));
    EXPECT_EQ(addedA->toolTip(), "Import dives");
    EXPECT_EQ(addedA->objectName(), "A");
}
