// Writes Old's four table files (PgASC.TAB, PgDoTox.TAB, PgREAL.TAB, PgFIKT.TAB) into the folder
// named on the command line. Parameters and their sources: docs/old-tables.md.
#include "args/CommandLine.h"
#include "args/FileSizeLimit.h"
#include "old/DecoTables.h"
#include "old/Real48.h"
#include "platform/sys/FileReplace.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr double kHalfTimes[8] = {5, 10, 20, 40, 80, 160, 320, 640}; // minutes
constexpr double kPointMinutes = 1.0 / 3.0;                          // 20-second samples
constexpr double kWorkloadStep = 0.10;      // half-time shortened by 10 % per L class above 1
constexpr double kBubbleStep = 0.04;        // a lowered by 4 % per B class
constexpr double kColdStep = 0.02;          // a lowered by 2 % per T class
constexpr double kAscentBarPerMinute = 1.0; // 10 m/min
constexpr double kReferenceInert = 0.79296875;

void put(std::vector<uint8_t>& out, double value) {
    uint8_t bytes[6];
    old::Real48Encode(value, std::span<uint8_t, 6>(bytes, 6));
    out.insert(out.end(), bytes, bytes + 6);
}

// Buhlmann's derivation of the ZH-L16 coefficients from the half-time.
double coefficientA(double halfTime) {
    return 2.0 * std::pow(halfTime, -1.0 / 3.0);
}
double coefficientB(double halfTime) {
    return 1.005 - std::pow(halfTime, -0.5);
}

// One 144-byte record: per tissue the step rate, a and b.
void tissueRecord(std::vector<uint8_t>& out, int b, int t, int l, double stepMinutes) {
    const double workload = 1.0 + kWorkloadStep * (l > 1 ? l - 1 : 0);
    const double tolerance = 1.0 - kBubbleStep * b - kColdStep * t;
    for (double h : kHalfTimes) {
        const double effective = h / workload;
        put(out, 1.0 - std::exp2(-stepMinutes / effective));
        put(out, coefficientA(h) * tolerance);
        put(out, coefficientB(h));
    }
}

// NOAA single-exposure oxygen limit in minutes, piecewise linear; 0 = no accrual.
double oxygenLimit(double ppO2) {
    struct Segment {
        double from, to, slope, intercept;
    };
    static const Segment segments[] = {
        {0.5, 0.6, -1800, 1800}, {0.6, 0.7, -1500, 1620}, {0.7, 0.8, -1200, 1410},
        {0.8, 0.9, -900, 1170},  {0.9, 1.1, -600, 900},   {1.1, 1.5, -300, 570},
        {1.5, 1.65, -750, 1245},
    };
    if (ppO2 < 0.5)
        return 0;
    if (ppO2 > 1.65)
        ppO2 = 1.65; // beyond the published range the shortest limit holds
    for (const auto& s : segments)
        if (ppO2 <= s.to)
            return s.slope * ppO2 + s.intercept;
    return 0;
}

bool write(const std::string& folder, const char* name, const std::vector<uint8_t>& data,
           size_t expected) {
    if (data.size() != expected) {
        std::fprintf(stderr, "oldtables: %s: %zu bytes instead of %zu\n", name, data.size(),
                     expected);
        return false;
    }
    // Each table replaced whole: a failed write leaves the old table as it was.
    const std::string path = folder + "/" + name;
    const platform::sys::TFileReplace written = platform::sys::ReplaceFile(
        QString::fromLocal8Bit(path.c_str()),
        QByteArray(reinterpret_cast<const char*>(data.data()), qsizetype(data.size())));
    if (!written.Ok()) {
        std::fprintf(stderr, "oldtables: cannot write %s (%s)\n", path.c_str(),
                     qPrintable(written.Reason));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    toolargs::ReportFileSizeLimitAsWriteError();
    toolargs::TCommandLine args(argc, argv, std::string("usage: ") + argv[0] + " <output folder>\n",
                                {}, 1, 1);
    if (args.Exit)
        return *args.Exit;
    const std::string folder = args.Files[0];

    std::vector<uint8_t> ascent;
    for (int r = 0; r < 128; ++r) {
        const double depth = r / 10.0; // bar below the surface
        const double minutes = depth / kAscentBarPerMinute;
        put(ascent, minutes);
        put(ascent, kReferenceInert * depth * minutes / 2); // linear fall to the surface value
    }

    std::vector<uint8_t> cns;
    for (int i = 0; i < 117; ++i) {
        const double limit = oxygenLimit(i / 64.0);
        put(cns, limit > 0 ? 100.0 * kPointMinutes / limit : 0.0);
    }

    std::vector<uint8_t> real;
    for (int b = 0; b < 8; ++b)
        for (int t = 0; t < 8; ++t)
            for (int l = 0; l < 8; ++l)
                tissueRecord(real, b, t, l, kPointMinutes);

    std::vector<uint8_t> fikt;
    for (int b = 0; b < 8; ++b)
        for (int t = 0; t < 8; ++t)
            tissueRecord(fikt, b, t, 1, 1.0); // projections assume a diver at rest

    const struct {
        const char* name;
        const std::vector<uint8_t>& data;
        size_t size;
    } tables[] = {{old::kAscentFile, ascent, old::kAscentFileSize},
                  {old::kCnsFile, cns, old::kCnsFileSize},
                  {old::kRealFile, real, old::kRealFileSize},
                  {old::kFiktFile, fikt, old::kFiktFileSize}};
    // A failure stops the run; the tables written before it are new, the others as they were.
    std::string written, notWritten;
    bool ok = true;
    for (const auto& table : tables) {
        ok = ok && write(folder, table.name, table.data, table.size);
        std::string& list = ok ? written : notWritten;
        list += (list.empty() ? "" : ", ") + std::string(table.name);
    }
    if (!ok)
        std::fprintf(stderr, "oldtables: written: %s; not written: %s\n",
                     written.empty() ? "none" : written.c_str(), notWritten.c_str());
    return ok ? 0 : 1;
}
