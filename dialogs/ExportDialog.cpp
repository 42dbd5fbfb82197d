#include "dialogs/ExportDialog.h"

#include "board/BoardView.h"
#include "board/BoardWindow.h"
#include "platform/Errors.h"
#include "platform/Memory.h"
#include "widgets/Application.h"
#include "widgets/Layouts.h"
#include "widgets/PictureWriter.h"
#include "widgets/VectorWriter.h"

#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

ExportDialog* exportDialog = nullptr;

ExportDialog::ExportDialog(QWidget* parent)
    : FileDialog(parent, QStringLiteral("exportDialog"), QStringLiteral("Exporter comme image")),
      m_global(exportDialog, this) {
    QVBoxLayout* rows = columnLayout(this);
    // Made first, the button is first when the keyboard moves through the window, and it has the focus
    // when the window opens.
    exportButton =
        makeButton(this, QStringLiteral("Exporter"), QStringLiteral("exportButton"), QSize(80, 31));
    addFileRows(rows);
    addButtonRow(rows, exportButton, QMargins(5, 5, 5, 5));

    chainTabOrder({exportButton, folderBox, fileNameBox});

    connect(exportButton, &QPushButton::clicked, this, guarded([this] { exportBoard(); }));
    resize(556, 139);
}

namespace {

// The rows of the picture a layout unit of the area covers: the scale factor when it is a whole number,
// otherwise the picture's height (drawn whole).
int rowUnit(QWidget* area, int height) {
    const qreal ratio = area->devicePixelRatioF();
    return ratio == std::floor(ratio) && ratio >= 1 ? static_cast<int>(ratio) : height;
}

// Paints the rows from top down of the picture of the area and its shown children, at the display's scale
// factor, into band: straight into the picture that is written, no screen copy to convert. Rendering paints
// the area's own background first, so every pixel is written once. Top is a multiple of rowUnit.
void paintBoard(QWidget* area, QImage& band, int top) {
    const qreal ratio = area->devicePixelRatioF();
    band.setDevicePixelRatio(ratio);
    if (top == 0 && band.height() >= qRound(area->height() * ratio)) {
        area->render(&band);
        return;
    }
    const int unit = static_cast<int>(ratio);
    const int first = top / unit;
    // The region's top left corner is drawn at the band's.
    area->render(&band, QPoint(), QRegion(0, first, area->width(), (band.height() + unit - 1) / unit));
}

} // namespace

void ExportDialog::exportBoard() {
    if (fileNameBox->text().isEmpty())
        throw KalvorinError(QStringLiteral("Entrez un nom de fichier"));
    const QString folder = chosenFolder();
    // The board area is painted from its controls at the display's scale, so no window lying over the
    // main window shows in it, and hidden markers do not either.
    QWidget* area = mainBoardWindow->boardArea;
    const qreal ratio = area->devicePixelRatioF();
    const QSize size(qRound(area->width() * ratio), qRound(area->height() * ratio));
    if (!fileNameBox->text().contains(u'.'))
        fileNameBox->setText(fileNameBox->text() + QStringLiteral(".jpg"));
    const QString path = folder + QStringLiteral("/") + fileNameBox->text();
    // Whatever is refused is refused before the question whether to replace a file.
    const QString extension = extensionOf(path);
    if (extension == u".pdf")
        mainBoardWindow->requireTactic();
    else if (extension != u".svg")
        requirePictureFormat(path);
    if (!confirmReplaceFile(this, path, replaceQuestion(path)))
        return;
    if (extension == u".pdf") {
        mainBoardWindow->exportMatchSheet(path);
    } else if (extension == u".svg") {
        // The same area as a picture, drawn as shapes and text at the size of the picture's pixels.
        BoardScene* scene = mainBoardWindow->boardView->boardScene();
        writeSvg(path, size, QStringLiteral("Kalvorin"), [area, ratio, scene](QPainter& painter) {
            const UncachedPainting shapes(scene);
            painter.scale(ratio, ratio);
            area->render(&painter);
        });
    } else {
        writePicture(
            size, rowUnit(area, size.height()),
            [area](QImage& band, int top) { paintBoard(area, band, top); }, path);
    }
    close();
    // A picture past the pixels of a few 4K screens leaves the heap it was written through.
    constexpr qint64 kLargePixels = 4 * 3840 * 2160;
    if (qint64(size.width()) * size.height() > kLargePixels)
        returnFreedMemory();
}
