#include "widgets/PictureWriter.h"

#include "platform/Errors.h"
#include "platform/TextFile.h"
#include "widgets/JpegWriter.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <algorithm>
#include <cstdint>
#include <gif_lib.h>
#include <limits>
#include <utility>
#include <vector>

namespace {

const QString kBitmapFailure = QStringLiteral("L'enregistrement du bitmap a échoué.");

[[noreturn]] void bitmapFailure() {
    throw PictureError(kBitmapFailure);
}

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

// Runs inside giflib, whose C frames no exception may cross: bytes that cannot be kept (no memory left) are
// reported as not written, and giflib fails the write.
int appendToByteArray(GifFileType* gif, const GifByteType* data, int length) {
    try {
        static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    } catch (...) {
        return 0;
    }
    return length;
}

// Closes the giflib encoder on every path; giflib frees it in EGifCloseFile.
class GifEncoder {
public:
    explicit GifEncoder(QByteArray* output) {
        int error = 0;
        m_gif = EGifOpen(output, appendToByteArray, &error);
        if (!m_gif)
            bitmapFailure();
    }
    ~GifEncoder() {
        if (m_gif)
            EGifCloseFile(m_gif, nullptr);
    }
    GifEncoder(const GifEncoder&) = delete;
    GifEncoder& operator=(const GifEncoder&) = delete;

    GifFileType* get() const { return m_gif; }
    void close() {
        int error = 0;
        GifFileType* gif = std::exchange(m_gif, nullptr);
        if (EGifCloseFile(gif, &error) != GIF_OK)
            bitmapFailure();
    }

private:
    GifFileType* m_gif = nullptr;
};

// Colours are counted in cells of 5 bits per primary, 32768 in all, as giflib's quantiser counts them; each
// cell keeps the sums of the exact colours that fall in it, so a palette entry is the true mean of its
// pixels (a white area stays 255, 255, 255).
constexpr int kCellBits = 5;
constexpr int kCells = 1 << (3 * kCellBits);
constexpr int kPaletteSize = 256;

int cellOf(QRgb pixel) {
    constexpr int drop = 8 - kCellBits;
    return ((qRed(pixel) >> drop) << (2 * kCellBits)) | ((qGreen(pixel) >> drop) << kCellBits) |
           (qBlue(pixel) >> drop);
}

int primary(int cell, int channel) {
    return (cell >> ((2 - channel) * kCellBits)) & ((1 << kCellBits) - 1);
}

struct CellCount {
    std::uint64_t pixels = 0;
    std::uint64_t sum[3] = {0, 0, 0};
};

// A box of cells for the median cut: the cells [first, last) of the list, all holding pixels.
struct Box {
    std::size_t first;
    std::size_t last;
    int longest; // the channel of the widest range, or -1 when the box holds one cell
    int range;
};

struct Palette {
    std::vector<GifColorType> colors;     // kPaletteSize entries, unused ones black
    std::vector<GifByteType> indexOfCell; // kCells entries
};

// Splits the colour cells by the median cut: the box with the widest range of one primary is cut across
// that primary where half of its pixels lie on each side, until there are 256 boxes or none can be cut.
// Each box is one palette colour, the mean of its pixels.
Palette medianCut(const std::vector<CellCount>& counts) {
    std::vector<int> cells;
    for (int cell = 0; cell < kCells; ++cell)
        if (counts[static_cast<std::size_t>(cell)].pixels)
            cells.push_back(cell);
    const auto measure = [&](Box& box) {
        box.longest = -1;
        box.range = 0;
        if (box.last - box.first < 2)
            return;
        for (int channel = 0; channel < 3; ++channel) {
            int low = 255, high = 0;
            for (std::size_t i = box.first; i < box.last; ++i) {
                low = std::min(low, primary(cells[i], channel));
                high = std::max(high, primary(cells[i], channel));
            }
            if (high - low >= box.range) {
                box.range = high - low;
                box.longest = channel;
            }
        }
    };
    std::vector<Box> boxes;
    if (!cells.empty()) {
        boxes.push_back({0, cells.size(), -1, 0});
        measure(boxes.back());
    }
    while (boxes.size() < kPaletteSize) {
        Box* widest = nullptr;
        for (Box& box : boxes)
            if (box.longest >= 0 && (!widest || box.range > widest->range))
                widest = &box;
        if (!widest)
            break;
        const int channel = widest->longest;
        const auto begin = cells.begin() + static_cast<std::ptrdiff_t>(widest->first);
        const auto end = cells.begin() + static_cast<std::ptrdiff_t>(widest->last);
        std::sort(begin, end, [channel](int a, int b) {
            return primary(a, channel) != primary(b, channel) ? primary(a, channel) < primary(b, channel)
                                                              : a < b;
        });
        std::uint64_t total = 0;
        for (auto it = begin; it != end; ++it)
            total += counts[static_cast<std::size_t>(*it)].pixels;
        // The first cell past half of the pixels starts the second box; each box keeps at least one cell.
        std::size_t cut = widest->first + 1;
        std::uint64_t seen = counts[static_cast<std::size_t>(cells[widest->first])].pixels;
        while (cut < widest->last - 1 && 2 * seen < total)
            seen += counts[static_cast<std::size_t>(cells[cut++])].pixels;
        Box second{cut, widest->last, -1, 0};
        widest->last = cut;
        measure(*widest);
        measure(second);
        boxes.push_back(second);
    }

    Palette palette{std::vector<GifColorType>(kPaletteSize, GifColorType{0, 0, 0}),
                    std::vector<GifByteType>(kCells, 0)};
    for (std::size_t b = 0; b < boxes.size(); ++b) {
        std::uint64_t pixels = 0, sum[3] = {0, 0, 0};
        for (std::size_t i = boxes[b].first; i < boxes[b].last; ++i) {
            const CellCount& count = counts[static_cast<std::size_t>(cells[i])];
            pixels += count.pixels;
            for (int channel = 0; channel < 3; ++channel)
                sum[channel] += count.sum[channel];
            palette.indexOfCell[static_cast<std::size_t>(cells[i])] = static_cast<GifByteType>(b);
        }
        const auto mean = [&](int channel) {
            return static_cast<GifByteType>((sum[channel] + pixels / 2) / pixels);
        };
        palette.colors[b] = {mean(0), mean(1), mean(2)};
    }
    return palette;
}

// Encodes a picture given as a way to go through its rows, twice: once to count its colours, once to write
// each row as palette indexes. Besides what the rows come from and the encoded bytes, the encoder holds one
// row and the colour counts (about 1 MiB), however large the picture.
template <typename ForEachRowOf> QByteArray encodeGifRows(QSize size, ForEachRowOf forEachRow) {
    constexpr int kMaxSide = std::numeric_limits<std::uint16_t>::max();
    if (size.isEmpty() || size.width() > kMaxSide || size.height() > kMaxSide)
        bitmapFailure();
    const int width = size.width();
    const int height = size.height();

    Palette palette;
    {
        std::vector<CellCount> counts(kCells);
        forEachRow([&](const QRgb* row) {
            for (int x = 0; x < width; ++x) {
                CellCount& count = counts[static_cast<std::size_t>(cellOf(row[x]))];
                ++count.pixels;
                count.sum[0] += static_cast<unsigned>(qRed(row[x]));
                count.sum[1] += static_cast<unsigned>(qGreen(row[x]));
                count.sum[2] += static_cast<unsigned>(qBlue(row[x]));
            }
        });
        palette = medianCut(counts);
    }

    ColorMapObject* colorMap = GifMakeMapObject(kPaletteSize, palette.colors.data());
    if (!colorMap)
        bitmapFailure();
    QByteArray bytes;
    {
        GifEncoder encoder(&bytes);
        const bool written = EGifPutScreenDesc(encoder.get(), width, height, 8, 0, colorMap) == GIF_OK &&
                             EGifPutImageDesc(encoder.get(), 0, 0, width, height, false, nullptr) == GIF_OK;
        GifFreeMapObject(colorMap);
        if (!written)
            bitmapFailure();
        std::vector<GifByteType> indexes(static_cast<std::size_t>(width));
        forEachRow([&](const QRgb* row) {
            for (int x = 0; x < width; ++x)
                indexes[static_cast<std::size_t>(x)] =
                    palette.indexOfCell[static_cast<std::size_t>(cellOf(row[x]))];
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
