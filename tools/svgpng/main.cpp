// Renders an SVG picture into a square PNG of the given size: svgpng <in.svg> <size> <out.png>
// The installed application icon comes in the fixed sizes of the icon theme, drawn from one SVG.

#include "args/CommandLine.h"
#include "args/FileSizeLimit.h"
#include "args/InputFile.h"
#include "platform/sys/FileReplace.h"

#include <QBuffer>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>
#include <string>

int main(int argc, char* argv[]) {
    toolargs::ReportFileSizeLimitAsWriteError();
    toolargs::TCommandLine args(argc, argv, "usage: svgpng <in.svg> <size> <out.png>\n", {}, 3, 3);
    if (args.Exit)
        return *args.Exit;
    bool sizeOk = false;
    const int size = QString::fromStdString(args.Files[1]).toInt(&sizeOk);
    if (!sizeOk || size < 1 || size > 4096)
        return args.Refuse();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QString in = QString::fromLocal8Bit(args.Files[0].c_str());
    const QString out = QString::fromLocal8Bit(args.Files[2].c_str());
    if (platform::sys::SameFile(in, out)) {
        std::fprintf(stderr, "svgpng: %s is the same file as %s; nothing was written\n",
                     qPrintable(out), qPrintable(in));
        return 1;
    }
    // The project's pictures are a few kilobytes each.
    const std::optional<QByteArray> svg = toolargs::ReadInputFile("svgpng", in, 16 << 20);
    if (!svg)
        return 1;
    QSvgRenderer renderer(*svg);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "svgpng: cannot read %s\n", args.Files[0].c_str());
        return 1;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    // Encoded in memory and written whole: a failed write leaves the old file as it was.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        std::fprintf(stderr, "svgpng: cannot write %s\n", args.Files[2].c_str());
        return 1;
    }
    if (const platform::sys::TFileReplace written = platform::sys::ReplaceFile(out, png);
        !written.Ok()) {
        std::fprintf(stderr, "svgpng: cannot write %s (%s)\n", args.Files[2].c_str(),
                     qPrintable(written.Reason));
        return 1;
    }
    return 0;
}
