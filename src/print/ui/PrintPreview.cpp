/*
 * Shows a built report one page at a time in a scroll area, rendering the current page afresh from
 * the display list at a dpi derived from the zoom. The zoom mode decides where the zoom comes
 * from: the zoom steps under 100%, or a fit recomputed whenever the viewport is resized under Fit
 * and Width. The tool actions are all created through AddButton into one list, and every later
 * lookup goes through ToolButton by object name. Zoom, mode and placement are read in the
 * constructor and written back in reject, which every way of closing passes through.
 */
#include "print/ui/PrintPreview.h"

#include "platform/report/ReportPaint.h"
#include "platform/ui/FormPlacement.h"
#include "print/PrintOptions.h"

#include <QActionGroup>
#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <algorithm>

namespace {
const QString kZoom = QStringLiteral("QRPreview");
const QString kFit = QStringLiteral("ToolButtonZoomToFit");
const QString k100 = QStringLiteral("ToolButtonZoom100");
const QString kWidth = QStringLiteral("ToolButtonZoomToWidth");
const QSize kIconSize(24, 19);

// The styles' own disabled pictures of these small, dark glyphs hardly differ from the enabled
// ones; a disabled button shows its picture grey and faint.
QIcon WithFaintDisabled(const QIcon& icon, qreal ratio) {
    // A null icon (the mode buttons pass none and show text instead) is returned unchanged.
    if (icon.isNull())
        return icon;
    // The picture is taken at the window's device pixel ratio, so the faint copy is built from the
    // same physical pixels that will be shown.
    const QPixmap normal = icon.pixmap(kIconSize, ratio, QIcon::Normal);
    QImage faint = normal.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < faint.height(); ++y)
        for (int x = 0; x < faint.width(); ++x) {
            const QRgb p = faint.pixel(x, y);
            const int grey = qGray(p);
            // Each pixel keeps its grey level and 30% of its alpha; an opaque pixel with alpha 255
            // becomes alpha 76 (255 * 3 / 10, integer division).
            faint.setPixel(x, y, qRgba(grey, grey, grey, qAlpha(p) * 3 / 10));
        }
    QPixmap disabled = QPixmap::fromImage(faint);
    // Without this the disabled pixmap would have a ratio of 1 and, on a high-density screen, be
    // drawn larger than the normal one.
    disabled.setDevicePixelRatio(normal.devicePixelRatio());
    QIcon result;
    result.addPixmap(normal, QIcon::Normal);
    result.addPixmap(disabled, QIcon::Disabled);
    return result;
}
} // namespace

TPrintPrevForm::TPrintPrevForm(platform::report::DisplayList list, TCommands commands,
                               platform::settings::FormStorage storage, QWidget* parent)
    : QDialog(parent), FList(std::move(list)), FCommands(std::move(commands)),
      FStorage(std::move(storage)), FPages(FList.pageCount) {
    setObjectName(QStringLiteral("PrintPrevForm"));
    setWindowTitle(QStringLiteral(" Print Preview"));
    setProperty("helpContext", 8); // its page of the user guide
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setMinimumSize(470, 390);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* top = new QHBoxLayout;
    auto* bar = new QToolBar(this);
    bar->setIconSize(kIconSize);
    const auto icon = [this](QStyle::StandardPixmap p) { return style()->standardIcon(p); };
    // The three mode actions share a group, which is exclusive by default, so checking one
    // unchecks the others.
    auto* modes = new QActionGroup(this);
    for (const auto& [name, hint] : {std::pair{kFit, "Zoom to fit"}, std::pair{k100, "100%"},
                                     std::pair{kWidth, "Zoom to width"}}) {
        // Mode buttons get an empty icon and a short text label instead.
        QAction* a = AddButton(name, QString::fromLatin1(hint), {});
        // The label is chosen by the name, so that name must be one of the three constants.
        a->setText(name == kFit ? QStringLiteral("Fit") : name == k100 ? "100%" : "Width");
        a->setCheckable(true);
        modes->addAction(a);
        bar->addAction(a);
    }
    bar->addSeparator();
    bar->addAction(AddButton("ToolButtonZoomOut", "Zoom out", icon(QStyle::SP_ArrowDown)));
    bar->addAction(AddButton("ToolButtonZoomIn", "Zoom in", icon(QStyle::SP_ArrowUp)));
    bar->addSeparator();
    bar->addAction(
        AddButton("ToolButtonFirstPage", "First page", icon(QStyle::SP_MediaSkipBackward)));
    bar->addAction(
        AddButton("ToolButtonPriorPage", "Previous page", icon(QStyle::SP_MediaSeekBackward)));
    bar->addAction(AddButton("ToolButtonNextPage", "Next page", icon(QStyle::SP_MediaSeekForward)));
    bar->addAction(AddButton("ToolButtonLastPage", "Last page", icon(QStyle::SP_MediaSkipForward)));
    bar->addSeparator();
    bar->addAction(AddButton("ToolButtonPrint", "Print", icon(QStyle::SP_DialogOkButton)));
    QAction* pdf =
        AddButton("ToolButtonSaveAsPdf", "Save as PDF", icon(QStyle::SP_DialogSaveButton));
    pdf->setText(QStringLiteral("Save as PDF"));
    bar->addAction(pdf);
    top->addWidget(bar, 1);
    FClose = new QPushButton(QStringLiteral("Close"), this);
    FClose->setObjectName(QStringLiteral("ButtonClose"));
    top->addWidget(FClose, 0, Qt::AlignTop | Qt::AlignRight);
    layout->addLayout(top);

    FScroll = new QScrollArea(this);
    FScroll->setObjectName(kZoom);
    FScroll->setAlignment(Qt::AlignCenter);
    FScroll->setStyleSheet(QStringLiteral("QScrollArea { background: teal; }"));
    FPage = new QLabel;
    FScroll->setWidget(FPage);
    FScroll->setWidgetResizable(false);
    // The fit follows the view's own size, which it takes only once shown and laid out.
    FScroll->viewport()->installEventFilter(this);
    layout->addWidget(FScroll, 1);
    auto* status = new QStatusBar(this);
    FZoomStatus = new QLabel(this);
    FPageStatus = new QLabel(this);
    FZoomStatus->setMinimumWidth(50);
    FPageStatus->setMinimumWidth(50);
    status->addWidget(FZoomStatus);
    status->addWidget(FPageStatus);
    layout->addWidget(status);

    connect(ToolButton(kFit), &QAction::triggered, this, [this] { SetMode(print::ZoomMode::Fit); });
    connect(ToolButton(kWidth), &QAction::triggered, this,
            [this] { SetMode(print::ZoomMode::Width); });
    // SetMode does not refit for 100%, so the zoom is set explicitly, which also renders the page.
    connect(ToolButton(k100), &QAction::triggered, this, [this] {
        SetMode(print::ZoomMode::Percent100);
        SetZoom(100);
    });
    connect(ToolButton("ToolButtonZoomOut"), &QAction::triggered, this,
            [this] { SetZoom(print::ZoomedOut(FZoom)); });
    connect(ToolButton("ToolButtonZoomIn"), &QAction::triggered, this,
            [this] { SetZoom(print::ZoomedIn(FZoom)); });
    connect(ToolButton("ToolButtonFirstPage"), &QAction::triggered, this,
            [this] { Move(&print::PreviewPages::First); });
    connect(ToolButton("ToolButtonPriorPage"), &QAction::triggered, this,
            [this] { Move(&print::PreviewPages::Prior); });
    connect(ToolButton("ToolButtonNextPage"), &QAction::triggered, this,
            [this] { Move(&print::PreviewPages::Next); });
    connect(ToolButton("ToolButtonLastPage"), &QAction::triggered, this,
            [this] { Move(&print::PreviewPages::Last); });
    // Printing may take a while; every button and Close are disabled meanwhile so that nothing
    // re-enters. A missing Print command counts as done.
    connect(ToolButton("ToolButtonPrint"), &QAction::triggered, this, [this] {
        EnableButtons(false);
        const bool done = !FCommands.Print || FCommands.Print();
        EnableButtons(true);
        // EnableButtons(true) turned every action on, including zoom steps the mode forbids and
        // page moves past the first or last page; these two calls turn them off again.
        SetMode(FMode); // the zoom steps and page moves follow their own rules again
        UpdatePageButtons();
        if (done)
            close();
    });
    connect(pdf, &QAction::triggered, this, [this] { SaveAsPdf(); });
    connect(FClose, &QPushButton::clicked, this, &QWidget::close);

    // Restore: zoom and mode as stored; placement once centred. A zoom below the smallest step
    // can only come from a fit to a view not yet laid out; it is not taken back.
    if (const int stored = FStorage.readInteger(kZoom, QStringLiteral("Zoom"), print::kFirstZoom);
        stored >= print::kMinZoom)
        FZoom = stored;
    // Fit is checked before Width; when neither flag is stored, 100% is the mode.
    print::ZoomMode mode = print::ZoomMode::Percent100;
    if (FStorage.readBool(kFit, QStringLiteral("Down"), false))
        mode = print::ZoomMode::Fit;
    else if (FStorage.readBool(kWidth, QStringLiteral("Down"), false))
        mode = print::ZoomMode::Width;
    if (!platform::restoreFormPlacement(FStorage, *this))
        resize(760, 600);
    // Here the viewport is not yet visible, so FitZoom returns at once and the page is rendered at
    // the restored zoom; the fit happens on the first viewport resize.
    SetMode(mode);
    ShowPage();
}

TPrintPrevForm::~TPrintPrevForm() = default;

QAction* TPrintPrevForm::AddButton(const QString& name, const QString& hint, const QIcon& icon) {
    // The dialog's pixel ratio is read at construction; the faint picture is not rebuilt if the
    // window later moves to a screen with another ratio.
    auto* a = new QAction(WithFaintDisabled(icon, devicePixelRatioF()), hint, this);
    a->setObjectName(name);
    a->setToolTip(hint);
    // Every action added here is reached later only through FButtons, by object name.
    FButtons << a;
    return a;
}

QAction* TPrintPrevForm::ToolButton(const QString& name) const {
    // Linear search by object name; returns null for an unknown name, and every caller in this
    // file dereferences the result, so names passed must match those given to AddButton.
    for (QAction* a : FButtons)
        if (a->objectName() == name)
            return a;
    return nullptr;
}

void TPrintPrevForm::EnableButtons(bool enabled) {
    for (QAction* a : FButtons)
        a->setEnabled(enabled);
    FClose->setEnabled(enabled);
}

QSize TPrintPrevForm::PageSize() const {
    return FPage->size();
}

QString TPrintPrevForm::ZoomStatus() const {
    return FZoomStatus->text();
}
QString TPrintPrevForm::PageStatus() const {
    return FPageStatus->text();
}

void TPrintPrevForm::SetMode(print::ZoomMode mode) {
    FMode = mode;
    ToolButton(kFit)->setChecked(mode == print::ZoomMode::Fit);
    ToolButton(k100)->setChecked(mode == print::ZoomMode::Percent100);
    ToolButton(kWidth)->setChecked(mode == print::ZoomMode::Width);
    // Zoom out and in are enabled only when the mode allows steps; under a fit a step would be
    // overwritten by the next resize.
    const bool steps = print::ZoomStepsEnabled(mode);
    ToolButton("ToolButtonZoomOut")->setEnabled(steps);
    ToolButton("ToolButtonZoomIn")->setEnabled(steps);
    FitZoom();
}

void TPrintPrevForm::FitZoom() {
    // Under 100% the zoom is left as set. Before the window is shown the viewport has no real
    // size, so no fit is computed.
    if (FMode == print::ZoomMode::Percent100 || !FScroll->viewport()->isVisible())
        return;
    // An 8-pixel allowance keeps the page clear of the edges; a 600 by 400 viewport fits the page
    // into 592 by 392.
    const QSize view = FScroll->viewport()->size() - QSize(8, 8);
    FZoom = print::FittedZoom(FMode, FZoom, logicalDpiX(), view,
                              QSizeF(FList.page.width, FList.page.length));
    ShowPage();
}

void TPrintPrevForm::SetZoom(int zoom) {
    FZoom = zoom;
    ShowPage();
}

void TPrintPrevForm::Move(bool (print::PreviewPages::*move)()) {
    // The page is re-rendered only when the move changed the page; a move that returns false, as
    // at either end, leaves it as is.
    if ((FPages.*move)())
        ShowPage();
}

void TPrintPrevForm::ShowPage() {
    // The report is painted at the screen's dpi scaled by the zoom: at 96 logical dpi and 150%,
    // the page is rendered at 144 dpi.
    const double dpi = logicalDpiX() * FZoom / 100.0;
    const QImage image = platform::report::RenderPageImage(FList, FPages.Page(), dpi);
    FPage->setPixmap(QPixmap::fromImage(image));
    // The scroll area does not resize its widget, so the label is sized to the image, and scroll
    // bars appear when it is larger than the viewport.
    FPage->resize(image.size());
    UpdateStatus();
}

void TPrintPrevForm::UpdateStatus() {
    FZoomStatus->setText(print::ZoomStatusText(FZoom));
    FPageStatus->setText(FPages.StatusText());
    // Page buttons follow the status update, so every render leaves them matching the current
    // page.
    UpdatePageButtons();
}

void TPrintPrevForm::UpdatePageButtons() {
    ToolButton("ToolButtonFirstPage")->setEnabled(FPages.CanMoveBack());
    ToolButton("ToolButtonPriorPage")->setEnabled(FPages.CanMoveBack());
    ToolButton("ToolButtonNextPage")->setEnabled(FPages.CanMoveOn());
    ToolButton("ToolButtonLastPage")->setEnabled(FPages.CanMoveOn());
}

void TPrintPrevForm::SaveAsPdf() {
    // Without both commands the PDF button does nothing.
    if (!FCommands.SaveAsPdf || !FCommands.AskPdfPath)
        return;
    const QString path = FCommands.AskPdfPath();
    // An empty path means the file dialog was cancelled.
    if (path.isEmpty())
        return;
    FCommands.SaveAsPdf(path);
}

void TPrintPrevForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The main window, also where the print dialog opened the preview.
    QWidget* main = parentWidget() ? parentWidget()->window() : nullptr;
    while (main && main->parentWidget())
        main = main->parentWidget()->window();
    const QRect screen = (main ? main->screen() : this->screen())->availableGeometry();
    // The frame border is the difference between the frame and the client area; the window is
    // shrunk so that frame and all fit the available screen area.
    const QSize border = frameGeometry().size() - size();
    resize(size().boundedTo(screen.size() - border));
    // Centred on the main window the first time it is ever shown.
    if (FStorage.readInteger(QStringLiteral("ButtonClose"), QStringLiteral("Tag"), 0) == 0 &&
        main) {
        FStorage.writeInteger(QStringLiteral("ButtonClose"), QStringLiteral("Tag"), 1);
        move(print::CentredOn(main->frameGeometry(), size() + border));
    }
    // Never past the screen's edges.
    const QSize whole = size() + border;
    // std::clamp needs low not above high, which std::max ensures when the window is wider or
    // taller than the screen; then it sits at the left or top edge. On a screen from 0 to 1919, a
    // window 800 wide gets x between 0 and 1120.
    move(
        std::clamp(x(), screen.left(), std::max(screen.left(), screen.right() + 1 - whole.width())),
        std::clamp(y(), screen.top(),
                   std::max(screen.top(), screen.bottom() + 1 - whole.height())));
}

bool TPrintPrevForm::eventFilter(QObject* watched, QEvent* event) {
    // Each resize of the viewport, including the first layout after showing, refits under Fit and
    // Width.
    if (watched == FScroll->viewport() && event->type() == QEvent::Resize)
        FitZoom();
    return QDialog::eventFilter(watched, event);
}

void TPrintPrevForm::Store() {
    // The mode is stored as three flags, one for each mode button, of which only the current
    // mode's is true.
    FStorage.writeInteger(kZoom, QStringLiteral("Zoom"), FZoom);
    FStorage.writeBool(k100, QStringLiteral("Down"), FMode == print::ZoomMode::Percent100);
    FStorage.writeBool(kFit, QStringLiteral("Down"), FMode == print::ZoomMode::Fit);
    FStorage.writeBool(kWidth, QStringLiteral("Down"), FMode == print::ZoomMode::Width);
    platform::storeFormPlacement(FStorage, *this);
}

void TPrintPrevForm::reject() {
    // Close, Escape, the window manager's close and a finished print all end here (a dialog's
    // close rejects it).
    Store();
    // Storing before the base reject means the storage is written each time the window ends,
    // whatever way it is closed.
    QDialog::reject();
}
