/*
 * Simulates a dive computer for testing: command-line options are parsed into `Options` and
 * checked against the chosen model, then a `Simulator` publishes itself in the IrDA rendezvous
 * folder and answers requests on a background thread. `Serve` accepts one connection at a time and
 * hands it to `ServeConnection`. That method gathers received bytes, cuts them into requests with
 * `RequestLength`, logs and answers each through `Handle` under `lock_`, and applies the
 * configured faults while sending. Registers, text blocks, the file store, the dive memory image
 * and the counters are shared with the query methods, which take `lock_`; counter changes notify
 * `changed_` so `WaitUntil` can wake. `Publish` must run before `Serve` (`Start` does both), and
 * `Stop` wakes the thread through the eventfd, joins it and withdraws the publication.
 */
#include "DcSimulator.h"

#include "models/AnswerLength.h"
#include "models/DiveComputerModels.h"
#include "platform/sys/FileReplace.h"

#include <QFile>
#include <ctime>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dcsim {

namespace {

// Largest packet a length-prefixed answer is sent in; `ServeConnection` cuts longer answers into
// pieces of this size, and a stalled prefixed answer stops after the first one.
constexpr std::size_t PacketLimit = 300;

// Writes that store into one register: write key -> register key, width.
struct PlainWrite {
    Key write;
    Key reg;
    int width;
};
// `RequestLength` frames such a request as its head plus `width` bytes, and `Handle` stores
// exactly those bytes under `reg`. Example: the request `50 34 12` is three bytes long and leaves
// register 0x30 holding `34 12`, which `Get` reads back as 0x1234. The entry for Ext|0x54 stores
// its four bytes in `SwitchesA` instead of a register derived from its key.
constexpr PlainWrite PlainWrites[] = {
    {0x50, 0x30, 2},
    {0x63, 0x43, 2},
    {0x64, 0x44, 2},
    {0x66, 0x46, 1},
    {0x67, 0x47, 1},
    {0x68, 0x48, 1},
    {0x69, 0x49, 2},
    {0x6A, 0x4A, 2},
    {0x6B, 0x4B, 2},
    {0x52, 0x32, 1},
    {0x57, 0x37, 2},
    {0x58, 0x38, 1},
    {0x5C, 0x3C, 2},
    {0x5E, 0x3E, 2},
    {0x5F, 0x3F, 2},
    {0x65, 0x45, 1},
    {0xA4, 0x84, 2},
    {0x53, 0x33, 1},
    {Ext | 0x50, Ext | 0x30, 2},
    {Ext | 0x54, SwitchesA, 4},
    {Ext | 0x90, Ext | 0x70, 1},
    {Ext | 0x53, Ext | 0x33, 2},
    {Ext | 0x51, Ext | 0x31, 2},
    {Ext | 0x52, Ext | 0x32, 2},
    {Ext | 0x56, Ext | 0x36, 2},
    {Ext | 0x5B, Ext | 0x3B, 4},
    {Ext | 0x5E, Ext | 0x3E, 1},
    {Ext | 0x5F, Ext | 0x3F, 1},
    {Ext | 0x60, Ext | 0x40, 1},
    {Ext | 0x5C, Ext | 0x3C, 2},
    {Ext | 0x5D, Ext | 0x3D, 1},
    {Ext | 0x62, Ext | 0x42, 2},
};

// Other requests: key, data bytes after the key, whether it is a write.
struct Special {
    Key key;
    int data;
    bool write;
};
// `data` counts the bytes after the one- or two-byte head, so Ext|0xD6 is framed as `FF D6` plus
// 33 bytes, 35 in all. Entries with `write` set are handled in the write switch of `Handle`; the
// others are reads answered in its read switch.
constexpr Special Specials[] = {
    {0x31, 0, false},       {0x51, 2, true},        {ClockKey, 0, false},   {0x2A, 4, true},
    {0xC6, 8, false},       {0xC4, 8, false},       {Ext | 0x3A, 0, false}, {Ext | 0x5A, 16, true},
    {Ext | 0xC6, 4, false}, {Ext | 0xC7, 4, false}, {Ext | 0xD6, 33, true}, {Ext | 0xD7, 33, true},
    {Ext | 0xFA, 3, false}, {Ext | 0x37, 4, false}, {Ext | 0x57, 3, true},  {Ext | 0xE2, 0, true},
    {Ext | 0xC2, 3, false}, {Ext | 0xD2, 0, true},  {Ext | 0xD0, 4, true},  {Ext | 0xE9, 4, true},
    {Ext | 0xE8, 1, true},
};

// Commands only model 17 has.
constexpr Key Model17Only[] = {
    Ext | 0x3B, Ext | 0x5B, Ext | 0x19, Ext | 0x1A, Ext | 0x3E, Ext | 0x5E, Ext | 0x3F, Ext | 0x5F,
    Ext | 0x40, Ext | 0x60, Ext | 0x3C, Ext | 0x5C, Ext | 0x3D, Ext | 0x5D, Ext | 0x42, Ext | 0x62,
    Ext | 0x1C, Ext | 0xC6, Ext | 0xC7, Ext | 0xD6, Ext | 0xD7, Ext | 0xFA, Ext | 0x37, Ext | 0x57,
    Ext | 0xC2, Ext | 0xD2, Ext | 0xD0, Ext | 0xE9, Ext | 0xE8};

// Linear search over the table; returns the first entry whose write key matches, or nullptr when
// the key is not a plain write.
const PlainWrite* FindPlainWrite(Key k) {
    for (const PlainWrite& p : PlainWrites)
        if (p.write == k)
            return &p;
    return nullptr;
}
// Linear search like `FindPlainWrite`; nullptr means the key is neither a special read nor a
// special write.
const Special* FindSpecial(Key k) {
    for (const Special& s : Specials)
        if (s.key == k)
            return &s;
    return nullptr;
}

// Reads `width` bytes at `at`, lowest byte first; bytes past the end of `b` count as zero.
// Example: `{34 12}` with width 2 gives 0x1234, and the same buffer with width 4 also gives
// 0x1234.
std::uint32_t Le(const Bytes& b, std::size_t at, int width) {
    std::uint32_t v = 0;
    for (int i = 0; i < width && at + i < b.size(); ++i)
        v |= std::uint32_t(b[at + i]) << (8 * i);
    return v;
}

// Inverse of `Le`: the lowest byte comes first, so 0x1234 with width 2 becomes `34 12`, and with
// width 4 it becomes `34 12 00 00`.
Bytes LeBytes(std::uint32_t v, int width) {
    Bytes out;
    for (int i = 0; i < width; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return out;
}

// Uses the steady clock, so the simulated device clock keeps running evenly even when the wall
// clock is changed.
long long NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// An empty text or "all" selects every command. Otherwise two hex digits name a one-byte key, and
// four digits must begin with FF and name an extended key: "FF3A" gives 0xFF3A, while "123A" is
// refused. A leading lowercase "0x" is dropped first.
bool ParseCommand(const std::string& text, int& out) {
    if (text.empty() || text == "all") {
        out = AnyCommand;
        return true;
    }
    std::string t = text.rfind("0x", 0) == 0 ? text.substr(2) : text;
    if (t.size() != 2 && t.size() != 4)
        return false;
    char* end = nullptr;
    unsigned long v = std::strtoul(t.c_str(), &end, 16);
    // `end` must reach the end of the text so that any non-hex character fails the parse; `out` is
    // left unchanged on failure.
    if (*end != '\0' || (t.size() == 4 && (v >> 8) != 0xFF))
        return false;
    out = static_cast<int>(v);
    return true;
}

// Base 0 lets the value be decimal, 0x-prefixed hexadecimal or 0-prefixed octal. `errno` is
// cleared first so that an out-of-range value (ERANGE) is told apart from a real number; `out` is
// only set on success.
bool ParseNumber(const std::string& text, long long min, long long max, long long& out) {
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(text.c_str(), &end, 0);
    if (*end != '\0' || errno != 0 || v < min || v > max)
        return false;
    out = v;
    return true;
}

// Two or four 32-bit hexadecimal words separated by commas.
bool ParseCaps(const std::string& text, std::vector<std::uint32_t>& out) {
    // Words are parsed into a local vector so `out` stays unchanged when any word fails.
    std::vector<std::uint32_t> words;
    std::size_t at = 0;
    while (true) {
        const std::size_t comma = text.find(',', at);
        // When there is no further comma, `npos` is passed as the length and the substring runs to
        // the end of the text.
        std::string word = text.substr(at, comma == std::string::npos ? comma : comma - at);
        if (word.rfind("0x", 0) == 0 || word.rfind("0X", 0) == 0)
            word = word.substr(2);
        // An empty word refuses "1,,2" and a trailing comma. More than eight digits would not fit
        // 32 bits, so such a word is refused before `strtoul` runs. Example: "0x1,ff" gives {0x1,
        // 0xFF}.
        if (word.empty() || word.size() > 8 ||
            word.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return false;
        words.push_back(static_cast<std::uint32_t>(std::strtoul(word.c_str(), nullptr, 16)));
        if (comma == std::string::npos)
            break;
        at = comma + 1;
    }
    // Only two words (A1, A2) or four words (A1, A2, B1, B2) are accepted.
    if (words.size() != 2 && words.size() != 4)
        return false;
    out = std::move(words);
    return true;
}

// The families a model's variant may name: those that arrive only as a variant.
std::string VariantChoices() {
    // Builds "family name" pairs joined by ", " for the error text of `--variant`.
    std::string out;
    for (const TDiveComputerModel& m : DiveComputerModels())
        if (!m.ReportedCode && m.Supported)
            out += (out.empty() ? "" : ", ") + std::to_string(m.Family) + " " + m.Name;
    return out;
}

// A variant is valid only when it names a supported family that has no reported code of its own.
bool NamesVariant(int variant) {
    const TDiveComputerModel* family = FindDiveComputerModel(variant);
    return family && !family->ReportedCode && family->Supported;
}

// Options that only some models have: the program would read a computer with them as something
// it is not, or not read them at all.
bool FitsModel(const Options& o, std::string& error) {
    // Checks run in order and the first failing one sets `error`. A variant is checked first for
    // whether the model reads one at all, then for whether it names a family. `Options` fields at
    // their negative defaults, and empty capability words, pass every check.
    const std::string model = "model " + std::to_string(o.Model);
    const TModelSettings& settings = ModelSettingsOf(o.Model);
    if (o.Variant >= 0 && !ReadsModelVariant(o.Model)) {
        error = "--variant: a " + model + " computer has no variant";
        return false;
    }
    if (o.Variant >= 0 && !NamesVariant(o.Variant)) {
        error = "--variant: " + model + " has no variant " + std::to_string(o.Variant) + " (" +
                VariantChoices() + ")";
        return false;
    }
    if (o.GasIntegration && settings.GasIntegration != TGasIntegration::WhenDeviceIdNegative) {
        error = "--gas: only a model 17 computer comes with or without gas integration";
        return false;
    }
    if (o.DeviceIdValue >= 0 && !settings.NewGeneration) {
        error = "--device-id: a " + model + " computer answers no identifier";
        return false;
    }
    if (!o.Caps.empty() && !settings.NewGeneration) {
        error = "--caps: a " + model + " computer answers no capability words";
        return false;
    }
    // Four capability words need a model whose settings have `Zenthra`; two words need only
    // `NewGeneration`.
    if (o.Caps.size() > 2 && !settings.Zenthra) {
        error = "--caps: a " + model + " computer answers only A1 and A2";
        return false;
    }
    return true;
}

// Names a non-regular file type for error texts; other types fall back to "not a file".
std::string KindOfMode(mode_t mode) {
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a pipe";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    return "not a file";
}

// Why a file the simulator writes (its log, its dump) cannot be written there; empty when it
// can. Only a regular file, or a new one in a folder that may be written: a pipe would stop the
// device at its first request, and a device, a folder or a logbook another program has open is
// never replaced.
std::string WriteTargetProblem(const std::string& path) {
    // `stat` follows symbolic links, so a link to a regular file is judged as that file.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            return KindOfMode(st.st_mode) + ", not a regular file";
        if (platform::sys::LogbookInUse(QFile::decodeName(path.c_str())))
            return "it is locked by another program";
        return ::access(path.c_str(), W_OK) == 0 ? std::string() : std::strerror(errno);
    }
    // Any error other than "does not exist" (such as a permission error on a folder of the path)
    // is reported as it is.
    if (errno != ENOENT)
        return std::strerror(errno);
    // The folder of a new file is checked for write access. Examples: "log.txt" gives ".", "/log"
    // gives "/" because the slash at position 0 keeps one character, and "a/b/log" gives "a/b".
    const std::size_t slash = path.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string(".") : path.substr(0, slash ? slash : 1);
    return ::access(folder.c_str(), W_OK) == 0 ? std::string() : std::strerror(errno);
}

// Writes all of `text` to `fd`; errno tells why not.
bool WriteAll(int fd, const std::string& text) {
    // Loops because `write` may take only part of the text. An interrupted call is retried. A
    // zero-byte write sets EIO so that the caller's `strerror(errno)` still names a reason.
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += std::size_t(n);
    }
    return true;
}

} // namespace

// Example: model 17 gives 17 * 100000 + 4567 = 1704567, which the help text calls the model code
// followed by 04567.
std::uint32_t DefaultSerial(int model) {
    return static_cast<std::uint32_t>(model) * 100000u + 4567u;
}

std::string DefaultName(int model, int variant) {
    // Models that read a variant take their name from the variant's family; other models use their
    // own code. The result is empty when no family matches.
    const TDiveComputerModel* m = FindDiveComputerModel(ReadsModelVariant(model) ? variant : model);
    return m ? m->Name : std::string();
}

// Uppercase two-digit hex with single spaces between bytes. `b` holds a space, two digits and the
// terminator. Example: `{0x0A, 0xFF}` gives "0A FF".
std::string Hex(const std::uint8_t* data, std::size_t size) {
    std::string out;
    char b[4];
    for (std::size_t i = 0; i < size; ++i) {
        std::snprintf(b, sizeof b, i ? " %02X" : "%02X", data[i]);
        out += b;
    }
    return out;
}

std::string HelpText() {
    return "Usage: dcsim [options]\n"
           "A simulated dive computer. It publishes itself in the IrDA rendezvous folder\n"
           "($FATHOMLOG_IRDA_DIR, else $XDG_RUNTIME_DIR/fathomlog-irda) and answers the wire\n"
           "protocol until it is stopped (Ctrl+C, SIGTERM).\n"
           "\n"
           "Device:\n"
           "  --model N            model code: 16, 17, 18, 19, 20, 24 or 28 (default 17)\n"
           "  --variant N          model 17 variant: 0, 1 or 2 (default 2)\n"
           "  --software N         software version (default 55 for model 17, else 30)\n"
           "  --hardware N         hardware version (default 1)\n"
           "  --serial N           serial number (default: the model code, then 04567)\n"
           "  --clock \"YYYY-MM-DD HH:MM[:SS]\"  the computer's clock (default: now); the "
           "generated\n"
           "                       dives end a day before it\n"
           "  --device-id N        identifier answered by models 17-19\n"
           "  --caps A1,A2[,B1,B2] capability words in hex, as models 17-19 answer them (B1, B2:\n"
           "                       model 17); a set bit takes a feature away\n"
           "  --gas                model 17 with gas integration\n"
           "  --name TEXT          name shown in discovery (at most 22 bytes; default: the\n"
           "                       model's name)\n"
           "  --id N               fixed 32-bit device id (default: random)\n"
           "Setup files (languages, pictures, firmware):\n"
           "  --battery N          battery segments (default 6)\n"
           "  --firmware M.N       version of the stored firmware (default 1.1)\n"
           "  --busy N             device-type polls answered 0 after a store (default 2)\n"
           "  A firmware is stored whole when all its parts came in one connection; a\n"
           "  connection that ends early leaves the firmware held before. An upload larger\n"
           "  than 4 MiB is refused: the connection is closed at its entry.\n"
           "Dive memory:\n"
           "  --memory FILE        memory image file (4-byte total length, then dive records)\n"
           "  --dives N            otherwise generate N dives (default 5)\n"
           "  --samples N          sample bytes per generated dive (default 400)\n"
           "Records:\n"
           "  --log FILE           append every request as a hex line\n"
           "  --dump FILE          rewrite a dump of the device state after every request\n"
           "Faults (CMD is a request head in hex such as 14, FF3A or C4, or 'all'):\n"
           "  --short-answer[=CMD] answers lose their last byte\n"
           "  --split-answer[=CMD] fixed answers arrive in two packets\n"
           "  --split-delay MS     pause between the two packets (default 50)\n"
           "  --stall[=CMD]        no fixed answer; a length-prefixed one stops after its first\n"
           "                       packet (default CMD: C4, the memory read)\n"
           "  --close-mid-image[=N] close the connection after N bytes of the memory image\n"
           "                       (default: half of it)\n"
           "  --ignore-writes      accept writes but change nothing\n"
           "  --vanish-after N     after N requests close the connection and leave\n"
           "  --wrong-length N     length-prefixed answers announce N bytes\n"
           "  --surplus[=CMD]      fixed answers carry 400 bytes more in the same packet\n"
           "  --unasked[=CMD]      an unasked 8-byte packet follows the answer\n"
           "  --unasked-late[=CMD] that packet comes only with the next answer, before it\n"
           "  --never-ready        after a store the device does not report ready again on\n"
           "                       that connection\n"
           "  --drop-connections N the first N connections close when a request comes ...\n"
           "  --drop-after K       ... after K requests of theirs were answered (default 0)\n"
           "  --help               this text\n";
}

// Accepts "--opt=value" only for arguments starting with "--"; otherwise a value is taken from the
// next argument. Options that take no value (such as `--gas`) ignore a value given with "=". Fault
// options that name a command take it only after "=", so the next argument is never consumed. A
// later option overrides an earlier one. `--help` does not stop parsing, so an error after it is
// still returned. The whole set is finally checked by `FitsModel`.
bool ParseOptions(const std::vector<std::string>& args, Options& o, bool& help,
                  std::string& error) {
    help = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i], value;
        bool hasValue = false;
        if (std::size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasValue = true;
        }
        // Takes the value from "=" when there was one, else consumes the next argument and
        // advances `i` past it.
        auto need = [&]() -> bool {
            if (hasValue)
                return true;
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            value = args[++i];
            return true;
        };
        // A file name never starts with "-": that is an option typed where the name belongs.
        auto file = [&](std::string& out) {
            if (!need())
                return false;
            if (value.empty() || value[0] == '-') {
                error = arg + " needs a file name";
                return false;
            }
            out = value;
            return true;
        };
        // A file the simulator writes, checked now: a failure later is only told on stderr.
        auto target = [&](std::string& out) {
            if (!file(out))
                return false;
            if (const std::string problem = WriteTargetProblem(out); !problem.empty()) {
                error = arg + ": " + out + ": " + problem;
                return false;
            }
            return true;
        };
        long long n = 0;
        // On success the parsed value is left in `n` for the branch that called it; the bounds
        // include both ends.
        auto number = [&](long long min, long long max) {
            if (!need())
                return false;
            if (!ParseNumber(value, min, max, n)) {
                error = arg + ": bad value '" + value + "'";
                return false;
            }
            return true;
        };
        // Without "=" the option applies to `fallback`. Example: "--stall" targets 0xC4,
        // "--stall=all" targets every command and "--stall=FF3A" one extended command.
        auto command = [&](int& out, int fallback) {
            if (!hasValue) {
                out = fallback;
                return true;
            }
            if (!ParseCommand(value, out)) {
                error = arg + ": bad command '" + value + "'";
                return false;
            }
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            help = true;
        } else if (arg == "--model") {
            if (!number(0, 255))
                return false;
            // A model for which `PreDiveBlockLength` gives zero is treated as an unknown code.
            if (PreDiveBlockLength(static_cast<int>(n), 10) == 0) {
                error = "--model: unknown model code " + value;
                return false;
            }
            o.Model = static_cast<int>(n);
        } else if (arg == "--variant") {
            if (!number(0, 255))
                return false;
            o.Variant = static_cast<int>(n);
        } else if (arg == "--software") {
            if (!number(0, 255))
                return false;
            o.Software = static_cast<int>(n);
        } else if (arg == "--hardware") {
            if (!number(0, 255))
                return false;
            o.Hardware = static_cast<int>(n);
        } else if (arg == "--serial") {
            // Stored as a wide signed number so that the negative "unset" value stays apart from
            // every valid serial; `BuildModel` replaces a negative serial with `DefaultSerial`.
            if (!number(0, 0xFFFFFFFFll))
                return false;
            o.Serial = n;
        } else if (arg == "--device-id") {
            if (!number(0, 0xFFFFFFFFll))
                return false;
            o.DeviceIdValue = n;
        } else if (arg == "--caps") {
            if (!need())
                return false;
            if (!ParseCaps(value, o.Caps)) {
                error =
                    arg + ": bad capability words '" + value + "' (A1,A2 or A1,A2,B1,B2 in hex)";
                return false;
            }
        } else if (arg == "--gas") {
            o.GasIntegration = true;
        } else if (arg == "--name") {
            if (!need())
                return false;
            // The limit is the byte length of the text, not its character count, so a name with
            // multi-byte characters reaches it sooner.
            if (value.size() > platform::irda::NameBytes) {
                error = arg + ": '" + value + "' is longer than " +
                        std::to_string(platform::irda::NameBytes) + " bytes";
                return false;
            }
            o.Name = value;
        } else if (arg == "--id") {
            if (!number(1, 0xFFFFFFFFll))
                return false;
            o.FixedId = static_cast<std::uint32_t>(n);
        } else if (arg == "--memory") {
            if (!file(o.MemoryFile))
                return false;
        } else if (arg == "--dives") {
            if (!number(0, 100000))
                return false;
            o.Dives = static_cast<int>(n);
        } else if (arg == "--samples") {
            if (!number(0, 1 << 20))
                return false;
            o.SampleBytes = static_cast<int>(n);
        } else if (arg == "--log") {
            if (!target(o.LogFile))
                return false;
        } else if (arg == "--dump") {
            if (!target(o.DumpFile))
                return false;
        } else if (arg == "--short-answer") {
            if (!command(o.Fault.ShortAnswer, AnyCommand))
                return false;
        } else if (arg == "--surplus") {
            if (!command(o.Fault.Surplus, AnyCommand))
                return false;
        } else if (arg == "--unasked") {
            if (!command(o.Fault.Unasked, AnyCommand))
                return false;
        } else if (arg == "--unasked-late") {
            if (!command(o.Fault.UnaskedLate, AnyCommand))
                return false;
        } else if (arg == "--clock") {
            if (!need())
                return false;
            // `ClockCounterOf` returns -1 for any text it refuses, which the next line turns into
            // an error.
            o.ClockCounter = ClockCounterOf(value);
            if (o.ClockCounter < 0) {
                error = arg + ": bad date and time '" + value + "'";
                return false;
            }
        } else if (arg == "--split-answer") {
            if (!command(o.Fault.SplitAnswer, AnyCommand))
                return false;
        } else if (arg == "--split-delay") {
            if (!number(0, 60000))
                return false;
            o.SplitDelayMs = static_cast<int>(n);
        } else if (arg == "--stall") {
            if (!command(o.Fault.Stall, 0xC4))
                return false;
        } else if (arg == "--close-mid-image") {
            // Zero means "half of the image", which `ServeConnection` works out when it sends it;
            // a negative value (the unset default, checked there with `>= 0`) turns the fault off.
            if (!hasValue) {
                o.Fault.CloseMidImage = 0; // half, decided when the image is known
            } else {
                if (!number(1, 0x7FFFFFFF))
                    return false;
                o.Fault.CloseMidImage = static_cast<long>(n);
            }
        } else if (arg == "--ignore-writes") {
            o.Fault.IgnoreWrites = true;
        } else if (arg == "--vanish-after") {
            if (!number(0, 1000000))
                return false;
            o.Fault.VanishAfter = static_cast<int>(n);
        } else if (arg == "--busy") {
            if (!number(0, 1000000))
                return false;
            o.BusyPolls = static_cast<int>(n);
        } else if (arg == "--never-ready") {
            o.Fault.NeverReady = true;
        } else if (arg == "--battery") {
            // The battery states a computer reports: 1 (diving not possible) to 6.
            if (!number(1, 6))
                return false;
            o.Battery = static_cast<int>(n);
        } else if (arg == "--firmware") {
            if (!need())
                return false;
            int major = -1, minor = -1;
            char tail = 0;
            // The trailing `%c` makes any text after the minor number raise the count to 3, so
            // "1.1x" is refused, and "1" alone gives 1 and is refused too.
            if (std::sscanf(value.c_str(), "%d.%d%c", &major, &minor, &tail) != 2 || major < 0 ||
                major > 255 || minor < 0 || minor > 255) {
                error = arg + ": bad version '" + value + "' (MAJOR.MINOR, each 0-255)";
                return false;
            }
            o.FirmwareMajor = major;
            o.FirmwareMinor = minor;
        } else if (arg == "--drop-connections") {
            if (!number(0, 1000000))
                return false;
            o.Fault.DropConnections = static_cast<int>(n);
        } else if (arg == "--drop-after") {
            if (!number(0, 1000000))
                return false;
            o.Fault.DropAfter = static_cast<int>(n);
        } else if (arg == "--wrong-length") {
            // Any value from 0 to 0xFFFFFFFF is announced as given; only a negative value leaves
            // the announced lengths alone in `ServeConnection`.
            if (!number(0, 0xFFFFFFFFll))
                return false;
            o.Fault.WrongLength = n;
        } else {
            error = "unknown option " + args[i];
            return false;
        }
    }
    // The model checks run after all options are read, so their order on the command line does not
    // matter.
    return FitsModel(o, error);
}

// --- Simulator

Simulator::Simulator(Options options) : options_(std::move(options)) {
    // A failure leaves `wakeFd_` negative; the constructor cannot report it, so `Publish` does.
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

Simulator::~Simulator() {
    // Stops and joins the serving thread before the eventfd it polls is closed.
    Stop();
    if (wakeFd_ >= 0)
        ::close(wakeFd_);
}

void Simulator::Set(Key key, std::uint32_t value, int width) {
    // Replaces the whole register with `width` little-endian bytes, whatever width it held before.
    registers_[key] = LeBytes(value, width);
}

std::uint32_t Simulator::Get(Key key) const {
    auto it = registers_.find(key);
    // A missing register reads as 0; otherwise all of its stored bytes are read little-endian.
    return it == registers_.end() ? 0 : Le(it->second, 0, static_cast<int>(it->second.size()));
}

// Runs with `lock_` held (see `Publish`). The software, variant and serial defaults are filled
// into `options_` first because `FactorySettings` reads them. Register 0x19 gets the number of
// records in `memory_`, so the image must be loaded before this runs, and a negative count is
// stored as 0.
void Simulator::BuildModel() {
    if (options_.Software < 0)
        options_.Software = options_.Model == 17 ? 55 : 30;
    if (options_.Variant < 0)
        options_.Variant = 2;
    if (options_.Serial < 0)
        options_.Serial = DefaultSerial(options_.Model);
    FactoryState factory = FactorySettings(options_);
    registers_ = std::move(factory.registers);
    std::memcpy(ownerBlocks_, factory.owner, sizeof ownerBlocks_);
    std::memcpy(emergencyBlocks_, factory.emergency, sizeof emergencyBlocks_);
    files_ = std::make_unique<FileStore>(factory.languageList, options_.FirmwareMajor,
                                         options_.FirmwareMinor);
    if (options_.Battery >= 0)
        Set(Ext | 0xF5, static_cast<std::uint32_t>(options_.Battery), 1);
    const int dives = CountRecords(memory_);
    Set(0x19, static_cast<std::uint32_t>(std::max(dives, 0)), 2);
}

bool Simulator::Publish(std::string& error) {
    if (wakeFd_ < 0) {
        error = "eventfd failed";
        return false;
    }
    // The clock base is set before the image is generated because `FirstDiveCounter` reads it to
    // place the generated dives.
    clockBase_ = static_cast<std::uint32_t>(options_.ClockCounter >= 0 ? options_.ClockCounter
                                                                       : ClockCounterNow());
    clockSetAt_ = NowMs();
    if (!options_.MemoryFile.empty()) {
        if (!LoadImage(options_.MemoryFile, memory_, error))
            return false;
    } else {
        // The same defaults `BuildModel` applies are given here, because `options_` has not been
        // filled in yet at this point.
        memory_ = GenerateImage(options_.Model, options_.Variant < 0 ? 2 : options_.Variant,
                                options_.Software < 0 ? 30 : options_.Software, options_.Dives,
                                options_.SampleBytes, FirstDiveCounter());
    }
    {
        // The serving thread is not started yet, but the query methods may already be called, so
        // the registers are built under the lock.
        std::lock_guard guard(lock_);
        BuildModel();
    }
    platform::irda::PublishOptions p;
    p.name = !options_.Name.empty() ? options_.Name : DefaultName(options_.Model, options_.Variant);
    p.id = options_.FixedId;
    if (!publication_.publish(p, &error))
        return false;
    // Written after publishing so that the dump already holds the device id `publication_` chose.
    WriteDump();
    return true;
}

bool Simulator::Start(std::string& error) {
    // The thread is started only once publishing succeeded; on failure no thread exists and
    // `error` says why.
    if (!Publish(error))
        return false;
    thread_ = std::thread([this] { Serve(); });
    return true;
}

void Simulator::RequestStop() {
    // The flag is set before the eventfd is written so that a woken poll sees it. The eventfd
    // counter is never read back, so it stays readable and every later wait returns at once.
    stopping_ = true;
    std::uint64_t one = 1;
    if (wakeFd_ >= 0)
        (void)!::write(wakeFd_, &one, sizeof one);
}

void Simulator::Stop() {
    // Safe to reach twice, since the destructor calls it again after an explicit `Stop`: a thread
    // already joined is no longer joinable.
    RequestStop();
    if (thread_.joinable())
        thread_.join();
    publication_.withdraw();
}

// Plain keys are accepted for every model. Extended keys need models 17 to 19, FF3A and FF5A need
// 17 or 19, and the `Model17Only` keys need 17. Example: model 18 sending `FF 3B` is refused, and
// model 19 sending `FF 3A` is accepted.
bool Simulator::Supports(Key key) const {
    const int m = options_.Model;
    if ((key & 0xFF00) == Ext) {
        if (m < 17 || m > 19)
            return false;
        if (key == (Ext | 0x3A) || key == (Ext | 0x5A))
            return m == 17 || m == 19;
        if (std::find(std::begin(Model17Only), std::end(Model17Only), key) != std::end(Model17Only))
            return m == 17;
    }
    return true;
}

// Returns the total length of the request at the front of `in`, 0 when more bytes must arrive
// before that is known, or -1 for an unknown command. A plain read is checked first, so a key that
// is also in a write table is framed as a read.
long Simulator::RequestLength(const Bytes& in) const {
    if (in.empty())
        return 0;
    Key key = in[0];
    long head = 1;
    if (in[0] == 0xFF) {
        if (in.size() < 2)
            return 0;
        key = Ext | in[1];
        head = 2;
    }
    if (FindPlainRead(key))
        return head;
    if (key == (Ext | 0x37)) {
        // The setup tool names the file type alone (FF 37 t); the program adds three zero bytes.
        // A request that waits for its answer is the last thing sent, so the end of what came
        // tells them apart.
        if (in.size() == 3 || (in.size() > 3 && in[3] != 0))
            return 3;
        // The three zero bytes are still arriving: wait for six bytes. Then `FF 37 t 00 00 00` is
        // one six-byte request, while `FF 37 t 00 05 …` is a three-byte request followed by
        // another one.
        if (in.size() < 6)
            return 0;
        return in[4] == 0 && in[5] == 0 ? 6 : 3;
    }
    // `in[2]` is the frame type. Example: an entry frame is `FF D2 00` plus 32 bytes, 35 in all; a
    // full frame carries `FrameData` bytes; any other type is unknown.
    if (key == (Ext | 0xD2)) { // upload frames: entry, full data, last (the rest of the file)
        if (in.size() < 3)
            return 0;
        if (in[2] == 0)
            return 3 + 32;
        if (in[2] == 1)
            return 3 + long(FrameData);
        if (in[2] != 2)
            return -1;
        const long rest = files_->LastFrameData();
        // When the store cannot tell how much of the file is left, everything received so far is
        // taken as the last frame.
        return rest < 0 ? long(in.size()) : 3 + rest;
    }
    if (const PlainWrite* w = FindPlainWrite(key))
        return head + w->width;
    if (const Special* s = FindSpecial(key))
        return head + s->data;
    return -1;
}

// The counter ticks twice a second, so 14400 ticks are two hours and 172800 ticks one day.
// Example: 5 dives and a clock of 500000000 give 500000000 - 72000 - 172800 = 499755200. A clock
// too small for that span falls back to 1.
std::uint32_t Simulator::FirstDiveCounter() const {
    // The generated dives, two hours apart, end a day before the clock.
    const std::uint32_t span = static_cast<std::uint32_t>(std::max(options_.Dives, 0)) * 14400u;
    return clockBase_ > span + 172800u ? clockBase_ - span - 172800u : 1u;
}

// Returns the time as half-seconds since 2000-01-01 00:00:00, or -1 when the text is refused. The
// year range keeps every result below 2^32: 2068-01-01 would be 24837 days, or 4291833600 ticks.
long long ClockCounterOf(const std::string& text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    char tail = 0;
    int n =
        std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &sec, &tail);
    // Five fields when the seconds are omitted, six with them; a character right after the seconds
    // makes seven and is refused.
    if (n != 5 && n != 6)
        return -1;
    if (y < 2000 || y > 2067 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 ||
        sec > 59 || h < 0 || mi < 0 || sec < 0)
        return -1;
    // Days from 2000-01-01 by the civil calendar.
    auto days = [](int yy, int mm, int dd) {
        // March-based year: January and February count as months of the previous year so that the
        // leap day falls at the end of the year.
        yy -= mm <= 2;
        const int era = yy / 400;
        const int yoe = yy - era * 400;
        const int doy = (153 * (mm + (mm > 2 ? -3 : 9)) + 2) / 5 + dd - 1;
        const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        return era * 146097 + doe - 730425; // 730425: 2000-03-01 minus 60 days from the era start
    };
    // February is allowed 29 days here, and the leap check below refuses the 29th in other years;
    // "2001-02-29" fails and "2000-02-29" passes.
    const int monthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (d > monthDays[mo - 1] || (mo == 2 && d == 29 && !leap))
        return -1;
    // Example: "2000-01-02 00:00" is day 1, so (86400) * 2 = 172800.
    return (static_cast<long long>(days(y, mo, d)) * 86400 + h * 3600 + mi * 60 + sec) * 2;
}

long long ClockCounterNow() {
    // Uses local time, not UTC, and goes through `ClockCounterOf` so the same year range applies;
    // outside it the result is -1.
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return ClockCounterOf(text);
}

std::uint32_t Simulator::Clock() const {
    // Adds one tick per 500 ms since the base was set. Example: 1500 ms after setting the clock to
    // 1000 it reads 1003.
    return clockBase_ + static_cast<std::uint32_t>((NowMs() - clockSetAt_) / 500);
}

// Called with `lock_` held, for a request `RequestLength` has already framed, so `data` has the
// length the tables give for `key`. Writes come first: a plain write replaces its register and a
// special write runs its case; both return with `write` set and no reply. Reads are checked after
// that.
Simulator::Outcome Simulator::Handle(const Bytes& request) {
    Outcome out;
    const bool ext = request[0] == 0xFF;
    const Key key = ext ? Key(Ext | request[1]) : Key(request[0]);
    const std::size_t head = ext ? 2 : 1;
    Bytes data(request.begin() + static_cast<long>(head), request.end());

    if (const PlainWrite* w = FindPlainWrite(key)) {
        out.write = true;
        registers_[w->reg] = data;
        return out;
    }
    if (const Special* s = FindSpecial(key); s && s->write) {
        out.write = true;
        switch (key) {
        case 0x51: { // low 16 bits of the first switch word
            // Keeps the high half of `SwitchesA`. Example: 0xABCD0000 with data `34 12` becomes
            // 0xABCD1234.
            std::uint32_t v = (Get(SwitchesA) & 0xFFFF0000u) | Le(data, 0, 2);
            Set(SwitchesA, v, 4);
            break;
        }
        case 0x2A:
            // Setting the clock restarts the elapsed time that `Clock` adds, so it runs on from
            // the written value.
            clockBase_ = Le(data, 0, 4);
            clockSetAt_ = NowMs();
            break;
        case Ext | 0x5A:
            // The 16 bytes hold six two-byte values and then four single bytes; the FF3A read
            // answers them in the same layout, so a write can be read back unchanged.
            Set(0x30, Le(data, 0, 2), 2);
            Set(0x43, Le(data, 2, 2), 2);
            Set(0x44, Le(data, 4, 2), 2);
            Set(Ext | 0x30, Le(data, 6, 2), 2);
            Set(PPO2MaxT2User, Le(data, 8, 2), 2);
            Set(PPO2MaxT3User, Le(data, 10, 2), 2);
            Set(0x46, data[12], 1);
            Set(0x47, data[13], 1);
            Set(0x48, data[14], 1);
            Set(GasBlockFlag, data[15], 1);
            break;
        case Ext | 0xD6:
        case Ext | 0xD7:
            // `data[0]` picks one of 20 text blocks and the 32 bytes after it replace that block;
            // an index of 20 or more changes nothing.
            if (data[0] < 20)
                std::memcpy((key == (Ext | 0xD6) ? ownerBlocks_ : emergencyBlocks_)[data[0]],
                            data.data() + 1, 32);
            break;
        case Ext | 0x57: // 0xFF, file type, index
            // Data is `FF`, file type, index; a picture index goes to the file store, and any
            // other type sets the register FF37 reads for languages.
            if (data[1] == FilePicture)
                files_->SetActive(FilePicture, data[2]);
            else
                Set(Ext | 0x37, data[2], 1);
            break;
        case Ext | 0xD2: {
            const FileStore::Stored stored = files_->Frame(data);
            if (stored == FileStore::Stored::Refused) {
                std::fprintf(stderr, "dcsim: upload refused: larger than %d bytes\n",
                             int(ZenthraLargestFile));
                // A refused upload gets no answer; `ServeConnection` closes the connection once it
                // sees `close`.
                out.close = true;
                break;
            }
            const std::uint8_t type = files_->UploadType();
            // Only the entry frame of a firmware upload, or a whole stored file that is not a
            // picture, starts the busy period.
            if ((stored == FileStore::Stored::Entry && type == FileFirmware) ||
                (stored == FileStore::Stored::File && type != FilePicture))
                BeBusy();
            break;
        }
        case Ext | 0xD0: // 0xFF, file type, index, 0
            // The languages after a deleted one move up: the active one stays the same language,
            // and when it is the one deleted the first language becomes active.
            if (files_->Delete(data[1], data[2]) && data[1] == FileLanguage) {
                // Example: with language 3 active, deleting 2 makes it 2, deleting 3 makes 1
                // active, and deleting 5 leaves 3. Nothing changes when `Delete` reports that no
                // file was deleted.
                const int active = int(Get(LanguageKey));
                if (active == data[2])
                    Set(LanguageKey, 1, 1);
                else if (active > data[2])
                    Set(LanguageKey, std::uint32_t(active - 1), 1);
            }
            BeBusy();
            break;
        case Ext | 0xE9:
            files_->CleanUp();
            BeBusy();
            break;
        case Ext | 0xE2:
            // Only counted; the count appears in the state dump as desaturation-resets.
            ++desaturationResets_;
            break;
        default:
            break;
        }
        return out;
    }

    out.kind = Reply::Fixed;
    // A positive `busy_` answers that many device-type polls with 0 and then lets the poll be
    // answered normally. A negative value is never counted down, so the device stays busy until
    // `Serve` resets `busy_` after the connection.
    if (key == 0x10 && busy_ != 0) { // still storing: not ready yet
        if (busy_ > 0)
            --busy_;
        out.bytes = {0};
        return out;
    }
    if (const Plain* p = FindPlainRead(key)) {
        // `operator[]` adds an empty entry for a register that was never set, so such a read also
        // makes it show in the dump; the answer is padded with zeros to the table width.
        out.bytes = registers_[key];
        out.bytes.resize(static_cast<std::size_t>(p->width), 0);
        return out;
    }
    switch (key) {
    case 0x31:
        // The low 16 bits of `SwitchesA`, the half that the 0x51 write replaces.
        out.bytes = LeBytes(Get(SwitchesA), 2);
        break;
    case ClockKey:
        out.bytes = LeBytes(Clock(), 4);
        break;
    case 0xC6: {
        // Answers the size of the selection as four bytes; a selection of four bytes or fewer is
        // reported as 0.
        Bytes selected = SelectNewer(memory_, Le(data, 0, 4));
        out.bytes =
            LeBytes(selected.size() > 4 ? static_cast<std::uint32_t>(selected.size()) : 0, 4);
        break;
    }
    case 0xC4:
        // `isImage` lets `--close-mid-image` act on this answer; `ServeConnection` treats the
        // first four bytes of a prefixed answer as its announced length.
        out.kind = Reply::Prefixed;
        out.isImage = true;
        out.bytes = SelectNewer(memory_, Le(data, 0, 4));
        break;
    case Ext | 0x3A: {
        // Twenty bytes in the same layout the FF5A write takes: six two-byte values, then four
        // single bytes.
        for (Key k :
             {Key(0x30), Key(0x43), Key(0x44), Key(Ext | 0x30), PPO2MaxT2User, PPO2MaxT3User})
            for (std::uint8_t b : LeBytes(Get(k), 2))
                out.bytes.push_back(b);
        for (Key k : {Key(0x46), Key(0x47), Key(0x48), GasBlockFlag})
            out.bytes.push_back(static_cast<std::uint8_t>(Get(k)));
        break;
    }
    case Ext | 0xC6:
    case Ext | 0xC7: {
        std::uint32_t block = Le(data, 0, 4);
        // A block index of 20 or more answers 32 zero bytes.
        out.bytes.assign(32, 0);
        if (block < 20) {
            const auto& blocks = key == (Ext | 0xC6) ? ownerBlocks_ : emergencyBlocks_;
            std::memcpy(out.bytes.data(), blocks[block], 32);
        }
        break;
    }
    case Ext | 0xFA: // the directory of the type the selector names
        out.kind = Reply::Prefixed;
        out.bytes = files_->Directory(data[1]);
        break;
    case Ext | 0xC2: { // one stored file by its id 0xFF, type, index
        out.kind = Reply::Prefixed;
        // A missing file answers only the four-byte length `04 00 00 00`, which counts itself,
        // just as a prefixed answer's length includes its own four bytes elsewhere.
        out.bytes = files_->File(data[1], data[2]).value_or(LeBytes(4, 4));
        break;
    }
    case Ext | 0x37: { // the active entry of a type
        const std::uint8_t type = data[0];
        // A language uses the FF37 register, a picture uses the file store, and any other type
        // answers 1; the answer reads `FF`, type, active index, `00`.
        const int active = type == FileLanguage  ? int(Get(Ext | 0x37))
                           : type == FilePicture ? files_->Active(FilePicture)
                                                 : 1;
        out.bytes = {0xFF, type, static_cast<std::uint8_t>(active), 0x00};
        break;
    }
    default:
        // A key with no case gets no reply at all.
        out.kind = Reply::None;
        break;
    }
    return out;
}

// Caller holds `lock_`, since `requests_` and `counts_` change here. The log is opened again for
// every line, so a log file removed while running is created anew, and the non-blocking open keeps
// a pipe from holding the device up. `note` follows the hex after "  # ".
void Simulator::Log(const Bytes& request, const char* note) {
    std::string line = Hex(request.data(), request.size());
    requests_.push_back(line);
    ++counts_.Requests;
    changed_.notify_all();
    if (!options_.LogFile.empty()) {
        // Never waits: a pipe put in the log's place later is refused, not waited on.
        if (const std::string problem = WriteTargetProblem(options_.LogFile); !problem.empty()) {
            Report(logFailed_, "--log", options_.LogFile, false, problem);
            return;
        }
        const int fd = ::open(options_.LogFile.c_str(),
                              O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
        // The reason is taken right after `open`, before `fstat` or `close` can change `errno`.
        std::string reason = std::strerror(errno);
        struct stat st {};
        bool ok = fd >= 0;
        // Checked again on the open descriptor, because the path may have changed since
        // `WriteTargetProblem` looked at it.
        if (ok && ::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
            ok = false;
            reason = KindOfMode(st.st_mode) + ", not a regular file";
        }
        if (ok && !WriteAll(fd, line + (note && *note ? std::string("  # ") + note : "") + "\n")) {
            ok = false;
            reason = std::strerror(errno);
        }
        if (fd >= 0 && ::close(fd) != 0 && ok) {
            ok = false;
            reason = std::strerror(errno);
        }
        Report(logFailed_, "--log", options_.LogFile, ok, reason);
    }
}

void Simulator::Report(bool& failed, const char* option, const std::string& path, bool ok,
                       const std::string& reason) {
    // Told once when writing fails and again only after it worked in between.
    if (!ok && !failed)
        std::fprintf(stderr, "dcsim: %s %s: cannot write (%s)\n", option, path.c_str(),
                     reason.c_str());
    // `failed` keeps the last outcome, so a run of failures is told only once.
    failed = !ok;
}

// One "key=value" line per item, for example "reg 0030=34 12" for a register, then 20 owner and 20
// emergency blocks as hex. It takes `lock_` itself, so it must not be called with the lock held.
std::string Simulator::StateDump() const {
    std::lock_guard guard(lock_);
    std::string out;
    auto line = [&](const std::string& k, const std::string& v) { out += k + "=" + v + "\n"; };
    line("model", std::to_string(options_.Model));
    line("variant", std::to_string(options_.Variant));
    line("software", std::to_string(options_.Software));
    line("serial", std::to_string(options_.Serial));
    line("device", std::to_string(publication_.id()));
    line("clock", std::to_string(Clock()));
    line("language", std::to_string(Get(Ext | 0x37)));
    line("desaturation-resets", std::to_string(desaturationResets_));
    line("exchanges", std::to_string(exchanges_));
    line("connections", std::to_string(connections_.load()));
    line("memory-bytes", std::to_string(memory_.size()));
    line("dives", std::to_string(CountRecords(memory_)));
    out += files_ ? files_->Dump() : std::string();
    char key[16];
    for (const auto& [k, v] : registers_) {
        std::snprintf(key, sizeof key, "reg %04X", k);
        line(key, Hex(v.data(), v.size()));
    }
    for (int b = 0; b < 20; ++b) {
        line("owner " + std::to_string(b), Hex(ownerBlocks_[b], 32));
        line("emergency " + std::to_string(b), Hex(emergencyBlocks_[b], 32));
    }
    return out;
}

// Called without `lock_` held, because `StateDump` takes it.
void Simulator::WriteDump() {
    if (options_.DumpFile.empty())
        return;
    const std::string text = StateDump();
    const std::string& target = options_.DumpFile;
    // Made whole beside the dump and renamed over it, but only over a regular file: a device, a
    // pipe or a folder put there is never replaced.
    if (const std::string problem = WriteTargetProblem(target); !problem.empty()) {
        Report(dumpFailed_, "--dump", target, false, problem);
        return;
    }
    // The dump is written whole to "<dump>.tmp" and then renamed over the target, so a reader
    // never sees half of it. `O_NOFOLLOW` refuses a symbolic link put at the temporary name.
    const std::string tmp = target + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    bool ok = fd >= 0 && WriteAll(fd, text);
    // Taken right away: after a failed `open` or write, `errno` holds the reason. When everything
    // succeeds its value is never reported.
    int error = errno;
    if (fd >= 0 && ::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(tmp.c_str(), target.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    // A temporary file is removed only if it was opened, since otherwise none was made.
    if (!ok && fd >= 0)
        ::unlink(tmp.c_str());
    Report(dumpFailed_, "--dump", target, ok, std::strerror(error));
}

// The member pointer picks which counter grows; the notify wakes any `WaitUntil` whose condition
// may now hold.
void Simulator::Count(std::size_t Counts::*field, std::size_t by) {
    std::lock_guard guard(lock_);
    counts_.*field += by;
    changed_.notify_all();
}

Counts Simulator::Counters() const {
    std::lock_guard guard(lock_);
    return counts_;
}

bool Simulator::WaitUntil(const std::function<bool(const Counts&)>& done,
                          std::chrono::milliseconds limit) const {
    std::unique_lock guard(lock_);
    // The condition is checked under the lock, first at once and then at each notify. False means
    // the time ran out with the condition still false.
    return changed_.wait_for(guard, limit, [&] { return done(counts_); });
}

Bytes Simulator::Directory(std::uint8_t type) const {
    std::lock_guard guard(lock_);
    // Before `Publish` builds the file store, these queries answer empty or 0.
    return files_ ? files_->Directory(type) : Bytes{};
}

Bytes Simulator::StoredFile(std::uint8_t type, std::uint8_t index) const {
    std::lock_guard guard(lock_);
    return files_ ? files_->File(type, index).value_or(Bytes{}) : Bytes{};
}

int Simulator::StartPicture() const {
    std::lock_guard guard(lock_);
    return files_ ? files_->Active(FilePicture) : 0;
}

int Simulator::CleanUps() const {
    std::lock_guard guard(lock_);
    return files_ ? files_->CleanUps() : 0;
}

std::vector<std::string> Simulator::Requests() const {
    std::lock_guard guard(lock_);
    return requests_;
}

Bytes Simulator::Register(Key key) const {
    std::lock_guard guard(lock_);
    // The clock register is not stored; it is computed from the running clock on each call.
    if (key == ClockKey)
        return LeBytes(Clock(), 4);
    auto it = registers_.find(key);
    return it == registers_.end() ? Bytes{} : it->second;
}

std::string Simulator::Text(bool owner) const {
    std::lock_guard guard(lock_);
    const auto& blocks = owner ? ownerBlocks_ : emergencyBlocks_;
    std::string out;
    // All blocks, 32 bytes each, are joined as they are, zero bytes included, so the string's
    // length is the full block count times 32.
    for (const auto& b : blocks)
        out += std::string(reinterpret_cast<const char*>(b), 32);
    return out;
}

bool Simulator::WaitReadable(int fd) {
    // Waits on the socket and the wake eventfd together. A stop request wins over pending data.
    // Any event on the socket, a hang-up or an error included, returns true so that the following
    // `recv` reports it.
    pollfd p[2] = {{fd, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    while (!stopping_) {
        int r = ::poll(p, 2, -1);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0 || (p[1].revents & POLLIN))
            return false;
        if (p[0].revents)
            return true;
    }
    return false;
}

bool Simulator::SendPacket(int fd, const std::uint8_t* data, std::size_t size) {
    while (!stopping_) {
        // Non-blocking, so a full socket is waited on with `poll`, which a stop can interrupt.
        // `MSG_NOSIGNAL` turns a closed peer into an error return instead of a SIGPIPE.
        ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n >= 0)
            return true;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN)
            return false;
        // Waits until the socket takes data again, then retries the send; a wake or a socket error
        // gives up.
        pollfd p[2] = {{fd, POLLOUT, 0}, {wakeFd_, POLLIN, 0}};
        if (::poll(p, 2, -1) < 0 && errno != EINTR)
            return false;
        if (p[1].revents & POLLIN)
            return false;
        if (p[0].revents & (POLLERR | POLLHUP))
            return false;
    }
    return false;
}

void Simulator::ServeConnection(int fd) {
    // A fixed eight-byte pattern sent when no request asked for it, counted in `Counts::Unasked`
    // when it goes out.
    static constexpr std::uint8_t Unasked[8] = {0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8};
    auto sendUnasked = [&] {
        bool sent = SendPacket(fd, Unasked, sizeof Unasked);
        if (sent)
            Count(&Counts::Unasked);
        return sent;
    };
    bool unaskedOwed = false; // a late unasked packet goes out before the next answer
    // `Serve` counts the connection before calling here, so the first connection is number 1. With
    // N set to 2, the first two connections are dropped.
    const bool drop = connections_.load() <= options_.Fault.DropConnections;
    int answered = 0;
    Bytes pending;
    // Requests may arrive split over several receives or several in one, so the bytes are gathered
    // in `pending` and cut into requests below.
    std::uint8_t packet[65536];
    while (!stopping_) {
        if (!WaitReadable(fd))
            return;
        ssize_t n = ::recv(fd, packet, sizeof packet, MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (n <= 0)
            return;
        pending.insert(pending.end(), packet, packet + n);

        while (!pending.empty()) {
            long len = RequestLength(pending);
            // Zero: the request at the front is not complete yet; wait for more bytes.
            if (len == 0)
                break;
            Bytes request;
            if (len < 0) { // unknown command: the rest of what arrived cannot be framed
                std::lock_guard guard(lock_);
                Log(pending, "unknown");
                pending.clear();
                break;
            }
            if (pending.size() < static_cast<std::size_t>(len))
                break;
            request.assign(pending.begin(), pending.begin() + len);
            pending.erase(pending.begin(), pending.begin() + len);

            auto vanish = [&] {
                publication_.withdraw();
                stopping_ = true;
            };
            // `exchanges_` counts requests over all connections, so the limit spans reconnections.
            if (options_.Fault.VanishAfter >= 0 && exchanges_ >= options_.Fault.VanishAfter) {
                vanish(); // only when N is 0: later counts leave right after their last answer
                return;
            }
            // Example: with a drop-after count of 1, the first request is answered and the second
            // is logged as "dropped" before the connection closes; with 0, the first request is
            // dropped.
            if (drop && answered >= options_.Fault.DropAfter) {
                std::lock_guard guard(lock_);
                Log(request, "dropped");
                return;
            }
            // Counts every request that got past the drop check, unsupported and ignored ones
            // included.
            ++answered;

            Outcome out;
            const Key key = request[0] == 0xFF ? Key(Ext | request[1]) : Key(request[0]);
            auto faultHits = [&](int f) { return f == AnyCommand || f == key; };
            {
                // The register work happens under the lock and the sending outside it, so queries
                // are not held up by slow sends or split delays.
                std::lock_guard guard(lock_);
                ++exchanges_;
                // An unsupported or ignored request keeps its `Outcome` as default-constructed, so
                // `Handle` never sees it.
                if (!Supports(key)) {
                    Log(request, "unsupported");
                } else if (options_.Fault.IgnoreWrites &&
                           (FindPlainWrite(key) || (FindSpecial(key) && FindSpecial(key)->write))) {
                    Log(request, "ignored");
                } else {
                    Log(request, "");
                    out = Handle(request);
                }
            }
            // Rewritten after every request, whether or not any state changed.
            WriteDump();
            if (out.close)
                return;

            bool keepOpen = true;
            // An unasked packet owed from the previous answer goes out first; if sending it fails,
            // this answer is not sent.
            if (unaskedOwed) {
                unaskedOwed = false;
                keepOpen = sendUnasked();
            }
            if (!keepOpen) {
                // the reply below is not sent
            } else if (out.kind == Reply::Fixed) {
                Bytes& b = out.bytes;
                // The answer loses its last byte before any other fault is applied to it.
                if (faultHits(options_.Fault.ShortAnswer) && !b.empty())
                    b.pop_back();
                if (faultHits(options_.Fault.Stall)) {
                    // no answer at all
                } else if (faultHits(options_.Fault.SplitAnswer) && b.size() > 1) {
                    // Example: a five-byte answer goes out as two bytes, then after the delay
                    // three bytes.
                    std::size_t half = b.size() / 2;
                    keepOpen = SendPacket(fd, b.data(), half);
                    std::this_thread::sleep_for(std::chrono::milliseconds(options_.SplitDelayMs));
                    keepOpen = keepOpen && SendPacket(fd, b.data() + half, b.size() - half);
                } else {
                    if (faultHits(options_.Fault.Surplus))
                        b.resize(b.size() + 400, 0xEE);
                    keepOpen = SendPacket(fd, b.data(), b.size());
                }
            } else if (out.kind == Reply::Prefixed) {
                Bytes& b = out.bytes;
                // Example: a ten-byte answer announcing 10 is sent as nine bytes announcing 9.
                if (faultHits(options_.Fault.ShortAnswer) && b.size() > 4) {
                    // One byte less, announced as such: the answer is whole but its content is cut.
                    b.pop_back();
                    Bytes announced = LeBytes(static_cast<std::uint32_t>(b.size()), 4);
                    std::copy(announced.begin(), announced.end(), b.begin());
                }
                // Applied after the short answer, so an announced wrong length replaces the
                // corrected one.
                if (options_.Fault.WrongLength >= 0) {
                    Bytes announced =
                        LeBytes(static_cast<std::uint32_t>(options_.Fault.WrongLength), 4);
                    std::copy(announced.begin(), announced.end(), b.begin());
                }
                std::size_t limit = b.size();
                bool closeAfter = false;
                if (out.isImage && options_.Fault.CloseMidImage >= 0) {
                    // Example: a 1000-byte image with no count given sends 500 bytes and then
                    // closes; a count larger than the image sends it whole and still closes.
                    limit =
                        options_.Fault.CloseMidImage == 0
                            ? b.size() / 2
                            : std::min<std::size_t>(
                                  b.size(), static_cast<std::size_t>(options_.Fault.CloseMidImage));
                    closeAfter = true;
                }
                if (faultHits(options_.Fault.Stall))
                    limit = std::min(limit, PacketLimit);
                // Example: 700 bytes go out as 300, 300 and 100; sending stops at the first failed
                // packet.
                for (std::size_t at = 0; at < limit && keepOpen; at += PacketLimit)
                    keepOpen = SendPacket(fd, b.data() + at, std::min(PacketLimit, limit - at));
                if (closeAfter) {
                    // Counted as handled before the early return, so waiters see the image
                    // exchange end.
                    Count(&Counts::Handled);
                    return;
                }
            }
            if (keepOpen && out.kind != Reply::None && faultHits(options_.Fault.Unasked))
                keepOpen = sendUnasked();
            // Set even when sending failed; it only matters if the connection stays open.
            if (out.kind != Reply::None && faultHits(options_.Fault.UnaskedLate))
                unaskedOwed = true;
            Count(&Counts::Handled);
            if (!keepOpen)
                return;
            // After the answer, so a limit of N lets exactly N requests be answered before the
            // device leaves.
            if (options_.Fault.VanishAfter >= 0 && exchanges_ >= options_.Fault.VanishAfter) {
                vanish();
                return;
            }
        }
    }
}

// Serves one connection at a time until a stop, or until the publication is withdrawn (as
// `--vanish-after` does). A failed accept is skipped.
void Simulator::Serve() {
    while (!stopping_ && publication_.published()) {
        if (!WaitReadable(publication_.listenFd()))
            break;
        int fd = publication_.accept();
        if (fd < 0)
            continue;
        ++connections_;
        ServeConnection(fd);
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
        {
            std::lock_guard guard(lock_);
            busy_ = 0; // done storing (or given up) by the next connection
            // A firmware whose parts did not all come in this connection is dropped, so the one
            // held before stays stored.
            files_->DropUnfinished();
            ++counts_.Closed;
            changed_.notify_all();
        }
        // Outside the lock, because `StateDump` takes it.
        WriteDump();
    }
}

} // namespace dcsim
