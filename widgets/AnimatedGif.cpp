#include "widgets/AnimatedGif.h"

#include "widgets/GifEncoding.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

using gif::bitmapFailure;

// Colours kept exactly, each with its palette entry in the order they came: an open-addressing table of 1024
// slots for at most 256 colours, so that finding a colour costs a multiplication and about one comparison.
class KeptColours {
public:
    static constexpr int kCapacity = gif::kPaletteSize;

    KeptColours() { clear(); }
    void clear() {
        m_slots.fill(kEmpty);
        m_colours.clear();
    }
    // Keeps colour unless it is kept already; false when it is new and kCapacity colours are kept.
    bool keep(QRgb colour) {
        const std::size_t slot = slotOf(opaque(colour));
        if (m_slots[slot] != kEmpty)
            return true;
        if (m_colours.size() == kCapacity)
            return false;
        m_slots[slot] = opaque(colour);
        m_entries[slot] = static_cast<GifByteType>(m_colours.size());
        m_colours.push_back(opaque(colour));
        return true;
    }
    // The palette entry of colour, or -1 when it is not kept.
    int entryOf(QRgb colour) const {
        const std::size_t slot = slotOf(opaque(colour));
        return m_slots[slot] == kEmpty ? -1 : m_entries[slot];
    }
    const std::vector<QRgb>& colours() const { return m_colours; }
    int size() const { return static_cast<int>(m_colours.size()); }

private:
    static constexpr int kSlotBits = 10;
    static constexpr std::size_t kSlots = std::size_t(1) << kSlotBits;
    // Only opaque colours are kept, so transparent black marks an empty slot.
    static constexpr QRgb kEmpty = 0;

    static QRgb opaque(QRgb colour) { return colour | 0xff000000u; }
    // The slot holding colour, or the empty slot where it would go.
    std::size_t slotOf(QRgb colour) const {
        std::size_t slot = (colour * 0x9e3779b1u) >> (32 - kSlotBits);
        while (m_slots[slot] != kEmpty && m_slots[slot] != colour)
            slot = (slot + 1) % kSlots;
        return slot;
    }

    std::array<QRgb, kSlots> m_slots;
    std::array<GifByteType, kSlots> m_entries;
    std::vector<QRgb> m_colours;
};

GifColorType gifColour(QRgb colour) {
    return {static_cast<GifByteType>(qRed(colour)), static_cast<GifByteType>(qGreen(colour)),
            static_cast<GifByteType>(qBlue(colour))};
}

// A frame's palette: the kept colours have entries of their own, every other colour takes the median cut's
// entry for its cell. The cut's entries are the means of boxes of cells, so a colour close to a kept one
// (the edge of a disc, drawn antialiased) goes to its box rather than to the nearest entry: the kept colours
// decode at exactly the pixels drawn in them, and a run of pixels costs two table look-ups.
struct FramePalette {
    gif::Palette cut; // all the colours; indexOfCell empty when every colour is kept
    const KeptColours* kept;

    GifByteType indexOf(QRgb colour) const {
        const int entry = kept->entryOf(colour);
        return entry >= 0 ? static_cast<GifByteType>(entry) : cut.indexOf(colour);
    }
};

// A median-cut mean equal to an exact colour would show that colour where it was not drawn: such a mean
// moves by a step of blue at a time, which no eye sees, until it is no exact colour.
void keepApartFromExact(std::vector<GifColorType>& colours, const KeptColours& exact) {
    for (auto entry = colours.begin() + exact.size(); entry != colours.end(); ++entry) {
        const int step = entry->Blue < 128 ? 1 : -1;
        while (exact.entryOf(qRgb(entry->Red, entry->Green, entry->Blue)) >= 0)
            entry->Blue = static_cast<GifByteType>(entry->Blue + step);
    }
}

// The NETSCAPE2.0 application extension, whose first sub-block holds the loop count: 0, for ever.
bool putLoopForever(GifFileType* gif) {
    static constexpr char kApplication[] = "NETSCAPE2.0";
    static constexpr GifByteType kLoopForever[] = {1, 0, 0};
    return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof kApplication - 1, kApplication) == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof kLoopForever, kLoopForever) == GIF_OK &&
           EGifPutExtensionTrailer(gif) == GIF_OK;
}

} // namespace

struct AnimatedGifWriter::State {
    QSize size;
    int delay = 0;
    KeptColours exact;
    KeptColours frameColours; // the frame's colours, while there are at most 256
    gif::ColourCounts counts; // the frame's colours but the exact ones
    QByteArray bytes;
    std::unique_ptr<gif::Encoder> encoder; // none once the animation is finished or has failed
    int frames = 0;

    // Reducing a frame reads size and exact and uses frameColours and counts; writing one reads size and
    // delay and uses the encoder and bytes: the two halves of addFrame can run at once.
    FramePalette paletteOf(const QImage& frame);
    IndexedFrame indexed(const QImage& frame);
    void write(gif::Encoder& encoder, IndexedFrame& frame) const;
};

// Goes through the frame once, counting its colours by cells and keeping them all while there are at most
// 256 of them.
FramePalette AnimatedGifWriter::State::paletteOf(const QImage& frame) {
    frameColours.clear();
    counts.clear();
    bool allKept = true;
    for (int y = 0; y < size.height(); ++y)
        gif::forEachRun(reinterpret_cast<const QRgb*>(frame.constScanLine(y)), size.width(),
                        [&](QRgb colour, int length) {
                            allKept = allKept && frameColours.keep(colour);
                            if (exact.entryOf(colour) < 0)
                                counts.add(colour, static_cast<std::uint64_t>(length));
                        });
    if (allKept) {
        std::size_t entries = 2;
        while (entries < frameColours.colours().size())
            entries *= 2;
        std::vector<GifColorType> colours(entries, GifColorType{0, 0, 0});
        std::transform(frameColours.colours().begin(), frameColours.colours().end(), colours.begin(),
                       gifColour);
        return {{std::move(colours), {}}, &frameColours};
    }
    FramePalette palette{gif::medianCut(counts, exact.size()), &exact};
    std::transform(exact.colours().begin(), exact.colours().end(), palette.cut.colours.begin(), gifColour);
    keepApartFromExact(palette.cut.colours, exact);
    return palette;
}

AnimatedGifWriter::IndexedFrame AnimatedGifWriter::State::indexed(const QImage& frame) {
    const FramePalette palette = paletteOf(frame);
    IndexedFrame result;
    for (const GifColorType& colour : palette.cut.colours)
        result.palette.push_back(qRgb(colour.Red, colour.Green, colour.Blue));
    const int width = size.width();
    result.rows.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(size.height()));
    auto next = result.rows.begin();
    for (int y = 0; y < size.height(); ++y)
        gif::forEachRun(
            reinterpret_cast<const QRgb*>(frame.constScanLine(y)), width,
            [&](QRgb colour, int length) { next = std::fill_n(next, length, palette.indexOf(colour)); });
    return result;
}

// giflib takes each row as its line buffer, which it may change.
void AnimatedGifWriter::State::write(gif::Encoder& encoder, IndexedFrame& frame) const {
    std::vector<GifColorType> colours(frame.palette.size());
    std::transform(frame.palette.begin(), frame.palette.end(), colours.begin(), gifColour);
    const gif::ColourMap colourMap = gif::makeColourMap(colours);
    const GraphicsControlBlock control{DISPOSE_DO_NOT, false, delay, NO_TRANSPARENT_COLOR};
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    const int width = size.width();
    if (EGifPutExtension(encoder.get(), GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension) != GIF_OK ||
        EGifPutImageDesc(encoder.get(), 0, 0, width, size.height(), false, colourMap.get()) != GIF_OK)
        bitmapFailure();
    for (int y = 0; y < size.height(); ++y)
        if (EGifPutLine(encoder.get(), frame.rows.data() + static_cast<std::size_t>(y) * width, width) !=
            GIF_OK)
            bitmapFailure();
}

AnimatedGifWriter::AnimatedGifWriter(QSize size, int delayCentiseconds, const std::vector<QRgb>& exactColours)
    : m_state(std::make_unique<State>()) {
    gif::requireSize(size);
    if (delayCentiseconds < 0 || delayCentiseconds > std::numeric_limits<std::uint16_t>::max())
        bitmapFailure();
    for (const QRgb colour : exactColours)
        m_state->exact.keep(colour);
    if (m_state->exact.size() > kMaxExactColours)
        bitmapFailure();
    m_state->size = size;
    m_state->delay = delayCentiseconds;
    m_state->encoder = std::make_unique<gif::Encoder>(&m_state->bytes);
    GifFileType* gif = m_state->encoder->get();
    // Frame delays and the loop are GIF89a's extensions.
    EGifSetGifVersion(gif, true);
    if (EGifPutScreenDesc(gif, size.width(), size.height(), 8, 0, nullptr) != GIF_OK || !putLoopForever(gif))
        bitmapFailure();
}

AnimatedGifWriter::~AnimatedGifWriter() = default;

void AnimatedGifWriter::addFrame(const QImage& frame) {
    if (!m_state->encoder)
        bitmapFailure();
    addIndexed(indexed(frame));
}

AnimatedGifWriter::IndexedFrame AnimatedGifWriter::indexed(const QImage& frame) {
    if (frame.size() != m_state->size)
        bitmapFailure();
    return m_state->indexed(frame.convertToFormat(QImage::Format_RGB32));
}

void AnimatedGifWriter::addIndexed(IndexedFrame frame) {
    const QSize size = m_state->size;
    if (!m_state->encoder || frame.rows.size() != std::size_t(size.width()) * std::size_t(size.height()))
        bitmapFailure();
    // Held here while the frame is encoded, the encoder is gone if it fails: the animation takes no more
    // frames.
    std::unique_ptr<gif::Encoder> encoder = std::move(m_state->encoder);
    m_state->write(*encoder, frame);
    m_state->encoder = std::move(encoder);
    ++m_state->frames;
}

int AnimatedGifWriter::frameCount() const {
    return m_state->frames;
}

QByteArray AnimatedGifWriter::finish() {
    if (!m_state->encoder || m_state->frames == 0)
        bitmapFailure();
    const std::unique_ptr<gif::Encoder> encoder = std::move(m_state->encoder);
    encoder->close();
    return std::move(m_state->bytes);
}
