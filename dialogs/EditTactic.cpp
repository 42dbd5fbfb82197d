#include "dialogs/EditTactic.h"

#include "board/Main.h"
#include "dialogs/AddTactic.h"
#include "widgets/Application.h"

#include <QLineEdit>
#include <QPushButton>

TForm5* Form5 = nullptr;

TForm5::TForm5(QWidget* parent)
    : TCountDialog(parent, QStringLiteral("Form5"), QStringLiteral("Modifier la tactique"),
                   TPlacement::ByWindowSystem),
      FGlobal(Form5, this) {
    AddFormationRows(1, {&Label1, &Label2, &Label3, &Label4, &Label5},
                     {&EditNbDef, &EditNbMDef, &EditNbMil, &EditNbMOff, &EditNbAtt});
    AddOkButton(QSize(89, 34));

    ChainTabOrder({EditNbDef, EditNbMDef, EditNbMil, EditNbMOff, EditNbAtt, ButtonOK});

    connect(ButtonOK, &QPushButton::clicked, this, Guarded([this] { ButtonOKClick(); }));
    // Placed where the window system puts a new window.
    resize(500, 170);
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
    const TTactic before = tactic;
    tactic.Edit(formation);
    // The board shows the new formation, a step of the history, before it is stored: a failed write leaves
    // it on the board and in memory, unsaved.
    Form1->RecordFormationChange(before);
    Form1->SaveActiveTactic();
    close();
}
