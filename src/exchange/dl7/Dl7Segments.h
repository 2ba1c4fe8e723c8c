#pragma once
// The segments of a DAN DL7 file, each one text without its carriage return: the file header,
// the record header, the diver's personal data and address, the file comment, and per dive its
// header, end values, questionnaire and symptoms. Free text is cleaned so it cannot break a
// segment; choice numbers outside their lists are written as not set. Pure functions but for the
// decimal forms (see Dl7Text.h).

#include "core/data/DanQuestionnaire.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace dl7 {

// What the file header takes from the running program.
struct TFileStamp {
    double LocalDateTime = 0; // day number with the time of day
    int ZoneBiasMinutes = 0;  // minutes to add to local time to get UTC
    QString InstallationId;   // decimal digits
};

// The first row of UserName, as stored.
struct TDiver {
    QString ExternalID, DivingLicenseNo, DivingLicenseOrg, DANMemberNumber;
    QString Name, FirstName, MiddleName, Title, Text, MothersMaidenName, BirthPlace;
    double DateOfBirth = 0;
    int Sex = 0;
    QString Street, Street2, City, State, ZIP, Country;
    QString Phone, PhoneWork, EMail, Language, Citizenship;
};

// One dive as the export reads it (logbook units: metres, bar, days, percent, litres).
struct TDive {
    int Idx = 0;
    qint64 DiveNumber = 0;
    double Date = 0, Immersion = 0, DiveTime = 0;
    QByteArray Log, Profile;
    qint64 DiveComputerType = 0, DiveComputerNumber = 0;
    double Tank1Volume = 0, MaxDepth = 0, DPressure = 0;
    // None when not stored.
    std::optional<double> AirTemperature, MinWaterTemperature;
    std::array<double, 3> O2Fraction{};
    qint64 AltitudeIdx = 0;
    std::array<qint64, DanQuestionCount> Answers{}; // as stored, by question
    QString Medication;
    std::optional<double> Visibility, Current; // none when not stored

    // Its pre-dive data marks the older format.
    bool OlderFormat() const { return Log.contains("Format92"); }
    // A stored answer, 0 (not set) when outside its list.
    qint64 Choice(TDanQuestion question) const;
    bool Symptoms() const { return Answers[std::size_t(TDanQuestion::Symptoms)] != 0; }
};

QString FileHeader(const TFileStamp& stamp);
// The model code of the first dive.
QString ModelCode(const TDive& first);
QString RecordHeader(const TDive& first);
QString PersonalData(const TDiver& diver, const TFileStamp& stamp);
QString Address(const TDiver& diver);
QString Comment(bool level3);

// The dive segments; `number` is the export number, `maxDepth` the profile's.
QString DiveHeader(int number, const TDive& dive, bool sampled);
QString DiveEnd(int number, const TDive& dive, const QString& maxDepth);
QString DiveQuestionnaire(int number, const TDive& dive, const QString& gasSection);
QString DiveSymptoms(int number, const TDive& dive);

} // namespace dl7
