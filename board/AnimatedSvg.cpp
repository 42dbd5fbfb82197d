#include "board/AnimatedSvg.h"

#include "board/AnimationFrames.h"
#include "board/BallItem.h"
#include "board/BoardView.h"
#include "board/BoardWindow.h"
#include "model/Motion.h"
#include "widgets/VectorWriter.h"

#include <QGraphicsItem>
#include <QHash>
#include <QPainter>
#include <QRegularExpression>
#include <QScopeGuard>
#include <algorithm>
#include <cmath>

namespace {

const QString kEasing = QStringLiteral("0.42 0 0.58 1");

QString number(double value) {
    const double rounded = std::round(value * 100) / 100;
    static const QRegularExpression trailingZeros(QStringLiteral(R"(\.?0+$)"));
    return QString::number(rounded == 0 ? 0.0 : rounded, 'f', 2).remove(trailingZeros);
}

// The generator's markup without what changes nothing: the groups it opens at every change of pen or brush,
// drawn with or not; the font of groups, whose texts carry their own; the default vector effect; path
// coordinates past a tenth of a unit.
// A long path drawn again (a text's outline, then its letters) is written once and used again by its id.
QString reusedPaths(const QString& markup, const QString& prefix) {
    static const QRegularExpression longPath(
        QStringLiteral(R"re(<path( fill-rule="\w+")? d="([^"]{200,})"/>)re"));
    QHash<QString, QString> ids;
    QString shorter;
    qsizetype done = 0;
    for (auto match = longPath.globalMatch(markup); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        shorter += QStringView(markup).mid(done, found.capturedStart() - done);
        const QString data = found.captured(2);
        if (const auto seen = ids.constFind(data); seen != ids.constEnd()) {
            shorter += QStringLiteral("<use xlink:href=\"#%1\"/>").arg(*seen);
        } else {
            const QString id = prefix + QStringLiteral("trace-%1").arg(ids.size() + 1);
            ids.insert(data, id);
            shorter += QStringLiteral("<path id=\"%1\"%2 d=\"%3\"/>").arg(id, found.captured(1), data);
        }
        done = found.capturedEnd();
    }
    shorter += QStringView(markup).mid(done);
    return shorter;
}

QString compacted(QString markup) {
    static const QRegularExpression emptyGroup(QStringLiteral(R"(<g [^>]*>\s*</g>\s*)"));
    static const QRegularExpression groupFont(QStringLiteral(
        R"(\s*font-family="[^"]*" font-size="[^"]*" font-weight="[^"]*" font-style="[^"]*"\s*\n>)"));
    static const QRegularExpression pathData(QStringLiteral(R"re(( d| points)="([^"]*)")re"));
    static const QRegularExpression fineDigits(QStringLiteral(R"((\.\d)\d+)"));
    markup.remove(emptyGroup);
    markup.replace(groupFont, QStringLiteral(">"));
    markup.remove(QStringLiteral(" vector-effect=\"none\""));
    markup.remove(QStringLiteral("<defs>\n</defs>\n"));
    QString shorter;
    qsizetype done = 0;
    for (auto match = pathData.globalMatch(markup); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        shorter += QStringView(markup).mid(done, found.capturedStart(2) - done);
        shorter += found.captured(2).replace(fineDigits, QStringLiteral("\\1"));
        done = found.capturedEnd(2);
    }
    shorter += QStringView(markup).mid(done);
    return shorter;
}

// The things on the board drawn alone over a transparent ground (or the pitch alone, with none), as the
// inner markup of an SVG picture; the ids it defines are made its own by prefix.
QString drawnAlone(AnimationFrames& frames, QGraphicsScene& scene, const std::vector<QGraphicsItem*>& shown,
                   const QString& prefix) {
    std::vector<QGraphicsItem*> hidden;
    for (QGraphicsItem* item : scene.items())
        if (!item->parentItem() && item->isVisible() &&
            std::find(shown.begin(), shown.end(), item) == shown.end()) {
            hidden.push_back(item);
            item->setVisible(false);
        }
    auto& board = static_cast<BoardScene&>(scene);
    board.setBackgroundShown(shown.empty());
    const auto back = qScopeGuard([&] {
        board.setBackgroundShown(true);
        for (QGraphicsItem* item : hidden)
            item->setVisible(true);
    });
    const QByteArray bytes =
        svgBytes(frames.size(), QString(), [&frames](QPainter& painter) { frames.paint(painter, true); });
    QString markup = QString::fromUtf8(bytes);
    const qsizetype start = markup.indexOf(QStringLiteral("</desc>"));
    const qsizetype end = markup.lastIndexOf(QStringLiteral("</svg>"));
    markup = markup.mid(start + 7, end - start - 7).trimmed();
    markup.replace(QStringLiteral("id=\""), QStringLiteral("id=\"%1").arg(prefix));
    markup.replace(QStringLiteral("url(#"), QStringLiteral("url(#%1").arg(prefix));
    markup.replace(QStringLiteral("href=\"#"), QStringLiteral("href=\"#%1").arg(prefix));
    return reusedPaths(compacted(markup), prefix);
}

// Values that hold from one key time to the next, one per phase: what a group shows during each step.
QString visibilityAnimation(const std::vector<bool>& shownInPhase, double seconds, const QString& keyTimes) {
    QStringList values;
    for (bool shown : shownInPhase)
        values.append(shown ? QStringLiteral("visible") : QStringLiteral("hidden"));
    return QStringLiteral(
               "<animate attributeName=\"visibility\" calcMode=\"discrete\" begin=\"0s\" dur=\"%1s\" "
               "fill=\"freeze\" keyTimes=\"%2\" values=\"%3\"/>\n")
        .arg(number(seconds), keyTimes, values.join(u';'));
}

struct Thing {
    Holder holder;
    int slot;
    PlayerMarkerItem* marker;
};

// The place of a thing in phase k, if it is in it.
std::optional<PitchPoint> placeOf(const Phase& phase, const Thing& thing) {
    const auto at = [](const PitchPlace& place) {
        return PitchPoint{double(place.xPercent), double(place.yPercent)};
    };
    if (thing.holder == Holder::Ball)
        return phase.ball ? std::optional(at(*phase.ball)) : std::nullopt;
    const std::vector<PitchPlace>& places = thing.holder == Holder::Ours ? phase.ours : phase.opponents;
    return thing.slot < int(places.size()) ? std::optional(at(places[std::size_t(thing.slot)]))
                                           : std::nullopt;
}

// The points a thing goes through in each step; a ball away in a phase is hidden, and where it goes then
// is not seen.
std::vector<std::vector<PitchPoint>> stepsOf(const std::vector<Phase>& phases, const Thing& thing) {
    std::vector<std::vector<PitchPoint>> steps;
    std::optional<PitchPoint> last;
    for (std::size_t k = 0; k < phases.size(); ++k)
        if ((last = placeOf(phases[k], thing)))
            break;
    for (std::size_t k = 0; k + 1 < phases.size(); ++k) {
        const std::optional<PitchPoint> from = placeOf(phases[k], thing);
        const std::optional<PitchPoint> to = placeOf(phases[k + 1], thing);
        if (from && to)
            steps.push_back(stepPath(phases[k], phases[k + 1], thing.holder, thing.slot));
        else if (from)
            steps.push_back({*from});
        else
            steps.push_back({*last, to.value_or(*last)});
        last = steps.back().back();
    }
    return steps;
}

} // namespace

namespace {

// Where a marker stands in the animation's pixels, from where it stands on the board at home.
PitchPoint offsetFrom(QPointF home, PitchPoint place, const AnimationFrames& frames, double discWidth) {
    const QRect frame = frames.source();
    const double x = frame.width() * place.x / 100.0 + frame.x() - discWidth / 2;
    const double y = frame.height() * place.y / 100.0 + frame.y() - discWidth / 2;
    return {(x - home.x()) * frames.scale(), (y - home.y()) * frames.scale()};
}

double hundredths(double value) {
    return std::round(value * 100) / 100;
}

// The motion of a thing over the whole playback, or nothing when it never moves. The path's points are
// rounded as written, and the lengths measured between them as written, so that a viewer finds the same
// shares of the length.
QString motion(const std::vector<std::vector<PitchPoint>>& steps, QPointF home, const AnimationFrames& frames,
               double discWidth, const QString& keyTimes) {
    std::vector<PitchPoint> points;
    std::vector<double> stepEnds;
    double length = 0;
    for (const std::vector<PitchPoint>& step : steps) {
        for (const PitchPoint& place : step) {
            const PitchPoint exact = offsetFrom(home, place, frames, discWidth);
            const PitchPoint point{hundredths(exact.x), hundredths(exact.y)};
            if (!points.empty() && point.x == points.back().x && point.y == points.back().y)
                continue;
            if (!points.empty())
                length += std::hypot(point.x - points.back().x, point.y - points.back().y);
            points.push_back(point);
        }
        stepEnds.push_back(length);
    }
    // Points on the straight line from the last point written to the next add nothing to the path or its
    // length: they are left out.
    const auto offLine = [](PitchPoint a, PitchPoint b, PitchPoint c) {
        const double cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        const double dot = (b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y);
        return dot <= 0 || std::abs(cross) > 0.02 * std::hypot(c.x - a.x, c.y - a.y);
    };
    QString path;
    std::size_t written = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        bool needed = i == 0 || i + 1 == points.size();
        for (std::size_t j = written + 1; !needed && j <= i; ++j)
            needed = offLine(points[written], points[j], points[i + 1]);
        if (!needed)
            continue;
        path += (i ? u'L' : u'M') + number(points[i].x) + u' ' + number(points[i].y);
        written = i;
    }
    if (length <= 0)
        return {};
    QStringList keyPoints{QStringLiteral("0")};
    for (std::size_t k = 0; k < stepEnds.size(); ++k)
        keyPoints.append(k + 1 == stepEnds.size() ? QStringLiteral("1")
                                                  : QString::number(stepEnds[k] / length, 'f', 6));
    QStringList splines;
    for (std::size_t k = 0; k < steps.size(); ++k)
        splines.append(kEasing);
    return QStringLiteral("<animateMotion begin=\"0s\" dur=\"%1s\" fill=\"freeze\" calcMode=\"spline\" "
                          "keyTimes=\"%2\" keyPoints=\"%3\" keySplines=\"%4\" path=\"%5\"/>\n")
        .arg(number(frames.seconds()), keyTimes, keyPoints.join(u';'), splines.join(u';'), path);
}

// Ours, the opponents and the ball, with their markers, in the order the board stacks them.
std::vector<Thing> thingsOf(const BoardWindow& form, const std::vector<Phase>& phases) {
    std::vector<Thing> things;
    for (std::size_t j = 0; j < phases[0].ours.size() && j < form.markers.size(); ++j)
        things.push_back({Holder::Ours, int(j), form.markers[j]});
    for (std::size_t i = 0; i < phases[0].opponents.size() && i < form.opponentMarkers.size(); ++i)
        things.push_back({Holder::Opponent, int(i), form.opponentMarkers[i]});
    if (std::any_of(phases.begin(), phases.end(), [](const Phase& phase) { return phase.ball.has_value(); }))
        things.push_back({Holder::Ball, 0, form.ballMarker});
    std::stable_sort(things.begin(), things.end(),
                     [](const Thing& a, const Thing& b) { return a.marker->zValue() < b.marker->zValue(); });
    return things;
}

QString thingId(const Thing& thing) {
    switch (thing.holder) {
    case Holder::Ours:
        return QStringLiteral("joueur-%1").arg(thing.slot + 1);
    case Holder::Opponent:
        return QStringLiteral("adversaire-%1").arg(thing.slot + 1);
    default:
        return QStringLiteral("ballon");
    }
}

} // namespace

QByteArray animatedSvg(AnimationFrames& frames, const QString& title) {
    BoardWindow& form = frames.board();
    QGraphicsScene& scene = *form.boardView->scene();
    const std::vector<Phase>& phases = frames.phases();
    const int count = int(phases.size());
    QStringList times;
    for (int k = 0; k < count && count > 1; ++k)
        times.append(QString::number(double(k) / (count - 1), 'g', 6));
    const QString keyTimes = times.join(u';');
    // Shown in the phases of shownIn, or in every phase.
    const auto group = [&](const QString& id, const std::vector<bool>& shownIn, const QString& inside) {
        const bool always = std::all_of(shownIn.begin(), shownIn.end(), [](bool shown) { return shown; });
        if (always || count == 1)
            return QStringLiteral("<g id=\"%1\">\n%2</g>\n").arg(id, inside);
        return QStringLiteral("<g id=\"%1\" visibility=\"%2\">\n%3%4</g>\n")
            .arg(id, shownIn[0] ? QStringLiteral("visible") : QStringLiteral("hidden"),
                 visibilityAnimation(shownIn, frames.seconds(), keyTimes), inside);
    };

    frames.layOutPhase(0);
    QString body = drawnAlone(frames, scene, {}, QStringLiteral("terrain-"));
    for (int k = 0; k < count; ++k) {
        frames.layOutPhase(k);
        const std::vector<QGraphicsObject*>& drawn = form.boardView->drawings();
        if (drawn.empty())
            continue;
        std::vector<bool> shownIn(std::size_t(count), false);
        shownIn[std::size_t(k)] = true;
        const QString id = QStringLiteral("dessins-phase-%1").arg(k + 1);
        body +=
            group(id, shownIn, drawnAlone(frames, scene, {drawn.begin(), drawn.end()}, id + u'-') + u'\n');
    }
    for (const Thing& thing : thingsOf(form, phases)) {
        std::vector<bool> shownIn;
        for (const Phase& phase : phases)
            shownIn.push_back(placeOf(phase, thing).has_value());
        frames.layOutPhase(int(std::find(shownIn.begin(), shownIn.end(), true) - shownIn.begin()));
        const QPointF home = thing.marker->pos();
        const QString id = thingId(thing);
        const QString moving = count > 1 ? motion(stepsOf(phases, thing), home, frames,
                                                  thing.marker->layout().markerSize.width(), keyTimes)
                                         : QString();
        body += group(id, shownIn, moving + drawnAlone(frames, scene, {thing.marker}, id + u'-') + u'\n');
    }

    const QSize size = frames.size();
    const QString document =
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
            "version=\"1.1\" width=\"%1px\" height=\"%2px\" viewBox=\"0 0 %1 "
            "%2\">\n<title>%3</title>\n%4</svg>\n")
            .arg(size.width())
            .arg(size.height())
            .arg(title.toHtmlEscaped(), body);
    return document.toUtf8();
}
