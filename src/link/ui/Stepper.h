#pragma once
// TStepper: a read-only value edit with up and down arrows, a range, a step and a unit suffix
// ("40 m", "3 min."), or "--" when the value is missing or cannot be edited now. The arrows move
// the value by the step within the range; the text is never typed.

#include <QAbstractSpinBox>
#include <QString>

#include <functional>

class TStepper : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit TStepper(QWidget* parent = nullptr);

    int Value() const { return value_; }
    int Minimum() const { return min_; }
    int Maximum() const { return max_; }
    int Step() const { return step_; }
    bool Blank() const { return blank_; }

    // The value clamped to the range; emits valueChanged when it changed.
    void SetValue(int value);
    void SetRange(int minimum, int maximum, int step = 1);
    // Text for the value: the number and the suffix, unless a formatter is given.
    void SetSuffix(const QString& suffix);
    void SetFormatter(std::function<QString(int)> format);
    // "--" in place of the value (the value is kept).
    void SetBlank(bool blank);
    // "--" for a setting switched off; unlike a blank the arrows still move the value.
    void SetOff(bool off);
    bool Off() const { return off_; }

    void stepBy(int steps) override;
    // Room for the widest text of the range, so no value is ever cut.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void valueChanged(int value);

protected:
    StepEnabled stepEnabled() const override;

private:
    void ShowText();
    QString TextOf(int value) const;
    int WidestTextWidth() const;

    int value_ = 0, min_ = 0, max_ = 99, step_ = 1;
    bool blank_ = false;
    bool off_ = false;
    QString suffix_;
    std::function<QString(int)> format_;
    mutable int widest_ = -1; // the range's widest text, measured once per range and format
};
