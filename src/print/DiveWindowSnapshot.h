#pragma once
// The dive window as it stands, taken as plain values for the reports that copy it: its client
// size and caption, its controls by name (position in the parent as the window keeps it, size,
// font size, text, shown), the dive's displayed fields, the lists beside the icons, the pictures
// from the one in the strip's first panel on, the remarks, and the chart, display and panels as
// shared printables. Taking it from the window is the window's business; the reports only read.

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
    std::map<QString, QImage> icons; // the pictures of the window's icons by printable name
    std::shared_ptr<const platform::report::CustomPaint> chart, display, tissue, physiology;
    QString fileLabel; // the logbook's file name without folder, then the user's name

    // A control by name; a control not taken is empty and hidden.
    const SnapshotControl& Control(const QString& name) const;
    QString Field(const QString& name) const;
};

} // namespace print
