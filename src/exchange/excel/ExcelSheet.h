#pragma once
// What one dive's worksheet holds, independent of the file that stores it: the sheet's name, the
// unit headers above their columns, the model name and dive-computer number beside the data, and
// one row of values per profile sample. Built from a decoded profile or an older-format profile in
// the user's units. Pure values; any thread.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <limits>
#include <vector>

class TDecodedProfile;
class TOldDecodedProfile;

// Number format codes as stored in the workbook (the reader shows them in its own locale).
namespace excelformat {
inline const QString Time = QStringLiteral("[m]:ss");
inline const QString OneDecimal = QStringLiteral("0.0");
inline const QString TwoDecimals = QStringLiteral("0.00");
inline const QString Whole = QStringLiteral("0");
} // namespace excelformat

// Rows of a worksheet; a dive's samples start in row 3.
constexpr int kSheetRowLimit = 1048576;

struct TExcelColumn {
    QString Header;
    QString Format;
};

struct TExcelSheet {
    QString Name; // "Dive " + dive number
    qint64 DiveNumber = 0;
    QString ModelName;                 // G1
    std::int32_t DcNumber = 0;         // G4
    std::vector<TExcelColumn> Columns; // from column A; row 1 holds the headers
    int AlignedHeaders = 0;            // row-1 cells from A aligned right, beyond the headers too
    std::vector<std::vector<double>> Rows; // from row 3; one value per column
    bool Cut = false;                      // the dive has more samples than Rows holds
};

struct TExcelUnits {
    bool Feet = false;
    bool Fahrenheit = false;
    bool Psi = false;
};

QString DiveSheetName(qint64 diveNumber);

// What SheetDiveNumber gives a sheet that stands for no dive: above every dive number.
constexpr qint64 kNotADiveSheet = std::numeric_limits<qint64>::max();

// The dive number a sheet name stands for: names holding "Dive" give the number of all their
// digits in order (none: 0); other names give kNotADiveSheet.
qint64 SheetDiveNumber(const QString& sheetName);

QString ProfileModelName(int family, std::uint32_t displayFlags);
QString OldModelName(std::uint8_t diveComputerType);

// The columns of a dive of this family: time, depth, temperature, then tank pressure and RBT
// where the dive has them, then pulse where the heart-rate bit is set.
struct TColumnSet {
    bool Tank = false;
    bool Pulse = false;
};
TColumnSet ProfileColumnSet(int family, std::uint32_t displayFlags, std::uint32_t settingsWord);

TExcelSheet BuildProfileSheet(const TDecodedProfile& profile, qint64 diveNumber,
                              std::int32_t dcNumber, const TExcelUnits& units);
TExcelSheet BuildOldSheet(TOldDecodedProfile& profile, qint64 diveNumber, std::int32_t dcNumber,
                          std::uint8_t diveComputerType, const TExcelUnits& units);
