#pragma once
// Rules of the main window that need no window: stored index parsing, window arithmetic
// (dialog placement, adapted tiling, maximise-swap) and the view, cursor, background and trace
// choices. The main window (core/ui/Main) applies them to its widgets.
// Thread: UI thread (plain functions, no shared state). Throws only where stated.

#include <QRect>
#include <QString>
#include <array>
#include <stdexcept>
#include <vector>

// A text that should hold a number does not.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The text as a decimal integer when it lies within low..high, else low; an empty text gives low.
// Throws EConvertError when the text is not a decimal integer.
int ClampedIndex(const QString& text, int low, int high);

// Where a dialog goes the first time it is shown: centred on the main window, or 150 pixels below
// and 100 to the right of the main window's corner along an axis where the dialog is larger.
QPoint FirstShowPosition(const QRect& mainFrame, const QSize& dialogSize);

// One document window for the tiling arithmetic (frame geometry inside the MDI area).
struct TTileWindow {
    QRect frame;      // position and size of the window frame
    int clientHeight; // height of the window's inside (frame minus caption and borders)
    int minWidth;
    int minHeight;
};

// The plain tilings: windows (in the given order) one above the other over the full width
// (horizontal) or side by side over the full height (vertical); the last takes the remainder.
// Minimised windows are not passed in.
std::vector<QRect> StandardTileHorizontal(const QSize& area, int count);
std::vector<QRect> StandardTileVertical(const QSize& area, int count);

// Tiling adapted to the dive list window L and the dive window D after a standard tiling: the
// dive window keeps its size and the dive list window takes the rest of the area; when even the
// dive list window's minimum does not fit, both shrink to their minimum. Returns {L, D} frames.
// area is the inside of the MDI area (what is left of the client after the panels and borders).
std::array<QRect, 2> AdaptedTileHorizontal(const QSize& area, const TTileWindow& L,
                                           const TTileWindow& D);
std::array<QRect, 2> AdaptedTileVertical(const QSize& area, const TTileWindow& L,
                                         const TTileWindow& D);

// Index of the first window that is not maximised (windows in the frame's child order, the active
// one first), or -1 when all are maximised.
int FirstNotMaximized(const std::vector<bool>& maximized);

// "Version 2.0301": the program version with four decimals in the locale's number format.
QString AboutVersionText(int programVersion);

// The maker's web site, opened by the home-page command.
inline constexpr const char* CorvaneHomePageUrl = "https://www.corvane.com/";

// Cursor forms of the dive window's chart (index of the layout manager's radio group).
enum TCursorForm { cfLine = 0, cfCross = 1, cfDiver = 2 };

// Second chart trace of the dive window.
enum TTraceChoice { tcTemperature = 0, tcWorkLoad = 1, tcHeartRate = 2 };

// The check marks of the view, cursor and background actions, as stored in the "Main" section.
struct TViewChoices {
    bool CursorLine = true;
    bool CursorCross = false;
    bool CursorDiver = false;
    bool ViewPanels = true;
    bool ViewRemarks = true;
    bool ViewTemperature = false;
    bool ViewPictures = false;
    bool ViewFish = false;
    std::array<bool, 3> Background{true, false, false};
    // Style colours (BGR); 0 keeps the designed picture until the user picks a colour.
    std::array<int, 3> BackgroundTag{0, 0, 0};
    int CursorLineTag = 16776960; // cursor colour: aqua
};

// Settles the cursor marks after a restore: Line wins over Cross, Cross over Diver, and Diver is
// marked exactly when neither of the others is. Returns the cursor form.
TCursorForm ResolveCursor(TViewChoices& v);

// Settles the background marks after a restore: the first marked wins (the third when none is);
// the later ones are cleared. Returns its index 0..2.
int ResolveBackground(TViewChoices& v);

// Toggles Pictures or Fish; switching one on switches the other off.
void TogglePictures(TViewChoices& v);
void ToggleFish(TViewChoices& v);

// Enabled state of the temperature, workload and heart-rate commands: all but the chosen one.
std::array<bool, 3> TraceCommandsEnabled(int traceChoice);
