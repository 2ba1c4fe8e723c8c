#pragma once
// The handheld's 171-byte dive computer header of a stored dive: from the dive's pre-dive block
// for the families that keep one, else from the dive's logbook values. Thread: any.

#include <QByteArray>
#include <QString>
#include <optional>

namespace roamwise {

// What the export reads of a dive (logbook units: metres, bar, days, percent).
struct TExportDive {
    double Date = 0, Immersion = 0;
    QByteArray Log, Profile;
    qint64 DiveComputerType = 0, DiveComputerNumber = 0, DiveTimeCounter = 0;
    double MaxDepth = 0, DiveTime = 0;
    std::optional<double> MinWaterTemperature; // none when not stored
    double O2Fraction = 0, O2Fraction2 = 0, O2Fraction3 = 0, Intvl = 0;
    double PStart = 0, PEnd = 0, PStart2 = 0, PEnd2 = 0, PStart3 = 0, PEnd3 = 0;
    int AltitudeIdx = 0;
    double PPO2Limit = 0, PPO2Limit2 = 0, PPO2Limit3 = 0, DepthLimit = 0;
    double TankPressureLimit = 0, PReserveLimit = 0, DesatBefore = 0, NoFlyBefore = 0;
    int Mode = 0, RepetitiveNo = 0, SecFact = 0;
    double Weight = 0, Visibility = 0;
    QString Remarks, Location, Site;
    double Latitude = 0, Longitude = 0;
    QString Suit, Weather, Water, Surface, Underwater;
    double Tank1Volume = 0, Tank2Volume = 0, Tank3Volume = 0;
    QString Tank1Type, Tank2Type, Tank3Type;

    // Its pre-dive data marks the older format.
    bool OlderFormat() const;
    // Whether its profile goes into its entry: an older-format dive's does, and so does that of a
    // dive whose raw record the import can rebuild; any other entry is its header alone.
    bool ProfileTravels() const;
};

// round(x) of the handheld's fields: the floor of x + 0.5.
long long RoundHalfUp(double x);

QByteArray HeaderOfDive(const TExportDive& dive);

} // namespace roamwise
