#include "widgets/GifEncoding.h"

#include "platform/Errors.h"

#include <limits>
#include <utility>

namespace gif {

namespace {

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

int primary(int cell, int channel) {
    constexpr int bits = ColourCounts::kCellBits;
    return (cell >> ((2 - channel) * bits)) & ((1 << bits) - 1);
}

// A box of cells for the median cut: the cells [first, last) of the list, all holding pixels.
struct Box {
    std::size_t first;
    std::size_t last;
    int longest; // the channel of the widest range, or -1 when the box holds one cell
    int range;
};

void measure(Box& box, const std::vector<int>& cells) {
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
}

// Cuts the box across its widest primary where half of its pixels lie on each side, and gives the second
// half.
Box cutInTwo(Box& box, std::vector<int>& cells, const ColourCounts& counts) {
    const int channel = box.longest;
    const auto begin = cells.begin() + static_cast<std::ptrdiff_t>(box.first);
    const auto end = cells.begin() + static_cast<std::ptrdiff_t>(box.last);
    std::sort(begin, end, [channel](int a, int b) {
        return primary(a, channel) != primary(b, channel) ? primary(a, channel) < primary(b, channel) : a < b;
    });
    std::uint64_t total = 0;
    for (auto it = begin; it != end; ++it)
        total += counts.cell(*it).pixels;
    // The first cell past half of the pixels starts the second box; each box keeps at least one cell.
    std::size_t cut = box.first + 1;
    std::uint64_t seen = counts.cell(cells[box.first]).pixels;
    while (cut < box.last - 1 && 2 * seen < total)
        seen += counts.cell(cells[cut++]).pixels;
    Box second{cut, box.last, -1, 0};
    box.last = cut;
    measure(box, cells);
    measure(second, cells);
    return second;
}

} // namespace

void bitmapFailure() {
    throw PictureError(QStringLiteral("L'enregistrement du bitmap a échoué."));
}

void requireSize(QSize size) {
    constexpr int kMaxSide = std::numeric_limits<std::uint16_t>::max();
    if (size.isEmpty() || size.width() > kMaxSide || size.height() > kMaxSide)
        bitmapFailure();
}

Encoder::Encoder(QByteArray* output) {
    int error = 0;
    m_gif = EGifOpen(output, appendToByteArray, &error);
    if (!m_gif)
        bitmapFailure();
}

Encoder::~Encoder() {
    if (m_gif)
        EGifCloseFile(m_gif, nullptr);
}

void Encoder::close() {
    int error = 0;
    GifFileType* gif = std::exchange(m_gif, nullptr);
    if (EGifCloseFile(gif, &error) != GIF_OK)
        bitmapFailure();
}

ColourMap makeColourMap(const std::vector<GifColorType>& colours) {
    ColourMap map(GifMakeMapObject(static_cast<int>(colours.size()), colours.data()), GifFreeMapObject);
    if (!map)
        bitmapFailure();
    return map;
}

// The box with the widest range of one primary is cut in two, until there are enough boxes or none can be
// cut.
Palette medianCut(const ColourCounts& counts, int reservedEntries) {
    std::vector<int> cells;
    for (int cell = 0; cell < ColourCounts::kCells; ++cell)
        if (counts.cell(cell).pixels)
            cells.push_back(cell);
    std::vector<Box> boxes;
    if (!cells.empty()) {
        boxes.push_back({0, cells.size(), -1, 0});
        measure(boxes.back(), cells);
    }
    const auto maxBoxes = static_cast<std::size_t>(kPaletteSize - reservedEntries);
    while (boxes.size() < maxBoxes) {
        Box* widest = nullptr;
        for (Box& box : boxes)
            if (box.longest >= 0 && (!widest || box.range > widest->range))
                widest = &box;
        if (!widest)
            break;
        boxes.push_back(cutInTwo(*widest, cells, counts));
    }

    Palette palette{std::vector<GifColorType>(kPaletteSize, GifColorType{0, 0, 0}),
                    std::vector<GifByteType>(ColourCounts::kCells, 0)};
    for (std::size_t b = 0; b < boxes.size(); ++b) {
        const auto entry = static_cast<std::size_t>(reservedEntries) + b;
        std::uint64_t pixels = 0, sum[3] = {0, 0, 0};
        for (std::size_t i = boxes[b].first; i < boxes[b].last; ++i) {
            const ColourCounts::Cell& count = counts.cell(cells[i]);
            pixels += count.pixels;
            for (int channel = 0; channel < 3; ++channel)
                sum[channel] += count.sum[channel];
            palette.indexOfCell[static_cast<std::size_t>(cells[i])] = static_cast<GifByteType>(entry);
        }
        const auto mean = [&](int channel) {
            return static_cast<GifByteType>((sum[channel] + pixels / 2) / pixels);
        };
        palette.colours[entry] = {mean(0), mean(1), mean(2)};
    }
    return palette;
}

} // namespace gif
