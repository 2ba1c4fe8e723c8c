/*
 * Defines the statistics window's pages and the depth table's columns as function-local statics
 * built on first use. Turns a TDiveStatistics into one JSON object by walking those pages in
 * order. The "Logbook" and "Gas/Tank" pages are recognised by caption, and every other page
 * contributes its count grids.
 */
#include "logbook/stats/StatisticPages.h"

#include <QJsonArray>

using A = TStatAttribute;

const std::vector<TStatisticPage>& StatisticPages() {
    // The order here is the tab order, and the captions become the JSON keys. Each of the fourteen
    // attributes appears on exactly one page.
    static const std::vector<TStatisticPage> pages = {
        {QStringLiteral("Logbook"), {}},
        {QStringLiteral("Locations"), {A::Location, A::Site, A::Water, A::Platform, A::Bottom}},
        {QStringLiteral("Buddies"), {A::Buddy}},
        {QStringLiteral("Conditions"), {A::Weather, A::Surface, A::Underwater}},
        {QStringLiteral("Gas/Tank"), {}},
        {QStringLiteral("Gear"), {A::Gear, A::Suit}},
        {QStringLiteral("Activities"), {A::Activity}},
        {QStringLiteral("Type"), {A::Type}},
        {QStringLiteral("Fish"), {A::Fish}},
    };
    return pages;
}

const QStringList& DepthTableLabels() {
    static const QStringList labels = {QStringLiteral("Depth Range"), QStringLiteral("Dive Count"),
                                       QStringLiteral("Dive Time"), QStringLiteral("Average"),
                                       QStringLiteral("Sum of Depths")};
    return labels;
}

QStringList DepthRowTexts(const TDepthBandRow& row, std::uint8_t lengthUnit) {
    // The cells follow the order of DepthTableLabels, so cell i belongs under labels[i].
    return {row.DepthRange, QString::number(row.DiveCount), StatTimeText(row.DiveTime),
            StatTimeText(row.Average), StatDepthText(row.MDepth, lengthUnit)};
}

QJsonObject StatisticsJson(TDiveStatistics& statistics, std::uint8_t lengthUnit) {
    QJsonObject out;
    const QStringList& labels = DepthTableLabels();
    for (const TStatisticPage& page : StatisticPages()) {
        if (page.Caption == QLatin1String("Logbook")) {
            QJsonArray rows;
            // Default sort tag 0: "All" first, then the bands from the shallowest.
            for (const TDepthBandRow& row : statistics.DepthTable()) {
                const QStringList texts = DepthRowTexts(row, lengthUnit);
                QJsonObject cells;
                for (int i = 0; i < labels.size(); ++i)
                    cells.insert(labels[i], i == 1 ? QJsonValue(row.DiveCount) : texts[i]);
                rows.append(cells);
            }
            out.insert(page.Caption, rows);
        } else if (page.Caption == QLatin1String("Gas/Tank")) {
            out.insert(page.Caption,
                       QJsonObject{{QStringLiteral("Nitrox Dives"), statistics.NitroxDives()}});
        } else {
            QJsonObject grids;
            for (const TStatAttribute attribute : page.Grids) {
                const QString label = StatAttributeName(attribute);
                QJsonArray rows;
                // Default order, by text ascending. The attribute's label is the key for the grid
                // and for each row's text.
                for (const TCountRow& row : statistics.CountTable(attribute))
                    rows.append(QJsonObject{{label, row.Text},
                                            {QStringLiteral("Dive Count"), row.DiveCount}});
                grids.insert(label, rows);
            }
            out.insert(page.Caption, grids);
        }
    }
    return out;
}
