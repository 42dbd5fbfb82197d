#pragma once

// The opponents dialog: how many players the other team has (none, or 5 to 11), their formation and their
// colours. OK gives the tactic on display these opponents as one step of the history: the players it
// already has keep their places, numbers and names while their count and formation stay the same; any other
// count or formation places them afresh, clear of ours.

#include "dialogs/DialogParts.h"
#include "model/Opponents.h"

#include <QColor>
#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class ColourButton;

class OpponentsDialog : public CountDialog {
    Q_OBJECT

public:
    explicit OpponentsDialog(QWidget* parent = nullptr);

    QLabel* opponentCountLabel = nullptr;
    QLabel* defendersLabel = nullptr;
    QLabel* defensiveMidfieldersLabel = nullptr;
    QLabel* midfieldersLabel = nullptr;
    QLabel* attackingMidfieldersLabel = nullptr;
    QLabel* attackersLabel = nullptr;
    QLineEdit* opponentCountBox = nullptr;
    QLineEdit* defendersBox = nullptr;
    QLineEdit* defensiveMidfieldersBox = nullptr;
    QLineEdit* midfieldersBox = nullptr;
    QLineEdit* attackingMidfieldersBox = nullptr;
    QLineEdit* attackersBox = nullptr;
    // Their colours, k = 1 to 4 as the team's: disc fill, disc outline, disc text, the goalkeeper's fill.
    std::array<QLabel*, 4> colourLabels{};
    std::array<ColourButton*, 4> colourButtons{};
    QPushButton* cancelButton = nullptr;

    // The colours the swatches show, 0xAARRGGBB.
    std::array<quint32, 4> chosenColours() const;

    // Fills the boxes and the swatches from the opponents of the tactic on display: with none, a count of 0
    // and a 4-4-2 ready for eleven; runs each time the hidden window is shown.
    void prepareToShow() override;
    // Swatch k (1 to 4): asks for a new colour, starting from the one it shows; a cancel keeps it.
    void chooseColour(int k);
    // Checks the boxes as a new tactic is checked, gives the tactic on display these opponents and hides
    // the window; raises and changes nothing when a box cannot be taken.
    void confirm();

    // The colour dialog; tests replace it. Returns the chosen colour, or an invalid one on cancel.
    using ColourChooser = std::function<QColor(QWidget* parent, const QColor& initial, const QString& title)>;
    static ColourChooser colourDialog;

private:
    GlobalDialog<OpponentsDialog> m_global;
};

// The opponents dialog of the program.
extern OpponentsDialog* opponentsDialog;
