#include "board/DrawnItemPainting.h"

#include "board/DrawnLabel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// A player's disc is a tenth of the frame's width across, the ball half as much; an attached end stops this
// far outside them.
constexpr double kDiscRadius = 0.05;
constexpr double kBallRadius = 0.025;
constexpr double kEndClearance = 0.01;
// The narrowest line a click hits, in pixels.
constexpr double kThinnestHit = 10;
const QColor kConeOrange(0xFF, 0x7A, 0x00);
const QColor kLegendGrass(0x2E, 0x7D, 0x32);

QPointF framePoint(const QRectF& frame, PitchPoint place) {
    return {frame.x() + frame.width() * place.x / 100, frame.y() + frame.height() * place.y / 100};
}

double lengthOf(QPointF v) {
    return std::hypot(v.x(), v.y());
}

QPointF unit(QPointF v) {
    const double length = lengthOf(v);
    return length > 1e-9 ? v / length : QPointF(1, 0);
}

// A quadratic Bézier curve; a straight line has its control point halfway and is written as a line.
struct Curve {
    QPointF p0;
    QPointF p1;
    QPointF p2;
    bool straight = true;

    QPointF at(double t) const {
        const double u = 1 - t;
        return u * u * p0 + 2 * u * t * p1 + t * t * p2;
    }
    QPointF tangent(double t) const { return 2 * (1 - t) * (p1 - p0) + 2 * t * (p2 - p1); }
    // The same curve from t0 to t1.
    Curve part(double t0, double t1) const {
        const QPointF control =
            (1 - t0) * (1 - t1) * p0 + ((1 - t0) * t1 + t0 * (1 - t1)) * p1 + t0 * t1 * p2;
        return {at(t0), control, at(t1), straight};
    }
    QPainterPath path() const {
        QPainterPath path(p0);
        if (straight)
            path.lineTo(p2);
        else
            path.quadTo(p1, p2);
        return path;
    }
};

// Distances along a curve, from a table of short chords: a pixel's precision on any curve of the pitch.
class CurveWalk {
public:
    explicit CurveWalk(const Curve& curve) : m_curve(curve) {
        m_lengths.reserve(kSteps + 1);
        m_lengths.push_back(0);
        for (int i = 1; i <= kSteps; ++i)
            m_lengths.push_back(m_lengths.back() +
                                lengthOf(curve.at(double(i) / kSteps) - curve.at(double(i - 1) / kSteps)));
    }

    double length() const { return m_lengths.back(); }

    // The parameter of the point that far from the start, within the curve.
    double tAt(double distance) const {
        if (distance <= 0 || length() <= 0)
            return 0;
        if (distance >= length())
            return 1;
        const auto above = std::upper_bound(m_lengths.begin(), m_lengths.end(), distance);
        const int i = int(above - m_lengths.begin()) - 1;
        const double chord = m_lengths[i + 1] - m_lengths[i];
        const double within = chord > 0 ? (distance - m_lengths[i]) / chord : 0;
        return (i + within) / kSteps;
    }

    QPointF pointAt(double distance) const { return m_curve.at(tAt(distance)); }
    QPointF directionAt(double distance) const {
        const QPointF tangent = m_curve.tangent(tAt(distance));
        return unit(lengthOf(tangent) > 1e-9 ? tangent : m_curve.p2 - m_curve.p0);
    }
    Curve between(double from, double to) const { return m_curve.part(tAt(from), tAt(to)); }

private:
    static constexpr int kSteps = 128;
    Curve m_curve;
    std::vector<double> m_lengths;
};

// The sizes of one kind of arrow on a frame of that width.
struct ArrowLook {
    LineStyle line = LineStyle::Solid;
    double pen = 1;
    double headLength = 1;
    double headHalfWidth = 1;
    double amplitude = 0;
    double wavelength = 1;

    ArrowLook(const ArrowStyle& style, double frameWidth)
        : line(style.line), pen(std::max(1.0, frameWidth * style.width / 1000)),
          headLength(std::max(5 * pen, frameWidth * 0.03)), headHalfWidth(headLength / 2),
          amplitude(style.line == LineStyle::Wavy ? 2.5 * pen : 0), wavelength(12 * pen) {}

    // How wide the painted line is across.
    double lineSpan() const { return pen + 2 * amplitude; }
};

// An arrow in pixels: its centre line from start to tip, and the way the head points.
struct ArrowPlacement {
    Curve centre;
    QPointF direction;
};

double endClearance(const ArrowEnd& end, const Phase& phase, double frameWidth) {
    if (!holderPlace(end, phase))
        return 0;
    switch (end.holder) {
    case Holder::Ours:
    case Holder::Opponent:
        return frameWidth * (kDiscRadius + kEndClearance);
    case Holder::Ball:
        return frameWidth * (kBallRadius + kEndClearance);
    case Holder::Nobody:
        break;
    }
    return 0;
}

ArrowPlacement placeArrow(const Arrow& arrow, const Phase& phase, const QRectF& frame) {
    const QPointF start = framePoint(frame, endPlace(arrow.from, phase));
    const QPointF end = framePoint(frame, endPlace(arrow.to, phase));
    const Curve whole{start, arrow.control ? framePoint(frame, *arrow.control) : (start + end) / 2, end,
                      !arrow.control};
    const CurveWalk walk(whole);
    const double half = walk.length() / 2;
    const double startCut = std::min(endClearance(arrow.from, phase, frame.width()), half);
    const double endCut = std::min(endClearance(arrow.to, phase, frame.width()), half);
    const double tipT = walk.tAt(walk.length() - endCut);
    const QPointF tangent = whole.tangent(tipT);
    return {whole.part(walk.tAt(startCut), tipT), unit(lengthOf(tangent) > 1e-9 ? tangent : end - start)};
}

QPolygonF arrowHead(const ArrowPlacement& placed, const ArrowLook& look) {
    const QPointF tip = placed.centre.p2;
    const QPointF back = tip - placed.direction * look.headLength;
    const QPointF across(-placed.direction.y() * look.headHalfWidth,
                         placed.direction.x() * look.headHalfWidth);
    return QPolygonF{{tip, back + across, back - across}};
}

// The wavy line: a sine wave across the curve that comes back to it half a wavelength before its end, and
// follows it from there.
QPainterPath waveAlong(const Curve& curve, const ArrowLook& look) {
    const CurveWalk walk(curve);
    const double length = walk.length();
    const double waving = std::max(0.0, length - look.wavelength / 2);
    const int halfWaves = int(waving / (look.wavelength / 2));
    const double halfWave = halfWaves > 0 ? waving / halfWaves : look.wavelength / 2;
    const double step = std::max(0.25, halfWave / 8);
    QPainterPath path(curve.p0);
    for (double s = step; s < length + step / 2; s += step) {
        const double at = std::min(s, length);
        const double offset =
            at < halfWaves * halfWave ? look.amplitude * std::sin(std::numbers::pi * at / halfWave) : 0;
        const QPointF direction = walk.directionAt(at);
        path.lineTo(walk.pointAt(at) + QPointF(-direction.y(), direction.x()) * offset);
    }
    return path;
}

void paintArrowPlaced(QPainter& painter, const ArrowPlacement& placed, const ArrowLook& look,
                      const QColor& colour) {
    const CurveWalk walk(placed.centre);
    // The line goes into the head but not to its tip, which stays sharp.
    const double lineLength = walk.length() - look.headLength * 0.7;
    if (lineLength > 0) {
        const Curve line = walk.between(0, lineLength);
        // A wave and the dashes of a curve are made of short segments that barely turn: a bevel between two
        // of them looks as a round join does, and costs half as much to fill.
        QPen pen(colour, look.pen, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin);
        if (look.line == LineStyle::Dashed) {
            pen.setCapStyle(Qt::FlatCap);
            pen.setDashPattern({3, 2});
        }
        painter.strokePath(look.line == LineStyle::Wavy ? waveAlong(line, look) : line.path(), pen);
    }
    QPainterPath head;
    head.addPolygon(arrowHead(placed, look));
    head.closeSubpath();
    painter.fillPath(head, colour);
}

QRectF zoneRect(const Zone& zone, const QRectF& frame) {
    return QRectF(framePoint(frame, zone.from), framePoint(frame, zone.to)).normalized();
}

QPainterPath zonePath(const Zone& zone, const QRectF& frame) {
    QPainterPath path;
    if (zone.shape == ZoneShape::Ellipse)
        path.addEllipse(zoneRect(zone, frame));
    else
        path.addRect(zoneRect(zone, frame));
    return path;
}

double zoneOutlineWidth(const QRectF& frame) {
    return std::max(1.0, frame.width() * 0.004);
}

double coneSize(const QRectF& frame) {
    return frame.width() * 0.025;
}

// A triangle as wide as it is high, centred on the cone's place, and the band across its middle.
QPolygonF conePolygon(const Cone& cone, const QRectF& frame, double fromTop = 0, double toTop = 1) {
    const double size = coneSize(frame);
    const QPointF centre = framePoint(frame, cone.place);
    const double top = centre.y() - size / 2;
    const auto halfWidthAt = [size](double depth) { return depth * size / 2; };
    if (fromTop <= 0)
        return QPolygonF{{QPointF(centre.x(), top),
                          QPointF(centre.x() + halfWidthAt(toTop), top + size * toTop),
                          QPointF(centre.x() - halfWidthAt(toTop), top + size * toTop)}};
    return QPolygonF{{QPointF(centre.x() - halfWidthAt(fromTop), top + size * fromTop),
                      QPointF(centre.x() + halfWidthAt(fromTop), top + size * fromTop),
                      QPointF(centre.x() + halfWidthAt(toTop), top + size * toTop),
                      QPointF(centre.x() - halfWidthAt(toTop), top + size * toTop)}};
}

double coneOutlineWidth(const QRectF& frame) {
    return std::max(1.0, coneSize(frame) * 0.06);
}

QPainterPath closedPolygon(const QPolygonF& polygon) {
    QPainterPath path;
    path.addPolygon(polygon);
    path.closeSubpath();
    return path;
}

// What a click on an arrow hits: its line, widened to be easy to hit, and its head.
std::pair<QPainterPath, QPainterPath> arrowLineAndHead(const Arrow& arrow, const Phase& phase,
                                                       const DrawingStyles& styles, const QRectF& frame) {
    const ArrowPlacement placed = placeArrow(arrow, phase, frame);
    const ArrowLook look(styles.of(arrow.kind), frame.width());
    QPainterPathStroker stroker;
    stroker.setWidth(std::max(kThinnestHit, look.lineSpan()));
    return {stroker.createStroke(placed.centre.path()), closedPolygon(arrowHead(placed, look))};
}

QPainterPath arrowShape(const Arrow& arrow, const Phase& phase, const DrawingStyles& styles,
                        const QRectF& frame) {
    const auto [line, head] = arrowLineAndHead(arrow, phase, styles, frame);
    return line.united(head);
}

// The bounds of arrowShape without uniting the two paths, which costs more than the rest of laying it out.
QRectF arrowShapeBounds(const Arrow& arrow, const Phase& phase, const DrawingStyles& styles,
                        const QRectF& frame) {
    const auto [line, head] = arrowLineAndHead(arrow, phase, styles, frame);
    return line.boundingRect() | head.boundingRect();
}

// How far paint may go outside an item's shape: half a line and a pixel of antialiasing.
double paintMargin(const DrawnItem& item, const DrawingStyles& styles, const QRectF& frame) {
    if (const auto* arrow = std::get_if<Arrow>(&item.shape))
        return ArrowLook(styles.of(arrow->kind), frame.width()).pen / 2 + 1;
    if (std::holds_alternative<Zone>(item.shape))
        return zoneOutlineWidth(frame) / 2 + 1;
    if (std::holds_alternative<Cone>(item.shape))
        return coneOutlineWidth(frame) / 2 + 1;
    return 1;
}

} // namespace

QPainterPath arrowCentreLine(const Arrow& arrow, const Phase& phase, const QRectF& frame) {
    return placeArrow(arrow, phase, frame).centre.path();
}

void paintDrawnItem(QPainter& painter, const DrawnItem& item, const Phase& phase, const DrawingStyles& styles,
                    const QRectF& frame) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (const auto* arrow = std::get_if<Arrow>(&item.shape)) {
        paintArrowPlaced(painter, placeArrow(*arrow, phase, frame),
                         ArrowLook(styles.of(arrow->kind), frame.width()),
                         QColor::fromRgba(arrowColour(*arrow, styles)));
    } else if (const auto* zone = std::get_if<Zone>(&item.shape)) {
        const QPainterPath path = zonePath(*zone, frame);
        painter.fillPath(path, QColor::fromRgba(zone->fill));
        painter.strokePath(path, QPen(QColor::fromRgba(zone->outline), zoneOutlineWidth(frame)));
    } else if (const auto* label = std::get_if<TextLabel>(&item.shape)) {
        paintDrawnLabel(painter, *label, frame);
    } else if (const auto* cone = std::get_if<Cone>(&item.shape)) {
        const QPainterPath body = closedPolygon(conePolygon(*cone, frame));
        painter.fillPath(body, kConeOrange);
        painter.fillPath(closedPolygon(conePolygon(*cone, frame, 0.42, 0.64)), Qt::white);
        painter.strokePath(body, QPen(QColor(0x5A, 0x28, 0x00), coneOutlineWidth(frame), Qt::SolidLine,
                                      Qt::FlatCap, Qt::MiterJoin));
    }
    painter.restore();
}

QPainterPath drawnItemShape(const DrawnItem& item, const Phase& phase, const DrawingStyles& styles,
                            const QRectF& frame) {
    if (const auto* arrow = std::get_if<Arrow>(&item.shape))
        return arrowShape(*arrow, phase, styles, frame);
    if (const auto* zone = std::get_if<Zone>(&item.shape))
        return zonePath(*zone, frame);
    QPainterPath shape;
    if (const auto* label = std::get_if<TextLabel>(&item.shape))
        shape.addRect(drawnLabelBox(*label, frame));
    else if (const auto* cone = std::get_if<Cone>(&item.shape))
        shape = closedPolygon(conePolygon(*cone, frame));
    return shape;
}

QRectF drawnItemBounds(const DrawnItem& item, const Phase& phase, const DrawingStyles& styles,
                       const QRectF& frame) {
    const double margin = paintMargin(item, styles, frame);
    const auto* arrow = std::get_if<Arrow>(&item.shape);
    const QRectF shape = arrow ? arrowShapeBounds(*arrow, phase, styles, frame)
                               : drawnItemShape(item, phase, styles, frame).boundingRect();
    return shape.isNull() ? QRectF() : shape.adjusted(-margin, -margin, margin, margin);
}

namespace {

// The kinds listed, each once, in the order of kArrowKinds.
std::vector<ArrowKind> legendKinds(const std::vector<ArrowKind>& kinds) {
    std::vector<ArrowKind> rows;
    for (ArrowKind kind : kArrowKinds)
        if (std::ranges::find(kinds, kind) != kinds.end())
            rows.push_back(kind);
    return rows;
}

struct LegendRows {
    double rowHeight;
    double sampleWidth;
    double gap;

    explicit LegendRows(const QFontMetricsF& metrics)
        : rowHeight(metrics.height() * 1.6), sampleWidth(metrics.height() * 4), gap(metrics.height() * 0.6) {}
};

} // namespace

void paintArrowLegend(QPainter& painter, const std::vector<ArrowKind>& kinds, const DrawingStyles& styles,
                      const QRectF& area, const QFont& font) {
    const QFontMetricsF metrics(font, painter.device());
    const LegendRows rows(metrics);
    const double textHeight = metrics.height();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font);
    double top = area.top();
    for (ArrowKind kind : legendKinds(kinds)) {
        const QRectF strip(area.left(), top + rows.rowHeight * 0.1, rows.sampleWidth, rows.rowHeight * 0.8);
        painter.fillRect(strip, kLegendGrass);
        // The arrow as on a pitch twenty lines of text wide, its line no thicker than a quarter of a line.
        const ArrowStyle& style = styles.of(kind);
        const double frameWidth = std::min(20 * textHeight, textHeight * 250 / std::max(1, style.width));
        const double inset = textHeight * 0.3;
        const QPointF start(strip.left() + inset, strip.center().y());
        const QPointF end(strip.right() - inset, strip.center().y());
        paintArrowPlaced(painter, {Curve{start, (start + end) / 2, end, true}, QPointF(1, 0)},
                         ArrowLook(style, frameWidth), QColor::fromRgba(style.colour));
        painter.drawText(
            QRectF(strip.right() + rows.gap, top, area.right() - strip.right() - rows.gap, rows.rowHeight),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, arrowKindName(kind));
        top += rows.rowHeight;
    }
    painter.restore();
}

QSizeF arrowLegendSize(const std::vector<ArrowKind>& kinds, const QFont& font, QPaintDevice* device) {
    const std::vector<ArrowKind> shown = legendKinds(kinds);
    if (shown.empty())
        return {};
    const QFontMetricsF metrics(font, device);
    const LegendRows rows(metrics);
    double widest = 0;
    for (ArrowKind kind : shown)
        widest = std::max(widest, metrics.horizontalAdvance(arrowKindName(kind)));
    return {rows.sampleWidth + rows.gap + std::ceil(widest), rows.rowHeight * double(shown.size())};
}
