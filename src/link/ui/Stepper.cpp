/*
 * Keeps its own integer value, range and step and renders them into a read-only line edit, so the
 * text is only ever output. Each setter ends in ShowText. The setters that change which texts can
 * appear (range, suffix, formatter) also reset the cached widest width, so sizeHint measures the
 * range again. The arrows reach stepBy, which snaps to the step grid and clamps before going
 * through SetValue. SetValue emits valueChanged only when the stored value really moves.
 */
#include "link/ui/Stepper.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>

#include <algorithm>

TStepper::TStepper(QWidget* parent) : QAbstractSpinBox(parent) {
    // Nothing can be typed, but the arrow buttons and keys still reach stepBy.
    setReadOnly(true);
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setAlignment(Qt::AlignRight);
    ShowText();
}

void TStepper::SetValue(int value) {
    // With the range 0 to 99, SetValue(150) stores 99 and SetValue(-3) stores 0.
    const int clamped = value < min_ ? min_ : value > max_ ? max_ : value;
    const bool changed = clamped != value_;
    value_ = clamped;
    ShowText();
    // Setting the value it already has refreshes the text without a signal.
    if (changed)
        emit valueChanged(value_);
}

void TStepper::SetRange(int minimum, int maximum, int step) {
    widest_ = -1;
    min_ = minimum;
    // A maximum below the minimum collapses the range to the one value `minimum`, and a step of
    // zero or less becomes 1.
    max_ = maximum < minimum ? minimum : maximum;
    step_ = step > 0 ? step : 1;
    // Pulls the current value into the new range, emitting valueChanged if that moves it.
    SetValue(value_);
}

void TStepper::SetSuffix(const QString& suffix) {
    widest_ = -1;
    suffix_ = suffix;
    ShowText();
}

void TStepper::SetFormatter(std::function<QString(int)> format) {
    widest_ = -1;
    format_ = std::move(format);
    ShowText();
}

void TStepper::SetBlank(bool blank) {
    blank_ = blank;
    ShowText();
}

void TStepper::SetOff(bool off) {
    off_ = off;
    ShowText();
}

void TStepper::stepBy(int steps) {
    // Only a blank or disabled stepper ignores the arrows; an off one still steps.
    if (blank_ || !isEnabled())
        return;
    // A value off the step grid (as read) moves to the neighbouring step first.
    const long long next = (value_ / step_) * static_cast<long long>(step_) +
                           static_cast<long long>(steps) * step_ +
                           (steps < 0 && value_ % step_ != 0 ? step_ : 0);
    // With step 5, value 12 goes up to 10 + 5 = 15 and down to 10 - 5 + 5 = 10, while 10 goes down
    // to 5. The sum is clamped in long long before it is narrowed to int.
    SetValue(int(next < min_ ? min_ : next > max_ ? max_ : next));
}

QAbstractSpinBox::StepEnabled TStepper::stepEnabled() const {
    // A blank shows no usable arrows; at either end of the range only the arrow back into it is
    // enabled.
    if (blank_)
        return StepNone;
    StepEnabled e = StepNone;
    if (value_ < max_)
        e |= StepUpEnabled;
    if (value_ > min_)
        e |= StepDownEnabled;
    return e;
}

QString TStepper::TextOf(int value) const {
    return format_ ? format_(value) : QString::number(value) + suffix_;
}

void TStepper::ShowText() {
    lineEdit()->setText(blank_ || off_ ? QStringLiteral("--") : TextOf(value_));
    // The text's width feeds sizeHint, so the layout is asked to measure again.
    updateGeometry();
}

int TStepper::WidestTextWidth() const {
    const QFontMetrics fm = fontMetrics();
    // The shown text is measured each time and compared with the cached width.
    const int shown = fm.horizontalAdvance(lineEdit()->text());
    if (widest_ >= 0)
        return std::max(widest_, shown);
    int widest = std::max(fm.horizontalAdvance(QStringLiteral("--")), shown);
    // Every step of a short range; the ends and a sample between them of a long one.
    const long long steps = (static_cast<long long>(max_) - min_) / step_;
    // For 0 to 100999 with step 1 there are 100999 steps, so the stride is 100 and the loop
    // measures 0, 100, … 100900. The line after the loop measures 100999 itself.
    const long long stride = steps <= 1000 ? 1 : steps / 1000;
    for (long long v = min_; v <= max_; v += stride * step_)
        widest = std::max(widest, fm.horizontalAdvance(TextOf(int(v))));
    widest_ = std::max(widest, fm.horizontalAdvance(TextOf(max_)));
    return widest_;
}

QSize TStepper::sizeHint() const {
    ensurePolished();
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    // The line edit keeps 2 px beside its text on each side, and one for the cursor.
    const QSize text(WidestTextWidth() + 5, lineEdit()->sizeHint().height());
    return style()->sizeFromContents(QStyle::CT_SpinBox, &option, text, this);
}

QSize TStepper::minimumSizeHint() const {
    // The minimum equals the hint, so a layout never squeezes the widest text.
    return sizeHint();
}
