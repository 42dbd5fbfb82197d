#include "dialogs/EditTactic.h"

#include "board/Main.h"
#include "dialogs/AddTactic.h"
#include "platform/Application.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TForm5* Form5 = nullptr;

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

TForm5::TForm5(QWidget* parent) : QWidget(parent, Qt::Window) {
    Form5 = this;
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Modifier la tactique"));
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
    row(Label1, QStringLiteral("Label1"), QStringLiteral("Nombre de défenseurs"), EditNbDef,
        QStringLiteral("EditNbDef"));
    row(Label2, QStringLiteral("Label2"), QStringLiteral("Nombre de milieux défensifs"), EditNbMDef,
        QStringLiteral("EditNbMDef"));
    row(Label3, QStringLiteral("Label3"), QStringLiteral("Nombre de milieux"), EditNbMil,
        QStringLiteral("EditNbMil"));
    row(Label4, QStringLiteral("Label4"), QStringLiteral("Nombre de milieux offensifs"), EditNbMOff,
        QStringLiteral("EditNbMOff"));
    row(Label5, QStringLiteral("Label5"), QStringLiteral("Nombre d'attaquants"), EditNbAtt,
        QStringLiteral("EditNbAtt"));
    labels->addStretch(1);

    ButtonOK = Named(new QPushButton(QStringLiteral("OK"), Panel2), QStringLiteral("ButtonOK"));
    ButtonOK->setFixedSize(89, 34);
    ButtonOK->setAutoDefault(false);
    ButtonOK->setDefault(false);
    boxes->addStretch(1);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(0, 2, 2, 4);
    buttonRow->addStretch(1);
    buttonRow->addWidget(ButtonOK);
    boxes->addLayout(buttonRow);

    QWidget* const order[] = {EditNbDef, EditNbMDef, EditNbMil, EditNbMOff, EditNbAtt, ButtonOK};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(ButtonOK, &QPushButton::clicked, this, Guarded([this] { ButtonOKClick(); }));
    // Placed where the window system puts a new window.
    resize(500, 170);
}

TForm5::~TForm5() {
    if (Form5 == this)
        Form5 = nullptr;
}

void TForm5::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The window system shows the window again after it was minimised: that is no new showing.
    if (!event->spontaneous())
        Guarded([this] { FormShow(); })();
}

// The menu refuses to show this window when no tactic is on display; shown all the same, it holds no
// counts rather than those of a tactic that is gone.
void TForm5::FormShow() {
    QLineEdit* const boxes[5] = {EditNbDef, EditNbMDef, EditNbMil, EditNbMOff, EditNbAtt};
    const TTactic* tactic = Form1 ? Form1->ActiveTactic.get() : nullptr;
    for (std::size_t line = 0; line < 5; ++line)
        boxes[line]->setText(tactic ? QString::number(tactic->Postes()[line]) : QString());
}

void TForm5::ButtonOKClick() {
    const PPostes formation = ReadFormation({EditNbDef, EditNbMDef, EditNbMil, EditNbMOff, EditNbAtt});
    // The tactic may have been closed in the main window while this window stayed open.
    TTactic& tactic = Form1->RequireActiveTactic();
    tactic.Edit(formation);
    tactic.Save();
    Form1->Image1Resize();
    close();
}
