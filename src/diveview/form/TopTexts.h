#pragma once
// The current dive's texts for the dive window's top panel and for its data row above the chart,
// each as the dive list shows it.

#include "platform/db/Dataset.h"

#include <QString>
#include <QStringList>

struct TTopTexts {
    QString DiveNumber, Date, Site, Location, Altitude;
    QStringList Buddies;
    QString Weather, Surface, Underwater;
    QStringList Gear;
    QString Suit;
    QString O2Fraction, TankVolume, DPressure;
    QStringList Types;
    // The data row: interval, maximum depth, desaturation, immersion, dive time and out time.
    QString Interval, MaxDepth, DesatAfter, Immersion, DiveTime, OutTime;
};

// Reads the dive list's current row and the rows of its buddy, gear and type queries (their
// "Text"); the queries' current rows are kept. A dataset that is closed gives empty texts.
TTopTexts ReadTopTexts(const platform::db::Dataset& dives, platform::db::Dataset& buddies,
                       platform::db::Dataset& gear, platform::db::Dataset& types);
