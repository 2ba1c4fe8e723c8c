#pragma once
// The "Statistic" window: the figures of TDiveStatistics for the dives the dive list shows, on
// nine pages of read-only grids. A title click sorts that grid (a second click reverses it) and
// re-reads it alone; the sort of every grid and the window's position are kept in the settings
// section "\Statistic", and the first show ever centres it on the main window. The window follows
// the dive list while shown and keeps no query open. Thread: UI thread only.

#include "logbook/stats/DiveStatistics.h"

#include <QDialog>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QTableWidget;
class TPageSelector;

class TStatisticForm : public QDialog {
    Q_OBJECT
public:
    explicit TStatisticForm(QWidget* mainForm);
    ~TStatisticForm() override;

    // Re-reads every grid for the dives now listed; empties them when no logbook is open.
    void RefreshStatistics();
    // Empties every grid (the window closed, or a report printed from it is done).
    void FormClose();

    // For the tests: a grid by its label ("Depth Range" for the depth table) and its sort.
    QTableWidget* Grid(const QString& label) const;
    int SortTag(const QString& label) const;
    void ClickTitle(const QString& label, int column);
    QString NitroxText() const;
    TPageSelector* Pages() const { return m_pages; }
    // Shown to the user (a minimised window still counts); the main window's Select command is
    // disabled meanwhile.
    bool IsShown() const { return m_shown; }

signals:
    void shownChanged(bool shown);

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;
    void hideEvent(QHideEvent* event) override;

private:
    struct TGrid {
        QString Label;
        std::optional<TStatAttribute> Attribute; // none: the depth table
        QTableWidget* Table = nullptr;
        int Tag = 0;
    };
    QTableWidget* makeGrid(TGrid& grid, const QStringList& titles, int firstWidth);
    void fillGrid(TGrid& grid, TDiveStatistics& statistics);
    void titleClicked(TGrid& grid, int column);
    std::unique_ptr<TDiveStatistics> statistics() const;

    std::vector<TGrid> m_grids;
    TPageSelector* m_pages = nullptr;
    QLabel* m_nitrox = nullptr;
    bool m_shown = false;
};

class TShell;
class TAppContext;
// The window, owned by the context at its place in the creation order.
TStatisticForm* CreateStatisticForm(TAppContext& context, QWidget* mainForm);
// Binds the main window's Statistic command to showing the window, and keeps the Select command
// disabled while the window is shown.
void RegisterStatisticCommands(TShell& shell);
