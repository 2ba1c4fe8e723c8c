#pragma once
// The dive editor's relation pages (buddies, gear, activities, dive types, fish): a check list of
// every row with a name edit, Add New, Change, Delete, the default box, Apply where it exists and
// the summary of the checked names, and the detail sheets of the selected buddy or fish
// (EditRelationsDetails.cpp); the wreck list of the Location page; and the tank sheets' values,
// size options and gas consumption panels (EditRelationsTank.cpp). The rules are TRelationList,
// TWreckList and ConsumptionTexts; this class places the widgets and passes the user's clicks
// on. Edits of a buddy, fish or wreck row stay pending until its list is entered, the editor
// changes page or OK; Escape in the name edit drops them. Owned by the editor (a child object).
// UI thread only.

#include "logbook/editor/LookupValues.h"
#include "logbook/editor/RelationLists.h"
#include "logbook/editor/WreckList.h"

#include <QObject>
#include <array>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TCheckListBoxU;
class TDBFieldControl;
class TDiveData;
class TEditForm;

namespace platform::db {
class Dataset;
}

class TEditRelations : public QObject {
    Q_OBJECT
public:
    TEditRelations(TEditForm& form, TDiveData& data);

    // The dive window reloads the dive and the panels show the new figures; nothing while the
    // editor is hidden.
    void CalculateGasConsumption();
    void ShowTankConsumption();
    void ShowWreckList(std::int32_t key);
    // The selected fish's default box and, when the dive is linked to it, its "On this dive"
    // sheet on the relation row; no such row or no fish: the sheet loses its tab.
    void ShowFishDetails();

private:
    struct TPage {
        std::unique_ptr<TRelationList> List;
        TCheckListBoxU* Items = nullptr;
        QLineEdit* Name = nullptr;
        QLineEdit* Summary = nullptr;
        QPushButton* Insert = nullptr;
        QPushButton* Change = nullptr;
        QPushButton* Delete = nullptr;
        QPushButton* Apply = nullptr;
        QCheckBox* Default = nullptr;
    };

    void BuildPage(TRelationKind kind);
    void BuildWreckList(QWidget* sheet);
    void BuildConsumption();
    // The list's items, checks and marks from the rules; the summary too when `summary`.
    void ShowItems(TPage& page, bool summary);
    void Enable(TPage& page, bool on);
    void PageShown(TPage& page);
    void Run(const QString& name, const std::function<void()>& work);
    void Tell(bool error, const QString& text);
    void ShowSelectedWreck();
    // The Location page's notes sheets (the site's, the selected wreck's) and the selected
    // wreck's details on the Wrecks sheet (EditLocationNotes.cpp).
    void BuildLocationNotes(QWidget* page);
    void BuildWreckDetails(QWidget* sheet);
    // The wreck's edits take input and show its row only while the site has a wreck; else they
    // are blank and read-only, so nothing typed can reach a wreck of another site.
    void EnableWreckControls(bool on);
    void ShowSiteNotesCaption();
    // The selected item's default flag; for fish also its "On this dive" sheet.
    void ShowDetails(TPage& page);

    // The detail sheets of buddies and fish.
    void BuildBuddyDetails(QWidget* sheet);
    void BuildFishDetails(QWidget* sheet);
    QTabWidget* DetailPages(const char* name, QWidget* sheet, TPage& page);
    // A data-aware edit (memo: a multi-line one) of the row of `dataset` on a detail sheet, named
    // `prefix` and the field; Enter moves to OK (not from a memo), Escape drops the row's pending
    // edit.
    TDBFieldControl* DetailEdit(platform::db::Dataset& dataset, const char* prefix,
                                const char* field, bool memo, QWidget* parent);
    // The detail sheets take no other sheet while the list is empty, and its main edits show
    // the read-only colour.
    void LockDetailSheets(TPage& page);
    // Writes typed texts and posts the pending edits of the rows the list's details edit.
    void PostDetails(TPage& page);
    // Drops a pending edit of `dataset` and shows the stored values again.
    void CancelPending(platform::db::Dataset& dataset);
    void ShowBuddyCountry();
    void BuddyCountryEntered();
    void ShoalClicked(bool on);
    bool m_showingCountry = false;
    QTabWidget* PageControlBuddy = nullptr;
    QTabWidget* PageControlFish = nullptr;
    QWidget* TabSheet5 = nullptr; // the buddy's address
    QWidget* TabSheetDive = nullptr;
    QComboBox* DBComboBoxBCountry = nullptr;
    QCheckBox* DBCheckBoxShoal = nullptr;
    std::vector<TDBFieldControl*> m_detailEdits;

    TEditForm& m_form;
    TDiveData& m_data;
    TLookupValues m_values;
    std::array<TPage, RelationKindCount> m_pages;
    bool m_filling = false;

    TWreckList m_wrecks;
    QListWidget* clbWreck = nullptr;
    QLineEdit* EditWreck = nullptr;
    QPushButton* InsertWreckBtn = nullptr;
    QPushButton* ChangeWreckBtn = nullptr;
    QPushButton* DeleteWreckBtn = nullptr;
    QGroupBox* GroupBoxWreck = nullptr;
    QGroupBox* GroupBoxSiteNotes = nullptr;
    QGroupBox* GroupBoxWreckNotes = nullptr;
    std::vector<TDBFieldControl*> m_wreckEdits;

    std::array<QLabel*, 6> m_consumption{};

    // The tank sheets: the tank's values, its gas and its consumption.
    void BuildTankSheet(int tank, QWidget* sheet);
    // The size display choice on each tank sheet; all three always show the program's options.
    void BuildVolumeOptions(int tank, QGroupBox* group, int row);
    void VolumeChoiceClicked(int tank);
    void VanDerWaalsClicked(int tank);
    void ShowVolumeOptions();
    std::array<QRadioButton*, 3> RadioButtonEmpty{}, RadioButtonFull{};
    std::array<QCheckBox*, 3> CheckBoxT{};
    std::array<QLabel*, 3> LabelNominalPressure{};
    std::array<TDBFieldControl*, 3> m_nominalPressure{};
    std::array<QWidget*, 3> m_tankSheets{};
};

// Puts the relation pages, the wreck list and the consumption panels into the editor.
TEditRelations* InstallEditRelations(TEditForm& form, TDiveData& data);
