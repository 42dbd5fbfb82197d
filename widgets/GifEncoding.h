#pragma once

// What the still and the animated GIF writers share: the failure they report, giflib's encoder writing into
// memory, its colour maps, and the median cut that reduces a picture's colours to a palette.

#include <QByteArray>
#include <QRgb>
#include <QSize>
#include <algorithm>
#include <cstdint>
#include <gif_lib.h>
#include <memory>
#include <vector>

namespace gif {

constexpr int kPaletteSize = 256;

// Raises the PictureError of a picture that cannot be written.
[[noreturn]] void bitmapFailure();
// Raises it for a picture that is empty or has a side too long for a GIF (65535 pixels at most).
void requireSize(QSize size);

// giflib's encoder appending the bytes it writes to output, closed on every path; giflib frees it in
// EGifCloseFile.
class Encoder {
public:
    explicit Encoder(QByteArray* output);
    ~Encoder();
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    GifFileType* get() const { return m_gif; }
    // Writes the trailer; the encoder is gone after, whether it succeeds or not.
    void close();

private:
    GifFileType* m_gif = nullptr;
};

using ColourMap = std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)>;
// A giflib colour map of the colours, whose count is a power of two from 2 to 256.
ColourMap makeColourMap(const std::vector<GifColorType>& colours);

// Calls visit(colour, length) for each run of pixels of one colour along a row, from the left: a flat area
// costs one visit per row.
template <typename Visit> void forEachRun(const QRgb* row, int width, Visit visit) {
    for (int x = 0; x < width;) {
        const QRgb colour = row[x];
        int end = x + 1;
        while (end < width && row[end] == colour)
            ++end;
        visit(colour, end - x);
        x = end;
    }
}

// Pixels counted by colour in cells of 5 bits per primary, 32768 in all, as giflib's quantiser counts them;
// each cell keeps the sums of the exact colours that fall in it, so a palette entry is the true mean of its
// pixels (a white area stays 255, 255, 255).
class ColourCounts {
public:
    static constexpr int kCellBits = 5;
    static constexpr int kCells = 1 << (3 * kCellBits);

    struct Cell {
        std::uint64_t pixels = 0;
        std::uint64_t sum[3] = {0, 0, 0};
    };

    ColourCounts() : m_cells(kCells) {}
    static int cellOf(QRgb colour) {
        constexpr int drop = 8 - kCellBits;
        return ((qRed(colour) >> drop) << (2 * kCellBits)) | ((qGreen(colour) >> drop) << kCellBits) |
               (qBlue(colour) >> drop);
    }

    void add(QRgb colour, std::uint64_t pixels) {
        Cell& cell = m_cells[static_cast<std::size_t>(cellOf(colour))];
        cell.pixels += pixels;
        cell.sum[0] += pixels * static_cast<unsigned>(qRed(colour));
        cell.sum[1] += pixels * static_cast<unsigned>(qGreen(colour));
        cell.sum[2] += pixels * static_cast<unsigned>(qBlue(colour));
    }
    void clear() { std::fill(m_cells.begin(), m_cells.end(), Cell()); }
    const Cell& cell(int index) const { return m_cells[static_cast<std::size_t>(index)]; }

private:
    std::vector<Cell> m_cells;
};

struct Palette {
    std::vector<GifColorType> colours;    // kPaletteSize entries, unused ones black
    std::vector<GifByteType> indexOfCell; // an entry for each cell of ColourCounts

    GifByteType indexOf(QRgb colour) const {
        return indexOfCell[static_cast<std::size_t>(ColourCounts::cellOf(colour))];
    }
};

// Splits the counted cells by the median cut into at most kPaletteSize - reservedEntries boxes, each one
// palette colour, the mean of its pixels; the entries below reservedEntries (fewer than kPaletteSize) are
// left black for the caller.
Palette medianCut(const ColourCounts& counts, int reservedEntries = 0);

} // namespace gif
