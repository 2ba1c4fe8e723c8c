#pragma once
// The dive editor's DAN page: the questionnaire of the DAN dive report on two sheets ("Dive
// Details", "Safety and Outcome Report"), one drop-down list per question and three free edits,
// all fields of the dive. A choice is written into the dive at once and posted with the dive at
// the next page change or OK. The rules are DanFields.h; this class places the widgets and
// passes the choices on. Owned by the editor (a child object). UI thread only.

#include "logbook/editor/EditorOptions.h"

#include <QObject>
#include <utility>
#include <vector>

class QComboBox;
class QTabWidget;
class TDiveData;
class TEditForm;

class TEditDan : public QObject {
    Q_OBJECT
public:
    TEditDan(TEditForm& form, TDiveData& data);

    // The combos read the dive's current row; the altitude class too when the dive has no
    // profile (with one, the altitude combo only displays the stored class).
    void ShowDANFields();

    QTabWidget* PageControlDAN = nullptr;

private:
    void Chosen(TOptionList list, int item);

    TEditForm& m_form;
    TDiveData& m_data;
    std::vector<std::pair<TOptionList, QComboBox*>> m_combos;
};

// Puts the DAN page into the editor.
TEditDan* InstallEditDan(TEditForm& form, TDiveData& data);
