#pragma once
// The modal "Transfer Settings" dialog: which dives to request and what the store leaves out.

#include "link/ui/TransferSettingsRules.h"

#include "core/base/AppContext.h"
#include "link/ui/LinkFormPlacement.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QRadioButton;

class TTransferSettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit TTransferSettingsDialog(QWidget* parent = nullptr);

    // Shows the stored settings, with "New Dives Only" chosen; stores them on OK.
    int exec() override;
    // Refuses a typed limit it cannot keep, and stays open.
    void accept() override;
    bool AllDives() const;

    QRadioButton* RdBtnAllDives = nullptr;
    QRadioButton* RdBtnNewerDives = nullptr;
    QCheckBox* CheckBoxShallow = nullptr;
    QLineEdit* EditShallow = nullptr;
    QCheckBox* CheckBoxOrvistoTime = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void ShowLimit();
    // Takes the typed limit, or refuses it and shows the one kept.
    bool TakeLimit();
    void EnableLimit();
    int limitTag_ = 0;
    TTransferSettingsRules rules_;
    TLinkFormPlacement placement_{TransferSettingsSection};
};

// The application context's instance; null until the program block creates it.
inline TTransferSettingsDialog* TransferSettingsDialog() {
    return AppContext().Window<TTransferSettingsDialog>();
}
