#pragma once
// A GIF writer for pictures of at most 256 colours (Qt reads GIF but does not write it).
// Thread: any.

#include <QByteArray>
#include <QImage>

// The picture as a GIF89a file with one global colour table and LZW-compressed data; empty for
// a null picture, one wider or higher than 65535, or one of more than 256 colours.
QByteArray EncodeGif(const QImage& picture);
