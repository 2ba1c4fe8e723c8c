#pragma once
// The tissue panel on screen: renders its graph into a cached image; the readout redraws only
// the bars after setting their values.

#include "diveview/panels/TissGraph.h"

#include <QImage>
#include <QWidget>

class TTissue : public QWidget {
    Q_OBJECT
public:
    explicit TTissue(QWidget* parent = nullptr);

    TTissGraph TissGraph;

    // Draws the eight bars again at their current values.
    void RedrawBars();
    // Replaces the grid picture behind the bars and paints the panel again.
    void SetGrid(const QImage& picture);
    const QImage& Rendered() const { return FRendered; }
    // The least height at which the captions and percentages are read.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    QImage FRendered;
    bool FDirty = true;
};
