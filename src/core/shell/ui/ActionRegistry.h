#pragma once
// The shell's action registry: every command of the main window and of the features that plug
// into it is bound here, so each one runs behind the command boundary (RunCommand) after the
// common pre-execute step, and each follows its enabling rule. A feature adds its actions at the
// places the main window offers (a menu or the tool bar, before a given item), with their
// picture, hint and shortcut. Thread: UI thread only.

#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QAction;
class QWidget;

// One command a feature adds.
struct TActionSpec {
    QString Name;    // the action's object name
    QString Caption; // menu text; the command boundary names the command by it
    QIcon Icon;
    QString Hint; // tool tip
    QKeySequence Shortcut;
    QStringList Places;            // where it shows, each a place the main window offers
    std::function<bool()> Enabled; // the enabling rule; empty: always enabled
    std::function<void()> Run;
};

class TActionRegistry : public QObject {
public:
    explicit TActionRegistry(QObject* owner);

    // A place: actions added there go into `container` (a menu or a tool bar) before `before`,
    // in the order they are added; `before` null: at the end.
    void AddPlace(const QString& place, QWidget* container, QAction* before);
    // Creates the action (owned by the registry's owner), puts it at its places and binds it.
    // An unknown place is an error of the program (asserted).
    QAction* Add(const TActionSpec& spec);
    // Binds an action: `run` runs behind the boundary after the pre-execute step, and the action
    // is enabled, or follows `enabled` from now on when one is given.
    void Bind(QAction* action, std::function<void()> run, std::function<bool()> enabled = {});
    // Runs a command of a window's button the same way, named `what`; false when it failed.
    bool Run(const QString& what, const std::function<void()>& command);
    bool IsBound(const QAction* action) const { return FBound.contains(action); }
    // Every bound action, in the order bound: what the program's commands are.
    QList<QAction*> BoundActions() const;
    // The bound action with this object name; null when there is none.
    QAction* Action(const QString& name) const;
    // Narrows an action's enabling rule from another feature: the action is enabled only while
    // its own rule (none: always) and every condition added hold. Either may come first.
    void AddCondition(QAction* action, std::function<bool()> condition);
    // Applies every enabling rule again; the owner calls it when what the rules read changed.
    void UpdateEnabled();
    // The step each command runs first (the main window: post a pending edit).
    void SetBeforeCommand(std::function<void()> step) { FBeforeCommand = std::move(step); }
    void BeforeCommand();

private:
    struct TPlace {
        QWidget* Container;
        QAction* Before;
    };
    QMap<QString, TPlace> FPlaces;
    QList<const QAction*> FBound;
    QList<std::pair<QAction*, std::function<bool()>>> FRules;
    QList<std::pair<QAction*, std::function<bool()>>> FConditions;
    std::function<void()> FBeforeCommand;
};
