#pragma once
// The dive window's temperature panel: the caption "Temp", a thermometer whose column shows the
// water temperature at the chart's cursor between the dive's coldest and warmest readings, and
// the value in the user's unit. Empty for a dive without temperatures. UI thread only.

#include <QWidget>

class TTemperaturePanel : public QWidget {
    Q_OBJECT
public:
    explicit TTemperaturePanel(QWidget* parent = nullptr);

    // A reading at the cursor; an empty text clears the thermometer.
    void ShowReading(double value, double lowest, double highest, const QString& text);
    QString Text() const { return FText; }
    // The pixels of the column filled now (the tube's height when full).
    int Fill() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect tube() const;

    double FValue = 0, FLowest = 0, FHighest = -1;
    QString FText;
};
