#pragma once

// Writing a picture to a file in the format its extension names.

#include <QImage>
#include <QString>

// Writes image to path. The format follows the last extension of the file name, whatever its case: .jpg
// and .jpeg JPEG, .png PNG, .bmp BMP, .gif GIF, .tif and .tiff TIFF, .ico and .hdp PNG data under that
// name. Each encoder runs with its default settings. Any other extension raises EBitmapError and touches
// no file. The picture is encoded in memory and written through a temporary file, so a failed write
// leaves no partial file and an existing file whole; a file that cannot be created raises EFileError
// naming the path and the system's reason.
void WritePicture(const QImage& image, const QString& path);

// The picture as GIF bytes: colours reduced to a palette of 256 by a median cut over the picture's colour
// counts, read from the picture in place, and encoded by giflib.
QByteArray EncodeGif(const QImage& image);
