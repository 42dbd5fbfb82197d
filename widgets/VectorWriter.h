#pragma once

// Writing drawings that stay sharp at any size: PDF documents and SVG pictures. Each is made in memory and
// written through a temporary file (saveBytes), so a failed write leaves no partial file and an existing file
// whole; a file that cannot be created raises FileError naming the path and the system's reason.

#include <QByteArray>
#include <QPageLayout>
#include <QSize>
#include <QString>
#include <functional>

class QPagedPaintDevice;
class QPainter;

// Paints pages: painter is active on device; device.newPage() starts the next page.
using PagePainter = std::function<void(QPainter& painter, QPagedPaintDevice& device)>;

// A PDF document of the pages paint draws, on pages of layout, with the title given in its properties.
QByteArray pdfBytes(const QPageLayout& layout, const QString& title, const PagePainter& paint);
void writePdf(const QString& path, const QPageLayout& layout, const QString& title, const PagePainter& paint);

// An SVG picture of size pixels that paint draws.
QByteArray svgBytes(QSize size, const QString& title, const std::function<void(QPainter&)>& paint);
void writeSvg(const QString& path, QSize size, const QString& title,
              const std::function<void(QPainter&)>& paint);
