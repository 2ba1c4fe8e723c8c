#pragma once
// The pages of the statistics window and the figures each shows, and all of them as one JSON
// document by page and label (the texts as the window shows them). Plain data; UI thread (the
// texts read the context's locale).

#include "logbook/stats/DiveStatistics.h"

#include <QJsonObject>
#include <QString>
#include <vector>

struct TStatisticPage {
    QString Caption; // "Logbook", "Locations", ...
    std::vector<TStatAttribute> Grids;
};

// The nine pages in order; "Logbook" holds the depth table and "Gas/Tank" the nitrox count, so
// their grid lists are empty.
const std::vector<TStatisticPage>& StatisticPages();

// Column labels of the depth table: "Depth Range", "Dive Count", "Dive Time", "Average",
// "Sum of Depths".
const QStringList& DepthTableLabels();

// One depth row's cells as the grid shows them.
QStringList DepthRowTexts(const TDepthBandRow& row, std::uint8_t lengthUnit);

// Every figure with each grid in its default order: {"Logbook": [rows], "Locations":
// {"Location": [{"Location": text, "Dive Count": n}], ...}, ..., "Gas/Tank": {"Nitrox Dives": n}}.
QJsonObject StatisticsJson(TDiveStatistics& statistics, std::uint8_t lengthUnit);
