#pragma once
// The "Set Units" window: one radio group per unit setting. OK copies the choices into the unit
// globals of core/units/Units.h; Cancel changes nothing. The window's position, the item indexes
// and the OK button's Tag (set once the window has been centred) are kept in the settings section
// "SetUnits". One instance, owned by the main window; UI thread only.

#include "core/base/AppContext.h"
#include <QDialog>
#include <QGroupBox>

class QButtonGroup;
class QPushButton;
class QRadioButton;

// A captioned group of radio buttons with Delphi's ItemIndex (-1: none chosen).
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(const QString& objectName, const QString& caption, const QStringList& items,
                QWidget* parent);
    int itemIndex() const;
    void setItemIndex(int index);
    QRadioButton* item(int index) const;

private:
    QButtonGroup* FGroup;
};

class TSetUnitsForm : public QDialog {
    Q_OBJECT
public:
    explicit TSetUnitsForm(QWidget* parent = nullptr);

    TRadioGroup* rgLen;
    TRadioGroup* rgPressure;
    TRadioGroup* rgTemp;
    TRadioGroup* rgVolume;
    TRadioGroup* rgWeight;
    TRadioGroup* rgCoordinate;
    QPushButton* BitBtnOK;
    QPushButton* BitBtnCancel;

    void BitBtnOKClick();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    int FOKTag = 0; // 1 once the window has been centred on the main window
};

// The application context's instance; null until the program block creates it.
inline TSetUnitsForm* SetUnitsForm() {
    return AppContext().Window<TSetUnitsForm>();
}
