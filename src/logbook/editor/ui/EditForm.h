#pragma once
// The dive editor: the modal dialog in which the user edits every detail of the dive list's
// current dive, on eleven pages. It works directly on the data module's datasets inside one
// transaction per showing (TDiveEditSession): OK commits it and renumbers the dives when a date
// change put them out of order, every other way out (Cancel, the close box, Escape, the program's
// end) rolls it back.
//
// This window holds the frame, the Logbook and Notes pages and the dive-computer read-only rules.
// The pages' lookups, relation lists, tank values and DAN questionnaire plug in through the
// extension points below (TEditorHooks and the Add... calls); a page nobody filled stays empty.
// Owned by the application context; shown again and again, hidden in between. UI thread only.

#include "logbook/editor/EditSession.h"
#include "logbook/editor/EditorRules.h"
#include "logbook/editor/GasConsumption.h"
#include "platform/db/Dataset.h"

#include <QDialog>
#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class TCheckListBoxU;
class TDBFieldControl;
class TDiveData;

namespace platform::settings {
class FormStorage;
}

// The pages in index order; callers open the editor at one of them.
enum TEditorPage {
    LogSheet = 0,
    LocationSheet = 1,
    BuddiesSheet = 2,
    ConditionsSheet = 3,
    GasTankSheet = 4,
    GearSheet = 5,
    ActivitiesSheet = 6,
    TypeSheet = 7,
    TabSheetFish = 8,
    NotesSheet = 9,
    DANSheet = 10,
};
inline constexpr int EditorPageCount = 11;

// The page table code each page opens when it shows (0: none).
int PageTableCodeOfPage(int page);

// What the page features fill in. Each is optional; an empty one does nothing.
struct TEditorHooks {
    // A page shows for the dive now current, after its tables are opened: its lists fill.
    std::function<void(int page)> PageShown;
    // Cancels or confirms the edit panels and sub-sheets that are open (before a page change and
    // before the editor closes).
    std::function<void()> CloseEditPanels;
    // The tank page shows tank 1..3 (on every showing, tank 1).
    std::function<void(int tank)> SelectTankPage;
    // The DAN page's combos read the dive again (on activation and after Escape in a dive field).
    std::function<void()> ShowDANFields;
    // Cancel restored the program's tank volume options: the tank pages' controls follow them.
    std::function<void()> TankOptionsRestored;
    // The lookup popup menu: the lookup last entered (a code 0 to 14), its edit panel opened for
    // a new row (`newRow`) or the current one, and its delete routine.
    std::function<int()> ActiveLookup;
    std::function<void(int code, bool newRow)> OpenLookupPanel;
    std::function<void(int code)> DeleteLookup;
    // The dive's site was chosen, added or deleted: the site's wrecks are listed again.
    std::function<void()> SiteChanged;
    // A tank slot took another tank, or the tank edit sheet was confirmed: the consumption
    // figures are computed again.
    std::function<void()> TankChanged;
};

class TEditForm : public QDialog {
    Q_OBJECT
public:
    // `mainWindow`: where the first showing ever is placed; `storage`: the "Edit" section.
    TEditForm(TDiveData& data, platform::settings::FormStorage storage, QWidget* mainWindow);
    ~TEditForm() override;

    // Opens the editor modally on the list's current dive at the page that is active; with no
    // dive, beeps and says so. Returns when the editor has closed.
    void EditCurrentDive();
    // The page the editor opens at next.
    void SelectPage(int page);
    // Switches the data module's page tables to a page code (PageTables.h).
    void OpenPageTables(int code);
    void CloseEditPanels();

    // Extension points of the pages.
    TEditorHooks Hooks;
    // The page's sheet, into whose layout a page feature puts its controls.
    QWidget* Sheet(int page) const;
    // A data-aware edit of the dive on any page: the read-only rules and the Enter and Escape
    // keys apply to it, and it writes its text before every post.
    void AddDiveControl(TDBFieldControl* control);
    // A data-aware edit of a page's own row (a buddy, a fish, the fish on this dive): its typed
    // text is written before the editor posts the pages (page change, OK).
    void AddPageControl(TDBFieldControl* control);
    // A choice control of the dive's own fields (the DAN combos): Enter and Escape in it work as
    // in the dive's edits.
    void AddDiveChoice(QWidget* control);
    // A sub-page control that goes back to its first sheet whenever the editor shows.
    void AddSubPages(QTabWidget* pages);
    // A check list whose texts take the editor's check-list colours.
    void AddCheckList(TCheckListBoxU* list);
    // A lookup combo (or its group box or panel) that offers the lookup popup menu.
    void AddLookupPopup(QWidget* control);
    // The shown profile's facts the rules read (the dive window's decoded profile); none: the
    // dive has no decoded profile shown.
    std::function<std::optional<TShownProfileFacts>()> ShownProfile;
    // The dive window reloads the current dive, so its decoded profile follows the edited
    // pressures; and the figures of that profile (none shown: left unset).
    std::function<void()> RefreshDiveWindow;
    std::function<void(TConsumptionFacts& facts)> ShownConsumption;
    // After every opening, shown or refused: the main window's navigator buttons follow the list.
    std::function<void()> OnRefreshNavigator;

    // The rules applied at the last activation.
    const TEditorRules& Rules() const { return m_rules; }
    TDiveEditSession& Session() { return m_session; }

    QTabWidget* PageControl1 = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QComboBox* ComboBoxAltitude = nullptr;
    QMenu* PopupMenuEditer = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void BuildLogbookPage(QWidget* sheet);
    void BuildNotesPage(QWidget* sheet);
    void FormShow();
    void FormActivate();
    void PageShow(int page);
    void PageChanged(int page);
    void ButtonOKClick();
    void ButtonCancelClick();
    void AltitudeChosen(int item);
    // Writes every typed text; the first control that refused its text, or none.
    TDBFieldControl* UpdateRecords();
    void ApplyRules();
    void DiveKeyEscape();
    // The placement and the tank size options the program reads at start-up.
    void StoreSettings();
    TDBFieldControl* DiveControlOf(QObject* object) const;

    TDiveData& m_data;
    std::unique_ptr<platform::settings::FormStorage> m_storage;
    QWidget* m_mainWindow;
    TDiveEditSession m_session;
    TEditorRules m_rules;
    std::vector<TDBFieldControl*> m_diveControls;
    std::vector<TDBFieldControl*> m_pageControls;
    std::vector<QWidget*> m_diveChoices;
    std::vector<QTabWidget*> m_subPages;
    bool m_closing = false;
    int m_shownPage = LogSheet;
    bool m_placementRestored = false;
};
