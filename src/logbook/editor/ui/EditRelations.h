#pragma once
// The dive editor's relation pages (buddies, gear, activities, dive types, fish): a check list of
// every row with a name edit, Add New, Change, Delete, the default box, Apply where it exists and
// the summary of the checked names; the wreck list of the Location page; and the gas consumption
// panels of the tank sheets. The rules are TRelationList, TWreckList and ConsumptionTexts; this
// class places the widgets and passes the user's clicks on. Owned by the editor (a child
// object). UI thread only.

#include "logbook/editor/LookupValues.h"
#include "logbook/editor/RelationLists.h"
#include "logbook/editor/WreckList.h"

#include <QObject>
#include <array>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class TCheckListBoxU;
class TDiveData;
class TEditForm;

class TEditRelations : public QObject {
    Q_OBJECT
public:
    TEditRelations(TEditForm& form, TDiveData& data);

    // The dive window reloads the dive and the panels show the new figures; nothing while the
    // editor is hidden.
    void CalculateGasConsumption();
    void ShowTankConsumption();
    void ShowWreckList(std::int32_t key);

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

    std::array<QLabel*, 6> m_consumption{};

    // The size display choice on each tank sheet; all three always show the program's options.
    void BuildVolumeOptions(int tank, QWidget* sheet, QGroupBox* group);
    void VolumeChoiceClicked(int tank);
    void VanDerWaalsClicked(int tank);
    void ShowVolumeOptions();
    std::array<QRadioButton*, 3> RadioButtonEmpty{}, RadioButtonFull{};
    std::array<QCheckBox*, 3> CheckBoxT{};
    std::array<QWidget*, 3> m_tankSheets{};
};

// Puts the relation pages, the wreck list and the consumption panels into the editor.
TEditRelations* InstallEditRelations(TEditForm& form, TDiveData& data);
