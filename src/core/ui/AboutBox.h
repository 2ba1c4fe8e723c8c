#pragma once
// TAboutBox: the program's version and, on request (-over or Ctrl+A on OK), the versions of the
// run-time libraries. Created by the About command, shown modally and freed after it.
// Thread: UI thread.

#include <QDialog>

class QLabel;
class QPushButton;

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);
    ~TAboutBox() override;

    // Shows the component label pairs and fills in the versions.
    void ListComponentVersions();

    QLabel* Version = nullptr;
    QPushButton* ButtonOK = nullptr;
    struct LabelPair {
        QLabel* caption;
        QLabel* value;
    };
    // The database library's two parts stand where the database engine's versions were listed.
    LabelPair SqliteVersion{}, SqlcipherVersion{}, OldVersion{}, CalculateVersion{};

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool FActivated = false;
};
