#pragma once
// TLED: the 12 x 13 indicator lamp; TLEDLabel: a lamp with a caption beside, above or below it.
// All lamps of the process draw from one shared sprite sheet (TLEDBitmap) that lives from the
// first lamp's creation to the last one's destruction.
//
// Threads: UI thread only. Owned by their parent widget.

#include <QRect>
#include <QWidget>

enum TLEDColor { lcRed = 0, lcGreen = 1, lcYellow = 2 };
enum TCaptionAlignment { caLeft = 0, caRight = 1, caTop = 2, caBottom = 3 };

class TLED;

// The sprite sheet: 24 x 52, cells of 12 x 13; column 0 unlit, 1 lit; rows red, green, yellow and
// the disabled look.
class TLEDBitmap {
public:
    static constexpr int CellWidth = 12;
    static constexpr int CellHeight = 13;
    static constexpr int DisabledRow = 3;

    // The shared sheet; null while no lamp exists.
    static TLEDBitmap* Shared();
    const QImage& Sheet() const { return FSheet; }
    QRgb TransparentColor() const { return FTransparent; }
    // The cell of (lit, row) with the transparent colour replaced by `background`.
    QImage Cell(bool lit, int row, QColor background) const;

private:
    friend class TLED;
    TLEDBitmap();
    static void Join(TLED* led);
    static void Leave(TLED* led);

    QImage FSheet;
    QRgb FTransparent;
    QList<TLED*> FLamps;
};

class TLED : public QWidget {
    Q_OBJECT
public:
    explicit TLED(QWidget* parent = nullptr);
    ~TLED() override;

    bool Lit() const { return FLit; }
    TLEDColor Color() const { return FColor; }
    // Same value: nothing happens. Otherwise stored, drawn at once, and OnChangeState emitted.
    void SetLit(bool value);
    void SetColor(TLEDColor value);
    // The sprite cell shown now: (Lit, Color) when enabled, else the unlit disabled look.
    QPoint ShownCell() const;

signals:
    void OnChangeState();

protected:
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;
    virtual void DrawLed(class QPainter& p);

private:
    bool FLit = false;
    TLEDColor FColor = lcRed;
};

class TLEDLabel : public TLED {
    Q_OBJECT
public:
    explicit TLEDLabel(QWidget* parent = nullptr);

    TCaptionAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TCaptionAlignment value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& text);

    // Recomputed from the current size.
    QRect LedRect() const;
    QRect CaptionRect() const;

    // Where lamp and caption go in a control of w x h (rectangles as left, top, right, bottom
    // with the right and bottom edges excluded).
    static void Layout(TCaptionAlignment alignment, int w, int h, QRect& led, QRect& caption);

protected:
    void paintEvent(QPaintEvent* e) override;
    void DrawLed(QPainter& p) override;
    virtual void DrawCaption(QPainter& p);

private:
    TCaptionAlignment FAlignment = caRight;
    bool FTransparent = false;
    QString FCaption;
};
