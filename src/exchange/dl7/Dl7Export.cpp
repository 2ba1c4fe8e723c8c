/*
 * Reads the chosen dives and the diver from the logbook database, puts the dives in date order and
 * turns each one that passes the checks into DL7 segment texts, then encodes them and writes them
 * as one file. ExportDL7 drives the whole path. It first refuses the logbook itself or a target
 * that may not be written. At level 3 it then checks the diver's data, and for each dive it reads
 * the row with ReadDive, tests it, and builds its profile block through ProfileBlockOf.
 * TExportResult gathers the counts, skipped dive numbers, capped problem lines and values whose
 * characters were replaced, and Box and Message turn these into the text shown.
 */
#include "exchange/dl7/Dl7Export.h"

#include "core/base/CountTexts.h"
#include "core/decode/DecodeOldProfile.h"
#include "core/decode/DecodeProfile.h"
#include "exchange/dl7/Dl7Profile.h"
#include "exchange/dl7/Dl7Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/progress/ReadProgressSink.h"
#include "platform/sys/FileReplace.h"

#include <algorithm>

namespace dl7 {

namespace {

using platform::db::Statement;

// Line end used in message text and in every problem line, so Message can join problem lines with
// nothing between them.
const QString CrLf = QStringLiteral("\r\n");
// Only the first ten per-dive problems become lines in Problems; later dives with problems are
// still skipped, only not described.
constexpr int MaxProblemLines = 10;
// Message names at most twenty skipped dive numbers and then writes "..." for the rest.
constexpr int MaxNamedDives = 20;

// Only the first diver row by Idx is read. ReadDiver reads the columns by position: eleven texts,
// date of birth, sex, then eleven more texts.
constexpr QLatin1String DiverSql{
    R"(SELECT "ExternalID", "DivingLicenseNo", "DivingLicenseOrg", "DANMemberNumber", "Name", )"
    R"("FirstName", "MiddleName", "Title", "Text", "MothersMaidenName", "BirthPlace", )"
    R"("DateOfBirth", "Sex", "Street", "Street2", "City", "State", "ZIP", "Country", "Phone", )"
    R"("PhoneWork", "e-Mail", "Language", "Citizenship" FROM "UserName" ORDER BY "Idx" LIMIT 1)"};

// The questionnaire's answers are read in the order of its table.
const QString& DiveSql() {
    // Built once: the fixed columns, then one column per questionnaire question in enum order,
    // then medication, visibility and current. ReadDive reads by position, so a column added or
    // moved here must be matched there. The LEFT JOIN keeps dives that have no matching tank row.
    static const QString sql = [] {
        QString text = QStringLiteral(
            R"(SELECT d."DiveNumber", d."Date", d."Immersion", d."DiveTime", d."Log", )"
            R"(d."Profile", d."DiveComputerType", d."DiveComputerNumber", d."AirTemperature", )"
            R"(t."Volume", d."MaxDepth", d."PStart", d."PEnd", d."MinWaterTemperature", )"
            R"(d."O2Fraction", d."O2Fraction2", d."O2Fraction3", d."AltitudeIdx", )");
        for (int i = 0; i < DanQuestionCount; ++i)
            text += QStringLiteral(R"(d."%1", )").arg(DanQuestion(TDanQuestion(i)).Column.name());
        return text +
               QStringLiteral(R"(d."Medication", d."Visibility", d."Current" )"
                              R"(FROM "Dives" d LEFT JOIN "Tank" t ON t."Idx" = d."Tank1Idx" )"
                              R"(WHERE d."Idx" = :idx)");
    }();
    return sql;
}

// Used only by InDateOrder to sort the selection.
constexpr QLatin1String DateSql{R"(SELECT "Date", "Immersion" FROM "Dives" WHERE "Idx" = :idx)"};

// With no diver row, the default TDiver is returned; at level 3 its empty names then make
// DiverProblems refuse the export.
TDiver ReadDiver(platform::db::Connection& db) {
    Statement st(db, DiverSql);
    TDiver d;
    if (!st.step())
        return d;
    // Running column index: each text() call reads one column and advances it, so the order of the
    // field pointers below must be the column order of DiverSql.
    int c = 0;
    const auto text = [&] { return st.value(c++).toString(); };
    for (QString* f :
         {&d.ExternalID, &d.DivingLicenseNo, &d.DivingLicenseOrg, &d.DANMemberNumber, &d.Name,
          &d.FirstName, &d.MiddleName, &d.Title, &d.Text, &d.MothersMaidenName, &d.BirthPlace})
        *f = text();
    d.DateOfBirth = st.real(c++);
    d.Sex = int(st.integer(c++));
    for (QString* f : {&d.Street, &d.Street2, &d.City, &d.State, &d.ZIP, &d.Country, &d.Phone,
                       &d.PhoneWork, &d.EMail, &d.Language, &d.Citizenship})
        *f = text();
    return d;
}

// Only Idx is set when no row matches the index.
TDive ReadDive(platform::db::Connection& db, int idx) {
    Statement st(db, DiveSql());
    st.bind(QStringLiteral(":idx"), idx);
    TDive d;
    d.Idx = idx;
    if (!st.step())
        return d;
    int c = 0;
    const auto real = [&] { return st.real(c++); };
    const auto integer = [&] { return st.integer(c++); };
    // Keeps SQL NULL apart from zero, so an air or water temperature, visibility or current that
    // was never stored leaves its field empty.
    const auto optionalReal = [&]() -> std::optional<double> {
        const QVariant v = st.value(c++);
        return v.isNull() ? std::nullopt : std::optional<double>(v.toDouble());
    };
    d.DiveNumber = integer();
    d.Date = real();
    d.Immersion = real();
    d.DiveTime = real();
    d.Log = st.value(c++).toByteArray();
    d.Profile = st.value(c++).toByteArray();
    d.DiveComputerType = integer();
    d.DiveComputerNumber = integer();
    d.AirTemperature = optionalReal();
    d.Tank1Volume = real();
    d.MaxDepth = real();
    // The pressure drop is start minus end, for example 200 and 50 give 150; DiveEnd writes it
    // only when positive.
    const double start = real();
    d.DPressure = start - real();
    d.MinWaterTemperature = optionalReal();
    // The three oxygen columns fill tanks 1-3 in that order.
    for (double& o2 : d.O2Fraction)
        o2 = real();
    d.AltitudeIdx = integer();
    // One answer per question, in the same enum order in which DiveSql added the columns.
    for (qint64& answer : d.Answers)
        answer = integer();
    d.Medication = st.value(c++).toString();
    d.Visibility = optionalReal();
    d.Current = optionalReal();
    return d;
}

// The selection by ascending date and time of immersion, so the dives of one day follow each
// other as they were made.
std::vector<int> InDateOrder(platform::db::Connection& db, const std::vector<int>& diveIdx) {
    // Holds each dive's sort key together with its index.
    struct TDated {
        double Date, Immersion;
        int Idx;
    };
    std::vector<TDated> dated;
    Statement st(db, DateSql);
    for (const int idx : diveIdx) {
        // The statement is reused for every index, so it must be reset before each new bind. An
        // index with no row is dropped, so Selected counts only dives that exist.
        st.reset();
        st.bind(QStringLiteral(":idx"), idx);
        if (st.step())
            dated.push_back({st.real(0), st.real(1), idx});
    }
    // The stable sort keeps dives with equal date and immersion in the order they were selected.
    std::stable_sort(dated.begin(), dated.end(), [](const TDated& a, const TDated& b) {
        return std::pair(a.Date, a.Immersion) < std::pair(b.Date, b.Immersion);
    });
    std::vector<int> out;
    for (const TDated& d : dated)
        out.push_back(d.Idx);
    return out;
}

// A choice of 0 means unanswered; TDive::Choice also turns out-of-range stored values into 0. A
// profile of five bytes or fewer counts as no profile, the same threshold ExportDL7 uses at level
// 1.
QStringList MissingAnswers(const TDive& dive) {
    static constexpr std::pair<TDanQuestion, const char*> Required[] = {
        {TDanQuestion::Purpose, "Purpose is not selected."},
        {TDanQuestion::Environment, "Environment is not selected."},
        {TDanQuestion::Platform, "Platform is not selected."},
        {TDanQuestion::DivePlan, "Dive plan is not selected."},
        {TDanQuestion::GasSource, "Gas source is not selected."},
        {TDanQuestion::BreathingGas, "Breathing gas is not selected."},
        {TDanQuestion::ThermalComfort, "Thermal comfort is not selected."},
        {TDanQuestion::Workload, "Workload is not selected."},
    };
    QStringList out;
    for (const auto& [field, reason] : Required)
        if (dive.Choice(field) == 0)
            out << QString::fromLatin1(reason);
    if (dive.Profile.size() <= 5)
        out << QStringLiteral("No dive profile data.");
    return out;
}

TProfileBlock ProfileBlockOf(const TDive& dive) {
    // Newer dives are decoded from profile and log with zero for the remaining decoder arguments.
    // Older dives take a 16-bit little-endian type from the first two log bytes, for example 0x34
    // then 0x12 gives 0x1234, or 0 when the log is shorter. Only tank 1's oxygen is used.
    if (!dive.OlderFormat()) {
        const TDecodedProfile profile(dive.Profile, dive.Log, std::int32_t(dive.DiveComputerType),
                                      0, 0, 0, 0, 0, 0);
        return SampleProfileBlock(profile, dive.O2Fraction);
    }
    const auto typeOf =
        std::uint16_t(dive.Log.size() >= 2 ? quint8(dive.Log[0]) | (quint8(dive.Log[1]) << 8) : 0);
    TOldDecodedProfile profile(dive.Profile, std::uint8_t(dive.AltitudeIdx + 1), typeOf,
                               std::uint16_t(dive.DiveComputerType), dive.Tank1Volume,
                               dive.DPressure, dive.MaxDepth);
    return PointProfileBlock(profile, dive.O2Fraction[0]);
}

// Shows the progress with the dive count on construction and hides it on destruction, so it is
// also hidden when ExportDL7 throws. A null sink turns every call into nothing.
struct TProgressShown {
    IReadProgress* Progress;
    TProgressShown(IReadProgress* progress, int maximum) : Progress(progress) {
        if (Progress) {
            Progress->SetMaximum(maximum);
            Progress->ShowProgress();
        }
    }
    ~TProgressShown() {
        if (Progress)
            Progress->HideProgress();
    }
    void Step() const {
        if (Progress)
            Progress->StepIt();
    }
};

// Throws EDl7Export carrying the system's message when replacing the file fails.
void WriteFile(const QString& fileName, const QByteArray& bytes) {
    const platform::sys::TFileReplace written = platform::sys::ReplaceFile(fileName, bytes);
    if (!written.Ok())
        throw EDl7Export(written.Message(fileName).toStdString());
}

} // namespace

// Problem lines take precedence: a level 3 export with any problem shows an error box even when
// some dives were written.
TExportResult::TBox TExportResult::Box() const {
    if (!Problems.isEmpty())
        return TBox::Error;
    return Written == Selected ? TBox::Information : TBox::Warning;
}

// When values were replaced, the message is that of a copy without replacements, followed by the
// quoted list of replaced values, so this note always comes after the normal text.
QString TExportResult::Message() const {
    QString text = DivesExportedText(Written);
    if (!Replaced.isEmpty())
        return WithoutReplacements().Message() +
               QStringLiteral(
                   "\r\n\nCharacters the file cannot hold were written as \"?\" in: \"") +
               Replaced.join(QStringLiteral("\", \"")) + QStringLiteral("\".");
    QString named;
    if (!Skipped.empty()) {
        QStringList numbers;
        // For example, 25 skipped dives give their first twenty numbers followed by "...".
        for (std::size_t i = 0; i < Skipped.size() && i < MaxNamedDives; ++i)
            numbers << QString::number(Skipped[i]);
        if (Skipped.size() > MaxNamedDives)
            numbers << QStringLiteral("...");
        named = QStringLiteral("Dives not exported: ") + numbers.join(QStringLiteral(", ")) +
                QLatin1Char('.');
    }
    switch (Box()) {
    case TBox::Error:
        // Problem lines already end in CrLf, so they are joined with no separator.
        text += QStringLiteral("\r\n\n") + Problems.join(QString());
        return named.isEmpty() ? text : text + named;
    case TBox::Information:
        return text;
    case TBox::Warning:
        // For example, 12 selected and 9 written give "3 dives not exported." followed by the
        // named numbers and the two likely reasons.
        return text + QStringLiteral("\r\n\n") + CountText(Selected - Written, "dive", "dives") +
               QStringLiteral(" not exported.") + CrLf + named + CrLf +
               QStringLiteral("Possible reasons:") + CrLf +
               QStringLiteral("- no dive profile data.") + CrLf +
               QStringLiteral("- dives made with different dive computers.");
    }
    // Reached only if Box returns a value outside its three enumerators.
    return text;
}

// Each missing item gives one line ending in CrLf. A date of birth of 0 counts as unset, and the
// phone counts as set only when FormatPhone leaves something of it.
QStringList DiverProblems(const TDiver& diver) {
    QStringList out;
    // Each with the page of the diver's details where it is entered.
    const auto missing = [&out](const char* item, const char* page) {
        out << QStringLiteral("Diver's %1 is not set (Program Options > Details > %2).")
                       .arg(QLatin1String(item), QLatin1String(page)) +
                   CrLf;
    };
    if (diver.Name.isEmpty())
        missing("last name", "Name");
    if (diver.FirstName.isEmpty())
        missing("first name", "Name");
    if (diver.DateOfBirth == 0)
        missing("date of birth", "Details");
    if (FormatPhone(diver.Phone).isEmpty())
        missing("phone number", "Phone");
    return out;
}

TExportResult ExportDL7(platform::db::Connection& db, const QString& fileName,
                        const std::vector<int>& diveIdx, bool level3, const TFileStamp& stamp,
                        IReadProgress* progress) {
    // The logbook read is no target: writing it would destroy what is exported.
    if (!db.path().isEmpty() && platform::sys::SameFile(db.path(), fileName))
        throw EDl7Export(
            QStringLiteral("%1 is the same file as the logbook %2; nothing was written")
                .arg(fileName, db.path())
                .toStdString());
    // A target that may not be written is refused before any work, whether dives follow or not.
    const platform::sys::TFileReplace allowed = platform::sys::CheckWriteTarget(fileName);
    // The target is checked before any database read, so a refused target costs no work and leaves
    // no file.
    if (!allowed.Ok())
        throw EDl7Export(allowed.Message(fileName).toStdString());
    TExportResult result;
    TDiver diver;
    // At level 3 the diver is checked before any dive is read. A refused export returns with
    // Selected at 0 and touches no file.
    if (level3) {
        diver = ReadDiver(db);
        result.Problems = DiverProblems(diver);
        if (!result.Problems.isEmpty()) {
            result.Refused = true;
            return result;
        }
    }

    const std::vector<int> dives = InDateOrder(db, diveIdx);
    result.Selected = int(dives.size());
    // The progress maximum is the number of dives found, and every path through the loop steps
    // once.
    const TProgressShown shown(progress, result.Selected);
    QStringList segments;
    int problemCount = 0;
    // Counts every problem but keeps only the first MaxProblemLines as lines, each prefixed with
    // the dive's number.
    const auto problem = [&](const TDive& dive, const QString& reason) {
        if (problemCount++ < MaxProblemLines)
            result.Problems << QStringLiteral("Dive ") + QString::number(dive.DiveNumber) +
                                   QStringLiteral(": ") + reason + CrLf;
    };
    TDive first;
    for (std::size_t k = 0; k < dives.size(); ++k) {
        const TDive dive = ReadDive(db, dives[k]);
        // The first dive in date order fixes the computer and writes the file, record,
        // personal-data and comment headers, even when that dive is itself left out below.
        if (k == 0) {
            first = dive;
            segments << FileHeader(stamp) << RecordHeader(first);
            if (level3)
                segments << PersonalData(diver, stamp) << Address(diver);
            segments << Comment(level3);
        } else if (dive.DiveComputerNumber != first.DiveComputerNumber ||
                   (dive.DiveComputerType & 0xFF) != (first.DiveComputerType & 0xFF)) {
            if (level3)
                problem(dive, QStringLiteral("Different dive computer."));
            result.Skipped.push_back(dive.DiveNumber);
            shown.Step();
            continue;
        }
        // Level 1 needs only a profile longer than five bytes. Level 3 replaces that test with
        // MissingAnswers, which includes the same profile check.
        bool write = dive.Profile.size() > 5;
        if (level3) {
            const QStringList missing = MissingAnswers(dive);
            for (const QString& reason : missing)
                problem(dive, reason);
            write = missing.isEmpty();
        }
        // A profile decoded by another family's rules is not the dive's: left out at either level.
        if (dive.Profile.size() > 5 && !dive.OlderFormat()) {
            const QString reason =
                UndecodableDiveReason(std::int32_t(dive.DiveComputerType), dive.Log.size());
            if (!reason.isEmpty()) {
                problem(dive, reason);
                ++result.Undecodable;
                write = false;
            }
        }
        if (!write) {
            result.Skipped.push_back(dive.DiveNumber);
            shown.Step();
            continue;
        }
        // The running number cycles from 1 to 99: the 99th written dive gets 99, and the 100th
        // gets 1 again.
        const int number = result.Written % 99 + 1;
        const TProfileBlock block = ProfileBlockOf(dive);
        // The header's sample interval follows the first dive's format, not this dive's.
        segments << DiveHeader(number, dive, !first.OlderFormat()) << block.Lines
                 << DiveEnd(number, dive, block.MaxDepth);
        if (level3)
            segments << DiveQuestionnaire(number, dive, block.GasSection)
                     << DiveSymptoms(number, dive);
        ++result.Written;
        shown.Step();
    }

    // No file is written, so an existing file keeps its content.
    if (result.Written == 0)
        return result; // the old file stays as it was
    QByteArray bytes;
    for (const QString& segment : segments) {
        // Each segment is encoded with WindowsWestern and ended by a single '\r'.
        bytes += WindowsWestern(segment) + '\r';
        // Each field is checked after NFC normalisation, so a letter with a combining mark that
        // has a precomposed form is not counted as lost. A field whose encoding has more '?' than
        // its text, for example one character outside the code page and no '?', is recorded once,
        // in its unnormalised form.
        for (const QString& value : segment.split(QLatin1Char('|'))) {
            const QString text = value.normalized(QString::NormalizationForm_C);
            if (WindowsWestern(text).count('?') > text.count(QLatin1Char('?')) &&
                !result.Replaced.contains(value))
                result.Replaced << value;
        }
    }
    // The file is written only after every segment is built and encoded, so an exception earlier
    // leaves the target untouched.
    WriteFile(fileName, bytes);
    return result;
}

} // namespace dl7
