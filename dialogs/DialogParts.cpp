#include "dialogs/DialogParts.h"

#include "board/Main.h"
#include "widgets/Application.h"
#include "platform/Errors.h"
#include "widgets/FolderPicker.h"
#include "platform/Folders.h"
#include "widgets/Layouts.h"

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

TDialogWindow::TDialogWindow(QWidget* parent, const QString& name, const QString& title, TPlacement placement)
    : QWidget(parent, Qt::Window), FPlacement(placement) {
    setObjectName(name);
    setWindowTitle(title);
    // Closing this window hides it; only the main window ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);
}

void TDialogWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The window system shows the window again after it was minimised: that is no new showing.
    if (event->spontaneous())
        return;
    // Centred on the screen the first time; later showings keep the place it was left at.
    if (FPlacement == TPlacement::Centred && !FPlaced) {
        FPlaced = true;
        CentreOnScreen(this);
    }
    Guarded([this] { FormShow(); })();
}

void CentreOnScreen(QWidget* window) {
    QScreen* screen = Form1 && Form1->screen() ? Form1->screen() : QGuiApplication::primaryScreen();
    if (screen)
        window->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window->size(),
                                                screen->availableGeometry()));
}

void ChainTabOrder(std::initializer_list<QWidget*> order) {
    QWidget* previous = nullptr;
    for (QWidget* widget : order) {
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

QPushButton* MakeButton(QWidget* parent, const QString& caption, const QString& name, const QSize& size) {
    auto* button = Named(new QPushButton(caption, parent), name);
    button->setFixedSize(size);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

void AddButtonRow(QVBoxLayout* column, QPushButton* button, const QMargins& margins) {
    column->addStretch(1);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(margins);
    buttonRow->addStretch(1);
    buttonRow->addWidget(button);
    column->addLayout(buttonRow);
}

TCountDialog::TCountDialog(QWidget* parent, const QString& name, const QString& title, TPlacement placement)
    : TDialogWindow(parent, name, title, placement) {
    QHBoxLayout* columns = Row(this);
    Panel1 = Named(new QWidget(this), QStringLiteral("Panel1"));
    Panel1->setFixedWidth(201);
    FLabels = Column(Panel1);
    Panel2 = Named(new QWidget(this), QStringLiteral("Panel2"));
    FBoxes = Column(Panel2);
    columns->addWidget(Panel1);
    columns->addWidget(Panel2, 1);
}

void TCountDialog::AddRow(QLabel*& label, const QString& labelName, const QString& text, QLineEdit*& box,
                          const QString& boxName) {
    label = Named(new QLabel(text, Panel1), labelName);
    label->setFixedHeight(22);
    AddWithMargin(FLabels, label, 2);
    box = Named(new QLineEdit(Panel2), boxName);
    box->setFixedHeight(22);
    box->setInputMethodHints(Qt::ImhPreferNumbers);
    box->setAccessibleName(text);
    label->setBuddy(box);
    AddWithMargin(FBoxes, box, 2);
}

void TCountDialog::AddFormationRows(int firstLabel, const std::array<QLabel**, 5>& labels,
                                    const std::array<QLineEdit**, 5>& boxes) {
    static const char* const texts[5] = {"Nombre de défenseurs", "Nombre de milieux défensifs",
                                         "Nombre de milieux", "Nombre de milieux offensifs",
                                         "Nombre d'attaquants"};
    static const char* const boxNames[5] = {"EditNbDef", "EditNbMDef", "EditNbMil", "EditNbMOff",
                                            "EditNbAtt"};
    for (std::size_t line = 0; line < 5; ++line)
        AddRow(*labels[line], QStringLiteral("Label%1").arg(firstLabel + int(line)),
               QString::fromUtf8(texts[line]), *boxes[line], QString::fromLatin1(boxNames[line]));
}

void TCountDialog::AddOkButton(const QSize& size) {
    FLabels->addStretch(1);
    ButtonOK = MakeButton(Panel2, QStringLiteral("OK"), QStringLiteral("ButtonOK"), size);
    AddButtonRow(FBoxes, ButtonOK, QMargins(0, 2, 2, 4));
}

QLabel* AddCaption(QWidget* dialog, QVBoxLayout* rows, const QString& text, const QString& name, int margin) {
    auto* label = Named(new QLabel(text, dialog), name);
    label->setFixedHeight(17);
    AddWithMargin(rows, label, margin);
    return label;
}

TFileDialog::TFileDialog(QWidget* parent, const QString& name, const QString& title)
    : TDialogWindow(parent, name, title, TPlacement::Centred) {}

void TFileDialog::FormShow() {
    EditNomDossier->setText(QString());
    EditNomFichier->setText(QString());
}

QString TFileDialog::ChosenFolder() const {
    const QString folder = EditNomDossier->text();
    if (folder.isEmpty())
        throw EKalvorin(QStringLiteral("Veuillez choisir un dossier."));
    return folder;
}

void TFileDialog::SpeedButton1Click() {
    ChooseFolder(this, EditNomDossier);
}

void TFileDialog::AddFileRows(QVBoxLayout* rows) {
    Label3 = AddCaption(this, rows, QStringLiteral("Nom du dossier"), QStringLiteral("Label3"), 5);

    Panel1 = Named(new QWidget(this), QStringLiteral("Panel1"));
    Panel1->setFixedHeight(22);
    QHBoxLayout* folderRow = Row(Panel1);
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

    Label4 = AddCaption(this, rows, QStringLiteral("Nom du fichier"), QStringLiteral("Label4"), 5);

    EditNomFichier = Named(new QLineEdit(this), QStringLiteral("EditNomFichier"));
    EditNomFichier->setFixedHeight(22);
    EditNomFichier->setAccessibleName(Label4->text());
    Label4->setBuddy(EditNomFichier);
    AddWithMargins(rows, EditNomFichier, 5, 0, 5, 0);

    connect(SpeedButton1, &QToolButton::clicked, this, Guarded([this] { SpeedButton1Click(); }));
}

void ChooseFolder(QWidget* dialog, QLineEdit* folderBox) {
    const QString folder = PickFolder(dialog, QStringLiteral("Sélectionnez un dossier"), DocumentsFolder());
    if (!folder.isEmpty())
        folderBox->setText(folder);
}
