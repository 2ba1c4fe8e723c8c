#pragma once
// The rules of CommandLine.h for a tool that describes its options with QCommandLineParser: its
// help text is the usage. The parser's own handling would end with status 1 on an unknown option
// and take "-" or a name after "--" as a file.

#include "args/CommandLine.h"

#include <QCommandLineParser>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <optional>

namespace toolargs {

// Parses the command line as the application object left it (with the program name first); set
// when the tool ends now with this status. An argument that is no text is refused first, with
// status 1 (see ArgumentsAreText).
inline std::optional<int> ParseOrExit(QCommandLineParser& parser, int argc,
                                      const char* const* argv) {
    if (!ArgumentsAreText(argc, argv))
        return 1;
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const QString tool = arguments.isEmpty() ? QString() : arguments.first().section('/', -1);
    const auto refuse = [&](const QString& reason) {
        std::fprintf(stderr, "%s: %s\n%s", qPrintable(tool), qPrintable(reason),
                     qPrintable(parser.helpText()));
        return 2;
    };
    if (!parser.parse(arguments))
        return refuse(parser.errorText());
    const QStringList help = {QStringLiteral("h"), QStringLiteral("?"), QStringLiteral("help"),
                              QStringLiteral("help-all")};
    const QStringList given = parser.optionNames();
    if (std::any_of(given.begin(), given.end(),
                    [&](const QString& n) { return help.contains(n); })) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    for (const QString& name : parser.positionalArguments())
        if (name.startsWith(QLatin1Char('-')))
            return refuse(QStringLiteral("unknown option %1").arg(name));
    return std::nullopt;
}

} // namespace toolargs
