#pragma once
// The small progress window of a dive download. It follows the download's signals; closing it
// closes the link.

#include "core/base/AppContext.h"
#include "link/ui/LinkFormPlacement.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QWidget;
class TDownload;
class TLinkMonitor;

class TTransferDialog : public QDialog {
    Q_OBJECT
public:
    TTransferDialog(TDownload& download, TLinkMonitor& monitor, QWidget* parent = nullptr);

    QLabel* InfoLb = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QWidget* BytesPanel = nullptr;
    QLabel* LbRecvBytes = nullptr;
    QLabel* LbLenBytes = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void reject() override;

private:
    TLinkMonitor& monitor_;
    bool closingByDownload_ = false;
    TLinkFormPlacement placement_{TransferSection};
};

// The application context's instance; null until the program block creates it.
inline TTransferDialog* TransferDialog() {
    return AppContext().Window<TTransferDialog>();
}
