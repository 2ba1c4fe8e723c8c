#pragma once
// The layout manager: switches the dive window's panels, chooses the profile cursor's form and
// colour, the remarks font size and one of three background styles with a colour of its own.
// Every change takes effect at once; Cancel returns to what was in force when it was shown. The
// main window's actions hold the choices; the dialog reaches the rest through its links.
// One instance for the whole run; UI thread only.

#include "platform/settings/FormStorage.h"

#include <QDialog>
#include <QImage>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

struct TLayoutLinks {
    // The main window's view, cursor and background actions (checked = chosen).
    QAction *ViewPanels = nullptr, *ViewRemarks = nullptr, *ViewTemperature = nullptr,
            *ViewPictures = nullptr, *ViewFish = nullptr;
    QAction *CursorLine = nullptr, *CursorCross = nullptr, *CursorDiver = nullptr;
    std::array<QAction*, 3> Background{};
    // The stored cursor colour; setting it also sets the cursor pen.
    std::function<int()> CursorColour;
    std::function<void(int)> SetCursorColour;
    // The stored colour of a background style (0..2).
    std::function<int(int style)> StyleColour;
    std::function<void(int style, int colour)> SetStyleColour;
    // Lays a picture behind the chart, the tissue grid and the physiology bars.
    std::function<void(const QImage&)> SetBackground;
    // The remarks editor's font size.
    std::function<int()> RemarksFontSize;
    std::function<void(int)> SetRemarksFontSize;
    // The colour dialog: nullopt when cancelled.
    std::function<std::optional<int>(int initial)> ChooseColour;
};

class TLayoutForm : public QDialog {
    Q_OBJECT
public:
    // storage (may be null) keeps the window's place and whether it was ever shown.
    TLayoutForm(TLayoutLinks links, std::unique_ptr<platform::settings::FormStorage> storage,
                QWidget* mainWindow);
    ~TLayoutForm() override;

    QCheckBox *PanelsCheckBox, *RemCheckBox, *PicturesCheckBox, *FishCheckBox, *TemperatureCheckBox;
    QComboBox* ComboBoxFontSize;
    std::array<QRadioButton*, 3> CursorRadioGroup{};
    QPushButton* CursorColorBtn;
    std::array<QLabel*, 3> BackgroundImage{};
    std::array<QRadioButton*, 3> RadioBtn{};
    QPushButton *BGColorButton, *BitBtnOk, *BitBtnCancel;

    // The style pictures (4 x 256).
    std::array<QImage, 3> StylePicture;

    // Also called by the main window at start-up and from its background commands.
    void SetBackground(const QImage& picture);
    void DrawBackgroundStyle1(int colour);
    void DrawBackgroundStyle2(int colour);
    void DrawBackgroundStyle3(int colour);
    // A background command of the main window: applies that style's picture.
    void ApplyStyle(int style);

    void CursorRadioGroupClick();
    void CursorColorBtnClick();
    void BGColorButtonClick();
    void RadioBtnClick(int style);
    void BitBtnOkClick();
    void BitBtnCancelClick();

    // Escape and the window's close button cancel too.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct TSaved {
        std::array<bool, 5> View{};
        int CursorIndex = 0;
        int CursorColour = 0;
        int Style = 0;
        std::array<int, 3> Colours{};
        std::array<std::array<QRgb, 256>, 2> Columns{};
    };
    void buildWidgets();
    void viewBoxClicked(int box);
    void showStylePictures();
    void saveState();
    void restoreColumn(int style);
    QCheckBox* viewBox(int box) const;
    QAction* viewAction(int box) const;

    TLayoutLinks FLinks;
    std::unique_ptr<platform::settings::FormStorage> FStorage;
    QWidget* FMainWindow;
    TSaved FSaved;
};
