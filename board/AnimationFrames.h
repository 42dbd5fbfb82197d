#pragma once

// The board as an animation draws it: the pitch frame with everything on it, laid out at the moments of the
// playback from the first phase to the last (model/Motion.h) and rendered from the board's own scene at a
// chosen width, the height following. While it lives the screen keeps showing the board as it was: the
// view does not repaint, and the board is laid out again on the phase on display when it goes.

#include "model/Phases.h"

#include <QImage>
#include <QRect>
#include <QRgb>
#include <vector>

class BoardWindow;
class QPainter;

class AnimationFrames {
public:
    // A picture width pixels wide (0: the board's pixel size); even sides for a video.
    AnimationFrames(BoardWindow& form, int width, bool evenSides, double stepSeconds);
    ~AnimationFrames();
    AnimationFrames(const AnimationFrames&) = delete;
    AnimationFrames& operator=(const AnimationFrames&) = delete;

    BoardWindow& board() const { return m_form; }
    // The picture's size in pixels, and how many pixels a pixel of the board's frame takes.
    QSize size() const { return m_size; }
    double scale() const { return m_scale; }
    // The pitch frame on the board, in the board's pixels.
    QRect source() const { return m_source; }
    const std::vector<Phase>& phases() const { return m_phases; }
    double stepSeconds() const { return m_stepSeconds; }
    // How long the playback lasts: none for one phase.
    double seconds() const;

    // Phase k laid out: its drawings, and everything at its place.
    void layOutPhase(int k);
    // Everything where the playback puts it, seconds after it began.
    void layOutMoment(double seconds);
    // The board as laid out, drawn over the whole picture. At the screen's scale the things on it are
    // copied from the pictures the screen keeps of them; otherwise, and asShapes, they are drawn as shapes.
    void paint(QPainter& painter, bool asShapes = false) const;
    QImage picture() const;

private:
    BoardWindow& m_form;
    const int m_shownPhase;
    std::vector<Phase> m_phases;
    QRect m_source;
    QSize m_size;
    double m_scale = 1;
    double m_stepSeconds = 1;
    int m_laidOutPhase = -1;
};

// The pixel size of a picture of a frame of the board width pixels wide (0: the frame's own pixel size),
// its height following; each side rounded down to an even number when evenSides, as a video needs.
QSize animationSize(QSizeF framePixels, int width, bool evenSides);

// The colours that cover the most pixels of the pictures (counted on every fourth row), most first: the ground, the lines, the discs, the
// ball and their texts cover more than any shade at the edge of a shape. An animated GIF keeps them exact.
std::vector<QRgb> mostFrequentColours(const std::vector<QImage>& pictures, int most);
