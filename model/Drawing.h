#pragma once

// What the coach draws on a phase of play: arrows (runs, passes, dribbles), zones, texts and cones. Each
// phase holds its own drawings (Phase::drawings); the look of each kind of arrow is the tactic's
// (TacticAdditions::drawingStyles).
//
// Places are in percent of the pitch picture, as players' places, but with decimals: x from the left
// touchline, y from the top. The file keeps them to the hundredth; a tactic holds them so.

#include <QJsonObject>
#include <QString>
#include <QtGlobal>
#include <array>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

struct Phase;

// A colour with its opacity, 0xAARRGGBB (the layout of Qt's QRgb).
using Argb = quint32;

struct PitchPoint {
    double x = 50;
    double y = 50;
    friend bool operator==(const PitchPoint&, const PitchPoint&) = default;
};

enum class ArrowKind { Run, Pass, Dribble };
inline constexpr std::array<ArrowKind, 3> kArrowKinds{ArrowKind::Run, ArrowKind::Pass, ArrowKind::Dribble};

// What an end of an arrow may be attached to: one of our players or of the opponents by slot (0 to 10,
// the goalkeeper first), or the ball.
enum class Holder { Nobody, Ours, Opponent, Ball };

// One end of an arrow. Attached, it stands where what it is attached to stands in the phase; place is where
// that was when last seen, and where the end stays once what it followed is gone.
struct ArrowEnd {
    PitchPoint place;
    Holder holder = Holder::Nobody;
    // The player's slot; 0 when the holder is nobody or the ball.
    int slot = 0;
    friend bool operator==(const ArrowEnd&, const ArrowEnd&) = default;
};

struct Arrow {
    ArrowKind kind = ArrowKind::Pass;
    ArrowEnd from;
    ArrowEnd to;
    // The control point of a curved arrow (a quadratic Bézier curve); none for a straight one.
    std::optional<PitchPoint> control;
    // Its own colour, which wins over its kind's.
    std::optional<Argb> colour;
    friend bool operator==(const Arrow&, const Arrow&) = default;
};

enum class ZoneShape { Rectangle, Ellipse };

// A zone between two opposite corners; an ellipse fills the rectangle they make.
struct Zone {
    ZoneShape shape = ZoneShape::Rectangle;
    PitchPoint from;
    PitchPoint to;
    Argb fill = 0x402E6FD8u;
    Argb outline = 0xFF2E6FD8u;
    friend bool operator==(const Zone&, const Zone&) = default;
};

// A text written on the pitch, centred on its place; without a colour of its own it is near black.
inline constexpr Argb kDefaultLabelColour = 0xFF202020u;
struct TextLabel {
    PitchPoint place;
    QString text;
    std::optional<Argb> colour;
    friend bool operator==(const TextLabel&, const TextLabel&) = default;
};

struct Cone {
    PitchPoint place;
    friend bool operator==(const Cone&, const Cone&) = default;
};

struct DrawnItem {
    std::variant<Arrow, Zone, TextLabel, Cone> shape;
    // The item's object as the file held it: the members this version does not know are written back.
    QJsonObject kept;
    // The same drawing: the kept members are not compared.
    friend bool operator==(const DrawnItem& a, const DrawnItem& b) { return a.shape == b.shape; }
};

enum class LineStyle { Solid, Dashed, Wavy };

// How the arrows of one kind are drawn. The width is in thousandths of the pitch picture's width.
struct ArrowStyle {
    LineStyle line = LineStyle::Solid;
    Argb colour = 0xFFFFFFFFu;
    int width = 6;
    friend bool operator==(const ArrowStyle&, const ArrowStyle&) = default;
};

inline constexpr int kThinnestArrow = 1;
inline constexpr int kWidestArrow = 50;

// A run: dashed, blue; a pass: solid, black; a dribble: wavy, orange; all 6 thousandths wide: each reads
// on the white pitch.
ArrowStyle defaultArrowStyle(ArrowKind kind);

// The look of the three kinds of arrows in a tactic, by default defaultArrowStyle's.
struct DrawingStyles {
    std::array<ArrowStyle, 3> arrows{defaultArrowStyle(ArrowKind::Run), defaultArrowStyle(ArrowKind::Pass),
                                     defaultArrowStyle(ArrowKind::Dribble)};

    const ArrowStyle& of(ArrowKind kind) const { return arrows[static_cast<std::size_t>(kind)]; }
    ArrowStyle& of(ArrowKind kind) { return arrows[static_cast<std::size_t>(kind)]; }
    friend bool operator==(const DrawingStyles&, const DrawingStyles&) = default;
};

// The arrow's own colour, or its kind's.
Argb arrowColour(const Arrow& arrow, const DrawingStyles& styles);

// No phase holds more drawings, no text is longer (in UTF-16 code units).
inline constexpr int kMostDrawings = 500;
inline constexpr int kLongestDrawnText = 200;
// A place stands in the pitch picture or a little beyond its edges, a control point further out.
inline constexpr double kPlaceMin = -10;
inline constexpr double kPlaceMax = 110;
inline constexpr double kControlMin = -50;
inline constexpr double kControlMax = 150;

// « Course », « Passe », « Conduite ».
QString arrowKindName(ArrowKind kind);

// The place of what the end is attached to in phase; none when it is attached to nothing or to what the
// phase does not hold.
std::optional<PitchPoint> holderPlace(const ArrowEnd& end, const Phase& phase);
// Where the end stands in phase: where what it is attached to stands, or its stored place.
PitchPoint endPlace(const ArrowEnd& end, const Phase& phase);

// The phase's drawings made to fit its places: every place rounded to the hundredth; an end attached to a
// player, an opponent or the ball that the phase does not hold (they were removed, the ball taken off) is
// let go at its stored place; the other attached ends store the place they follow; an arrow left with both
// ends free at the same place no longer shows and is removed.
void fitDrawings(Phase& phase);

// Why an item cannot be kept, in French: a place out of range, an arrow whose ends are the same, an
// end attached to a slot no tactic has, a text that is too long, a line too thin or too wide; empty when
// it can.
QString drawingFault(const DrawnItem& item);
// Raises KalvorinError with the fault of the first item that has one, or when there are more than
// kMostDrawings.
void checkDrawings(const std::vector<DrawnItem>& items);

// How the board names a player or an opponent (by slot) in the name of an arrow: his number, his name.
using HolderNamer = std::function<QString(Holder holder, int slot)>;

// The item's name for a screen reader: « Passe de 8 vers 10 », « Course de Mbappé », « Conduite du
// ballon », « Zone rectangulaire », « Zone ovale », « Texte « Pressing ici » », « Cône ».
QString accessibleName(const DrawnItem& item, const HolderNamer& nameOf);
