/*
 * Encodes a picture in the format its file extension selects and saves the result. WritePicture
 * sends GIF to EncodeGif, which drives giflib, and the other known extensions to EncodeWithQt.
 * Both build the complete file in memory, and SaveBytes receives it only once encoding has
 * succeeded. Encoding failures and unknown extensions end in BitmapFailure, which throws the same
 * message for all of them.
 */
#include "platform/PictureWriter.h"

#include "platform/Errors.h"
#include "platform/TextFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <cstdint>
#include <gif_lib.h>
#include <limits>
#include <utility>
#include <vector>

namespace {

const QString kBitmapFailure = QStringLiteral("L'enregistrement du bitmap a échoué.");

[[noreturn]] void BitmapFailure() {
    throw EBitmapError(kBitmapFailure);
}

// The extension of the file name, from its last dot, in lower case; empty when the name has no dot.
QString ExtensionOf(const QString& path) {
    // The folder part is dropped first, so a dot in a folder name does not count: "/a.b/plan" has
    // no extension, and "plan.v2.PNG" gives ".png".
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot).toLower();
}

// The Qt encoder for an extension, or nothing for GIF (written by giflib) and for unknown extensions.
QByteArray QtFormatOf(const QString& extension) {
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

QByteArray EncodeWithQt(const QImage& image, const QByteArray& format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (image.isNull() || !writer.write(image))
        BitmapFailure();
    return bytes;
}

// The giflib write callback. UserData is the pointer given to EGifOpen, so the byte array must
// outlive the encoder; returning the full length tells giflib that the write succeeded.
int AppendToByteArray(GifFileType* gif, const GifByteType* data, int length) {
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

// Closes the giflib encoder on every path; giflib frees it in EGifCloseFile.
class TGifEncoder {
public:
    explicit TGifEncoder(QByteArray* output) {
        int error = 0;
        FGif = EGifOpen(output, AppendToByteArray, &error);
        if (!FGif)
            BitmapFailure();
    }
    ~TGifEncoder() {
        if (FGif)
            EGifCloseFile(FGif, nullptr);
    }
    TGifEncoder(const TGifEncoder&) = delete;
    TGifEncoder& operator=(const TGifEncoder&) = delete;

    GifFileType* Get() const { return FGif; }
    // Must be called once at the end of a successful encoding, because it reports a failure to
    // finish the file, which the destructor ignores. FGif is cleared before closing so that the
    // destructor does not close the freed encoder again when this throws.
    void Close() {
        int error = 0;
        GifFileType* gif = std::exchange(FGif, nullptr);
        if (EGifCloseFile(gif, &error) != GIF_OK)
            BitmapFailure();
    }

private:
    GifFileType* FGif = nullptr;
};

} // namespace

QByteArray EncodeGif(const QImage& image) {
    // GIF stores widths and heights in 16 bits, hence the limit of 65535.
    constexpr int kMaxSide = std::numeric_limits<std::uint16_t>::max();
    if (image.isNull() || image.width() > kMaxSide || image.height() > kMaxSide)
        BitmapFailure();
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const int width = rgb.width();
    const int height = rgb.height();
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);

    std::vector<GifByteType> red(count), green(count), blue(count);
    for (int y = 0; y < height; ++y) {
        // Qt pads each line to a multiple of four bytes: at width 5, 15 bytes are pixels and the
        // line takes 16. The lines are therefore fetched one by one, while the colour planes are
        // packed without gaps.
        const uchar* line = rgb.constScanLine(y);
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = 0; x < width; ++x) {
            red[row + x] = line[3 * x];
            green[row + x] = line[3 * x + 1];
            blue[row + x] = line[3 * x + 2];
        }
    }

    int colorCount = 256;
    std::vector<GifColorType> palette(256);
    std::vector<GifByteType> indexes(count);
    if (GifQuantizeBuffer(static_cast<unsigned>(width), static_cast<unsigned>(height), &colorCount,
                          red.data(), green.data(), blue.data(), indexes.data(), palette.data()) != GIF_OK)
        BitmapFailure();

    // giflib accepts only a power of two as the size of a colour map, so all 256 entries are
    // passed, whatever colorCount has become.
    ColorMapObject* colorMap = GifMakeMapObject(256, palette.data());
    if (!colorMap)
        BitmapFailure();
    QByteArray bytes;
    {
        TGifEncoder encoder(&bytes);
        const bool written = EGifPutScreenDesc(encoder.Get(), width, height, 8, 0, colorMap) == GIF_OK &&
                             EGifPutImageDesc(encoder.Get(), 0, 0, width, height, false, nullptr) == GIF_OK;
        // giflib keeps its own copy of the map, so this one is freed on success and failure alike,
        // before the throw that would otherwise leak it.
        GifFreeMapObject(colorMap);
        if (!written)
            BitmapFailure();
        for (int y = 0; y < height; ++y)
            if (EGifPutLine(encoder.Get(), indexes.data() + static_cast<std::size_t>(y) * width, width) !=
                GIF_OK)
                BitmapFailure();
        encoder.Close();
    }
    return bytes;
}

void WritePicture(const QImage& image, const QString& path) {
    const QString extension = ExtensionOf(path);
    QByteArray bytes;
    // GIF is tested first because QtFormatOf returns an empty format for it, just as for an
    // unknown extension.
    if (extension == u".gif")
        bytes = EncodeGif(image);
    else if (const QByteArray format = QtFormatOf(extension); !format.isEmpty())
        bytes = EncodeWithQt(image, format);
    else
        BitmapFailure();
    SaveBytes(path, bytes);
}
