#pragma once
// "Adjust Local Time": a sign, whole days and hours:minutes by which the selected dives move.
// Blank digit places count as 0; an hours part of 24 or more or a minutes part of 60 or more
// leaves only the days. Created by the command that uses it. UI thread only.

#include <QDialog>

class QLineEdit;
class QRadioButton;

class TAdjustTimeZone : public QDialog {
    Q_OBJECT
public:
    explicit TAdjustTimeZone(QWidget* parent = nullptr);
    // The offset in days, negative with "-".
    double GetOffset() const;

    QRadioButton *rbPlus = nullptr, *rbMinus = nullptr;
    QLineEdit *Days = nullptr, *Hours = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
};
