// MakeIcon: draws the program's icon, a red player disc on a green pitch, as SVG and as PNG sizes.
//
//   MakeIcon [folder]      (default: assets/icons)
//
// Both forms come from the same shapes below, so they look alike; the output is committed.

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <cstdio>

namespace {

// The icon on a 256 x 256 grid.
constexpr double kSize = 256;
const QColor kPitchGreen(0x2E, 0x8B, 0x57);
const QColor kLineWhite(0xFF, 0xFF, 0xFF);
const QColor kDiscRed(0xDC, 0x14, 0x3C);
const QColor kOutline(0x00, 0x00, 0x00);

// Measures in grid units, read by both paint and iconSvg, so a change here reaches both forms. The
// drawing order and the 8 unit inset of the halfway line are written out in each of them and must
// be changed together.
struct Shapes {
    QRectF pitch{16, 8, 224, 240};
    double pitchRadius = 28;
    double lineWidth = 8;
    // Centred across the pitch, 72 + 112 / 2 = 128, with its top on the pitch's top edge.
    QRectF box{72, 8, 112, 52};
    double halfwayY = 128;
    QPointF discCentre{128, 156};
    double discRadius = 56;
    double discOutline = 10;
};

void paint(QPainter& painter, double scale) {
    const Shapes s;
    painter.setRenderHint(QPainter::Antialiasing);
    // Everything below is in grid units, pen widths included: at 16 pixels the scale is 0.0625 and
    // the 8 unit lines become half a pixel wide.
    painter.scale(scale, scale);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kPitchGreen);
    painter.drawRoundedRect(s.pitch, s.pitchRadius, s.pitchRadius);
    painter.setPen(QPen(kLineWhite, s.lineWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(QPointF(s.pitch.left() + 8, s.halfwayY), QPointF(s.pitch.right() - 8, s.halfwayY));
    painter.drawRect(s.box);
    painter.setPen(QPen(kOutline, s.discOutline));
    painter.setBrush(kDiscRed);
    // The pen is centred on the ellipse's edge, so the radius is reduced by half the outline: 56 -
    // 5 = 51, and the ring covers 46 to 56. The disc comes last to cover the halfway line.
    painter.drawEllipse(s.discCentre, s.discRadius - s.discOutline / 2, s.discRadius - s.discOutline / 2);
}

QString iconSvg() {
    const Shapes s;
    const double r = s.discRadius - s.discOutline / 2;
    // Each arg fills every occurrence of the lowest marker left, so the calls must follow the
    // numbering. %8, %10 and %11 appear more than once and take one call each.
    return QStringLiteral(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 "
               "256\">\n"
               "  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\" fill=\"%6\"/>\n"
               "  <line x1=\"%7\" y1=\"%8\" x2=\"%9\" y2=\"%8\" stroke=\"%10\" stroke-width=\"%11\"/>\n"
               "  <rect x=\"%12\" y=\"%13\" width=\"%14\" height=\"%15\" fill=\"none\" stroke=\"%10\" "
               "stroke-width=\"%11\"/>\n"
               "  <circle cx=\"%16\" cy=\"%17\" r=\"%18\" fill=\"%19\" stroke=\"%20\" "
               "stroke-width=\"%21\"/>\n"
               "</svg>\n")
        .arg(s.pitch.x())
        .arg(s.pitch.y())
        .arg(s.pitch.width())
        .arg(s.pitch.height())
        .arg(s.pitchRadius)
        .arg(kPitchGreen.name())
        .arg(s.pitch.left() + 8)
        .arg(s.halfwayY)
        .arg(s.pitch.right() - 8)
        .arg(kLineWhite.name())
        .arg(s.lineWidth)
        .arg(s.box.x())
        .arg(s.box.y())
        .arg(s.box.width())
        .arg(s.box.height())
        .arg(s.discCentre.x())
        .arg(s.discCentre.y())
        .arg(r)
        .arg(kDiscRed.name())
        .arg(kOutline.name())
        .arg(s.discOutline);
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("assets/icons");
    QFile svg(folder + QStringLiteral("/kalvorin.svg"));
    // The folder is not created here; if it is missing, open fails and the program ends with 1.
    if (!svg.open(QIODevice::WriteOnly) || svg.write(iconSvg().toUtf8()) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(svg.fileName()));
        return 1;
    }
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paint(painter, size / kSize);
        // Ends painting before the image is saved; the painter itself lives until the end of the
        // loop body.
        painter.end();
        const QString path = folder + QStringLiteral("/kalvorin-%1.png").arg(size);
        if (!image.save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
