#pragma once
// The "Print" dialog: the printer and its paper, the report to print with its options, the
// statistics to include; Preview... shows the report, OK prints it. Its choices are kept in the
// form storage "Print", the printer choice beside them. Modal; UI thread only.

#include "platform/settings/FormStorage.h"
#include "print/PrintChoices.h"

#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TPrintForm;

namespace print {

// Shows a window (by `show`) standing on `owner`'s window, above it, even when the owner stays
// on top: the selection opened from the print dialog.
void ShowStandingOn(QWidget& window, QWidget& owner, const std::function<void()>& show);
// Gives the window back to its parent's window as its owner (shown again when it was shown).
void StandOnParent(QWidget& window);

} // namespace print

class TPrintDialog : public QDialog {
    Q_OBJECT
public:
    TPrintDialog(TPrintForm& printForm, platform::settings::FormStorage storage,
                 QWidget* parent = nullptr);

    // The choices as the controls show them.
    print::PrintChoices Choices() const;
    double ProfileScale() const { return FProfileScale; }
    // Enables the options of report R (-1: none) and the buttons.
    void EnableReportOptions(int report);
    void EnableButtons(bool enabled);
    // Prints the report last chosen, also after a restart (the main window's Print).
    void PrintLastChoice();

    // Select... opens the dive selection for printing; the selection it made ends when this
    // dialog closes. By default they reach the program's selection dialog.
    std::function<void()> OnSelectDives;
    std::function<void()> OnEndSelection;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    // The typed text of the scale or font size field taken, or refused naming the field with
    // the kept value shown again; false when refused.
    bool TakeProfileScale();
    bool TakeFontSize();
    void Restore();
    void Store();
    void ShowPrinter();
    void Setup();

    TPrintForm& FPrintForm;
    platform::settings::FormStorage FStorage;
    print::PrintChoices FChoices;
    double FProfileScale = 1.0;
    bool FSelectOpened = false; // the selection dialog was opened from here
    QLabel* FPanelPrinter;
    QLabel* FPanelPaperSize;
    QLabel* FPanelOrientation;
    QPushButton* FButtonSetup;
    QComboBox* FComboBox1;
    QLabel* FLabel2;
    QLineEdit* FEdit1;
    QSpinBox* FUpDown1;
    QCheckBox* FCheckBoxTraces;
    QLabel* FLabel3;
    QLineEdit* FEdit2;
    QSpinBox* FUpDown2;
    QLabel* FLabel4;
    QComboBox* FColorComboBox1;
    QPushButton* FButtonSelect;
    QPushButton* FButtonPreview;
    std::array<QCheckBox*, 9> FStatistics{};
    QPushButton* FButtonOK;
    QPushButton* FButtonCancel;
};
