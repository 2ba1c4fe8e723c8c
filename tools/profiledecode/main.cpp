// Decodes one dive from its pre-dive block and sample stream (two files of raw bytes) with the
// program's decoder and the dive calculator next to this tool, and prints the samples as text.
//
//   profiledecode [--type HEX] [--tanks V1,DP1,V2,DP2,V3,DP3] [--feet] BLOCK STREAM
//
// Status 0; 1 when a file cannot be read or the decoder reports an error (the samples are
// printed all the same); 2 on bad usage, a type the decoder does not know or tank values that are
// not numbers.

#include "args/FileSizeLimit.h"
#include "args/InputFile.h"
#include "args/ParserCommandLine.h"
#include "core/decode/DecodeProfile.h"
#include "core/decode/ProfileAccessors.h"
#include "core/units/Units.h"
#include "models/DiveComputerModels.h"
#include "platform/dialogs/Prompts.h"
#include "prompts/StderrPrompts.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Message boxes of the decoder become lines on stderr.
bool readFile(const QString& path, QByteArray& out) {
    // A block or a stream is at most one memory read of a dive computer.
    std::optional<QByteArray> bytes = toolargs::ReadInputFile("profiledecode", path, 16 << 20);
    if (bytes)
        out = std::move(*bytes);
    return bytes.has_value();
}

} // namespace

int main(int argc, char** argv) {
    toolargs::ReportFileSizeLimitAsWriteError();
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Decodes a dive from its pre-dive block and sample stream and prints every sample. Status "
        "0; 1 when a file cannot be read or the decoder reports an error (the samples are printed "
        "all the same); 2 on bad usage.");
    parser.addHelpOption();
    parser.addOption(
        {"type", "Dive computer type in hexadecimal (default: by block length).", "hex"});
    parser.addOption(
        {"tanks", "Tank volumes (l) and pressure drops (bar): V1,DP1,V2,DP2,V3,DP3.", "values"});
    parser.addOption({"feet", "Depths in feet, temperatures in degrees Fahrenheit."});
    parser.addPositionalArgument("block", "File with the pre-dive block.");
    parser.addPositionalArgument("stream", "File with the sample stream.");
    // A set value from ParseOrExit means parsing already ended the run, and it is returned as the
    // exit status.
    if (const auto exit = toolargs::ParseOrExit(parser, argc, argv))
        return *exit;
    const QStringList files = parser.positionalArguments();
    // showHelp prints the usage and exits the process with status 2, so anything but exactly two
    // files counts as bad usage.
    if (files.size() != 2)
        parser.showHelp(2);

    QByteArray block, stream;
    // The stream is read only when the block was read; on the first unreadable file the run ends
    // with status 1 before any decoding.
    if (!readFile(files[0], block) || !readFile(files[1], stream))
        return 1;

    int type = 0;
    if (parser.isSet("type")) {
        bool ok = false;
        // The value is read as base 16, so "--type 18" gives type 24.
        type = parser.value("type").toInt(&ok, 16);
        if (!ok) {
            std::fprintf(stderr, "--type: not a hexadecimal number\n");
            return 2;
        }
        // A negative number such as "-1" parses fine, so it is refused here before it is turned
        // into a ModelFamily.
        if (type < 0 || !FindDiveComputerModel(ModelFamily(type))) {
            std::fprintf(stderr, "--type: %s is no dive computer type the decoder knows\n",
                         qPrintable(parser.value("type")));
            return 2;
        }
    } else {
        // Without --type the type is chosen by block length. For example, a block of 124 or 132
        // bytes gives 24. Any other length gives 0, which goes to the decoder as it is.
        switch (block.size()) {
        case 92:
            type = 16;
            break;
        case 108:
            type = 18;
            break;
        case 116:
            type = 19;
            break;
        case 100:
            type = 20;
            break;
        case 124:
        case 132:
            type = 24;
            break;
        default:
            type = 0;
            break;
        }
    }
    // Values not given stay 0, so "--tanks 12,200" sets only V1 and DP1.
    float tanks[6] = {0, 0, 0, 0, 0, 0};
    if (parser.isSet("tanks")) {
        const QStringList parts = parser.value("tanks").split(',');
        bool ok = parts.size() <= 6;
        for (int i = 0; ok && i < parts.size(); ++i) {
            // An empty part, as from "12," or an empty option, fails toFloat and is refused.
            tanks[i] = parts[i].trimmed().toFloat(&ok);
            // Infinities, NaN and negative values are refused, and the loop stops at the first bad
            // part.
            ok = ok && std::isfinite(tanks[i]) && tanks[i] >= 0;
        }
        if (!ok) {
            std::fprintf(stderr, "--tanks: '%s' is not up to six numbers V1,DP1,V2,DP2,V3,DP3\n",
                         qPrintable(parser.value("tanks")));
            return 2;
        }
    }
    // Messages from the decoder are printed to stderr, each led by "profiledecode".
    toolprompts::TStderrPrompts prompts{"profiledecode"};
    TAppContext context(prompts);
    if (parser.isSet("feet")) {
        // A value of 1 selects feet and Fahrenheit, as the --feet help says; it is set before the
        // profile is decoded.
        context.Units.LengthUnit = 1;
        context.Units.TemperatureUnit = 1;
    }

    std::unique_ptr<TDecodedProfile> profile;
    try {
        // The constructor takes the stream before the block, the reverse of their order on the
        // command line.
        profile = std::make_unique<TDecodedProfile>(stream, block, type, tanks[0], tanks[1],
                                                    tanks[2], tanks[3], tanks[4], tanks[5]);
    } catch (const std::exception& e) {
        // A thrown exception means there is no profile to print, so no samples are printed in this
        // case.
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    const TDecodedProfile& p = *profile;
    // Errors among these diagnostics do not stop the output; they only decide the exit status at
    // the end.
    ShowDecodeDiagnostics(p.Diagnostics);

    QTextStream out(stdout);
    out << "family " << int(p.ModelFamily) << ", samples " << p.SampleCount() << ", surface "
        << p.SurfacePressure << " mbar, max depth " << p.MaxDepth << ", avg depth " << p.AvgDepth
        << ", dive minutes " << p.LastDiveMinutes << ", no-stop/deco " << p.NostopDecoMin
        << ", desat " << p.DesatTime << " min, no-fly " << p.NoFlyTime << " min\n";
    out << "index\ttime_s\tdepth\tpressure\ttemp\ttank\ttank_p\tsignal\trbt\talarms\thr\tbearing"
           "\tppO2\tcns\tstop_state\tstop_min\tascent_min\tascent_pct\tsac\tpdis\tpdis_mbar\n";
    for (const TProfileSample& s : p.Samples) {
        // Time is the sample index times 4, so sample 10 is printed at 40 s. AlarmBits is printed
        // in hexadecimal as a 16-bit unsigned value, and Pdis is printed as a 16-bit unsigned
        // value.
        out << s.Index << '\t' << s.Index * 4 << '\t' << GetSampleDepth(s) << '\t' << s.Pressure
            << '\t' << GetSampleTemperature(s) << '\t' << int(s.TankIndex) << '\t'
            << TankPressureToBar(s.TankPressure) << '\t' << int(s.PressureSignal) << '\t' << s.Rbt
            << '\t' << QString::number(static_cast<std::uint16_t>(s.AlarmBits), 16) << '\t'
            << s.HeartRate << '\t' << s.Bearing << '\t' << GetSamplePpO2(s) << '\t'
            << int(GetSampleCns(s)) << '\t' << GetSampleStopState(s) << '\t' << GetSampleStopTime(s)
            << '\t' << GetSampleAscentTime(s) << '\t' << s.AscentPercent << '\t'
            << GetSampleSmoothSac(s) << '\t' << static_cast<std::uint16_t>(s.Pdis) << '\t'
            << s.PdisDepth << '\n';
    }
    // Status is 1 if any diagnostic is an error, even though every sample was printed.
    const bool failed = std::any_of(p.Diagnostics.begin(), p.Diagnostics.end(),
                                    [](const TDecodeDiagnostic& d) { return d.IsError(); });
    return failed ? 1 : 0;
}
