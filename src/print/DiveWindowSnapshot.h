#pragma once
// The dive window as it stands, taken as plain values for the reports that copy it: its client
// size and caption, its controls by name (position in the parent as the window keeps it, size,
// font size, text, shown), the dive's displayed fields, the lists beside the icons, the pictures
// from the one in the strip's first panel on, the remarks, a copy of the chart, and the display
// and panels as shared printables. Taking it from the window is the window's business; the
// reports read it and style their chart's copy for the page.

#include "diveview/QRMultGraph.h"
#include "platform/report/ReportDefinition.h"

#include <QRect>
#include <QSize>
#include <array>
#include <map>
#include <vector>

namespace print {

struct SnapshotControl {
    QRect rect; // Left and Top within the parent, Width, Height: window pixels
    int fontSize = 8;
    QString text;
    bool visible = true;
    QString hint; // what the control's value is, for a value printed away from its place
};

struct SnapshotPicture {
    QString path;
    QString caption;
};

struct DiveWindowSnapshot {
    QSize client{1000, 700};
    QString caption; // "Dive", two blanks, "[", the model, "]"
    std::map<QString, SnapshotControl> controls;
    // The dive's fields as the window displays them ("DiveNumber", "Date", "Site.Text", ...).
    std::map<QString, QString> fields;
    QStringList buddies, gear, types;
    std::array<QString, 3> conditions; // weather, surface, underwater of the first condition row
    QString altitudeText;              // the altitude class's text for the dive
    std::vector<SnapshotPicture> pictures; // from the record in the strip's first panel on
    int pictureSlots = 6;
    // A copy of the dive chart with its pens and cursor as on screen; the report that prints it
    // styles it for its page.
    std::shared_ptr<const TQRMultGraph> chart;
    std::shared_ptr<const platform::report::CustomPaint> display, tissue, physiology;
    QString fileLabel; // the logbook's file name without folder, then the user's name

    // A control by name; a control not taken is empty and hidden.
    const SnapshotControl& Control(const QString& name) const;
    QString Field(const QString& name) const;
};

} // namespace print
