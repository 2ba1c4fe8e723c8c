#pragma once
// The emulated display on screen: keeps the drawing in an image, cleared with the button face and
// drawn again when the type or the size changes; the display's RedrawValues draws the current
// model over it without clearing.

#include "diveview/display/Display.h"

#include <QImage>
#include <QWidget>

class TFormDisplay : public QWidget {
    Q_OBJECT
public:
    explicit TFormDisplay(QWidget* parent = nullptr);

    TDisplay Display;
    const QImage& Rendered() const { return FRendered; }
    // The least width at which the display's digits can be read, and the least height at which
    // they are read at its width.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    void redrawValues();
    QImage FRendered;
    bool FDirty = true;
};
