// MakePitch: draws the football pitch shown behind the board and writes it as a PNG.
//
//   MakePitch [output.png]      (default: assets/pitch.png)
//
// The picture is an upright whole pitch, one goal at the top and one at the bottom, black lines on white,
// stored as 8-bit greyscale so that it is small. Running the program again gives the same bytes, so the
// committed picture can be checked against its source. The lines are those that the board draws itself
// at the size it shows the pitch (widgets/Pitch).

#include "widgets/Pitch.h"

#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QString>

#include <cstdio>

namespace {

QImage drawPitch() {
    QImage canvas(PitchPictureSize(), QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        DrawPitchLines(painter);
    }

    QImage picture = canvas.convertToFormat(QImage::Format_Grayscale8);
    // Fixed resolution (96 dpi), so that nothing in the file depends on the machine.
    picture.setDotsPerMeterX(3780);
    picture.setDotsPerMeterY(3780);
    return picture;
}

} // namespace

int main(int argc, char** argv) {
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("assets/pitch.png");

    QImageWriter writer(path, "png");
    writer.setQuality(0); // for PNG the lowest quality means the strongest compression, without loss
    if (!writer.write(drawPitch())) {
        std::fprintf(stderr, "MakePitch: cannot write %s: %s\n", qPrintable(path),
                     qPrintable(writer.errorString()));
        return 1;
    }
    return 0;
}
