#pragma once
// A data-aware panel grid without scroll bar: one panel per record of a data source, the child
// controls of the one real panel repeated for every visible record. The grid is always exactly
// its panels in size; records beyond them are reached only by moving the current record. While
// its dataset's controls are disabled it shows no panel.
//
// Owns its real panel; does not own the data source. UI thread only.

#include "logbook/ViewGridLayout.h"
#include "platform/db/DataSource.h"

#include <QPointer>
#include <QWidget>

class QPainter;

enum class TDBViewGridBorder { gbNone, gbRaised };

class TDBViewGrid : public QWidget {
    Q_OBJECT
public:
    explicit TDBViewGrid(QWidget* parent = nullptr);

    // The real panel: child controls go here; it sits on the current record's position.
    QWidget* Panel() const { return m_panel; }

    int ColCount() const { return m_layout.ColCount; }
    int RowCount() const { return m_layout.RowCount; }
    int PanelWidth() const { return m_layout.PanelWidth; }
    int PanelHeight() const { return m_layout.PanelHeight; }
    TDBViewGridOrientation Orientation() const { return m_layout.Orientation; }
    void SetColCount(int value);
    void SetRowCount(int value);
    void SetPanelWidth(int value);
    void SetPanelHeight(int value);
    void SetOrientation(TDBViewGridOrientation value);

    TDBViewGridBorder PanelBorder = TDBViewGridBorder::gbRaised;
    QColor Color() const { return m_color; }
    void SetColor(const QColor& colour);
    QColor SelectedColor; // background of the current record's panel
    bool ShowFocus = true;
    bool AllowInsert = true;
    bool AllowDelete = true;

    platform::db::DataSource* DataSource() const { return m_source; }
    void SetDataSource(platform::db::DataSource* source);

    // The dataset row (0-based) whose copy is being painted, for the child controls of a grid's
    // panel that show their record's values; -1 when `child` is not being painted as a copy.
    static int CopyRowFor(const QWidget* child);
    int RowOfPanel(int index) const { return m_firstRow + index; }
    int FirstRow() const { return m_firstRow; }

    // Calls the paint-panel handlers; Canvas() is bound to the panel's surface meanwhile.
    void PaintPanel(int index);
    QPainter* Canvas() const { return m_canvas; }

signals:
    void paintPanel(TDBViewGrid* grid, int index);

protected:
    QSize sizeHint() const override { return m_layout.GridSize(); }
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    void ApplyLayout(const TViewGridLayout& layout);
    void SourceChanged();
    void DataChanged();
    void PlacePanel();
    platform::db::Dataset* ActiveDataset() const;
    int VisibleRecords() const;
    int CurrentIndex() const; // current record's position in the buffer; -1 when none
    friend class TDBCtrlPanel;
    void PaintPanelFace(QPainter& painter, int index);

    TViewGridLayout m_layout;
    QColor m_color;
    QWidget* m_panel;
    QPointer<platform::db::DataSource> m_source;
    int m_firstRow = 0;
    int m_copyRow = -1;
    int m_panelIndex = 0; // position the real panel paints as: its own, or a copy's
    bool m_sizing = false;
    bool m_linkActive = false; // the dataset was active when its source last told
    QPainter* m_canvas = nullptr;
};
