#include "widgets/PictureWriter.h"

#include "platform/TextFile.h"
#include "widgets/GifEncoding.h"
#include "widgets/JpegWriter.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <algorithm>
#include <vector>

namespace {

using gif::bitmapFailure;

// The Qt encoder for an extension, or nothing for GIF (written by giflib) and for unknown extensions.
QByteArray qtFormatOf(const QString& extension) {
    if (extension == u".jpg" || extension == u".jpeg")
        return "jpeg";
    if (extension == u".png" || extension == u".ico" || extension == u".hdp")
        return "png";
    if (extension == u".bmp")
        return "bmp";
    if (extension == u".tif" || extension == u".tiff")
        return "tiff";
    return {};
}

QByteArray encodeWithQt(const QImage& image, const QByteArray& format) {
    // The same bytes as Qt's JPEG writer gives, without its copy of each row in 24 bits.
    if (format == "jpeg" && image.format() == QImage::Format_RGB32) {
        QByteArray bytes = encodeJpeg(image);
        if (bytes.isEmpty())
            bitmapFailure();
        return bytes;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (image.isNull() || !writer.write(image))
        bitmapFailure();
    return bytes;
}

// Encodes a picture given as a way to go through its rows, twice: once to count its colours, once to write
// each row as palette indexes. Besides what the rows come from and the encoded bytes, the encoder holds one
// row and the colour counts (about 1 MiB), however large the picture.
template <typename ForEachRowOf> QByteArray encodeGifRows(QSize size, ForEachRowOf forEachRow) {
    gif::requireSize(size);
    const int width = size.width();
    const int height = size.height();

    gif::Palette palette;
    {
        gif::ColourCounts counts;
        forEachRow([&](const QRgb* row) {
            gif::forEachRun(row, width, [&](QRgb colour, int length) { counts.add(colour, length); });
        });
        palette = gif::medianCut(counts);
    }

    QByteArray bytes;
    {
        gif::Encoder encoder(&bytes);
        const gif::ColourMap colourMap = gif::makeColourMap(palette.colours);
        if (EGifPutScreenDesc(encoder.get(), width, height, 8, 0, colourMap.get()) != GIF_OK ||
            EGifPutImageDesc(encoder.get(), 0, 0, width, height, false, nullptr) != GIF_OK)
            bitmapFailure();
        std::vector<GifByteType> indexes(static_cast<std::size_t>(width));
        forEachRow([&](const QRgb* row) {
            for (int x = 0; x < width; ++x)
                indexes[static_cast<std::size_t>(x)] = palette.indexOf(row[x]);
            if (EGifPutLine(encoder.get(), indexes.data(), width) != GIF_OK)
                bitmapFailure();
        });
        encoder.close();
    }
    return bytes;
}

// The rows of a drawn picture, drawn a band at a time into one band picture: about 64 rows, a whole number
// of units.
template <typename Visit>
void forEachDrawnRow(QSize size, int rowUnit, const BandPainter& paint, Visit visit) {
    const int unit = std::max(1, rowUnit);
    const int rows = std::max(1, 64 / unit) * unit;
    QImage band(size.width(), std::min(rows, size.height()), QImage::Format_RGB32);
    if (band.isNull())
        bitmapFailure();
    for (int top = 0; top < size.height(); top += band.height()) {
        paint(band, top);
        const int rows = std::min(band.height(), size.height() - top);
        for (int y = 0; y < rows; ++y)
            visit(reinterpret_cast<const QRgb*>(band.constScanLine(y)));
    }
}

} // namespace

QString extensionOf(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot).toLower();
}

bool writesPicture(const QString& path) {
    const QString extension = extensionOf(path);
    return extension == u".gif" || !qtFormatOf(extension).isEmpty();
}

void requirePictureFormat(const QString& path) {
    if (!writesPicture(path))
        bitmapFailure();
}

void writePicture(QSize size, int rowUnit, const BandPainter& paint, const QString& path) {
    const QString extension = extensionOf(path);
    QByteArray bytes;
    if (extension == u".gif") {
        bytes = encodeGifRows(size, [&](auto visit) { forEachDrawnRow(size, rowUnit, paint, visit); });
    } else if (const QByteArray format = qtFormatOf(extension); !format.isEmpty()) {
        QImage picture(size, QImage::Format_RGB32);
        if (picture.isNull())
            bitmapFailure();
        paint(picture, 0);
        bytes = encodeWithQt(picture, format);
    } else {
        bitmapFailure();
    }
    saveBytes(path, bytes, SaveSync::Atomic);
}
