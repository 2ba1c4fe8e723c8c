// Draws the splash picture and writes it as a GIF file: mksplash <output.gif>
//
// Qt reads GIF but does not write it, so the file is written here: a 256-colour picture whose
// pixel codes go out as LZW literals (a clear code before the code table would widen), which
// every GIF reader decodes. The file is read back and compared before the tool succeeds.

#include "args/CommandLine.h"
#include "args/FileSizeLimit.h"
#include "platform/sys/FileReplace.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 300;

QImage drawPicture() {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sea(0, 0, 0, kHeight);
    sea.setColorAt(0, QColor(0x0b, 0x5c, 0x8a));
    sea.setColorAt(1, QColor(0x02, 0x1c, 0x33));
    p.fillRect(image.rect(), sea);

    // Light bands of the surface.
    p.setPen(QPen(QColor(255, 255, 255, 60), 2));
    for (int band = 0; band < 4; ++band) {
        QPainterPath wave;
        const double y = 40 + band * 14;
        wave.moveTo(0, y);
        for (int x = 0; x <= kWidth; x += 40)
            wave.quadTo(x + 20, y + (band % 2 ? 6 : -6), x + 40, y);
        p.drawPath(wave);
    }

    QFont title(QStringLiteral("Liberation Sans"));
    title.setPixelSize(56);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 110, kWidth, 70), Qt::AlignCenter, QStringLiteral("Fathomlog"));

    QFont line(QStringLiteral("Liberation Sans"));
    line.setPixelSize(18);
    p.setFont(line);
    p.setPen(QColor(0xcf, 0xe8, 0xf5));
    p.drawText(QRect(0, 180, kWidth, 30), Qt::AlignCenter, QStringLiteral("Dive logbook"));
    p.drawText(QRect(0, 250, kWidth - 16, 30), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("Version 2.0301"));
    p.end();
    return image.convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither);
}

void put16(QByteArray& out, int v) {
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

// LZW data of 8-bit codes as literals with 9-bit codes. After a clear code the decoder adds one
// table entry per later code; the width would grow to 10 bits at entry 512, so a clear code
// follows well before that (every 250 literals).
QByteArray lzwLiterals(const QImage& image) {
    constexpr int kClear = 256;
    constexpr int kEnd = 257;
    constexpr int kRun = 250;
    QByteArray bytes;
    quint32 bits = 0;
    int bitCount = 0;
    const auto emitCode = [&](int code) {
        bits |= quint32(code) << bitCount;
        bitCount += 9;
        while (bitCount >= 8) {
            bytes.append(char(bits & 0xFF));
            bits >>= 8;
            bitCount -= 8;
        }
    };
    int run = kRun;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            if (run == kRun) {
                emitCode(kClear);
                run = 0;
            }
            emitCode(row[x]);
            ++run;
        }
    }
    emitCode(kEnd);
    if (bitCount > 0)
        bytes.append(char(bits & 0xFF));
    return bytes;
}

QByteArray encodeGif(const QImage& image) {
    QByteArray out("GIF89a");
    put16(out, image.width());
    put16(out, image.height());
    out.append(char(0xF7)); // global colour table of 256 entries, 8 bits per primary
    out.append(char(0));    // background colour
    out.append(char(0));    // no aspect ratio
    const QList<QRgb> colours = image.colorTable();
    for (int i = 0; i < 256; ++i) {
        const QRgb c = i < colours.size() ? colours[i] : 0;
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    out.append(char(0x2C)); // image descriptor: whole picture, not interlaced, no local table
    put16(out, 0);
    put16(out, 0);
    put16(out, image.width());
    put16(out, image.height());
    out.append(char(0));
    out.append(char(8)); // LZW minimum code size
    const QByteArray data = lzwLiterals(image);
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        out.append(char(block.size()));
        out.append(block);
    }
    out.append(char(0));    // end of the image data
    out.append(char(0x3B)); // trailer
    return out;
}

} // namespace

int main(int argc, char* argv[]) {
    toolargs::ReportFileSizeLimitAsWriteError();
    toolargs::TCommandLine args(argc, argv, "usage: mksplash <output.gif>\n", {}, 1, 1);
    if (args.Exit)
        return *args.Exit;
    QGuiApplication app(argc, argv); // fonts need the GUI side (run with the offscreen platform)
    const QImage picture = drawPicture();
    const char* name = args.Files[0].c_str();
    const QString target = QString::fromLocal8Bit(name);
    // Checked as read back before it is written, then written whole: a failure leaves the old
    // file as it was.
    const QByteArray gif = encodeGif(picture);
    const QImage back = QImage::fromData(gif, "GIF").convertToFormat(QImage::Format_RGB32);
    const QImage expected = picture.convertToFormat(QImage::Format_RGB32);
    if (back.isNull() || back != expected) {
        std::fprintf(stderr, "mksplash: %s does not read back as drawn\n", name);
        return 1;
    }
    if (const platform::sys::TFileReplace written = platform::sys::ReplaceFile(target, gif);
        !written.Ok()) {
        std::fprintf(stderr, "mksplash: cannot write %s (%s)\n", name, qPrintable(written.Reason));
        return 1;
    }
    return 0;
}
