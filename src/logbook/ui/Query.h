#pragma once
// The "Select" dialog: narrows the dive list to the dives meeting the ticked criteria and marks
// them in the dive list window; closing it shows all dives again (unless the print dialog opened
// it, which ends the selection itself). Modeless, kept above the main window that owns it; lives
// as long as the program. Its position, the values of its edits and the items the user picked
// are kept in the settings section "\Select" (stored on Apply and on close, restored when it is
// made); the first show ever centres it on its parent. While shown, its lists follow the
// logbook's dives and lookup rows as they change. UI thread only.

#include "logbook/divelist/DiveSelection.h"

#include <QDialog>
#include <QSet>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class TDiveData;

class TSelectForm : public QDialog {
    Q_OBJECT
public:
    TSelectForm(TDiveData& data, QWidget* parent = nullptr);

    // Shows the dialog; `fromPrintDialog`: the print dialog opened it and ends the selection.
    void ShowFrom(bool fromPrintDialog);
    void ResetSelection();
    // Apply: the ticked criteria become the list's filter and every listed dive is marked.
    void BitBtnOKClick();
    // The criteria as the controls hold them.
    TSelectCriteria Criteria() const;
    TSelectFormats Formats() const;
    void MarkTabs();
    // The depth bounds and their unit label follow a change of the length unit: the bounds are
    // converted to name the same depths. Run on every show and Apply, and by the program when the
    // units change while the dialog is open.
    void FollowLengthUnit();

    // The window layer's parts of Apply and of the end of a selection.
    std::function<void()> OnSelectAllListed;   // mark every listed dive
    std::function<void()> OnClearMarks;        // forget the marked dives
    std::function<void(bool)> OnInUse;         // Renumber is disabled while in use
    std::function<void()> OnRefreshStatistics; // a visible statistics window refreshes
    std::function<void()> OnRefreshNavigator;

    QTabWidget* Pages = nullptr;
    QCheckBox *cbNumber, *cbDate, *cbImmers, *cbDepth, *cbRemarks;
    QCheckBox* cbLookup[kSelectLookupCount];
    QCheckBox* cbRelation[kSelectRelationCount];
    QComboBox *FromNumber, *ToNumber;
    QLineEdit *FromDate, *ToDate, *FromImm, *ToImm, *FromDepth, *ToDepth, *Remarks;
    QComboBox* Lookups[kSelectLookupCount];
    QListWidget* Relations[kSelectRelationCount];
    QPushButton *BitBtnOK, *BitBtnClose;
    QLabel* DepthUnit; // the length unit the depth bounds are in

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    // Fills the lists from the open logbook. A picked item is found again by its key in the same
    // logbook (a renamed row stays picked) and by its text in another one, where the same key names
    // another row; `keepChecks`: checked items too. A criterion whose pick or checked item is gone
    // is unticked rather than left to mean something else.
    void FillLists(bool sameLogbook, bool keepChecks);
    // The dialog's own choice of a picker's item: the first item (the last for the To number),
    // shown while its criterion is ticked and the user has picked none; -1 when none is shown.
    int OwnChoice(const QComboBox* combo, const QCheckBox* box) const;
    void SetOwnChoice(QComboBox* combo, int index);
    // Another logbook was opened: shown, the dialog ends the selection made in the old one and
    // refills its lists at once; hidden, it does so when shown next.
    void FollowLogbook();
    // The fields show the bounds the selection searched.
    void ShowSearched(const TSelectCriteria& searched);
    void StoreFields();
    void RestoreFields();
    // The pickers by their stored names ("FromNumber", "Locations", ...).
    std::vector<std::pair<QString, QComboBox*>> Pickers() const;
    QWidget* AddPage(const QString& caption);

    TDiveData& m_data;
    bool m_fromPrintDialog = false;
    std::vector<QCheckBox*> m_pageBoxes[9];
    // Keys of the stored picks, applied once the pickers are filled.
    std::vector<std::pair<QComboBox*, QVariant>> m_storedPicks;
    bool m_shown = false;
    bool m_otherLogbook = false; // the lists are of a logbook no longer open
    QString m_listsLogbook;      // the logbook the lists were filled from
    // The pickers whose item the user picked; the others show the dialog's own choice, which is
    // neither kept nor searched for: it follows the lists.
    QSet<const QComboBox*> m_picked;
    bool m_choosing = false; // the dialog itself sets a picker's item
    int m_depthUnit = 0;     // the length unit the depth edits' texts are in
};
