#include "dialogs/AddTactic.h"

#include "board/Main.h"
#include "platform/Application.h"
#include "platform/Errors.h"
#include "platform/IntegerText.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

TForm2* Form2 = nullptr;

namespace {

template <class T> T* Named(T* object, const QString& name) {
    object->setObjectName(name);
    return object;
}

// Adds widget to layout inside a margin of the given width on every side.
void AddWithMargin(QBoxLayout* layout, QWidget* widget, int margin) {
    auto* box = new QVBoxLayout;
    box->setContentsMargins(margin, margin, margin, margin);
    box->setSpacing(0);
    box->addWidget(widget);
    layout->addLayout(box);
}

QVBoxLayout* Column(QWidget* panel) {
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

} // namespace

PPostes ReadFormation(const std::array<const QLineEdit*, 5>& boxes) {
    static const char* const messages[5] = {
        "Veuillez entrer un nombre de défenseurs", "Veuillez entrer un nombre de milieux défensifs",
        "Veuillez entrer un nombre de milieux", "Veuillez entrer un nombre de milieux offensifs",
        "Veuillez entrer un nombre d'attaquants"};
    PPostes formation{};
    for (std::size_t line = 0; line < boxes.size(); ++line) {
        const QString text = boxes[line]->text();
        if (text.isEmpty())
            continue;
        const auto count = TryStrToInt(text);
        // A negative count is no count of players: the placement is never handed one.
        if (!count || *count < 0)
            throw EKalvorin(QString::fromUtf8(messages[line]));
        formation[line] = *count;
    }
    return formation;
}

TForm2::TForm2(QWidget* parent) : QWidget(parent, Qt::Window) {
    Form2 = this;
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Ajouter une tactique"));
    // Closing this window hides it; only the main window ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);

    auto* columns = new QHBoxLayout(this);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);

    Panel1 = Named(new QWidget(this), QStringLiteral("Panel1"));
    Panel1->setFixedWidth(201);
    QVBoxLayout* labels = Column(Panel1);
    Panel2 = Named(new QWidget(this), QStringLiteral("Panel2"));
    QVBoxLayout* boxes = Column(Panel2);
    columns->addWidget(Panel1);
    columns->addWidget(Panel2, 1);

    const auto row = [&](QLabel*& label, const QString& labelName, const QString& text, QLineEdit*& edit,
                         const QString& editName) {
        label = Named(new QLabel(text, Panel1), labelName);
        label->setFixedHeight(22);
        AddWithMargin(labels, label, 2);
        edit = Named(new QLineEdit(Panel2), editName);
        edit->setFixedHeight(22);
        edit->setInputMethodHints(Qt::ImhPreferNumbers);
        edit->setAccessibleName(text);
        label->setBuddy(edit);
        AddWithMargin(boxes, edit, 2);
    };
    row(Label1, QStringLiteral("Label1"), QStringLiteral("Nombre de joueurs"), EditNbPlayer,
        QStringLiteral("EditNbPlayer"));
    row(Label2, QStringLiteral("Label2"), QStringLiteral("Nombre de défenseurs"), EditNbDef,
        QStringLiteral("EditNbDef"));
    row(Label3, QStringLiteral("Label3"), QStringLiteral("Nombre de milieux défensifs"), EditNbMDef,
        QStringLiteral("EditNbMDef"));
    row(Label4, QStringLiteral("Label4"), QStringLiteral("Nombre de milieux"), EditNbMil,
        QStringLiteral("EditNbMil"));
    row(Label5, QStringLiteral("Label5"), QStringLiteral("Nombre de milieux offensifs"), EditNbMOff,
        QStringLiteral("EditNbMOff"));
    row(Label6, QStringLiteral("Label6"), QStringLiteral("Nombre d'attaquants"), EditNbAtt,
        QStringLiteral("EditNbAtt"));
    row(Label7, QStringLiteral("Label7"), QStringLiteral("Nom de la tactique"), EditNomTact,
        QStringLiteral("EditNomTact"));
    labels->addStretch(1);

    ButtonOK = Named(new QPushButton(QStringLiteral("OK"), Panel2), QStringLiteral("ButtonOK"));
    ButtonOK->setFixedSize(89, 27);
    ButtonOK->setAutoDefault(false);
    ButtonOK->setDefault(false);
    boxes->addStretch(1);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(0, 2, 2, 4);
    buttonRow->addStretch(1);
    buttonRow->addWidget(ButtonOK);
    boxes->addLayout(buttonRow);

    QWidget* const order[] = {EditNbPlayer, EditNbDef, EditNbMDef,  EditNbMil,
                              EditNbMOff,   EditNbAtt, EditNomTact, ButtonOK};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(ButtonOK, &QPushButton::clicked, this, Guarded([this] { ButtonOKClick(); }));
    resize(498, 215);
}

TForm2::~TForm2() {
    if (Form2 == this)
        Form2 = nullptr;
}

void TForm2::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The window system shows the window again after it was minimised: that is no new showing.
    if (event->spontaneous())
        return;
    // Centred on the screen the first time; later showings keep the place it was left at.
    if (!FPlaced) {
        FPlaced = true;
        QScreen* screen = Form1 && Form1->screen() ? Form1->screen() : QGuiApplication::primaryScreen();
        if (screen)
            setGeometry(
                QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()));
    }
    Guarded([this] { FormShow(); })();
}

void TForm2::FormShow() {
    for (QLineEdit* edit :
         {EditNbPlayer, EditNbDef, EditNbMDef, EditNbMil, EditNbMOff, EditNbAtt, EditNomTact})
        edit->setText(QString());
}

void TForm2::ButtonOKClick() {
    const auto count = TryStrToInt(EditNbPlayer->text());
    if (!count)
        throw EKalvorin(QStringLiteral("Veuillez entrer un nombre de joueurs"));
    if (*count < 5 || *count > 11)
        throw EKalvorin(QStringLiteral("Il vous faut entre 5 et 11 joueurs"));
    const PPostes formation = ReadFormation({EditNbDef, EditNbMDef, EditNbMil, EditNbMOff, EditNbAtt});
    const QString name = EditNomTact->text();
    if (name.isEmpty())
        throw EKalvorin(QStringLiteral("Entrer le nom de votre tactique"));
    qint64 players = 1;
    for (const int line : formation)
        players += line;
    if (players != *count)
        throw EKalvorin(QStringLiteral("Le nombre de joueurs n'est pas bon"));

    auto tactic = std::make_unique<TTactic>(name, *count, formation);
    // Stored first: a tactic that cannot be written never replaces the one on display.
    tactic->Save();
    Form1->ShowTactic(std::move(tactic));
    close();
}
