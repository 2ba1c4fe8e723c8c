#pragma once
// The Dives columns that a dive computer's pre-dive block gives, by model type (the layout is
// chosen by the model type of the identity, not the family). Pure functions; reads outside the
// block read as 0. Thread: any.

#include "core/store/DiveRow.h"

#include <QByteArray>

// A 124-byte block of model type 24 or 28 in the 132-byte layout (bytes 70-123 move to 78-131;
// the words at 70, 72 and 74 become 1; bytes 76-77 stay). Other blocks come back unchanged.
QByteArray WidenPreDiveBlock(const QByteArray& block, int modelType);

// Writes the block's columns for the model type into the row (other types: nothing). Columns the
// type takes from the template or the profile are left as they are.
void ApplyPreDiveBlock(TDiveRow& row, int modelType, const QByteArray& block);

// The columns a pre-dive block gives, as a row holds them (days for times, metres, °C, bar,
// percent; -1 where the block leaves a value unset).
struct TPreDiveValues {
    double Intvl = 0, DiveTime = 0, MaxDepth = 0;
    double MinWaterTemperature = 0, MaxWaterTemperature = 0, AirTemperature = 0;
    int Alarms = 0;
    qint64 Mode = 0, DiveTimeCounter = 0;
    int AltitudeIdx = 0;
    double NoFlyBefore = 0, DesatBefore = 0, DepthLimit = 0;
    int TimeLimit = 0, RepetitiveNo = 0, BatteryQ = 0, SecFact = 0;
    double O2Fraction[3] = {}, PStart[3] = {}, PEnd[3] = {}, PPO2Limit[3] = {};
    double TankPressureLimit = 0, PReserveLimit = 0, WorkSensitivity = 0;
};

// The pre-dive columns of a row, read back; a column the row does not hold reads 0.
TPreDiveValues PreDiveValuesOf(const TDiveRow& row);
