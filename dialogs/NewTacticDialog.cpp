#include "dialogs/NewTacticDialog.h"

#include "board/BoardWindow.h"
#include "platform/Errors.h"
#include "platform/IntegerText.h"
#include "widgets/Application.h"

#include <QLineEdit>
#include <QPushButton>

NewTacticDialog* newTacticDialog = nullptr;

FormationLines readFormation(const std::array<const QLineEdit*, 5>& boxes) {
    static const char* const messages[5] = {
        "Veuillez entrer un nombre de défenseurs", "Veuillez entrer un nombre de milieux défensifs",
        "Veuillez entrer un nombre de milieux", "Veuillez entrer un nombre de milieux offensifs",
        "Veuillez entrer un nombre d'attaquants"};
    FormationLines formation{};
    for (std::size_t line = 0; line < boxes.size(); ++line) {
        const QString text = boxes[line]->text();
        if (text.isEmpty())
            continue;
        const auto count = integerFromText(text);
        // A negative count is no count of players: the placement is never handed one.
        if (!count || *count < 0)
            throw KalvorinError(QString::fromUtf8(messages[line]));
        formation[line] = *count;
    }
    return formation;
}

NewTacticDialog::NewTacticDialog(QWidget* parent)
    : CountDialog(parent, QStringLiteral("newTacticDialog"), QStringLiteral("Ajouter une tactique"),
                  Placement::Centred),
      m_global(newTacticDialog, this) {
    addRow(playerCountLabel, QStringLiteral("playerCountLabel"), QStringLiteral("Nombre de joueurs"),
           playerCountBox, QStringLiteral("playerCountBox"));
    addFormationRows(
        {&defendersLabel, &defensiveMidfieldersLabel, &midfieldersLabel, &attackingMidfieldersLabel,
         &attackersLabel},
        {&defendersBox, &defensiveMidfieldersBox, &midfieldersBox, &attackingMidfieldersBox, &attackersBox});
    addRow(tacticNameLabel, QStringLiteral("tacticNameLabel"), QStringLiteral("Nom de la tactique"),
           tacticNameBox, QStringLiteral("tacticNameBox"));
    addOkButton(QSize(89, 27));

    chainTabOrder({playerCountBox, defendersBox, defensiveMidfieldersBox, midfieldersBox,
                   attackingMidfieldersBox, attackersBox, tacticNameBox, okButton});

    connect(okButton, &QPushButton::clicked, this, guarded([this] { confirm(); }));
    resize(498, 215);
}

void NewTacticDialog::prepareToShow() {
    for (QLineEdit* edit : {playerCountBox, defendersBox, defensiveMidfieldersBox, midfieldersBox,
                            attackingMidfieldersBox, attackersBox, tacticNameBox})
        edit->setText(QString());
}

void NewTacticDialog::confirm() {
    const auto count = integerFromText(playerCountBox->text());
    if (!count)
        throw KalvorinError(QStringLiteral("Veuillez entrer un nombre de joueurs"));
    if (*count < 5 || *count > 11)
        throw KalvorinError(QStringLiteral("Il vous faut entre 5 et 11 joueurs"));
    const FormationLines formation = readFormation(
        {defendersBox, defensiveMidfieldersBox, midfieldersBox, attackingMidfieldersBox, attackersBox});
    const QString name = tacticNameBox->text();
    if (name.isEmpty())
        throw KalvorinError(QStringLiteral("Entrer le nom de votre tactique"));
    qint64 players = 1;
    for (const int line : formation)
        players += line;
    if (players != *count)
        throw KalvorinError(QStringLiteral("Le nombre de joueurs n'est pas bon"));

    auto tactic = std::make_unique<Tactic>(name, *count, formation);
    const QString path = tactic->storedFilePath();
    // The changes of the tactic on display are dealt with first: when the coach saves them, they may land in
    // the very file the new tactic is to take, and the replace question then sees them there. "Annuler" to
    // either question leaves the window open and the board as it is.
    if (!mainBoardWindow->confirmDiscardChanges())
        return;
    if (!confirmReplaceFile(this, path,
                            QStringLiteral("Une tactique « %1 » existe déjà. Voulez-vous la remplacer ?")
                                .arg(quotedForMessage(name))))
        return;
    // Stored first: a tactic that cannot be written never replaces the one on display.
    tactic->save();
    mainBoardWindow->showTactic(std::move(tactic), path);
    close();
}
