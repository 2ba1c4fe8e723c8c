#pragma once
// The dive list window: an MDI child showing the data module's dive list in the grid DBGridDive,
// whose marked rows are the program's multi-selection of dives. It keeps its column layout in
// the "\DiveTable" settings, sorts by a clicked title, remaps keys for a list that may run newest
// first, offers a menu of columns and reports the number of marked dives.
// Owned by the application context; UI thread only.

#include "logbook/divelist/DiveTableRules.h"
#include "logbook/ui/DBGrid.h"
#include "logbook/ui/TextWidths.h"
#include "platform/db/Dataset.h"

#include <QWidget>
#include <functional>
#include <vector>

class QMenu;
class TAppContext;
class TDiveData;
class TShell;

class TDiveTableForm : public QWidget {
    Q_OBJECT
public:
    TDiveTableForm(TDiveData& data, platform::settings::SettingsStore store,
                   QWidget* parent = nullptr);
    ~TDiveTableForm() override;

    TDBGridU* DBGridDive = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QMenu* ViewColumns1 = nullptr;

    // The layout as stored, or the design's; FitColumnWidths then widens and hides on a first
    // start. Both run once the dive list's fields have their labels.
    void RestoreLayout();
    void FitColumnWidths();
    void SaveLayout();
    void BuildColumnMenu();
    // The columns in their current order with widths, alignment and visibility.
    std::vector<TDiveColumn> Columns() const;
    bool NoStoredLayout() const { return m_noStoredLayout; }

    // The marked rows: their bookmarks in row order.
    std::vector<platform::db::Dataset::Bookmark> SelectedRows() const;
    void SelectAll();
    void ClearSelection();

    // Told the marked rows and the count label's text when they change.
    std::function<void(const std::vector<platform::db::Dataset::Bookmark>&)> OnSelectionChanged;
    std::function<void(const QString&)> OnCountText;
    // The Delete key runs the main window's delete command.
    std::function<void()> OnDeleteDives;

private:
    void WidenToTexts();
    void ApplyColumns(const std::vector<TDiveColumn>& columns);
    void KeyDown(int* key, TShiftState shift);
    void TitleClick(int logicalColumn);
    void SelectionChanged();
    // Marks again the rows of the held keys the reopened list still shows.
    void RestoreMarks();
    std::vector<TRowSpan> MarkedSpans() const;
    std::vector<platform::db::Dataset::Bookmark>
    BookmarksOf(const std::vector<TRowSpan>& spans) const;
    void RefreshColumnMenu();
    int LogicalOfField(const QString& field) const;

    TDiveData& m_data;
    platform::settings::SettingsStore m_store;
    std::vector<TDiveColumn> m_design;
    std::vector<TDiveColumn> m_layout; // every design column, as restored last
    bool m_noStoredLayout = true;
    TSelectionCountLabel m_countLabel;
    std::vector<TDiveColumn> m_heldColumns;
    // The keys of the marked rows and the logbook they are of, as last marked; held while the
    // list is read again.
    std::vector<platform::db::Dataset::Bookmark> m_markedKeys, m_heldMarks;
    QString m_markedLogbook, m_heldLogbook;
    TTextWidths m_cellWidths;
};

// Creates the dive list window, kept by the context, in the main window's document area, after
// the data module has opened its list; the marked rows become the shell's command selection.
TDiveTableForm* CreateDiveTableForm(TAppContext& context, TShell& shell, TDiveData& data);
