#pragma once

// JPEG through libjpeg, with the settings Qt's JPEG writer uses by default, so that it gives the same bytes:
// quality 75, Huffman tables not optimised, baseline, and the picture's resolution in the JFIF header. The
// 32-bit rows are read in place: none is converted to 24 bits first.

#include <QByteArray>
#include <QImage>

// The picture, in Format_RGB32, as JPEG bytes; empty for a picture of another format or when libjpeg fails.
QByteArray encodeJpeg(const QImage& picture);
