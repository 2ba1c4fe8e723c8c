/*
 * Main-window rules kept free of widgets: reading a clamped index, placing a dialog when it is
 * first shown, and tiling child windows evenly or around one fixed window. It also keeps the view
 * choices consistent: cursor form, background, pictures versus fish, and the trace commands. The
 * Resolve and Toggle functions rewrite the choices passed to them, so that flags meant to exclude
 * each other agree.
 */
#include "core/shell/MainRules.h"

#include "core/base/LocaleFormats.h"

#include <algorithm>

// Empty text yields low, and text that is not a decimal integer throws EConvertError. A number
// outside low..high also falls back to low, so "7" with 0..5 gives 0.
int ClampedIndex(const QString& text, int low, int high) {
    if (text.isEmpty())
        return low;
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok)
        throw EConvertError(
            QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString());
    return (value >= low && value <= high) ? value : low;
}

QPoint FirstShowPosition(const QRect& mainFrame, const QSize& dialogSize) {
    // A dialog larger than the frame sits 150 below or 100 right of the frame's corner instead of
    // centred. Example: height 400 in a 600 frame at top 50 gives 50 + 100 = 150.
    const int top = dialogSize.height() > mainFrame.height()
                        ? mainFrame.top() + 150
                        : mainFrame.top() + (mainFrame.height() - dialogSize.height()) / 2;
    const int left = dialogSize.width() > mainFrame.width()
                         ? mainFrame.left() + 100
                         : mainFrame.left() + (mainFrame.width() - dialogSize.width()) / 2;
    return {left, top};
}

std::vector<QRect> StandardTileHorizontal(const QSize& area, int count) {
    std::vector<QRect> out;
    if (count <= 0)
        return out;
    // The last tile takes the remainder: height 100 in 3 rows gives 33, 33 and 34.
    const int h = area.height() / count;
    for (int i = 0; i < count; ++i) {
        const int height = (i == count - 1) ? area.height() - h * i : h;
        out.emplace_back(0, h * i, area.width(), height);
    }
    return out;
}

std::vector<QRect> StandardTileVertical(const QSize& area, int count) {
    std::vector<QRect> out;
    if (count <= 0)
        return out;
    const int w = area.width() / count;
    for (int i = 0; i < count; ++i) {
        const int width = (i == count - 1) ? area.width() - w * i : w;
        out.emplace_back(w * i, 0, width, area.height());
    }
    return out;
}

namespace {
int withMin(int wanted, int minimum) {
    return std::max(wanted, std::max(minimum, 1));
}
} // namespace

std::array<QRect, 2> AdaptedTileHorizontal(const QSize& area, const TTileWindow& L,
                                           const TTileWindow& D) {
    QRect l = L.frame;
    QRect d = D.frame;
    const int available = area.height();
    // L shrinks to fill what D leaves if it can still keep its minimum client height plus its
    // border. Otherwise both windows drop to their minimums, at least 1.
    if (available >= d.height() + l.height())
        return {l, d};
    if (available > d.height() + (l.height() - L.clientHeight) + L.minHeight) {
        l.setHeight(available - d.height());
    } else {
        l.setHeight(withMin(1, L.minHeight));
        d.setHeight(withMin(1, D.minHeight));
    }
    // The window that was higher keeps its place, and the other is moved to start at the first
    // one's height.
    if (l.top() < d.top())
        d.moveTop(l.height());
    else
        l.moveTop(d.height());
    return {l, d};
}

std::array<QRect, 2> AdaptedTileVertical(const QSize& area, const TTileWindow& L,
                                         const TTileWindow& D) {
    QRect l = L.frame;
    QRect d = D.frame;
    // Unlike the horizontal form, there is no early return here: l is resized even when both
    // windows fit.
    if (area.width() > d.width() + L.minWidth) {
        l.setWidth(area.width() - d.width());
    } else {
        l.setWidth(withMin(1, L.minWidth));
        d.setWidth(withMin(1, D.minWidth));
    }
    if (l.left() < d.left())
        d.moveLeft(l.width());
    else
        l.moveLeft(d.width());
    return {l, d};
}

// Returns -1 when every window is maximized or the list is empty.
int FirstNotMaximized(const std::vector<bool>& maximized) {
    for (std::size_t i = 0; i < maximized.size(); ++i)
        if (!maximized[i])
            return static_cast<int>(i);
    return -1;
}

QString AboutVersionText(int programVersion) {
    // Fixed point with four decimals and the program's decimal separator; no thousands grouping.
    QString number = QString::number(programVersion / 10000.0, 'f', 4);
    number.replace(QLatin1Char('.'), localeFormats().DecimalSeparator);
    return QStringLiteral("Version ") + number;
}

TCursorForm ResolveCursor(TViewChoices& v) {
    // Line wins over the other two forms. Otherwise exactly one of cross and diver stays set, and
    // cross is preferred.
    if (v.CursorLine) {
        v.CursorCross = false;
        v.CursorDiver = false;
        return cfLine;
    }
    v.CursorDiver = !v.CursorCross;
    return v.CursorCross ? cfCross : cfDiver;
}

int ResolveBackground(TViewChoices& v) {
    // The first background set wins, or index 2 when none is set; afterwards exactly one flag is
    // true.
    int chosen = 2;
    for (int i = 0; i < 3; ++i) {
        if (v.Background[i]) {
            chosen = i;
            break;
        }
    }
    for (int i = 0; i < 3; ++i)
        v.Background[i] = (i == chosen);
    return chosen;
}

// Turning pictures on clears fish, while turning them off leaves fish as it was; ToggleFish
// mirrors this.
void TogglePictures(TViewChoices& v) {
    v.ViewPictures = !v.ViewPictures;
    if (v.ViewPictures)
        v.ViewFish = false;
}

void ToggleFish(TViewChoices& v) {
    v.ViewFish = !v.ViewFish;
    if (v.ViewFish)
        v.ViewPictures = false;
}

// Entries are in the order temperature, workload, heart rate, and an entry is false exactly when
// traceChoice names that trace.
std::array<bool, 3> TraceCommandsEnabled(int traceChoice) {
    return {traceChoice != tcTemperature, traceChoice != tcWorkLoad, traceChoice != tcHeartRate};
}
