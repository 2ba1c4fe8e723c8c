#pragma once
// The command line of a tool: the options it knows, then its file names. "--help" prints the usage
// on standard output and ends with status 0; an unknown option, an option without its value, a
// wrong number of files or a file name that starts with "-" print the usage on standard error and
// end with status 2. A name starting with "-" is never taken as a file: it is a mistyped option.
// An argument whose bytes are no text in the system's encoding is refused first, with status 1:
// Qt would turn it into another name, so the tool would read or write some other file.

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace toolargs {

// True when every argument after the program name survives the system's decoding into a
// QString and back. Otherwise false, after the line "TOOL: NAME is not a valid file name in this
// system's encoding; nothing was done" on standard error (its undecodable bytes as \xHH).
inline bool ArgumentsAreText(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const QByteArray bytes(argv[i]);
        if (QString::fromLocal8Bit(bytes).toLocal8Bit() == bytes)
            continue;
        std::string shown;
        for (const char c : bytes) {
            if (static_cast<unsigned char>(c) < 0x80) {
                shown += c;
            } else {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02X", unsigned(static_cast<unsigned char>(c)));
                shown += hex;
            }
        }
        const char* slash = std::strrchr(argv[0], '/');
        std::fprintf(stderr,
                     "%s: %s is not a valid file name in this system's encoding; nothing was "
                     "done\n",
                     slash ? slash + 1 : argv[0], shown.c_str());
        return false;
    }
    return true;
}

struct TOption {
    std::string Name; // as typed: "--json", "-c"
    bool TakesValue = false;
};

class TCommandLine {
public:
    // `usage` is printed as it stands; `maxFiles` < 0: no upper limit.
    TCommandLine(int argc, const char* const* argv, std::string usage,
                 std::initializer_list<TOption> options, int minFiles, int maxFiles)
        : m_usage(std::move(usage)) {
        if (!ArgumentsAreText(argc, argv)) {
            Exit = 1;
            return;
        }
        for (int i = 1; i < argc && !Exit; ++i) {
            const std::string arg = argv[i];
            if (arg == "--help") {
                std::fputs(m_usage.c_str(), stdout);
                Exit = 0;
                return;
            }
            if (arg.empty() || arg[0] != '-') {
                Files.push_back(arg);
                continue;
            }
            const TOption* known = nullptr;
            for (const TOption& o : options)
                if (o.Name == arg)
                    known = &o;
            if (!known || (known->TakesValue && (i + 1 >= argc || argv[i + 1][0] == '-'))) {
                Refuse();
            } else if (!known->TakesValue) {
                m_values[arg];
            } else {
                m_values[arg] = argv[++i];
            }
        }
        if (!Exit &&
            (int(Files.size()) < minFiles || (maxFiles >= 0 && int(Files.size()) > maxFiles)))
            Refuse();
    }

    bool Has(const std::string& option) const { return m_values.count(option) > 0; }
    std::string Value(const std::string& option) const {
        const auto it = m_values.find(option);
        return it == m_values.end() ? std::string() : it->second;
    }
    // Refuses the command line (also after the tool's own checks): the usage on standard error.
    int Refuse() {
        std::fputs(m_usage.c_str(), stderr);
        Exit = 2;
        return 2;
    }

    // Set when the tool ends now with this status (help shown or command line refused).
    std::optional<int> Exit;
    std::vector<std::string> Files;

private:
    std::string m_usage;
    std::map<std::string, std::string> m_values;
};

} // namespace toolargs
