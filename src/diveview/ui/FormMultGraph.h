#pragma once
// The profile chart on screen: renders the chart once into a cached image, draws the cursor over it
// (keeping the pixels it covers), moves the cursor by repainting only its strip, and shows an alarm
// row's hint after the mouse rests 500 ms on its icon.

#include "diveview/GraphCursor.h"

#include <QImage>
#include <QRegion>
#include <QTimer>
#include <QWidget>

class TFormMultGraph : public QWidget {
    Q_OBJECT
public:
    explicit TFormMultGraph(QWidget* parent = nullptr);

    TMultGraph MultGraph;
    TGraphCursor GraphCursor{&MultGraph};

    void SetHint(const QString& value);
    // Lays out and renders the chart again and shows it.
    void Redraw();
    // Moves the cursor to the sample nearest to a column; returns the region repainted.
    QRegion MoveCursorTo(int column);
    const QImage& Rendered() const { return FRendered; }
    int AlarmHintMs = 500;

signals:
    void painted();
    void mousePressed(QMouseEvent* event);
    void mouseMoved(QMouseEvent* event);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    // Keeps the pixels under the cursor, then draws it.
    void drawCursor();
    void alarmHint(const QPoint& at);
    void showAlarmHint();

    QImage FRendered, FUnder;
    QRect FUnderRect;
    bool FDirty = true;
    bool FPainting = false;
    QString FFormHint, FAlarmHint;
    QPoint FHintPos;
    bool FAlarmHintShown = false;
    QTimer FHintTimer;
};
