/*
 * Turns what is typed in seven boxes into a stored tactic on display. The constructor lays out the
 * rows and connects OK to ButtonOKClick, and FormShow empties the boxes. ButtonOKClick reads the
 * player count, then the five lines through ReadFormation, then the name; a bad value throws
 * before any file is written. Once the counts agree and both questions are answered, the tactic is
 * saved, handed to Form1 and the window closes.
 */
#include "dialogs/AddTactic.h"

#include "board/Main.h"
#include "widgets/Application.h"
#include "platform/Errors.h"
#include "platform/IntegerText.h"

#include <QLineEdit>
#include <QPushButton>

TForm2* Form2 = nullptr;

PPostes ReadFormation(const std::array<const QLineEdit*, 5>& boxes) {
    static const char* const messages[5] = {
        "Veuillez entrer un nombre de défenseurs", "Veuillez entrer un nombre de milieux défensifs",
        "Veuillez entrer un nombre de milieux", "Veuillez entrer un nombre de milieux offensifs",
        "Veuillez entrer un nombre d'attaquants"};
    // Starts at zeros, which is what a line keeps when its box is empty and the loop skips it.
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

TForm2::TForm2(QWidget* parent)
    : TCountDialog(parent, QStringLiteral("Form2"), QStringLiteral("Ajouter une tactique"),
                   TPlacement::Centred),
      FGlobal(Form2, this) {
    AddRow(Label1, QStringLiteral("Label1"), QStringLiteral("Nombre de joueurs"), EditNbPlayer,
           QStringLiteral("EditNbPlayer"));
    AddFormationRows(2, {&Label2, &Label3, &Label4, &Label5, &Label6},
                     {&EditNbDef, &EditNbMDef, &EditNbMil, &EditNbMOff, &EditNbAtt});
    AddRow(Label7, QStringLiteral("Label7"), QStringLiteral("Nom de la tactique"), EditNomTact,
           QStringLiteral("EditNomTact"));
    AddOkButton(QSize(89, 27));

    // The widgets must exist by now: the row and button calls above fill these members.
    ChainTabOrder(
        {EditNbPlayer, EditNbDef, EditNbMDef, EditNbMil, EditNbMOff, EditNbAtt, EditNomTact, ButtonOK});

    connect(ButtonOK, &QPushButton::clicked, this, Guarded([this] { ButtonOKClick(); }));
    resize(498, 215);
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
    // Starts at 1 for the goalkeeper, who has no box: 4, 0, 4, 0 and 2 give 11, which matches a
    // player count of 11. The sum is 64 bits wide because each line may be as large as an int
    // holds, and two such values would overflow an int.
    qint64 players = 1;
    for (const int line : formation)
        players += line;
    if (players != *count)
        throw EKalvorin(QStringLiteral("Le nombre de joueurs n'est pas bon"));

    // Owned here until ShowTactic takes it, so an early return or a failed save destroys it.
    auto tactic = std::make_unique<TTactic>(name, *count, formation);
    // Both questions come before anything is written; "Annuler" to either leaves the window open as it is.
    const QString path = tactic->StoredFilePath();
    if (!ConfirmReplaceFile(
            this, path,
            QStringLiteral("Une tactique « %1 » existe déjà. Voulez-vous la remplacer ?").arg(Quoted(name))))
        return;
    if (!Form1->ConfirmDiscardChanges())
        return;
    // Stored first: a tactic that cannot be written never replaces the one on display.
    tactic->Save();
    Form1->ShowTactic(std::move(tactic));
    // Uses the path taken earlier, since the move above leaves tactic empty.
    Form1->ActiveFileName = path;
    close();
}
