#pragma once

// The football pitch shown behind the board: one description of its lines, drawn by the board at the size it
// shows the pitch, in device pixels. Coordinates are those of a picture of PitchPictureSize(); that size is
// the reference of the pitch frame.

#include <QSize>

class QPainter;

inline constexpr int kPitchPictureWidth = 2000;
inline constexpr int kPitchPictureHeight = 3027;

inline QSize PitchPictureSize() {
    return QSize(kPitchPictureWidth, kPitchPictureHeight);
}

// Draws the black lines of an upright whole pitch, one goal at the top and one at the bottom, in the
// picture's coordinates, antialiased. The ground is not painted: the caller fills it white first.
void DrawPitchLines(QPainter& painter);
