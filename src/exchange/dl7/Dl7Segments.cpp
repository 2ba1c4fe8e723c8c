/*
 * Composes the text of each DL7 segment from the dive, the diver and the file stamp: fields are
 * separated by "|" and components by "^", and each function returns one segment without a line
 * end. ExportDL7 calls FileHeader, RecordHeader, PersonalData, Address and Comment once for the
 * first dive. For each written dive it calls DiveHeader, DiveEnd and, at level 3,
 * DiveQuestionnaire and DiveSymptoms, which all start with Start. TDive::Choice also lives here
 * and turns stored answers into the codes written.
 */
#include "exchange/dl7/Dl7Segments.h"

#include "core/base/NonDigitText.h"
#include "core/base/ProgramIdentity.h"
#include "core/units/FieldTexts.h"
#include "exchange/dl7/Dl7Text.h"
#include "logbook/details/Countries.h"
#include "models/DiveComputerModels.h"
#include "platform/time/DateTime.h"

namespace dl7 {

namespace {

QString Bar() {
    return QStringLiteral("|");
}

// Each question gives its answer followed by "|", in the listed order, with 0 for an unanswered
// one.
QString Choices(const TDive& dive, std::initializer_list<TDanQuestion> fields) {
    QString out;
    for (const TDanQuestion f : fields)
        out += QString::number(dive.Choice(f)) + Bar();
    return out;
}

QString Start(const char* segment, int number, const TDive& dive) {
    // Segment name, the running number 1-99 and the logbook's dive number, for example
    // "ZDT|3|145|".
    return QString::fromLatin1(segment) + Bar() + QString::number(number) + Bar() +
           QString::number(dive.DiveNumber) + Bar();
}

QString WithoutBlanks(QString text) {
    return text.remove(QLatin1Char(' '));
}

// Drops the last character while the text ends in an empty field and is longer than `keep`.
void DropEmptyEnd(QString& text, int keep) {
    // For example, "a|||" becomes "a|", while with keep 2 a text of "||||" stops at "||".
    while (text.size() > keep && text.endsWith(QStringLiteral("||")))
        text.chop(1);
}

// One decimal with "." whatever the locale (the file is read by other programs); empty when not
// stored.
QString OneDecimal(const std::optional<double>& value) {
    return value ? QString::number(*value, 'f', 1) : QString();
}

// A temperature not set leaves its field empty.
QString TemperatureText(const std::optional<double>& celsius) {
    return celsius && !TemperatureNotSet(*celsius) ? Rounded(*celsius) : QString();
}

} // namespace

qint64 TDive::Choice(TDanQuestion question) const {
    // A stored value below zero or above the highest stored answer for that question reads as 0,
    // the same as unanswered.
    const qint64 value = Answers[std::size_t(question)];
    return value >= 0 && value <= DanHighestStored(question) ? value : 0;
}

QString FileHeader(const TFileStamp& stamp) {
    return QStringLiteral("FSH|^~\\&{}|QFLw01^") + LastDigits(stamp.InstallationId, 6) +
           QStringLiteral("^B|ZXU|") + DateTimeText(stamp.LocalDateTime) +
           ZoneText(stamp.ZoneBiasMinutes) + Bar();
}

QString ModelCode(const TDive& first) {
    const int type = int(first.DiveComputerType & 0xFF);
    if (!first.OlderFormat()) {
        switch (type) {
        case 16:
        case 17:
        case 18:
        case 19:
        case 20:
        case 24:
        case 28:
            return QStringLiteral("JXQs") + QStringLiteral("%1").arg(type, 2, 16).toUpper();
        default:
            return QStringLiteral("JXQs??");
        }
    }
    const std::optional<std::uint8_t> family = OlderModelFamily(std::uint8_t(type));
    return QStringLiteral("JXQa") +
           (family ? QStringLiteral("%1").arg(int(*family), 2, 16, QLatin1Char('0')).toUpper()
                   : QStringLiteral("??"));
}

QString RecordHeader(const TDive& first) {
    return QStringLiteral("ZRH|^~\\&{}|") + ModelCode(first) + Bar() +
           QString::number(first.DiveComputerNumber) + QStringLiteral("|MFWG|ThM|C|bar|L|");
}

QString PersonalData(const TDiver& d, const TFileStamp& stamp) {
    QString out = QStringLiteral("ZPD|");
    // The external id component appears only when one is set. Blanks are removed from the licence
    // number and organisation.
    if (!d.ExternalID.isEmpty())
        out += FreeText(d.ExternalID) + QStringLiteral("^^^PDE^SR");
    out += Bar() + LastDigits(stamp.InstallationId, 10) + QStringLiteral("^^^^A|");
    out += FreeText(WithoutBlanks(d.DivingLicenseNo)) + QLatin1Char('^') +
           FreeText(WithoutBlanks(d.DivingLicenseOrg)) + Bar();
    out += FreeText(d.DANMemberNumber) + Bar();
    out += FreeText(d.Name) + QLatin1Char('^') + FreeText(d.FirstName);
    // Middle name and title add their components only when at least one of them is set.
    if (!d.MiddleName.isEmpty() || !d.Title.isEmpty())
        out +=
            QLatin1Char('^') + FreeText(d.MiddleName) + QStringLiteral("^^^") + FreeText(d.Title);
    out += Bar() + FreeText(d.Text) + Bar() + FreeText(d.MothersMaidenName) + Bar();
    out += DateText(d.DateOfBirth) + Bar() + FreeText(d.BirthPlace) + Bar();
    // A sex value outside 0-3 is written as 0.
    out += QString::number(d.Sex >= 0 && d.Sex <= 3 ? d.Sex : 0) + Bar();
    return out;
}

QString Address(const TDiver& d) {
    // The country name goes through its code to the English name and is cut to 20 characters. The
    // address field stays empty when every part is empty.
    const QString country = CountryCodeToEnglishName(CountryNameToCode(d.Country)).left(20);
    const QStringList parts{d.Street, d.Street2, d.City, d.State, d.ZIP, country};
    QString text;
    if (std::any_of(parts.begin(), parts.end(), [](const QString& p) { return !p.isEmpty(); })) {
        QStringList clean;
        for (const QString& p : parts)
            clean << FreeText(p);
        text = clean.join(QLatin1Char('^'));
    }
    text += Bar() + FormatPhone(FreeText(d.Phone)) + Bar() + FormatPhone(FreeText(d.PhoneWork)) +
            Bar() + FreeText(d.EMail) + Bar();
    // A set language is cut to 20 characters and followed by "^N"; an empty one leaves an empty
    // field.
    text += d.Language.isEmpty() ? Bar() : FreeText(d.Language.left(20)) + QStringLiteral("^N|");
    text += FreeText(d.Citizenship) + Bar();
    DropEmptyEnd(text, 2);
    return QStringLiteral("ZPA|") + text;
}

QString Comment(bool level3) {
    // The version number is divided by 10000 and written with four decimals, for example 123456
    // gives "12.3456".
    const QString version =
        ReplaceNonDigitsByDot(QString::number(ProgramVersion / 10000.0, 'f', 4));
    return QStringLiteral("ZAR{Corvane Fathomlog version ") + version +
           (level3 ? QStringLiteral(" DL7 (level 3) export file}")
                   : QStringLiteral(" DL7 (level 1) export file}"));
}

QString DiveHeader(int number, const TDive& dive, bool sampled) {
    QString out = Start("ZDH", number, dive) + QStringLiteral("I|");
    // "Q4S" for sampled dives and "Q20S" for point profiles, matching the 4- and 20-second steps
    // of the profile block.
    out += sampled ? QStringLiteral("Q4S|") : QStringLiteral("Q20S|");
    out += DateTimeText(AddToDate(dive.Date, dive.Immersion)) + Bar() +
           TemperatureText(dive.AirTemperature) + Bar();
    // A tank volume of zero or less leaves its field empty.
    if (dive.Tank1Volume > 0)
        out += Rounded(dive.Tank1Volume);
    out += QStringLiteral("|FO2||");
    // An altitude class outside the six of the table is unknown.
    if (dive.AltitudeIdx >= 0 && dive.AltitudeIdx <= 5)
        out += QString::number(dive.AltitudeIdx);
    return out + Bar();
}

QString DiveEnd(int number, const TDive& dive, const QString& maxDepth) {
    // The end time is the dive's date plus immersion plus dive time.
    QString out = Start("ZDT", number, dive) + maxDepth + Bar() +
                  DateTimeText(AddToDate(dive.Date, dive.Immersion + dive.DiveTime)) + Bar() +
                  TemperatureText(dive.MinWaterTemperature) + Bar();
    // Without a positive pressure drop the segment ends after the temperature field.
    if (dive.DPressure > 0)
        out += Rounded(dive.DPressure) + Bar();
    return out;
}

QString DiveQuestionnaire(int number, const TDive& dive, const QString& gasSection) {
    using C = TDanQuestion;
    // Eleven answers followed by the gas section; trimming the empty end matters for older dives,
    // whose gas section is empty.
    QString out = Start("ZDD", number, dive) +
                  Choices(dive, {C::Purpose, C::Program, C::Environment, C::Platform, C::DivePlan,
                                 C::DiveTable, C::Dress, C::Apparatus, C::GasSource,
                                 C::BreathingGas, C::Decompression}) +
                  gasSection;
    DropEmptyEnd(out, 2);
    return out;
}

QString DiveSymptoms(int number, const TDive& dive) {
    using C = TDanQuestion;
    // The symptoms field is "1" when Symptoms() holds, else "2".
    return Start("ZSR", number, dive) +
           Choices(dive, {C::RestBeforeDive, C::AlcoholBeforeDive, C::ExerciseBeforeDive}) +
           MedicationText(FreeText(dive.Medication)) + Bar() + OneDecimal(dive.Visibility) + Bar() +
           OneDecimal(dive.Current) + Bar() +
           Choices(dive, {C::ThermalComfort, C::Workload, C::Problems, C::Malfunctions}) +
           (dive.Symptoms() ? QStringLiteral("1|") : QStringLiteral("2|")) +
           Choices(dive, {C::ExposureToAltitude});
}

} // namespace dl7
