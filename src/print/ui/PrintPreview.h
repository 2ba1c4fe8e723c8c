#pragma once
// The preview window of a laid-out report: its pages at a zoom or fitted to the window or its
// width, page moves, a status line with zoom and page, printing and saving as PDF. Zoom mode,
// zoom and position are kept in the form storage "PrintPreview". Modeless; UI thread only.

#include "platform/report/DisplayList.h"
#include "platform/settings/FormStorage.h"
#include "print/PreviewNavigation.h"

#include <QDialog>
#include <functional>

class QAction;
class QLabel;
class QPushButton;
class QScrollArea;

class TPrintPrevForm : public QDialog {
    Q_OBJECT
public:
    struct TCommands {
        // Prints the report last chosen; false when there was nothing to print on (the window
        // stays open).
        std::function<bool()> Print;
        std::function<void(const QString& path)> SaveAsPdf; // throws when the file fails
        std::function<QString()> AskPdfPath;                // empty: cancelled
    };

    TPrintPrevForm(platform::report::DisplayList list, TCommands commands,
                   platform::settings::FormStorage storage, QWidget* parent = nullptr);
    ~TPrintPrevForm() override;

    const platform::report::DisplayList& List() const { return FList; }
    int Zoom() const { return FZoom; }
    // The page as shown, in screen pixels.
    QSize PageSize() const;
    print::ZoomMode Mode() const { return FMode; }
    const print::PreviewPages& Pages() const { return FPages; }
    QString ZoomStatus() const;
    QString PageStatus() const;
    // The tool buttons by their names ("ToolButtonZoomOut", ...), for the window's tests.
    QAction* ToolButton(const QString& name) const;
    // Sets every tool button and Close enabled or not.
    void EnableButtons(bool enabled);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    QAction* AddButton(const QString& name, const QString& hint, const QIcon& icon);
    void SetMode(print::ZoomMode mode);
    void SetZoom(int zoom);
    void Move(bool (print::PreviewPages::*move)());
    void ShowPage();
    void FitZoom();
    void UpdateStatus();
    void UpdatePageButtons();
    void SaveAsPdf();
    void Store();

    platform::report::DisplayList FList;
    TCommands FCommands;
    platform::settings::FormStorage FStorage;
    print::PreviewPages FPages;
    print::ZoomMode FMode = print::ZoomMode::Percent100;
    int FZoom = print::kFirstZoom;
    QScrollArea* FScroll;
    QLabel* FPage;
    QLabel* FZoomStatus;
    QLabel* FPageStatus;
    QPushButton* FClose;
    QList<QAction*> FButtons;
};
