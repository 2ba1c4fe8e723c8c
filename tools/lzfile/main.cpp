// lzfile: compresses or expands one file in the LZ format of the classic compress/expand tools.
//   lzfile -c SOURCE TARGET   compress
//   lzfile -x SOURCE TARGET   expand
// Exit status 0 on success, 1 with a message on a damaged or unreadable file, 2 on bad usage.

#include "platform/lz/LzFile.h"

#include <QString>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 4 || (std::strcmp(argv[1], "-c") != 0 && std::strcmp(argv[1], "-x") != 0)) {
        std::fprintf(stderr, "usage: lzfile -c|-x SOURCE TARGET\n");
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[2]);
    const QString target = QString::fromLocal8Bit(argv[3]);
    QString error;
    const bool ok = argv[1][1] == 'c' ? platform::lz::CompressFile(source, target, &error)
                                      : platform::lz::ExpandFile(source, target, &error);
    if (!ok) {
        std::fprintf(stderr, "lzfile: %s: %s\n", argv[2], qPrintable(error));
        return 1;
    }
    return 0;
}
