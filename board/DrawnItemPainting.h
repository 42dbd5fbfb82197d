#pragma once

// How the drawings of a phase look: the one routine that paints an arrow, a zone, a text or a cone, on the
// board, in the exported pictures and on the match sheet, and the shape a click on one of them hits.
//
// Everything is painted as vector paths, texts included, so that an SVG or a PDF holds no picture; only a
// painter of pixels draws a text from a picture of it (board/DrawnLabel.h). The frame is the pitch frame in
// the painter's coordinates: a place (x, y) in percent stands at frame.x + frame.width * x / 100, frame.y +
// frame.height * y / 100, as the players' discs do.

#include "model/Drawing.h"
#include "model/Phases.h"

#include <QFont>
#include <QPainterPath>
#include <QRectF>
#include <QSizeF>
#include <vector>

class QPainter;
class QPaintDevice;

// The line an arrow follows, straight or a quadratic curve, from its start to its end in the frame. An end
// attached to a player or an opponent stops a little outside his disc (a tenth of the frame's width
// across), one attached to the ball a little outside the ball (half a disc across), so that the head shows;
// no end is taken back past the middle of the line.
QPainterPath arrowCentreLine(const Arrow& arrow, const Phase& phase, const QRectF& frame);

// Paints the item antialiased, in the painter's state as it found it. An arrow takes its kind's line and
// width and arrowColour, and ends in a filled head; a zone is filled and outlined with its colours; a text
// is written in bold, centred on its place, in its colour with a dark outline; a cone is an orange
// triangle with a white band.
void paintDrawnItem(QPainter& painter, const DrawnItem& item, const Phase& phase, const DrawingStyles& styles,
                    const QRectF& frame);

// What a click on the item hits: an arrow's line at least 10 pixels wide and its head, a zone's shape, the
// rectangle of a text, the triangle of a cone.
QPainterPath drawnItemShape(const DrawnItem& item, const Phase& phase, const DrawingStyles& styles,
                            const QRectF& frame);
// Everything paintDrawnItem may touch, antialiasing included.
QRectF drawnItemBounds(const DrawnItem& item, const Phase& phase, const DrawingStyles& styles,
                       const QRectF& frame);

// The key to the arrows of the match sheet: one row for each kind listed (once, in the order Course, Passe,
// Conduite), a short arrow of that kind's look on a strip of grass and its French name written in the
// font with the painter's pen, from the top left corner of area.
void paintArrowLegend(QPainter& painter, const std::vector<ArrowKind>& kinds, const DrawingStyles& styles,
                      const QRectF& area, const QFont& font);
// The room paintArrowLegend takes in that font on that device; empty when no kind is listed.
QSizeF arrowLegendSize(const std::vector<ArrowKind>& kinds, const QFont& font, QPaintDevice* device);
