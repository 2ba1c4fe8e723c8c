#pragma once
// The physiology panel on screen: renders its graph into a cached image; the readout redraws
// only the bars or the dial after setting their values.

#include "diveview/panels/PhysGraph.h"

#include <QImage>
#include <QWidget>

class TPhData : public QWidget {
    Q_OBJECT
public:
    explicit TPhData(QWidget* parent = nullptr);

    TPhysGraph PhysGraph;

    bool TachoVisible() const { return PhysGraph.TachoVisible; }
    void SetTachoVisible(bool value);
    bool MetricTacho() const { return PhysGraph.MetricTacho; }
    void SetMetricTacho(bool value);
    // Draws the three bars again at their current values.
    void RedrawBars();
    // Replaces the picture behind the bars and paints the panel again.
    void SetBarBackground(const QImage& picture);
    // Draws the dial with the arrow's current position again (when the dial shows).
    void RedrawDial();
    const QImage& Rendered() const { return FRendered; }
    // The least height at which the captions are read.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    QImage FRendered;
    bool FDirty = true;
    // The switches the rendering was drawn with.
    bool FDrawnTacho = false;
    bool FDrawnMetric = false;
};
