#include "link/ui/Stepper.h"

#include <QLineEdit>

TStepper::TStepper(QWidget* parent) : QAbstractSpinBox(parent) {
    setReadOnly(true);
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setAlignment(Qt::AlignRight);
    ShowText();
}

void TStepper::SetValue(int value) {
    const int clamped = value < min_ ? min_ : value > max_ ? max_ : value;
    const bool changed = clamped != value_;
    value_ = clamped;
    ShowText();
    if (changed)
        emit valueChanged(value_);
}

void TStepper::SetRange(int minimum, int maximum, int step) {
    min_ = minimum;
    max_ = maximum < minimum ? minimum : maximum;
    step_ = step > 0 ? step : 1;
    SetValue(value_);
}

void TStepper::SetSuffix(const QString& suffix) {
    suffix_ = suffix;
    ShowText();
}

void TStepper::SetFormatter(std::function<QString(int)> format) {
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
    if (blank_ || !isEnabled())
        return;
    // A value off the step grid (as read) moves to the neighbouring step first.
    const long long next = (value_ / step_) * static_cast<long long>(step_) +
                           static_cast<long long>(steps) * step_ +
                           (steps < 0 && value_ % step_ != 0 ? step_ : 0);
    SetValue(int(next < min_ ? min_ : next > max_ ? max_ : next));
}

QAbstractSpinBox::StepEnabled TStepper::stepEnabled() const {
    if (blank_)
        return StepNone;
    StepEnabled e = StepNone;
    if (value_ < max_)
        e |= StepUpEnabled;
    if (value_ > min_)
        e |= StepDownEnabled;
    return e;
}

void TStepper::ShowText() {
    if (blank_ || off_)
        lineEdit()->setText(QStringLiteral("--"));
    else if (format_)
        lineEdit()->setText(format_(value_));
    else
        lineEdit()->setText(QString::number(value_) + suffix_);
}
