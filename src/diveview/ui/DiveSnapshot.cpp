/*
 * Captures the dive window for printing as a DiveWindowSnapshot. Each named child widget is
 * recorded with its geometry, point size, text and visibility, keyed by object name. The chart,
 * display, tissue and physiology panels are copied into their report counterparts and wrapped as
 * paint callbacks. Logbook values and the file label are filled in last from the data module.
 */
#include "diveview/ui/DiveSnapshot.h"

#include "core/data/DataModul.h"
#include "diveview/QRMultGraph.h"
#include "diveview/display/QRDisplay.h"
#include "diveview/panels/QRPhData.h"
#include "diveview/panels/QRTissue.h"
#include "diveview/ui/DiveForm.h"
#include "platform/db/Field.h"
#include "print/data/DiveReportInputs.h"
#include "print/data/LogbookReportInputs.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPlainTextEdit>

namespace {

using platform::report::CustomPaint;

// Labels, plain text edits and buttons give their text. Any other widget records an empty string.
QString ControlText(const QWidget& w) {
    if (const auto* label = qobject_cast<const QLabel*>(&w))
        return label->text();
    if (const auto* edit = qobject_cast<const QPlainTextEdit*>(&w))
        return edit->toPlainText();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&w))
        return button->text();
    return {};
}

print::SnapshotControl Control(const QWidget& w, const QWidget& form) {
    // Visibility is judged against the form, so a control counts as visible when it would show
    // with the form, even if the form itself is hidden.
    return {w.geometry(), w.font().pointSize(), ControlText(w), w.isVisibleTo(&form)};
}

// The callback holds the shared pointer by value, so the copied panel lives as long as the paint
// callback does.
template <typename Printable>
std::shared_ptr<const CustomPaint> Paint(std::shared_ptr<Printable> p) {
    return std::make_shared<const CustomPaint>(
        [p](platform::draw::Canvas& canvas, const QRect& device) { p->Print(canvas, device); });
}

void FillFromLogbook(print::DiveWindowSnapshot& w, TDiveData& data) {
    w.fileLabel = print::ReportFileLabel(data);
    print::ReadDiveReportValues(data, w);
}

} // namespace

// The report chart gets 5 traces first and grows by one whenever the dive has more. With 7 dive
// traces it grows to 6 at i = 5 and to 7 at i = 6. With fewer than 5, the remaining report traces
// are not assigned from the dive.
void CopyDiveChart(const TMultGraph& dive, const TGraphCursor& diveCursor, TMultGraph& report,
                   TGraphCursor& reportCursor) {
    report.XAxis()->AssignAxis(*dive.XAxis());
    report.SetxGrids(dive.xGrids());
    report.SetyGrids(dive.yGrids());
    report.SetNTraces(5);
    for (int i = 0; i < dive.NTraces(); ++i) {
        if (i == report.NTraces())
            report.SetNTraces(i + 1);
        report.Trace(i)->AssignTrace(*dive.Trace(i));
        report.Trace(i)->AssignValues(*dive.Trace(i));
    }
    report.AssignMarkers(dive);
    report.Alarms.SetVisible(dive.Alarms.Visible);
    report.Alarms.AssignIntervals(dive.Alarms);
    report.Alarms.WarnStyle = dive.Alarms.WarnStyle;
    report.Alarms.AlarmStyle = dive.Alarms.AlarmStyle;
    // The cursor index is copied so the printed chart marks the same sample as the window.
    reportCursor.ValueIndex = diveCursor.ValueIndex;
    reportCursor.SetCursorStyle(diveCursor.CursorStyle());
    reportCursor.SetCursorType(diveCursor.CursorType());
}

print::DiveWindowSnapshot SnapshotOfDiveWindow(const TDiveForm& form, TDiveData& data) {
    print::DiveWindowSnapshot w;
    w.client = form.size();
    w.caption = form.windowTitle();
    // findChildren searches all descendants. Only named widgets are recorded, and a later widget
    // with the same name replaces an earlier one's entry.
    for (const QWidget* child : form.findChildren<QWidget*>()) {
        if (!child->objectName().isEmpty())
            w.controls[child->objectName()] = Control(*child, form);
    }
    // The remarks sit in the window's bottom panel; the reports know it by this name.
    w.controls[QStringLiteral("RemarksPanel")] = Control(*form.BottomPanel, form);

    auto chart = std::make_shared<TQRMultGraph>();
    chart->SetQRCursorEnabled(false);
    CopyDiveChart(form.FMGraph->MultGraph, form.FMGraph->GraphCursor, chart->MultGraph,
                  chart->GraphCursor);
    w.chart = Paint(chart);
    auto display = std::make_shared<TQRDisplay>();
    display->AssignDisplay(form.Display->Display);
    w.display = Paint(display);
    auto tissue = std::make_shared<TQRTissue>();
    tissue->AssignTissGraph(form.Tissue->TissGraph);
    w.tissue = Paint(tissue);
    auto physiology = std::make_shared<TQRPhData>();
    physiology->AssignPhysGraph(form.PhData->PhysGraph);
    w.physiology = Paint(physiology);

    FillFromLogbook(w, data);
    return w;
}
