/*
 * Builds the editor's DAN page: a tab widget with two sheets, one combo per entry of DanCombos and
 * one TDBFieldEdit per entry of DanEdits. The combos are not data-aware. ShowDANFields sets their
 * index from the dive's row, and a user's choice goes through Chosen to WriteDanChoice. The form
 * registers the combos as dive choices and the edits as dive controls, so its Enter and Escape
 * handling reaches both, and UpdateRecords writes the edits. ShowDANFields is chained into the
 * form's hook so that the form can refresh the page.
 */
#include "logbook/editor/ui/EditDan.h"

#include "core/data/DataModul.h"
#include "core/shell/ui/RunCommand.h"
#include "logbook/editor/DanFields.h"
#include "logbook/editor/ui/DBFieldEdit.h"
#include "logbook/editor/ui/EditForm.h"

#include <QComboBox>
#include <QFormLayout>
#include <QTabWidget>
#include <QVBoxLayout>

TEditDan::TEditDan(TEditForm& form, TDiveData& data) : QObject(&form), m_form(form), m_data(data) {
    QWidget* page = form.Sheet(DANSheet);
    auto* layout = new QVBoxLayout(page);
    PageControlDAN = new QTabWidget(page);
    PageControlDAN->setObjectName(QStringLiteral("PageControlDAN"));
    layout->addWidget(PageControlDAN);
    const char* sheetNames[] = {"TabSheetDAN1", "TabSheetDAN2"};
    const char* captions[] = {"Dive Details", "Safety and Outcome Report"};
    QFormLayout* forms[2] = {};
    for (int i = 0; i < 2; ++i) {
        auto* sheet = new QWidget(PageControlDAN);
        sheet->setObjectName(QString::fromLatin1(sheetNames[i]));
        forms[i] = new QFormLayout(sheet);
        forms[i]->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        PageControlDAN->addTab(sheet, QString::fromLatin1(captions[i]));
    }
    // c.Sheet picks both the tab and the form layout, so it must be 0 or 1.
    for (const TDanCombo& c : DanCombos()) {
        auto* combo = new QComboBox(PageControlDAN->widget(c.Sheet));
        combo->setObjectName(OptionListInfo(c.List).ComboName);
        combo->addItems(OptionTexts(c.List));
        // No item is shown until ShowDANFields reads the dive.
        combo->setCurrentIndex(-1);
        forms[c.Sheet]->addRow(c.Label, combo);
        connect(combo, &QComboBox::activated, this,
                [this, list = c.List](int item) { Chosen(list, item); });
        form.AddDiveChoice(combo);
        m_combos.emplace_back(c.List, combo);
    }
    for (const TDanEdit& e : DanEdits()) {
        // All free edits go on the second sheet, whatever combos share it.
        auto* edit = new TDBFieldEdit(data.tblDive, e.Field, PageControlDAN->widget(1));
        edit->setObjectName(e.Name);
        if (!e.Hint.isEmpty())
            edit->setToolTip(e.Hint);
        forms[1]->addRow(e.Label, edit);
        form.AddDiveControl(edit);
    }
    form.AddSubPages(PageControlDAN);
    // The hook that was already set is kept and runs after this page's own refresh, so several
    // pages can share one hook.
    form.Hooks.ShowDANFields = [this, next = form.Hooks.ShowDANFields] {
        ShowDANFields();
        if (next)
            next();
    };
}

void TEditDan::ShowDANFields() {
    const platform::db::Dataset& dive = m_data.tblDive;
    for (const auto& [list, combo] : m_combos)
        combo->setCurrentIndex(DanItemOfDive(dive, list));
    QComboBox* altitude = m_form.ComboBoxAltitude;
    // When the rules make the altitude combo read-only, or there is no dive row, the combo is left
    // as ApplyRules set it.
    if (m_form.Rules().AltitudeReadOnly || !dive.isActive() || dive.isEmpty())
        return;
    const QVariant stored = dive.value(QStringLiteral("AltitudeIdx"));
    // Example: AltitudeIdx 2 with five items selects item 2. A null value, a negative value or 7
    // shows no item.
    const int item = stored.isNull() ? -1 : stored.toInt();
    altitude->setCurrentIndex(item >= 0 && item < altitude->count() ? item : -1);
}

void TEditDan::Chosen(TOptionList list, int item) {
    // item is the combo's index as the user chose it; WriteDanChoice decides what the dive stores
    // for it.
    RunCommand(QStringLiteral("DAN"), [&] { WriteDanChoice(m_data.tblDive, list, item); });
}

// The page object is a QObject child of the form, so the form deletes it.
TEditDan* InstallEditDan(TEditForm& form, TDiveData& data) {
    return new TEditDan(form, data);
}
