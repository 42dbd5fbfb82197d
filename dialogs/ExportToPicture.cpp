#include "dialogs/ExportToPicture.h"

#include "board/Main.h"
#include "platform/Application.h"
#include "platform/Errors.h"
#include "platform/Layouts.h"
#include "platform/PictureWriter.h"

#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

TForm4* Form4 = nullptr;

TForm4::TForm4(QWidget* parent)
    : TFileDialog(parent, QStringLiteral("Form4"), QStringLiteral("Exporter comme image")),
      FGlobal(Form4, this) {
    QVBoxLayout* rows = Column(this);
    // Made first, the button is first when the keyboard moves through the window, and it has the focus
    // when the window opens.
    ButtonExporter =
        MakeButton(this, QStringLiteral("Exporter"), QStringLiteral("ButtonExporter"), QSize(80, 31));
    AddFileRows(rows);
    AddButtonRow(rows, ButtonExporter, QMargins(5, 5, 5, 5));

    ChainTabOrder({ButtonExporter, EditNomDossier, EditNomFichier});

    connect(ButtonExporter, &QPushButton::clicked, this, Guarded([this] { ButtonExporterClick(); }));
    resize(556, 139);
}

namespace {

// The area and its shown children painted into a new picture at the display's scale factor, straight into
// the picture that is written (no screen copy to convert).
QImage RenderBoard(QWidget* area) {
    const qreal ratio = area->devicePixelRatioF();
    QImage picture(qRound(area->width() * ratio), qRound(area->height() * ratio), QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    picture.fill(area->palette().color(area->backgroundRole()));
    area->render(&picture);
    return picture;
}

} // namespace

void TForm4::ButtonExporterClick() {
    if (EditNomFichier->text().isEmpty())
        throw EKalvorin(QStringLiteral("Entrez un nom de fichier"));
    const QString folder = ChosenFolder();
    // The board area is painted from its controls at the display's scale, so no window lying over the
    // main window shows in it, and hidden markers do not either.
    const QImage picture = RenderBoard(Form1->Layout1);
    if (!EditNomFichier->text().contains(u'.'))
        EditNomFichier->setText(EditNomFichier->text() + QStringLiteral(".jpg"));
    const QString path = folder + QStringLiteral("/") + EditNomFichier->text();
    if (!ConfirmReplaceFile(this, path, ReplaceQuestion(path)))
        return;
    WritePicture(picture, path);
    close();
}
