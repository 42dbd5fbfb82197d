/*
 * Draws a football pitch in black lines, in the coordinates of a picture of fixed size, and paints
 * it into a rectangle of any size. Each drawing derives its positions afresh from fractions of the
 * picture and from real measures in metres. On a screen the result is kept as a pixmap and copied
 * until the size or the pixel ratio changes; a painter that keeps shapes receives the lines
 * themselves.
 */
#include "widgets/Pitch.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRectF>

#include <algorithm>
#include <cmath>

namespace {

// In picture units, so lines thicken with the painter's scale. Each is centred on its position, 6
// units to either side.
constexpr double lineWidth = 12.0;
constexpr double spotRadius = 9.0;

// Positions of the line centres as fractions of the picture, chosen to match where the board places
// the players.
constexpr double touchlineLeft = 0.025;
constexpr double touchlineRight = 0.975;
constexpr double goalLineTop = 0.033;
constexpr double goalLineBottom = 0.967;
constexpr double halfwayLine = 0.5;
constexpr double penaltyAreaLeft = 0.23;
constexpr double penaltyAreaRight = 0.77;
constexpr double penaltyAreaTopFront = 0.178;
constexpr double penaltyAreaBottomFront = 0.821;
constexpr double goalAreaTopFront = 0.083;
constexpr double goalAreaBottomFront = 0.917;

// Real pitch measures in metres, for what follows from them.
constexpr double penaltyAreaDepthM = 16.5;
constexpr double penaltyAreaWidthM = 40.32;
constexpr double goalAreaWidthM = 18.32;
constexpr double goalWidthM = 7.32;
constexpr double goalDepthM = 2.0;
constexpr double penaltySpotDistanceM = 11.0;
constexpr double circleRadiusM = 9.15;
constexpr double cornerArcRadiusM = 1.0;

constexpr double pi = 3.14159265358979323846;

// Line centres and radii in picture units, with y growing downwards, so a top front line has a
// larger y than the goal line it belongs to.
struct Geometry {
    double left, right, top, bottom, middleX, halfwayY;
    double penaltyLeft, penaltyRight, penaltyTopFront, penaltyBottomFront;
    double goalAreaLeft, goalAreaRight, goalAreaTopFront, goalAreaBottomFront;
    double goalLeft, goalRight, goalDepth;
    double topSpotY, bottomSpotY, circleRadius, cornerRadius;
};

Geometry pitchGeometry() {
    const double w = kPitchPictureWidth;
    const double h = kPitchPictureHeight;
    Geometry g{};
    g.left = touchlineLeft * w;
    g.right = touchlineRight * w;
    g.top = goalLineTop * h;
    g.bottom = goalLineBottom * h;
    g.middleX = (g.left + g.right) / 2.0;
    g.halfwayY = halfwayLine * h;
    g.penaltyLeft = penaltyAreaLeft * w;
    g.penaltyRight = penaltyAreaRight * w;
    g.penaltyTopFront = penaltyAreaTopFront * h;
    g.penaltyBottomFront = penaltyAreaBottomFront * h;
    g.goalAreaTopFront = goalAreaTopFront * h;
    g.goalAreaBottomFront = goalAreaBottomFront * h;

    // Across the pitch the scale comes from the penalty area width, along it from its depth.
    const double pixelsPerMetreAcross = (g.penaltyRight - g.penaltyLeft) / penaltyAreaWidthM;
    // One metre along the pitch is (0.178 - 0.033) / 16.5, about 0.0088 of the height. The bottom
    // penalty area is 0.146 deep rather than 0.145, so measures from the bottom goal line use the
    // top's scale.
    const double pixelsPerMetreAlong = (penaltyAreaTopFront - goalLineTop) * h / penaltyAreaDepthM;

    const double goalAreaHalf = goalAreaWidthM / 2.0 * pixelsPerMetreAcross;
    g.goalAreaLeft = g.middleX - goalAreaHalf;
    g.goalAreaRight = g.middleX + goalAreaHalf;
    const double goalHalf = goalWidthM / 2.0 * pixelsPerMetreAcross;
    g.goalLeft = g.middleX - goalHalf;
    g.goalRight = g.middleX + goalHalf;
    // The goals lie outside the goal lines: the top one reaches up to about 0.0154 of the height.
    // A deeper goal or a higher goal line must still leave room for half a line's width.
    g.goalDepth = goalDepthM * pixelsPerMetreAlong;

    g.topSpotY = g.top + penaltySpotDistanceM * pixelsPerMetreAlong;
    g.bottomSpotY = g.bottom - penaltySpotDistanceM * pixelsPerMetreAlong;
    // Circles take the scale along the pitch in both directions; mixing in the scale across would
    // make them ellipses wherever the two differ.
    g.circleRadius = circleRadiusM * pixelsPerMetreAlong;
    g.cornerRadius = cornerArcRadiusM * pixelsPerMetreAlong;
    return g;
}

// Accepts the corners in either order, as the bottom areas are given from the goal line upwards,
// which would otherwise make a negative height.
QRectF between(double x1, double y1, double x2, double y2) {
    return QRectF(QPointF(std::min(x1, x2), std::min(y1, y2)), QPointF(std::max(x1, x2), std::max(y1, y2)));
}

QRectF circleBox(QPointF centre, double radius) {
    return QRectF(centre.x() - radius, centre.y() - radius, 2.0 * radius, 2.0 * radius);
}

// An arc of the circle around `centre`; angles in degrees, 0 pointing right, growing anticlockwise.
void addArc(QPainterPath& path, QPointF centre, double radius, double startDegrees, double sweepDegrees) {
    const double start = startDegrees * pi / 180.0;
    // Moving to the arc's first point begins a new subpath; arcTo would otherwise join it to the
    // previous arc with a straight line. The sine is subtracted because y grows downwards while
    // angles grow anticlockwise.
    path.moveTo(centre.x() + radius * std::cos(start), centre.y() - radius * std::sin(start));
    path.arcTo(circleBox(centre, radius), startDegrees, sweepDegrees);
}

// The "D" in front of a penalty area: the part of the circle around the spot that lies beyond the front
// line. `towardsBottom` tells on which side of the spot the front line lies.
void addPenaltyArc(QPainterPath& path, QPointF spot, double frontY, double radius, bool towardsBottom) {
    // At the top the front line is 16.5 - 11 = 5.5 m from the spot and the radius is 9.15 m, so
    // the half sweep is acos(0.601), about 53 degrees, and the arc runs from 217 to 323 degrees.
    // The radius must be no smaller than reach, or acos gives NaN.
    const double reach = std::abs(frontY - spot.y());
    const double halfSweep = std::acos(reach / radius) * 180.0 / pi;
    const double middle = towardsBottom ? 270.0 : 90.0;
    addArc(path, spot, radius, middle - halfSweep, 2.0 * halfSweep);
}

} // namespace

// Expects a painter scaled to the picture's coordinates, and leaves its pen, brush and
// antialiasing changed, so a caller that goes on using the painter has to save and restore it.
void drawPitchLines(QPainter& painter) {
    const Geometry g = pitchGeometry();
    painter.setRenderHint(QPainter::Antialiasing, true);

    QPen pen(Qt::black, lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);

    // Closed shapes: the outline, penalty and goal areas, goals.
    painter.drawRect(between(g.left, g.top, g.right, g.bottom));
    painter.drawRect(between(g.penaltyLeft, g.top, g.penaltyRight, g.penaltyTopFront));
    painter.drawRect(between(g.penaltyLeft, g.bottom, g.penaltyRight, g.penaltyBottomFront));
    painter.drawRect(between(g.goalAreaLeft, g.top, g.goalAreaRight, g.goalAreaTopFront));
    painter.drawRect(between(g.goalAreaLeft, g.bottom, g.goalAreaRight, g.goalAreaBottomFront));
    painter.drawRect(between(g.goalLeft, g.top - g.goalDepth, g.goalRight, g.top));
    painter.drawRect(between(g.goalLeft, g.bottom, g.goalRight, g.bottom + g.goalDepth));

    // Halfway line and centre circle.
    painter.drawLine(QPointF(g.left, g.halfwayY), QPointF(g.right, g.halfwayY));
    painter.drawEllipse(circleBox(QPointF(g.middleX, g.halfwayY), g.circleRadius));

    // Arcs: the two "D"s and the four corners.
    QPainterPath arcs;
    addPenaltyArc(arcs, QPointF(g.middleX, g.topSpotY), g.penaltyTopFront, g.circleRadius, true);
    addPenaltyArc(arcs, QPointF(g.middleX, g.bottomSpotY), g.penaltyBottomFront, g.circleRadius, false);
    // Each quarter circle opens into the pitch: at the top left it sweeps from 270 degrees (down)
    // to 360 (right).
    addArc(arcs, QPointF(g.left, g.top), g.cornerRadius, 270.0, 90.0);
    addArc(arcs, QPointF(g.right, g.top), g.cornerRadius, 180.0, 90.0);
    addArc(arcs, QPointF(g.left, g.bottom), g.cornerRadius, 0.0, 90.0);
    addArc(arcs, QPointF(g.right, g.bottom), g.cornerRadius, 90.0, 90.0);
    painter.drawPath(arcs);

    // Centre spot and penalty spots.
    painter.setPen(Qt::NoPen);
    // Filling starts only after the arcs are drawn, since a brush would fill those open paths too.
    // With no pen a spot keeps its radius of 9; the outline would add 6.
    painter.setBrush(Qt::black);
    painter.drawEllipse(circleBox(QPointF(g.middleX, g.halfwayY), spotRadius));
    painter.drawEllipse(circleBox(QPointF(g.middleX, g.topSpotY), spotRadius));
    painter.drawEllipse(circleBox(QPointF(g.middleX, g.bottomSpotY), spotRadius));
}

// Any engine other than the two pixel ones counts as keeping shapes; a painter with no engine does
// not.
bool paintsShapes(const QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    return engine && engine->type() != QPaintEngine::Raster && engine->type() != QPaintEngine::OpenGL2;
}

void PitchPicture::paint(QPainter& painter, const QRectF& target) {
    if (target.isEmpty())
        return;
    if (paintsShapes(painter)) {
        painter.save();
        painter.translate(target.topLeft());
        painter.scale(target.width() / kPitchPictureWidth, target.height() / kPitchPictureHeight);
        painter.fillRect(QRectF(0, 0, kPitchPictureWidth, kPitchPictureHeight), Qt::white);
        drawPitchLines(painter);
        painter.restore();
        return;
    }
    const qreal ratio = painter.device()->devicePixelRatioF();
    // A target of 300 x 450 at ratio 1.5 needs 450 x 675 device pixels. One pixmap is kept, so
    // painting two sizes in turn through the same object redraws the pitch every time.
    const QSize devicePixels = (target.size() * ratio).toSize();
    if (m_picture.size() != devicePixels || m_picture.devicePixelRatio() != ratio) {
        QImage drawn(devicePixels, QImage::Format_RGB32);
        drawn.fill(Qt::white);
        QPainter pitch(&drawn);
        // Scaled by the rounded pixel size, not the target's, so the pitch fills the image
        // exactly.
        pitch.scale(qreal(devicePixels.width()) / kPitchPictureWidth,
                    qreal(devicePixels.height()) / kPitchPictureHeight);
        drawPitchLines(pitch);
        // The painter must let go of the image before it is moved into the pixmap.
        pitch.end();
        m_picture = QPixmap::fromImage(std::move(drawn));
        // With the ratio set, the pixmap covers the target's logical size instead of its device
        // pixel count.
        m_picture.setDevicePixelRatio(ratio);
    }
    painter.drawPixmap(target.topLeft(), m_picture);
}
