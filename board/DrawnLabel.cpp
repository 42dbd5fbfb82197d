#include "board/DrawnLabel.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

QFont labelFont(const QRectF& frame) {
    QFont font;
    font.setBold(true);
    font.setPixelSize(std::max(1, int(std::lround(frame.height() * 0.022))));
    return font;
}

double outlineWidth(const QFont& font) {
    return std::max(1.5, font.pixelSize() / 5.0);
}

QPointF centreOf(const TextLabel& label, const QRectF& frame) {
    return {frame.x() + frame.width() * label.place.x / 100,
            frame.y() + frame.height() * label.place.y / 100};
}

// A text laid out in one size, its ink centred on (0, 0); with, once a painter of pixels asked for it, its
// picture in one colour and one scale of device pixels to units.
struct LaidOutText {
    QPainterPath glyphs;
    QRectF box;
    double outline = 0;
    QImage picture;
    QPointF pictureCorner;
    QRgb pictureInk = 0;
    double pictureScale = 0;
};

// The texts last laid out. Their pictures stay within a budget, so that long texts on a large screen do not
// hold much memory.
struct KeptTexts {
    static constexpr qsizetype kMostTexts = 64;
    static constexpr qsizetype kMostPictureBytes = 16 << 20;
    QHash<QString, LaidOutText> texts;
    qsizetype pictureBytes = 0;
};

KeptTexts& keptTexts() {
    static KeptTexts kept;
    return kept;
}

LaidOutText layOut(const QString& text, const QFont& font) {
    LaidOutText laidOut;
    const QFontMetricsF metrics(font);
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i)
        laidOut.glyphs.addText(QPointF(-metrics.horizontalAdvance(lines[i]) / 2, i * metrics.lineSpacing()),
                               font, lines[i]);
    if (laidOut.glyphs.isEmpty())
        return laidOut;
    laidOut.glyphs.translate(-laidOut.glyphs.boundingRect().center());
    laidOut.outline = outlineWidth(font);
    laidOut.box = laidOut.glyphs.boundingRect().adjusted(-laidOut.outline, -laidOut.outline, laidOut.outline,
                                                         laidOut.outline);
    return laidOut;
}

LaidOutText& laidOut(const TextLabel& label, const QFont& font) {
    KeptTexts& kept = keptTexts();
    const QString key = QString::number(font.pixelSize()) + u'/' + label.text;
    auto found = kept.texts.find(key);
    if (found != kept.texts.end())
        return *found;
    if (kept.texts.size() >= KeptTexts::kMostTexts || kept.pictureBytes > KeptTexts::kMostPictureBytes) {
        kept.texts.clear();
        kept.pictureBytes = 0;
    }
    return *kept.texts.insert(key, layOut(label.text, font));
}

// Light around dark letters, dark around light ones.
QColor edgeAround(const QColor& ink) {
    return ink.lightness() < 128 ? QColor(255, 255, 255, 200) : QColor(0, 0, 0, 190);
}

void paintGlyphs(QPainter& painter, const QPainterPath& glyphs, const QColor& ink, double outline) {
    painter.strokePath(glyphs, QPen(edgeAround(ink), outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(glyphs, ink);
}

void makePicture(LaidOutText& text, const QColor& ink, double scale) {
    // A pixel more on each side for the antialiasing.
    const QRect pixels =
        QRectF(text.box.topLeft() * scale, text.box.size() * scale).toAlignedRect().adjusted(-1, -1, 1, 1);
    QImage picture(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(-pixels.topLeft());
    painter.scale(scale, scale);
    paintGlyphs(painter, text.glyphs, ink, text.outline);
    painter.end();
    picture.setDevicePixelRatio(scale);
    keptTexts().pictureBytes += picture.sizeInBytes() - text.picture.sizeInBytes();
    text.picture = std::move(picture);
    text.pictureCorner = QPointF(pixels.topLeft()) / scale;
    text.pictureInk = ink.rgba();
    text.pictureScale = scale;
}

// The scale from the painter's units to its device pixels, or 0 where a picture in device pixels would not
// stand for the paths: a painter that keeps shapes, or one that turns or shears.
double pixelScale(const QPainter& painter) {
    const QTransform device = painter.deviceTransform();
    if (!painter.paintEngine() || painter.paintEngine()->type() != QPaintEngine::Raster ||
        device.type() > QTransform::TxScale || device.m11() <= 0 || device.m11() != device.m22())
        return 0;
    return device.m11();
}

} // namespace

void paintDrawnLabel(QPainter& painter, const TextLabel& label, const QRectF& frame) {
    const QFont font = labelFont(frame);
    LaidOutText& text = laidOut(label, font);
    if (text.glyphs.isEmpty())
        return;
    const QColor ink = QColor::fromRgba(label.colour.value_or(kDefaultLabelColour));
    const QPointF centre = centreOf(label, frame);
    const double scale = pixelScale(painter);
    if (scale == 0) {
        paintGlyphs(painter, text.glyphs.translated(centre), ink, text.outline);
        return;
    }
    if (text.picture.isNull() || text.pictureInk != ink.rgba() || text.pictureScale != scale)
        makePicture(text, ink, scale);
    // On whole device pixels, where the picture is copied as it is.
    const QTransform device = painter.deviceTransform();
    const QPointF corner = device.map(centre + text.pictureCorner);
    painter.drawImage(device.inverted().map(QPointF(std::round(corner.x()), std::round(corner.y()))),
                      text.picture);
}

QRectF drawnLabelBox(const TextLabel& label, const QRectF& frame) {
    const LaidOutText& text = laidOut(label, labelFont(frame));
    return text.box.isNull() ? QRectF() : text.box.translated(centreOf(label, frame));
}
