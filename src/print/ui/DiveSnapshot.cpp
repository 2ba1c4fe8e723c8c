#include "print/ui/DiveSnapshot.h"

#include "core/data/DataModul.h"
#include "diveview/QRMultGraph.h"
#include "diveview/display/QRDisplay.h"
#include "diveview/panels/QRPhData.h"
#include "diveview/panels/QRTissue.h"
#include "diveview/ui/DiveForm.h"
#include "logbook/ui/DBViewGrid.h"
#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "print/data/DiveReportInputs.h"
#include "print/data/LogbookReportInputs.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPlainTextEdit>
#include <algorithm>

namespace {

using platform::report::CustomPaint;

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
    return {w.geometry(), w.font().pointSize(), ControlText(w), w.isVisibleTo(&form), w.toolTip()};
}

std::shared_ptr<const CustomPaint> Paint(std::shared_ptr<TQRDisplay> p) {
    return std::make_shared<const CustomPaint>([p](platform::draw::Canvas& canvas,
                                                   const QRect& device,
                                                   double) { p->Print(canvas, device); });
}

// The panels' fonts keep their points on the device.
template <typename Panel> std::shared_ptr<const CustomPaint> Paint(std::shared_ptr<Panel> p) {
    return std::make_shared<const CustomPaint>(
        [p](platform::draw::Canvas& canvas, const QRect& device, double dotsPerInch) {
            p->Print(canvas, device, dotsPerInch / 96);
        });
}

void FillFromLogbook(print::DiveWindowSnapshot& w, TDiveData& data) {
    w.fileLabel = print::ReportFileLabel(data);
    print::ReadDiveReportValues(data, w);
}

// The window names some of its parts otherwise than the reports read them, or shows them in
// another place; they are taken under the reports' names as the window shows them.
void TakeUnderReportNames(print::DiveWindowSnapshot& w, const TDiveForm& form) {
    const auto take = [&](const char* name, const QWidget& control) {
        print::SnapshotControl& c = w.controls[QLatin1String(name)];
        c = Control(control, form);
        return &c;
    };
    const int width = form.TopPanel->width();
    // The top panel's first line: number and date, site and location (the site's left is its
    // panel's), and the altitude; the altitude has no icon of its own: the report's is a square
    // of the line's height.
    const QRect number = w.Control("Label18").rect;
    take("PanelDate", *form.LabelDate)->rect = QRect(0, number.top(), width, number.height());
    const QRect site = form.LabelSite->geometry();
    take("PanelLocation", *form.LabelSite)->rect = QRect(0, site.top(), width, site.height());
    take("DBText6", *form.LabelSite)->rect = QRect(site.left(), 0, site.width(), site.height());
    take("DBText7", *form.LabelLocation);
    take("lblAltitude", *form.LabelAltitude);
    const int line = form.LabelAltitude->height();
    take("Image6", *form.LabelAltitude)->rect = QRect(0, 0, line, line);
    take("DBTextSuit", *form.LabelSuit);
    // The buzzer panel stands in the instrument panel: across the window it is where the
    // equipment row prints it; its labels keep their places in it.
    print::SnapshotControl* buzzer = take("PanelBuzzer", *form.PanelBuzzer);
    buzzer->rect = QRect(form.PanelBuzzer->mapTo(&form, QPoint(0, 0)), form.PanelBuzzer->size());
    buzzer->text = form.PanelBuzzerCaption->text(); // the panel's caption
    // The data row's "…" carries the values it stands for, as its hint reads them.
    take("LabelHiddenValues", *form.LabelHiddenValues)->text = form.LabelHiddenValues->toolTip();
}

// The strip's pictures from the one in its first panel on, as the window shows them (the dive's
// own or its fish's), read without moving the strip's table.
void TakePictures(print::DiveWindowSnapshot& w, const TDiveForm& form) {
    const TDBViewGrid* grid = form.DBCtrlGrid1;
    if (!grid || !form.PicturePanel || !form.PicturePanel->isVisibleTo(&form))
        return;
    platform::db::DataSource* source = grid->DataSource();
    platform::db::Dataset* pictures = source ? source->dataset() : nullptr;
    if (!pictures || !pictures->isActive() || pictures->controlsDisabled())
        return;
    const platform::db::Field* path = pictures->findField(QStringLiteral("Picture"));
    const platform::db::Field* text = pictures->findField(QStringLiteral("Text"));
    if (!path)
        return;
    const int last = std::min(pictures->recordCount(), grid->FirstRow() + w.pictureSlots);
    for (int row = std::max(0, grid->FirstRow()); row < last; ++row)
        w.pictures.push_back({pictures->valueAt(row, path->index()).toString(),
                              text ? pictures->valueAt(row, text->index()).toString() : QString()});
}

} // namespace

print::DiveWindowSnapshot SnapshotOfDiveWindow(const TDiveForm& form, TDiveData& data) {
    print::DiveWindowSnapshot w;
    w.client = form.size();
    w.caption = form.windowTitle();
    for (const QWidget* child : form.findChildren<QWidget*>()) {
        if (!child->objectName().isEmpty())
            w.controls[child->objectName()] = Control(*child, form);
    }
    // The remarks sit in the window's bottom panel; the reports know it by this name.
    w.controls[QStringLiteral("RemarksPanel")] = Control(*form.BottomPanel, form);

    auto chart = std::make_shared<TQRMultGraph>();
    CopyDiveChart(form.FMGraph->MultGraph, form.FMGraph->GraphCursor, chart->MultGraph,
                  chart->GraphCursor);
    w.chart = chart;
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
    TakeUnderReportNames(w, form);
    TakePictures(w, form);
    return w;
}
