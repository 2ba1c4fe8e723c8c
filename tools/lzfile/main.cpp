// lzfile: compresses or expands one file in the LZ format of the classic compress/expand tools.
//   lzfile -c SOURCE TARGET   compress
//   lzfile -x SOURCE TARGET   expand
// Exit status 0 on success, 1 with a message on a damaged or unreadable file, 2 on bad usage.

#include "args/CommandLine.h"
#include "args/FileSizeLimit.h"
#include "platform/lz/LzFile.h"
#include "platform/sys/FileReplace.h"

#include <QString>
#include <cstdio>

int main(int argc, char** argv) {
    toolargs::ReportFileSizeLimitAsWriteError();
    toolargs::TCommandLine args(argc, argv, "usage: lzfile -c|-x SOURCE TARGET\n", {{"-c"}, {"-x"}},
                                2, 2);
    if (args.Exit)
        return *args.Exit;
    const bool compress = args.Has("-c");
    if (compress == args.Has("-x"))
        return args.Refuse();
    const QString source = QString::fromLocal8Bit(args.Files[0].c_str());
    const QString target = QString::fromLocal8Bit(args.Files[1].c_str());
    if (platform::sys::SameFile(source, target)) {
        std::fprintf(stderr, "lzfile: %s is the same file as %s; nothing was written\n",
                     qPrintable(target), qPrintable(source));
        return 1;
    }
    QString error, failed;
    const bool ok = compress ? platform::lz::CompressFile(source, target, &error, &failed)
                             : platform::lz::ExpandFile(source, target, &error, &failed);
    if (!ok) {
        std::fprintf(stderr, "lzfile: %s: %s\n", qPrintable(failed), qPrintable(error));
        return 1;
    }
    return 0;
}
