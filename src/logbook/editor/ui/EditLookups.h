#pragma once
// The dive editor's single-valued lookups: the weather, surface and underwater combos of the
// Conditions page, the suit combo of the Gear page, the site combo of the Location page with the
// site's two detail sheets (Site Edit: coordinates and the location, platform, water and bottom
// combos; Site Edit 2: the location's and water's details), the one
// tank combo that moves between the three tank sheets of the Gas/Tank page with the tank edit
// sheet and its tank type combo; the small edit panels through which a value is inserted or
// renamed, and the popup's Delete. The rules are TLookupValues, TLookupPanel and TTankSheet;
// this class places the widgets and switches the page's controls while a panel or the tank sheet
// is open. Owned by the editor (a child object). UI thread only.

#include "logbook/editor/LookupPanels.h"
#include "logbook/editor/LookupValues.h"
#include "logbook/editor/SiteSheets.h"

#include <QObject>
#include <QString>
#include <array>
#include <vector>

class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QComboBox;
class QWidget;
class TDBFieldControl;
class TDBLookupCombo;
class TDiveData;
class TEditForm;

class TEditLookups : public QObject {
    Q_OBJECT
public:
    TEditLookups(TEditForm& form, TDiveData& data);

    // The lookup the popup menu acts on (a code of LookupOfCode).
    int ActiveLookup = 0;

    // Shows the tank sheet of code 9, 10 or 11 (any other: 9) and binds the tank combo to its slot.
    void SelectTankPage(int code);
    void OpenPanel(int code, bool newRow);
    void DeleteValue(int code);
    // Cancels an open panel and confirms an open tank edit sheet.
    void CloseEditPanels();

    // A combo by its lookup code (0..8; 9 the tank combo, 12 the tank type combo).
    TDBLookupCombo* Combo(int code) const;

    // The site detail sheets (of the Location page's `PageControlSite`). Site Edit opens on the
    // dive's site with the editor's OK and Cancel disabled until its own OK or Cancel; Site Edit
    // 2 opens from it. `wasNew`: the row was added by the name panel just before.
    void OpenSiteEdit(bool wasNew);
    void OpenSiteEdit2(bool wasNew, int code);
    void ButtonSEditOKClick();
    void ButtonSEditCancelClick();
    void ButtonSEdit2OKClick();
    void ButtonSEdit2CancelClick();

private:
    struct TPanel {
        QFrame* Frame = nullptr;
        QLineEdit* Edit = nullptr;
        QPushButton* Ok = nullptr;
        QPushButton* Cancel = nullptr;
    };
    enum TPanelKind { SuitPanel, CondPanel, SitePanel, TankPanel, PanelKindCount };

    void BuildConditionsPage(QWidget* sheet);
    void BuildGearPage(QWidget* sheet);
    void BuildLocationPage(QWidget* sheet);
    void BuildSiteEditSheet(QWidget* sheet);
    void BuildSiteEdit2Sheet(QWidget* sheet);
    // Shows a sheet of PageControlSite; the user may change sheets only from the tabbed ones.
    void ShowSiteSheet(QWidget* sheet);
    // The site's location and water details shown for the site the dive points to now.
    void ShowSiteAttributeDetails();
    void BuildTankPage(QWidget* sheet);
    void BuildTankEditSheet(QWidget* sheet);
    TPanel MakePanel(TPanelKind kind, const char* name, const char* edit, const char* ok,
                     const char* cancel);
    TDBLookupCombo* MakeCombo(int code, const char* name, QWidget* parent);
    void BindCombo(TDBLookupCombo* combo, int code);

    TPanelKind PanelOf(int code) const;
    QWidget* PanelHost(int code) const;
    // False when the name was refused: the panel stays open on it.
    bool PanelOk();
    void PanelCancel();
    void EnablePageOf(int code, bool on);
    void EnableGearPage(bool on);
    void EnableConditionsPage(bool on);
    void EnableSitePage(bool on);
    void EnableTankPage(bool on);
    void EnableTankEditSheet(bool on);
    void EnablePopup(bool on);

    void Entered(int code);
    void ClosedUp(int code);
    void NewLookupRec(int code, const QString& text);
    // Tells why a name does not fit the lookup's table; false when it fits.
    bool RefuseName(const platform::db::Dataset& table, const QString& name);
    void OpenTankEditSheet(bool wasNew, std::int32_t savedTankIdx);
    void TankSheetOk();
    bool TankEditSheetShown() const;
    void TankSheetCancel();
    void ShowGasType();
    // The site row the attribute combos write: the dive's site.
    void StandOnDiveSite();

    TEditForm& m_form;
    TDiveData& m_data;
    TLookupValues m_values;
    TLookupPanel m_panel;
    TTankSheet m_tankSheet;
    TSiteSheets m_siteSheets;

    std::array<TDBLookupCombo*, LookupCodeCount> m_combos{};
    std::array<TPanel, PanelKindCount> m_panels{};
    int m_panelCode = -1;
    QGroupBox* m_conditionGroups[3] = {};
    QGroupBox* GroupBoxSite = nullptr;
    QGroupBox* m_siteAttributeGroups[4] = {};
    QTabWidget* PageControlSite = nullptr;
    QWidget* TabSheetSite = nullptr;
    QWidget* TabSheetWreck = nullptr;
    QWidget* TabSheetSiteEdit = nullptr;
    QWidget* TabSheetSiteEdit2 = nullptr;
    QPushButton* ButtonSEditOK = nullptr;
    QPushButton* ButtonSEditCancel = nullptr;
    QPushButton* ButtonSEdit2OK = nullptr;
    QPushButton* ButtonSEdit2Cancel = nullptr;
    QComboBox* ComboBoxWaterType = nullptr;
    QComboBox* DBComboBoxCountry2 = nullptr;
    QLineEdit* m_waterTypeShown = nullptr;      // the water's type on Site Edit, read-only
    std::vector<TDBFieldControl*> m_siteEdits;  // the site's own values on Site Edit
    std::vector<TDBFieldControl*> m_site2Edits; // the location's details on Site Edit 2
    // Names on Site Edit 2 shown as the combos of Site Edit show them: location, platform,
    // water, bottom.
    std::array<QLineEdit*, 4> m_attributeNames{};
    QGroupBox* m_suitGroup = nullptr;
    QTabWidget* PageControlTank = nullptr;
    QWidget* TabSheetTank[3] = {};
    QGroupBox* TankDataGroup[3] = {};
    QWidget* PanelTank[3] = {};
    QWidget* TabSheetTankEdit = nullptr;
    QGroupBox* GroupBoxEditTank = nullptr;
    QToolButton* SpeedButton[3] = {};
    QComboBox* ComboBoxGasType = nullptr;
    QPushButton* ButtonTankOK = nullptr;
    QPushButton* ButtonTankCancel = nullptr;
    std::vector<TDBFieldControl*> m_tankEdits;
};

// Puts the lookups into the editor.
TEditLookups* InstallEditLookups(TEditForm& form, TDiveData& data);
