/*
 * Fills the chart's popup menu with three submenus of the main window's own actions, looked up by
 * object name among its direct children, then a separator and one checkable item per trace choice.
 * A trace item triggers the main window's action when chosen. Each time the popup is about to
 * show, the item copies that action's text and enabled state and is checked when the form's
 * SecondTrace equals the item's index. Any action the main window lacks leaves its entry out.
 */
#include "diveview/ui/ChartPopupMenu.h"

#include "diveview/ui/DiveForm.h"

#include <QAction>
#include <QMenu>

namespace {

QAction* mainAction(QWidget& mainWindow, const char* name) {
    // Only direct children are searched, so an action parented deeper under the main window is not
    // found and the caller skips it.
    return mainWindow.findChild<QAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

struct TSubmenu {
    const char* caption;
    const char* objectName;
    std::initializer_list<const char*> actions;
};

} // namespace

void AddChartPopupSubmenus(TDiveForm& form, QWidget& mainWindow) {
    QMenu* popup = form.PopupMenu;
    const TSubmenu submenus[] = {
        {"View",
         "View1",
         {"ViewPanels", "ViewRemarks", "ViewTemperature", "ViewPictures", "ViewFish"}},
        {"Cursor", "Cursor1", {"CursorLine", "CursorCross", "CursorDiver"}},
        {"Background", "Background1", {"BackgroundColor1", "BackgroundColor2", "BackgroundColor3"}},
    };
    for (const TSubmenu& s : submenus) {
        QMenu* menu = popup->addMenu(QString::fromLatin1(s.caption));
        // The submenu's own action gets the object name, so the submenu can be found by name like
        // any other menu action.
        menu->menuAction()->setObjectName(QString::fromLatin1(s.objectName));
        for (const char* name : s.actions)
            if (QAction* a = mainAction(mainWindow, name))
                menu->addAction(a);
    }

    // The trace choices: the item of the trace shown carries the check mark.
    popup->addSeparator();
    const std::pair<const char*, const char*> traces[] = {
        {"Temperature", "Temperature1"}, {"WorkLoad", "WorkLoad1"}, {"Heartrate", "Heartrate1"}};
    // The loop index is the value compared with SecondTrace, so the table's order fixes it:
    // Temperature 0, WorkLoad 1, Heartrate 2.
    for (int choice = 0; choice < 3; ++choice) {
        QAction* source = mainAction(mainWindow, traces[choice].first);
        if (!source)
            continue;
        QAction* item = popup->addAction(source->text());
        item->setObjectName(QString::fromLatin1(traces[choice].second));
        item->setCheckable(true);
        QObject::connect(item, &QAction::triggered, source, &QAction::trigger);
        // The item is the connection's context, so the refresh stops when the item goes; the form
        // is captured by reference and must outlive the popup.
        QObject::connect(popup, &QMenu::aboutToShow, item, [item, source, &form, choice] {
            item->setText(source->text());
            item->setEnabled(source->isEnabled());
            item->setChecked(form.View().SecondTrace == choice);
        });
    }
}
