#pragma once

// A text of the drawings: bold letters sized to the frame (a line is about 2 % of its height), each line
// centred under the one before, the ink centred on the label's place, in the label's colour with an edge that
// stands out from the letters.
//
// A painter of pixels draws the text from a picture made once per text, size and colour, in the painter's
// device pixels: filling the curves of the letters and of their edge costs more than the rest of a board,
// and the board paints the same texts at every change of phase and every frame of a playback. Any other
// painter (PDF, SVG, printer) gets the letters and their edge as paths.

#include "model/Drawing.h"

#include <QRectF>

class QPainter;

void paintDrawnLabel(QPainter& painter, const TextLabel& label, const QRectF& frame);
// Everything paintDrawnLabel touches; empty for a text with no ink.
QRectF drawnLabelBox(const TextLabel& label, const QRectF& frame);
