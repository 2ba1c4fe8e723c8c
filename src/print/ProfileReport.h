#pragma once
// The dive profile report: one page that looks like the dive window, each part placed where the
// window shows it, scaled so that the window's width takes the profile scale's share of the
// usable width, or smaller so that the page holds the title and the whole window. UI thread
// (fonts, pictures).

#include "platform/report/ReportDefinition.h"
#include "print/ChartForPrint.h"
#include "print/DiveWindowSnapshot.h"

#include <QColor>

namespace print {

struct ProfileGeometry {
    double width = 0;  // W: the window's client width on paper, mm
    double height = 0; // H
    double title = 0;  // T: the title band
    double unit = 0;   // k = W / 270: one window "unit" on paper
};

// From the usable page and the profile scale. When the title and the detail band (H + 0.4) would
// run past the page length, H shrinks to fit them both and W keeps the window's aspect.
ProfileGeometry ProfileGeometryFor(QSize client, double pageWidth, double pageLength,
                                   double profileScale);

struct ProfileReportInput {
    DiveWindowSnapshot window;
    double pageWidth = 0;
    double pageLength = 0;
    double profileScale = 1;
    QColor colour = Qt::black; // the title's
    ReportOutput output = ReportOutput::Preview;
    double dotSize = 0.06;  // the printer's dot, mm
    bool greyScale = false; // "Grey scale traces"
};

// The least size, in points, of a text beside the equipment icons on paper: the dive window's
// least, 8 pixels at 96 per inch. Scaled down with the window's copy it would print in 3 to 5.
inline constexpr int kLeastEquipmentPoints = 6;
// The size of the texts beside the equipment icons on paper: the window's size less one point,
// scaled by the window unit, never below kLeastEquipmentPoints.
int EquipmentTextPoints(int windowPoints, double unit);
// The size of the title row (the date line and the site line) on paper: the window's size scaled
// by the window unit, never below kLeastEquipmentPoints (the window may show the site line in 6
// points or, by older rules, in 3). The data row and the buzzer box take EquipmentTextPoints.
int SiteLinePoints(int windowPoints, double unit);

// "Dive Computer: " + the model of the caption + " ", or "Dive Computer: --- " without one.
QString DiveComputerText(const QString& caption);

// Bands "TitleBand1" and "DetailBand1"; the printables carry the window's names ("QRMultGraph",
// "QRDisplay", "RemarksText", "PictureImage<q>" ...). The rows: ProfileRows.
platform::report::ReportDefinition BuildProfileReport(const ProfileReportInput& input);
// The dive's fields as the one row the report prints.
platform::report::ReportRows ProfileRows(const DiveWindowSnapshot& window);

// A grey picture of 320 pixels' width and the image's aspect carrying the message and, when there
// is room, the file's name below it.
QImage PicturePlaceholder(const QString& message, const QString& path, double imageWidth,
                          double imageHeight);

} // namespace print
