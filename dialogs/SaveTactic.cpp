#include "dialogs/SaveTactic.h"

#include "board/Main.h"
#include "platform/Application.h"
#include "platform/Errors.h"
#include "platform/FolderPicker.h"
#include "platform/Folders.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TForm3* Form3 = nullptr;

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

void ChooseFolder(QWidget* dialog, QLineEdit* folderBox) {
    const QString folder = PickFolder(dialog, QStringLiteral("Sélectionnez un dossier"), DocumentsFolder());
    if (!folder.isEmpty())
        folderBox->setText(folder);
}

void CentreOnScreen(QWidget* window) {
    QScreen* screen = Form1 && Form1->screen() ? Form1->screen() : QGuiApplication::primaryScreen();
    if (screen)
        window->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window->size(),
                                                screen->availableGeometry()));
}

TForm3::TForm3(QWidget* parent) : QWidget(parent, Qt::Window) {
    Form3 = this;
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Enregistrer la tactique"));
    // Closing this window hides it; only the main window ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);

    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);

    Label1 =
        Named(new QLabel(QStringLiteral("Enregistrez la tactique sous ..."), this), QStringLiteral("Label1"));
    Label1->setFixedHeight(17);
    AddWithMargins(rows, Label1, 2, 2, 2, 2);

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

    Button1 = Named(new QPushButton(QStringLiteral("Enregistrer"), this), QStringLiteral("Button1"));
    Button1->setFixedSize(80, 46);
    Button1->setAutoDefault(false);
    Button1->setDefault(false);
    rows->addStretch(1);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(3, 3, 3, 3);
    buttonRow->addStretch(1);
    buttonRow->addWidget(Button1);
    rows->addLayout(buttonRow);

    setTabOrder(EditNomDossier, EditNomFichier);
    setTabOrder(EditNomFichier, Button1);

    connect(SpeedButton1, &QToolButton::clicked, this, Guarded([this] { SpeedButton1Click(); }));
    connect(Button1, &QPushButton::clicked, this, Guarded([this] { Button1Click(); }));
    resize(490, 171);
}

TForm3::~TForm3() {
    if (Form3 == this)
        Form3 = nullptr;
}

void TForm3::showEvent(QShowEvent* event) {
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

void TForm3::FormShow() {
    EditNomDossier->setText(QString());
    EditNomFichier->setText(QString());
}

void TForm3::SpeedButton1Click() {
    ChooseFolder(this, EditNomDossier);
}

// The folder box is not checked: a folder that is missing fails when the file is created. ".tac" is added
// to whatever name is typed, one that already ends in ".tac" included.
void TForm3::Button1Click() {
    const QString fileName = EditNomFichier->text();
    if (fileName.isEmpty())
        throw EKalvorin(QStringLiteral("Entrez un nom de fichier"));
    // The tactic may have been closed in the main window while this window stayed open.
    const TTactic& tactic = Form1->RequireActiveTactic();
    tactic.Export(EditNomDossier->text() + PathSeparator() + fileName + QStringLiteral(".tac"));
    close();
}
