#pragma once

// The football pitch shown behind the board: one description of its lines, drawn by the board at the size it
// shows the pitch, in device pixels. Coordinates are those of a picture of pitchPictureSize(); that size is
// the reference of the pitch frame.

#include <QPixmap>
#include <QRectF>
#include <QSize>

class QPainter;

inline constexpr int kPitchPictureWidth = 2000;
inline constexpr int kPitchPictureHeight = 3027;

inline QSize pitchPictureSize() {
    return QSize(kPitchPictureWidth, kPitchPictureHeight);
}

// Draws the black lines of an upright whole pitch, one goal at the top and one at the bottom, in the
// picture's coordinates, antialiased. The ground is not painted: the caller fills it white first.
void drawPitchLines(QPainter& painter);

// Whether a painter keeps shapes and text (a PDF, a printer, a print preview, an SVG picture) rather than
// pixels.
bool paintsShapes(const QPainter& painter);

// The pitch on a white ground, drawn into a rectangle: for a painter of pixels from a picture of the pitch
// made once per size in device pixels, so that a paint of the board is one copy; as lines for a painter
// that keeps shapes.
class PitchPicture {
public:
    void paint(QPainter& painter, const QRectF& target);

private:
    QPixmap m_picture;
};
