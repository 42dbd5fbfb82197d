#include "dialogs/ExportToPicture.h"

#include "board/Main.h"
#include "dialogs/SaveTactic.h"
#include "platform/Application.h"
#include "platform/Errors.h"
#include "platform/PictureWriter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

TForm4* Form4 = nullptr;

namespace {

template <class T> T* Named(T* object, const QString& name) {
    object->setObjectName(name);
    return object;
}

void AddWithMargins(QBoxLayout* layout, QWidget* widget, int left, int top, int right, int bottom) {
    auto* box = new QVBoxLayout;
    box->setContentsMargins(left, top, right, bottom);
    box->setSpacing(0);
    box->addWidget(widget);
    layout->addLayout(box);
}

} // namespace

TForm4::TForm4(QWidget* parent) : QWidget(parent, Qt::Window) {
    Form4 = this;
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Exporter comme image"));
    // Closing this window hides it; only the main window ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);

    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);

    // Made first, the button is first when the keyboard moves through the window, and it has the focus
    // when the window opens.
    ButtonExporter =
        Named(new QPushButton(QStringLiteral("Exporter"), this), QStringLiteral("ButtonExporter"));
    ButtonExporter->setFixedSize(80, 31);
    ButtonExporter->setAutoDefault(false);
    ButtonExporter->setDefault(false);

    Label3 = Named(new QLabel(QStringLiteral("Nom du dossier"), this), QStringLiteral("Label3"));
    Label3->setFixedHeight(17);
    AddWithMargins(rows, Label3, 5, 5, 5, 5);

    Panel1 = Named(new QWidget(this), QStringLiteral("Panel1"));
    Panel1->setFixedHeight(22);
    auto* folderRow = new QHBoxLayout(Panel1);
    folderRow->setContentsMargins(0, 0, 0, 0);
    folderRow->setSpacing(0);
    EditNomDossier = Named(new QLineEdit(Panel1), QStringLiteral("EditNomDossier"));
    // 481 wide where the row has the room; it gives way to the button where it has not.
    EditNomDossier->setMaximumWidth(481);
    EditNomDossier->setFixedHeight(22);
    EditNomDossier->setAccessibleName(Label3->text());
    Label3->setBuddy(EditNomDossier);
    SpeedButton1 = Named(new QToolButton(Panel1), QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    SpeedButton1->setFixedSize(51, 22);
    SpeedButton1->setAccessibleName(QStringLiteral("Sélectionnez un dossier"));
    folderRow->addWidget(EditNomDossier, 1);
    folderRow->addStretch(0);
    folderRow->addWidget(SpeedButton1);
    AddWithMargins(rows, Panel1, 5, 0, 5, 0);

    Label4 = Named(new QLabel(QStringLiteral("Nom du fichier"), this), QStringLiteral("Label4"));
    Label4->setFixedHeight(17);
    AddWithMargins(rows, Label4, 5, 5, 5, 5);

    EditNomFichier = Named(new QLineEdit(this), QStringLiteral("EditNomFichier"));
    EditNomFichier->setFixedHeight(22);
    EditNomFichier->setAccessibleName(Label4->text());
    Label4->setBuddy(EditNomFichier);
    AddWithMargins(rows, EditNomFichier, 5, 0, 5, 0);

    rows->addStretch(1);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(5, 5, 5, 5);
    buttonRow->addStretch(1);
    buttonRow->addWidget(ButtonExporter);
    rows->addLayout(buttonRow);

    setTabOrder(ButtonExporter, EditNomDossier);
    setTabOrder(EditNomDossier, EditNomFichier);

    connect(SpeedButton1, &QToolButton::clicked, this, Guarded([this] { SpeedButton1Click(); }));
    connect(ButtonExporter, &QPushButton::clicked, this, Guarded([this] { ButtonExporterClick(); }));
    resize(556, 139);
}

TForm4::~TForm4() {
    if (Form4 == this)
        Form4 = nullptr;
}

void TForm4::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The window system shows the window again after it was minimised: that is no new showing.
    if (event->spontaneous())
        return;
    // Centred on the screen the first time; later showings keep the place it was left at.
    if (!FPlaced) {
        FPlaced = true;
        CentreOnScreen(this);
    }
    Guarded([this] { FormShow(); })();
}

void TForm4::FormShow() {
    EditNomDossier->setText(QString());
    EditNomFichier->setText(QString());
}

void TForm4::SpeedButton1Click() {
    ChooseFolder(this, EditNomDossier);
}

void TForm4::ButtonExporterClick() {
    if (EditNomFichier->text().isEmpty())
        throw EKalvorin(QStringLiteral("Entrez un nom de fichier"));
    // The board area is painted from its controls at the display's scale, so no window lying over the
    // main window shows in it, and hidden markers do not either.
    const QImage picture = Form1->Layout1->grab().toImage();
    if (!EditNomFichier->text().contains(u'.'))
        EditNomFichier->setText(EditNomFichier->text() + QStringLiteral(".jpg"));
    WritePicture(picture, EditNomDossier->text() + QStringLiteral("/") + EditNomFichier->text());
    close();
}
