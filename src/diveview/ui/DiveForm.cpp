/*
 * Builds the dive window's widgets and routes its events and commands through FView. The
 * constructor hands FView the chart, cursor, display, physiology and tissue models, builds the
 * widgets, then sets up the chart and zoom. Each command (tool bar, keys, cursor moves) calls
 * FView, redraws the chart and copies FView's Labels and Buttons into the widgets. RefreshDive is
 * the full path: it drops partner traces, reads units and switches, fetches the dive through
 * Links, shows it, clears markers, redraws and emits diveShown. Each Links callback is checked
 * before use, and CreateDiveForm fills them from the dive table and main-window widgets found by
 * object name.
 */
#include "diveview/ui/DiveForm.h"

#include "core/base/AppContext.h"
#include "core/data/DataModul.h"
#include "core/shell/ui/Shell.h"
#include "diveview/DiverPicture.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>

namespace {

QToolButton* toolButton(QWidget* parent, const char* name, const QString& text,
                        const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolTip(hint);
    b->setFixedSize(28, 24);
    // With no focus policy a click on a button leaves keyboard focus on the chart, whose key
    // presses reach ArrowKeyDown through eventFilter.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QLabel* label(QWidget* parent, const char* name, const QString& text = {}) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

// FView's initializer reads FMGraph, Display, PhData and Tissue; this works only because those
// members are declared before FView and so are constructed first. FShiftRepeat's callback sends
// each repeat step to ShiftPartnerProfile.
TDiveForm::TDiveForm(TCalcFactory calcFactory, QWidget* parent)
    : QWidget(parent), FView({FMGraph->MultGraph, FMGraph->GraphCursor, Display->Display,
                              PhData->PhysGraph, Tissue->TissGraph},
                             std::move(calcFactory)),
      FShiftRepeat([this](double minutes) { ShiftPartnerProfile(minutes); }) {
    setObjectName(QStringLiteral("DiveForm"));
    setWindowTitle(QStringLiteral("Dive"));
    setProperty("helpContext", 109); // its page of the user guide
    buildWidgets();
    // The widgets must exist before the chart is set up, and the buttons and labels are filled
    // only after the zoom is reset, so they show the reset state.
    FView.SetUpChart();
    FView.ResetZoom();
    showButtons();
    showLabels();
}

TDiveForm::~TDiveForm() = default;

// Builds the tool bar, chart, popup menu, shift panel, buzzer and value lines, then hands them to
// the top panel, areas and picture strip builders; the final 900×560 size is the one
// CreateDiveForm sizes the document frame for.
void TDiveForm::buildWidgets() {
    // The profile side: the zoom and pan tool bar above the chart.
    FToolBar = new QWidget(this);
    FToolBar->setObjectName(QStringLiteral("ToolBarProfile"));
    auto* bar = new QHBoxLayout(FToolBar);
    bar->setContentsMargins(0, 2, 0, 2);
    bar->setSpacing(0);
    // Equal room on both sides keeps the five buttons centred over the chart at every width.
    bar->addStretch(1);
    ToolButtonPanLeft = toolButton(FToolBar, "ToolButtonPanLeft", QStringLiteral("◀"),
                                   QStringLiteral("Pan dive profile left"));
    ToolButtonZoomIn = toolButton(FToolBar, "ToolButtonZoomIn", QStringLiteral("+"),
                                  QStringLiteral("Zoom in dive profile"));
    ToolButtonReset = toolButton(FToolBar, "ToolButtonReset", QStringLiteral("="),
                                 QStringLiteral("Reset dive profile"));
    ToolButtonZoomOut = toolButton(FToolBar, "ToolButtonZoomOut", QStringLiteral("−"),
                                   QStringLiteral("Zoom out dive profile"));
    ToolButtonPanRight = toolButton(FToolBar, "ToolButtonPanRight", QStringLiteral("▶"),
                                    QStringLiteral("Pan dive profile right"));
    for (QToolButton* b : {ToolButtonPanLeft, ToolButtonZoomIn, ToolButtonReset, ToolButtonZoomOut,
                           ToolButtonPanRight})
        bar->addWidget(b);
    bar->addStretch(1);
    connect(ToolButtonPanLeft, &QToolButton::clicked, this, &TDiveForm::PanLeftExecute);
    connect(ToolButtonZoomIn, &QToolButton::clicked, this, &TDiveForm::ZoomInExecute);
    connect(ToolButtonReset, &QToolButton::clicked, this, &TDiveForm::ResetProfileExecute);
    connect(ToolButtonZoomOut, &QToolButton::clicked, this, &TDiveForm::ZoomOutExecute);
    connect(ToolButtonPanRight, &QToolButton::clicked, this, &TDiveForm::PanRightExecute);

    FMGraph->setObjectName(QStringLiteral("FMGraph"));
    FMGraph->setFocusPolicy(Qt::ClickFocus);
    // Wheel turns, double clicks and key presses on the chart now pass through eventFilter first.
    FMGraph->installEventFilter(this);
    FMGraph->setMinimumSize(200, 150);
    // Both signals go to chartMouseMoved, which does nothing unless the cursor's x position
    // changed since the last look.
    connect(FMGraph, &TFormMultGraph::mouseMoved, this, [this] { chartMouseMoved(); });
    connect(FMGraph, &TFormMultGraph::mousePressed, this, [this] { chartMouseMoved(); });
    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu1"));
    FMGraph->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FMGraph, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const QList<QAction*> items = PopupMenu->actions();
        // A menu with no visible item (empty, or every action hidden) is not popped up at all.
        if (std::any_of(items.begin(), items.end(), [](QAction* a) { return a->isVisible(); }))
            PopupMenu->popup(FMGraph->mapToGlobal(at));
    });

    // The shift panel floats on the chart; hidden until a partner profile is laid over it.
    PanelShift = new QFrame(FMGraph);
    PanelShift->setObjectName(QStringLiteral("PanelShift"));
    PanelShift->setFrameShape(QFrame::Panel);
    PanelShift->setFrameShadow(QFrame::Raised);
    PanelShift->setAutoFillBackground(true);
    // resizeEvent uses this fixed size to keep the panel inside the chart.
    PanelShift->setFixedSize(137, 44);
    auto* shift = new QGridLayout(PanelShift);
    shift->setContentsMargins(1, 1, 1, 1);
    shift->setSpacing(0);
    auto* header = label(PanelShift, "PanelShiftHeader", QStringLiteral("Shift profile"));
    SpeedButtonShift = toolButton(PanelShift, "SpeedButtonShift", QStringLiteral("×"), {});
    SpeedButtonShift->setFixedSize(16, 16);
    SpeedButtonShiftL = toolButton(PanelShift, "SpeedButtonShiftL", QStringLiteral("◀"),
                                   QStringLiteral("Shift profile left"));
    SpeedButtonShiftC = toolButton(PanelShift, "SpeedButtonShiftC", QStringLiteral("■"),
                                   QStringLiteral("Restore profile"));
    SpeedButtonShiftR = toolButton(PanelShift, "SpeedButtonShiftR", QStringLiteral("▶"),
                                   QStringLiteral("Shift profile right"));
    shift->addWidget(header, 0, 0, 1, 2);
    shift->addWidget(SpeedButtonShift, 0, 2, Qt::AlignRight);
    shift->addWidget(SpeedButtonShiftL, 1, 0);
    shift->addWidget(SpeedButtonShiftC, 1, 1);
    shift->addWidget(SpeedButtonShiftR, 1, 2);
    PanelShift->hide();
    // Press gets a step of -1/15 here and +1/15 on the right button, 4 seconds when read in
    // minutes, the unit ShiftPartnerProfile takes; releasing either button stops the repeat.
    connect(SpeedButtonShiftL, &QToolButton::pressed, this,
            [this] { FShiftRepeat.Press(-1.0 / 15); });
    connect(SpeedButtonShiftR, &QToolButton::pressed, this,
            [this] { FShiftRepeat.Press(1.0 / 15); });
    for (QToolButton* b : {SpeedButtonShiftL, SpeedButtonShiftR})
        connect(b, &QToolButton::released, this, [this] { FShiftRepeat.Stop(); });
    // The repeat is stopped before the restore, so a pending step cannot shift the profile again
    // after it is put back.
    connect(SpeedButtonShiftC, &QToolButton::clicked, this, [this] {
        FShiftRepeat.Stop();
        FView.RestorePartnerProfile();
        FMGraph->Redraw();
    });
    connect(SpeedButtonShift, &QToolButton::clicked, this, &TDiveForm::HideShiftPanel);

    auto* profile = new QVBoxLayout;
    profile->setContentsMargins(0, 0, 0, 0);
    profile->setSpacing(0);
    buildProfileInfo(profile);
    profile->addWidget(FToolBar);
    profile->addWidget(FMGraph, 1);

    // The instrument side: display, buzzer, summary labels, physiology and tissue panels.
    Display->setObjectName(QStringLiteral("Display"));
    // The instrument panel places the display; its least height follows its type's texts.
    Display->installEventFilter(this);
    // Another display type changes the texts the display must fit, so the least sizes are taken
    // again.
    connect(&Display->Display, &TDisplay::lcdTypeChanged, this, [this] { takeLegibleSizes(); });
    PanelBuzzer = new QFrame(this);
    PanelBuzzer->setObjectName(QStringLiteral("PanelBuzzer"));
    auto* buzzer = new QHBoxLayout(PanelBuzzer);
    buzzer->setContentsMargins(4, 0, 4, 0);
    LabelBuzzer = label(PanelBuzzer, "LabelBuzzer", QStringLiteral("Buzzer"));
    PanelBuzzerCaption = label(PanelBuzzer, "PanelBuzzerCaption");
    LabelAlarm = label(PanelBuzzer, "LabelAlarm");
    LabelWarning = label(PanelBuzzer, "LabelWarning");
    LabelAlarm->setToolTip(QStringLiteral("Acoustic Alarm"));
    LabelWarning->setToolTip(QStringLiteral("Acoustic Warning"));
    buzzer->addWidget(LabelBuzzer);
    buzzer->addWidget(PanelBuzzerCaption, 1);
    buzzer->addWidget(label(PanelBuzzer, "LabelAlarmT", QStringLiteral("Alarm")));
    buzzer->addWidget(LabelAlarm);
    buzzer->addWidget(label(PanelBuzzer, "LabelWarningT", QStringLiteral("Warning")));
    buzzer->addWidget(LabelWarning);
    buzzer->addStretch(1);
    // Hidden until showLabels sets its visibility from the labels' BuzzerShown.
    PanelBuzzer->hide();

    auto* values = new QGridLayout;
    values->setContentsMargins(4, 2, 4, 2);
    values->setVerticalSpacing(1);
    LbSecFactD = label(this, "LbSecFactD");
    values->addWidget(LbSecFactD, 0, 0);

    // Filtering these lets a wheel turn over them page the dive list, and a release on them open
    // the editor when they carry an editPage property.
    for (QWidget* w : std::initializer_list<QWidget*>{PhData, Tissue})
        w->installEventFilter(this);
    PhData->setObjectName(QStringLiteral("PhData"));
    Tissue->setObjectName(QStringLiteral("Tissue"));
    QWidget* panel = buildInfoPanel(values);

    buildTopPanel();
    buildAreas(profile, panel);
    buildPictureStrip();
    resize(900, 560);
}

void TDiveForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Smaller, the bottom panel gives the profile its room; larger again, it grows back towards
    // the user's choice.
    if (event->oldSize().height() != event->size().height())
        keepProfileRoom();
    // The shift panel stays on the chart.
    const int left = std::min(PanelShift->x(), FMGraph->width() - PanelShift->width());
    // Example: a chart 500 wide with the 137-wide panel at x 420 gives left min(420, 363) = 363.
    // On a chart narrower than the panel the result is negative and the max below puts it at 0.
    const int top = std::min(PanelShift->y(), FMGraph->height() - PanelShift->height());
    PanelShift->move(std::max(left, 0), std::max(top, 0));
}

void TDiveForm::showLabels() {
    const TDiveLabels& l = FView.Labels();
    setWindowTitle(l.Caption);
    LbAvDepth->setText(l.AvDepth);
    vCns->setText(l.Cns);
    LabelAirMax->setText(l.AirMax);
    LabelAirAverage->setText(l.AirAverage);
    layOutProfileInfo(); // shows the gas consumption where the row has room for it
    LbSecFactD->setText(l.SecFactD);
    // The buzzer line takes its height from the display part: the window's least size and the
    // instrument panel's heights are taken again with it, as a dive shown first would have them.
    const bool buzzerWas = !PanelBuzzer->isHidden();
    PanelBuzzer->setVisible(l.BuzzerShown);
    PanelBuzzerCaption->setText(l.BuzzerCaption);
    PanelBuzzerCaption->setVisible(!l.BuzzerCaption.isEmpty());
    LabelAlarm->setVisible(l.BuzzerMarksShown);
    LabelWarning->setVisible(l.BuzzerMarksShown);
    // Only the "Alarm" and "Warning" captions (LabelAlarmT, LabelWarningT) end in 'T' among the
    // buzzer panel's labels, so they follow the marks' visibility.
    for (QObject* o : PanelBuzzer->children())
        if (auto* w = qobject_cast<QLabel*>(o); w && w->objectName().endsWith(QLatin1Char('T')))
            w->setVisible(l.BuzzerMarksShown);
    LabelAlarm->setText(l.AlarmMark);
    LabelWarning->setText(l.WarningMark);
    LabelWarning->setEnabled(l.WarningEnabled);
    // Least sizes are retaken only when the buzzer line appeared or went, not on every label
    // refresh.
    if (buzzerWas != l.BuzzerShown)
        takeLegibleSizes();
    layOutDisplayPart();
    showTemperatureAtCursor();
    // The raw line is written only with selection info switched on and both count links set. It is
    // not written while the label shows a selection count.
    if (FView.ShowSelectionInfo && Links.CountText && Links.SetCountText &&
        !Links.CountText().contains(QLatin1String(" dive(s) selected")))
        Links.SetCountText(l.RawLine);
}

void TDiveForm::showButtons() {
    const TProfileButtons& b = FView.Buttons();
    ToolButtonPanLeft->setEnabled(b.PanLeft);
    ToolButtonZoomIn->setEnabled(b.ZoomIn);
    ToolButtonReset->setEnabled(b.Reset);
    ToolButtonZoomOut->setEnabled(b.ZoomOut);
    ToolButtonPanRight->setEnabled(b.PanRight);
}

void TDiveForm::redrawPanels() {
    // The tacho settings are copied from the graph model into the panel before the bars and dial
    // are redrawn with them.
    PhData->SetTachoVisible(PhData->PhysGraph.TachoVisible);
    PhData->SetMetricTacho(PhData->PhysGraph.MetricTacho);
    PhData->RedrawBars();
    PhData->RedrawDial();
    Tissue->RedrawBars();
}

void TDiveForm::removePartnerProfiles() {
    TMultGraph& g = FMGraph->MultGraph;
    // Traces past the fifth are dropped; with five or fewer the count is left as it is.
    if (g.NTraces() > 5)
        g.SetNTraces(5);
    HideShiftPanel();
}

void TDiveForm::HideShiftPanel() {
    FShiftRepeat.Stop();
    PanelShift->hide();
}

void TDiveForm::ShiftPartnerProfile(double minutes) {
    // Without partner traces the repeat is stopped, so a held button does not keep calling in
    // vain.
    if (!FView.HasPartnerTraces()) {
        FShiftRepeat.Stop();
        return;
    }
    FView.ShiftPartnerProfile(minutes);
    FMGraph->Redraw();
}

// Partner profiles go first, so a new dive never shows the previous dive's overlay or shift panel.
void TDiveForm::RefreshDive() {
    removePartnerProfiles();
    FView.Units = AppContext().Units;
    FView.ShowSelectionInfo = AppContext().Switches.ShowSelectionInfo;
    const std::optional<TDiveRecord> dive = Links.CurrentDive ? Links.CurrentDive() : std::nullopt;
    // Without a dive the list may be closing with the logbook: its tables stay closed.
    refreshPictureTables(dive.has_value());
    if (dive)
        FView.RefreshDive(*dive);
    else
        FView.ShowNoDive();
    showRemarks(dive ? dive->Remarks : QString());
    showTopTexts(Links.TopTexts ? Links.TopTexts() : TTopTexts{});
    // Markers are cleared before the redraw; the diveShown signal at the end is where they can be
    // put back.
    FMGraph->MultGraph.ClearMarkers();
    FMGraph->Redraw();
    // Taking the cursor's x position here keeps the next mouse move at the same x from reading the
    // values again.
    FLastCursorX = FMGraph->GraphCursor.xPosition();
    showLabels();
    showButtons();
    redrawPanels();
    emit diveShown();
}

void TDiveForm::ResetZoom() {
    FView.ResetZoom();
    showButtons();
}

void TDiveForm::SetTraceChoice(int choice) {
    FView.SecondTrace = choice;
    // A full refresh, because the second trace's data is read with the dive.
    RefreshDive();
}

void TDiveForm::SetCursorColour(int bgr) {
    TGraphCursor& cursor = FMGraph->GraphCursor;
    TPen pen = cursor.CursorStyle();
    // The low byte is red: 0x0000FF gives QColor(255, 0, 0) and 0xFF0000 gives blue.
    pen.color = QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
    cursor.SetCursorStyle(pen);
    FMGraph->Redraw();
}

void TDiveForm::SetCursorForm(int form) {
    static constexpr TCursorType kTypes[] = {VerticalLine, CrossLine, PictureRect};
    // Forms outside 0–2 are ignored and leave the cursor as it is.
    if (form < 0 || form > 2)
        return;
    TGraphCursor& cursor = FMGraph->GraphCursor;
    // The diver picture is loaded only when the cursor has none, so a picture already set is kept.
    if (form == 2 && cursor.Picture().isNull())
        cursor.SetPicture(DiverCursorPicture());
    cursor.SetCursorType(kTypes[form]);
    FMGraph->Redraw();
}

// Each tool-bar command follows the same order: the view changes its range, the chart redraws, and
// the buttons' enabled states are read again.
void TDiveForm::ZoomInExecute() {
    FView.ZoomIn();
    FMGraph->Redraw();
    showButtons();
}

void TDiveForm::ZoomOutExecute() {
    FView.ZoomOut();
    FMGraph->Redraw();
    showButtons();
}

void TDiveForm::PanLeftExecute() {
    FView.PanLeft();
    FMGraph->Redraw();
    showButtons();
}

void TDiveForm::PanRightExecute() {
    FView.PanRight();
    FMGraph->Redraw();
    showButtons();
}

void TDiveForm::ResetProfileExecute() {
    // A full refresh only when ResetProfile reports a change; the buttons are updated either way.
    if (FView.ResetProfile())
        RefreshDive();
    showButtons();
}

void TDiveForm::MoveCursorTo(int index) {
    // A move FView refuses leaves chart, labels and panels untouched.
    if (!FView.MoveCursor(index))
        return;
    FMGraph->Redraw();
    FLastCursorX = FMGraph->GraphCursor.xPosition();
    showLabels();
    redrawPanels();
}

void TDiveForm::chartMouseMoved() {
    const double x = FMGraph->GraphCursor.xPosition();
    // An exact comparison: any change of x, however small, refreshes the readout.
    if (x == FLastCursorX)
        return;
    // Without a profile nothing is read, but FLastCursorX is still updated.
    if (FView.HasProfile()) {
        FView.UpdateCursorValues();
        showLabels();
        redrawPanels();
    }
    FLastCursorX = x;
}

void TDiveForm::ArrowKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    const bool descending = Links.ListDescending && Links.ListDescending();
    const auto moveDive = [this](int move) {
        if (Links.MoveDive)
            Links.MoveDive(move);
    };
    const int index = FView.CursorIndex();
    const Qt::KeyboardModifiers shifts =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // Ctrl alone: Page Up moves to the first dive (-2) in an ascending list, to the last (+2) in a
    // descending one; Left and Right move the cursor 15 samples.
    if (shifts == Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_PageUp:
            moveDive(descending ? 2 : -2);
            break;
        case Qt::Key_PageDown:
            moveDive(descending ? -2 : 2);
            break;
        case Qt::Key_Left:
            MoveCursorTo(index - 15);
            break;
        case Qt::Key_Right:
            MoveCursorTo(index + 15);
            break;
        default:
            break;
        }
        return;
    }
    // Ctrl together with Shift or Alt does nothing; no modifier, or Shift or Alt alone, falls
    // through to the plain keys.
    if (shifts & Qt::ControlModifier)
        return;
    switch (key) {
    case Qt::Key_PageUp:
        // Page Up moves to the next dive (+1) in an ascending list and to the prior one (-1) in a
        // descending list; Page Down is the reverse.
        moveDive(descending ? -1 : 1);
        break;
    case Qt::Key_PageDown:
        moveDive(descending ? 1 : -1);
        break;
    case Qt::Key_End:
        MoveCursorTo(FView.LastIndex());
        break;
    case Qt::Key_Home:
        MoveCursorTo(0);
        break;
    case Qt::Key_Left:
        MoveCursorTo(index - 1);
        break;
    case Qt::Key_Right:
        MoveCursorTo(index + 1);
        break;
    default:
        break;
    }
}

bool TDiveForm::eventFilter(QObject* watched, QEvent* event) {
    // The wheel pages the dive list wherever it turns over the window.
    if (event->type() == QEvent::Wheel) {
        // Every wheel event on a filtered widget is consumed here, so none of them scrolls by
        // itself.
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    // Marker labels take their double click first (the marker editor's filter comes later).
    if (watched == FMGraph && event->type() == QEvent::MouseButtonDblClick && Links.ShowDiveList)
        Links.ShowDiveList();
    if (watched == FMGraph && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        ArrowKeyDown(key->key(), key->modifiers());
        // Every key press on the chart is consumed, including keys ArrowKeyDown ignores.
        return true;
    }
    if (watched == TopPanel && event->type() == QEvent::Resize)
        arrangeTopPanel();
    if (watched == InfoPanel && event->type() == QEvent::Resize)
        layOutInfoPanel();
    if (watched == DisplayPart && event->type() == QEvent::Resize)
        layOutDisplayPart();
    if (watched == PicturePanel && event->type() == QEvent::Resize)
        layOutPictureStrip();
    if (event->type() == QEvent::KeyPress &&
        pictureKeyPressed(watched, static_cast<QKeyEvent*>(event)))
        return true;
    // Any filtered widget carrying an editPage property opens the dive editor at that page on
    // release, and the release goes no further.
    if (event->type() == QEvent::MouseButtonRelease && watched->property("editPage").isValid()) {
        RequestEdit(watched->property("editPage").toInt());
        return true;
    }
    if (watched == Display && event->type() == QEvent::MouseButtonPress) {
        // A press on the display goes to FView and is consumed.
        FView.DisplayClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TDiveForm::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    // A negative delta (wheel turned towards the user) pages down; a purely horizontal turn gives
    // 0 and pages nothing. The event is accepted either way, so it does not go on to the parent.
    if (delta != 0 && Links.PageDiveList)
        Links.PageDiveList(delta < 0);
    event->accept();
}

void TDiveForm::RequestEdit(int page) {
    emit editRequested(page);
}

void FollowDiveList(TDiveForm& form, TDiveData& data) {
    // The links capture data by reference, so the data module must outlive the form.
    form.Links.CurrentDive = [&data] { return ReadDiveRecord(data.tblDive); };
    form.Links.ListDescending = [&data] { return data.List.Descending; };
    form.Links.TopTexts = [&data] {
        return ReadTopTexts(data.tblDive, data.tblBuddyQuery, data.tblGearQuery, data.tblTypeQuery);
    };
    QObject::connect(&data.List, &TDiveList::currentDiveChanged, &form, [&form] {
        // The zoom is reset before the refresh, so the new dive is drawn whole.
        form.ResetZoom();
        form.RefreshDive();
    });
}

TDiveForm* CreateDiveForm(TAppContext& context, TShell& shell, TDiveData& data) {
    TDiveForm* form = Own(context, std::make_unique<TDiveForm>(DefaultCalcFactory()));
    FollowDiveList(*form, data);
    form->Links.MoveDive = [&data, &shell](int move) {
        // With the dive table inactive no move is made and the logbook view is not refreshed.
        if (!data.tblDive.isActive())
            return;
        switch (move) {
        case -2:
            data.tblDive.first();
            break;
        case -1:
            data.tblDive.prior();
            break;
        case 1:
            data.tblDive.next();
            break;
        // Any value other than -2, -1 and 1 goes to the last dive, 2 included.
        default:
            data.tblDive.last();
        }
        shell.RefreshLogbookView();
    };
    QWidget* main = shell.ShellWindow();
    form->Links.PageDiveList = [main](bool down) {
        // Paging sends the grid a synthetic Page Down or Page Up key press; without the grid it
        // does nothing.
        if (auto* grid = main->findChild<QWidget*>(QStringLiteral("DBGridDive"))) {
            QKeyEvent press(QEvent::KeyPress, down ? Qt::Key_PageDown : Qt::Key_PageUp,
                            Qt::NoModifier);
            QCoreApplication::sendEvent(grid, &press);
        }
    };
    form->Links.ShowDiveList = [main, &shell] {
        if (auto* table = main->findChild<QWidget*>(QStringLiteral("DiveTableForm")))
            shell.ShowDocumentWindow(table);
    };
    // Without the count label both count links stay empty, and showLabels then never writes the
    // raw line.
    if (auto* count = main->findChild<QLabel*>(QStringLiteral("RxLabelDives"))) {
        form->Links.CountText = [count] { return count->text(); };
        form->Links.SetCountText = [count](const QString& text) { count->setText(text); };
    }
    shell.AddDocumentWindow(form);
    // The frame is laid out only when the area shows it: size it by the style's frame.
    if (QWidget* frame = form->parentWidget()) {
        const int border = frame->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
        const int title = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight);
        // The frame gets the form's 900×560 plus the frame border on both sides and the title bar
        // with one border below. Example: border 4 and title 22 give 908×586.
        frame->resize(900 + 2 * border, 560 + title + border);
    }
    ConnectPictureStrip(*form, data);
    KeepDiveLayout(*form);
    // The first dive is shown only after every link, the picture strip and the layout are in
    // place.
    form->ResetZoom();
    form->RefreshDive();
    return form;
}
