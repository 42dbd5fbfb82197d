#pragma once

// A picture already drawn, written as the program writes the pictures it draws: to compare an export with
// the board drawn whole, and to encode sample pictures.

#include "widgets/PictureWriter.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cstring>

// Writes image to path through writePicture, drawn whole: its rows copied as 32-bit pixels.
inline void writeImage(const QImage& image, const QString& path) {
    const QImage rows = image.convertToFormat(QImage::Format_RGB32);
    writePicture(
        rows.size(), rows.height(),
        [&](QImage& band, int top) {
            for (int y = 0; y < band.height() && top + y < rows.height(); ++y)
                std::memcpy(band.scanLine(y), rows.constScanLine(top + y), 4 * size_t(rows.width()));
        },
        path);
}

// The bytes of image written as a GIF.
inline QByteArray gifBytes(const QImage& image) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("image.gif"));
    writeImage(image, path);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
