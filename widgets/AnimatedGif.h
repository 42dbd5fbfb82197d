#pragma once

// Writing an animation of the board as a GIF, frame by frame.

#include <QByteArray>
#include <QImage>
#include <QRgb>
#include <QSize>
#include <memory>
#include <vector>

// An animated GIF that loops forever (NETSCAPE2.0 application extension, loop count 0), every frame shown for
// the same delay in hundredths of a second and left in place under the next one. Each frame is encoded whole
// with its own local palette of up to 256 colours: a frame of at most 256 distinct colours keeps them all
// exactly; otherwise the exact colours given (the teams', the ball's and the pitch's) keep an entry each, so
// that a pixel of one of them decodes to it and no other pixel does, and the remaining entries come from the
// median cut of the frame's other colours. The file is encoded in memory as the frames come.
//
// Every failure raises PictureError("L'enregistrement du bitmap a échoué.").
class AnimatedGifWriter {
public:
    static constexpr int kMaxExactColours = 64;

    // Fails for an empty size or a side over 65535 pixels, a delay outside 0 to 65535, or more than
    // kMaxExactColours exact colours (their alpha is ignored, repeats count once).
    AnimatedGifWriter(QSize size, int delayCentiseconds, const std::vector<QRgb>& exactColours);
    ~AnimatedGifWriter();
    AnimatedGifWriter(const AnimatedGifWriter&) = delete;
    AnimatedGifWriter& operator=(const AnimatedGifWriter&) = delete;

    // Encodes the next frame, converted to Format_RGB32 first when it is in another format. A frame of
    // another size fails and leaves the animation as it was; a failure while encoding ends the animation,
    // which takes no more frames.
    void addFrame(const QImage& frame);

    // A frame reduced to its palette: the first half of addFrame.
    struct IndexedFrame {
        std::vector<QRgb> palette;       // from 2 to 256 colours, a power of two
        std::vector<unsigned char> rows; // each pixel's palette entry, row after row
    };
    // addFrame in its two halves, so that on a machine of two cores the next frame is reduced while the one
    // before is encoded: the two may run at once on two threads, each on one thread at a time. indexed
    // fails for a frame of another size; addIndexed fails as addFrame does.
    IndexedFrame indexed(const QImage& frame);
    void addIndexed(IndexedFrame frame);
    int frameCount() const;
    // The whole file's bytes. Fails without frames; after it, the writer takes no more frames.
    QByteArray finish();

private:
    struct State;
    std::unique_ptr<State> m_state;
};
