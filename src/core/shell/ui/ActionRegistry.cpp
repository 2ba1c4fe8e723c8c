/*
 * Builds the main window's QActions from specs and keeps their enabled state. Add creates an
 * action under the registry's parent and inserts it into each named place registered earlier with
 * AddPlace. It then binds the action: triggering it runs the command through RunCommand, with the
 * BeforeCommand hook first. An action's enabled state is its rule, then each condition added for
 * it, recomputed by UpdateEnabled; bound actions with neither stay enabled.
 */
#include "core/shell/ui/ActionRegistry.h"

#include "core/base/Assert.h"
#include "core/shell/CommandBoundary.h"
#include "core/shell/ui/RunCommand.h"

#include <QAction>
#include <QWidget>
#include <algorithm>

TActionRegistry::TActionRegistry(QObject* owner) : QObject(owner) {}

// Places must be added before any spec that names them.
void TActionRegistry::AddPlace(const QString& place, QWidget* container, QAction* before) {
    FPlaces.insert(place, {container, before});
}

QAction* TActionRegistry::Add(const TActionSpec& spec) {
    // The action is owned by the registry's parent, not by the registry.
    auto* a = new QAction(spec.Caption, parent());
    a->setObjectName(spec.Name);
    a->setIcon(spec.Icon);
    if (!spec.Hint.isEmpty())
        a->setToolTip(spec.Hint);
    a->setShortcut(spec.Shortcut);
    for (const QString& name : spec.Places) {
        const auto place = FPlaces.constFind(name);
        FL_ASSERT(place != FPlaces.constEnd(), continue);
        place->Container->insertAction(place->Before, a);
    }
    Bind(a, spec.Run, spec.Enabled);
    return a;
}

void TActionRegistry::Bind(QAction* action, std::function<void()> run,
                           std::function<bool()> enabled) {
    connect(action, &QAction::triggered, this,
            [this, action, run = std::move(run)] { Run(CommandName(action->text()), run); });
    FBound.append(action);
    if (enabled) {
        // A condition added earlier left an always-true rule for it; this one replaces it.
        FRules.removeIf([action](const auto& r) { return r.first == action; });
        FRules.append({action, std::move(enabled)});
    }
    // Enabled first, because UpdateEnabled only visits actions in FRules; an action with no rule
    // or condition stays enabled.
    action->setEnabled(true);
    UpdateEnabled();
}

bool TActionRegistry::Run(const QString& what, const std::function<void()>& command) {
    // BeforeCommand runs inside RunCommand right before the command, so whatever RunCommand does
    // around a command covers both; RunCommand's result is returned.
    return RunCommand(what, [&] {
        BeforeCommand();
        command();
    });
}

QList<QAction*> TActionRegistry::BoundActions() const {
    QList<QAction*> actions;
    for (const QAction* a : FBound)
        actions << const_cast<QAction*>(a);
    return actions;
}

// The first bound action with this object name, or null; a linear search over every bound action.
QAction* TActionRegistry::Action(const QString& name) const {
    for (const QAction* a : FBound)
        if (a->objectName() == name)
            return const_cast<QAction*>(a);
    return nullptr;
}

void TActionRegistry::AddCondition(QAction* action, std::function<bool()> condition) {
    FConditions.append({action, std::move(condition)});
    // An action without a rule gets an always-true one so that UpdateEnabled visits it; a later
    // Bind with a rule replaces it.
    if (!std::any_of(FRules.cbegin(), FRules.cend(),
                     [action](const auto& r) { return r.first == action; }))
        FRules.append({action, [] { return true; }});
    UpdateEnabled();
}

void TActionRegistry::UpdateEnabled() {
    // The rule decides first. Each condition for the action is evaluated only while the result is
    // still true, so a false rule or condition skips the rest.
    for (const auto& [action, rule] : FRules) {
        bool enabled = rule();
        for (const auto& [narrowed, condition] : FConditions)
            if (enabled && narrowed == action)
                enabled = condition();
        action->setEnabled(enabled);
    }
}

void TActionRegistry::BeforeCommand() {
    if (FBeforeCommand)
        FBeforeCommand();
}
