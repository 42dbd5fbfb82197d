#pragma once

// Writing a picture to a file in the format its extension names.

#include <QImage>
#include <QString>
#include <functional>

// The extension of a file name, from its last dot, in lower case; empty when the name has no dot.
QString extensionOf(const QString& path);
// Whether writePicture writes a file of that name; requirePictureFormat raises its PictureError when not.
bool writesPicture(const QString& path);
void requirePictureFormat(const QString& path);

// Paints the rows from top down of a picture into band, which holds band.height() rows of its full width.
using BandPainter = std::function<void(QImage& band, int top)>;

// Writes a picture of size pixels that paint draws to path. The format follows the last extension of the file
// name, whatever its case: .jpg and .jpeg JPEG, .png PNG, .bmp BMP, .gif GIF, .tif and .tiff TIFF, .ico and
// .hdp PNG data under that name. Each encoder runs with its default settings. Any other extension raises
// PictureError and touches no file. The picture is encoded in memory and written through a temporary file,
// so a failed write leaves no partial file and an existing file whole (the file is not synced to the disk:
// see SaveSync); a file that cannot be created raises FileError naming the path and the system's reason.
//
// A GIF is drawn and encoded a band of rows at a time, each band starting at a multiple of rowUnit rows (a
// rowUnit of the picture's height draws it whole), so that the whole picture is never held; its colours are
// reduced to a palette of 256 by a median cut over the picture's colour counts and encoded by giflib. Other
// formats draw it whole, in one call.
void writePicture(QSize size, int rowUnit, const BandPainter& paint, const QString& path);
