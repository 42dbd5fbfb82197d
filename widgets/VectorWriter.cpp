#include "widgets/VectorWriter.h"

#include "platform/Errors.h"
#include "platform/TextFile.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSvgGenerator>

namespace {

// Neither writer fails on a buffer in memory but for want of memory or for a drawing it cannot hold.
[[noreturn]] void drawingFailure(const QString& kind) {
    throw PictureError(QStringLiteral("L'enregistrement du %1 a échoué.").arg(kind));
}

} // namespace

QByteArray pdfBytes(const QPageLayout& layout, const QString& title, const PagePainter& paint) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Kalvorin"));
        writer.setTitle(title);
        writer.setPageLayout(layout);
        QPainter painter;
        if (!painter.begin(&writer))
            drawingFailure(QStringLiteral("PDF"));
        paint(painter, writer);
        if (!painter.end())
            drawingFailure(QStringLiteral("PDF"));
    }
    return bytes;
}

void writePdf(const QString& path, const QPageLayout& layout, const QString& title,
              const PagePainter& paint) {
    saveBytes(path, pdfBytes(layout, title, paint), SaveSync::Atomic);
}

QByteArray svgBytes(QSize size, const QString& title, const std::function<void(QPainter&)>& paint) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setTitle(title);
    QPainter painter;
    if (!painter.begin(&generator))
        drawingFailure(QStringLiteral("SVG"));
    paint(painter);
    if (!painter.end())
        drawingFailure(QStringLiteral("SVG"));
    // The generator gives the picture's size in millimetres at a resolution of its own, which viewers read
    // at theirs: the size in pixels says what the picture is.
    static const QRegularExpression millimetres(QStringLiteral(R"(width="[0-9.]+mm" height="[0-9.]+mm")"));
    const QString header = QString::fromUtf8(bytes.left(1024));
    const QRegularExpressionMatch match = millimetres.match(header);
    if (match.hasMatch())
        bytes.replace(
            header.left(match.capturedStart()).toUtf8().size(), match.capturedLength(),
            QStringLiteral(R"(width="%1px" height="%2px")").arg(size.width()).arg(size.height()).toUtf8());
    return bytes;
}

void writeSvg(const QString& path, QSize size, const QString& title,
              const std::function<void(QPainter&)>& paint) {
    saveBytes(path, svgBytes(size, title, paint), SaveSync::Atomic);
}
