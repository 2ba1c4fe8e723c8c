/*
 * Shows download progress and is driven by TDownload's signals. started resets the window and
 * shows it, sizeKnown sets the bar's range to the byte count, progressed advances it and finished
 * hides it. A user's close goes through reject, which closes the link unless the download is
 * hiding the window itself. A clientWindowClose from the monitor for the transfer mode closes it
 * too.
 */
#include "link/ui/TransferWindow.h"

#include "link/Download.h"
#include "link/LinkMonitor.h"
#include "link/ui/LinkMonitorWindow.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TTransferDialog::TTransferDialog(TDownload& download, TLinkMonitor& monitor, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), monitor_(monitor) {
    setObjectName("TransferDialog");
    setWindowTitle("Transfer");
    setProperty("helpContext", 106); // its page of the user guide
    auto* layout = new QVBoxLayout(this);
    InfoLb = new QLabel(this);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setRange(0, 100);
    BytesPanel = new QWidget(this);
    auto* bytes = new QGridLayout(BytesPanel);
    LbRecvBytes = new QLabel("0", BytesPanel);
    LbLenBytes = new QLabel("0", BytesPanel);
    bytes->addWidget(new QLabel("Received:", BytesPanel), 0, 0);
    bytes->addWidget(LbRecvBytes, 0, 1);
    bytes->addWidget(new QLabel("of", BytesPanel), 0, 2);
    bytes->addWidget(LbLenBytes, 0, 3);
    for (QWidget* w :
         {static_cast<QWidget*>(InfoLb), static_cast<QWidget*>(ProgressBar), BytesPanel})
        layout->addWidget(w);

    connect(&download, &TDownload::started, this, [this] {
        InfoLb->clear();
        LbRecvBytes->setText("0");
        LbLenBytes->setText("0");
        // A previous download left the range at its byte size, so it is set back before the size
        // is known.
        ProgressBar->setRange(0, 100);
        ProgressBar->setValue(0);
        BytesPanel->hide();
        show();
    });
    connect(&download, &TDownload::sizeKnown, this, [this](quint32 size) {
        // The range is in bytes, so the received count is used as the value directly.
        ProgressBar->setRange(0, int(size));
        InfoLb->clear();
        LbLenBytes->setText(QString::number(size));
        BytesPanel->show();
    });
    connect(&download, &TDownload::progressed, this, [this](quint32 received) {
        // When more bytes arrive than the range allows, the value is capped at the maximum.
        ProgressBar->setValue(int(std::min<quint32>(received, quint32(ProgressBar->maximum()))));
        LbRecvBytes->setText(QString::number(received));
    });
    // The download closes the link itself.
    connect(&download, &TDownload::finished, this, [this] {
        // The flag is up only while hide runs; reject reads it to leave the link alone.
        closingByDownload_ = true;
        hide();
        closingByDownload_ = false;
    });
    connect(&monitor, &TLinkMonitor::clientWindowClose, this, [this](TClientMode mode) {
        // A dialog's close rejects it, so this path closes the link through reject; a hidden
        // window is left alone.
        if (mode == TClientMode::Transfer && isVisible())
            close();
    });
}

void TTransferDialog::reject() {
    // Escape, the window manager's close and the program's exit all end here (a dialog's close
    // rejects it): the download stops with its link.
    QDialog::reject();
    // The base reject hides the dialog first; the link is closed after that.
    if (!closingByDownload_)
        monitor_.CloseLink();
}

void TTransferDialog::showEvent(QShowEvent* e) {
    placement_.Shown(*this);
    // The link monitor keeps beside this window, off the windows behind it, and goes with it.
    if (parentWidget())
        if (auto* monitor = parentWidget()->findChild<TIrDAMonitorDialog*>(
                QString(), Qt::FindDirectChildrenOnly))
            monitor->Serve(*this);
    QDialog::showEvent(e);
}

void TTransferDialog::hideEvent(QHideEvent* e) {
    placement_.Hidden(*this);
    QDialog::hideEvent(e);
}
