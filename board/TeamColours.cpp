// The team colours: the colour texts of a tactic and the colour values of the board, the colour buttons that
// open their pickers, and a picked colour applied to every disc and stored in the tactic.

#include "board/Undo.h"

#include "board/BoardView.h"
#include "platform/Errors.h"
#include "platform/IntegerText.h"
#include "widgets/ColourButton.h"
#include "widgets/ColourPicker.h"

#include <QLineEdit>
#include <QUndoStack>

// A colour text of six hex digits, as every tactic holds, is read straight; any other text is read as the
// integer text "$FF" followed by it, which also gives its error.
QRgb colourFromHex(const QString& text) {
    if (isColorText(text)) {
        QRgb value = 0xFFu;
        for (const QChar c : text)
            value = (value << 4) | static_cast<QRgb>(hexDigitValue(c));
        return value;
    }
    return static_cast<QRgb>(
        requireInteger(QStringLiteral("$FF") + text.mid(0, 2) + text.mid(2, 2) + text.mid(4, 2)));
}

QString hexFromColour(QRgb value) {
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    QString hex(6, Qt::Uninitialized);
    QChar* out = hex.data();
    for (const int channel : {qRed(value), qGreen(value), qBlue(value)}) {
        *out++ = QChar(kDigits[channel >> 4]);
        *out++ = QChar(kDigits[channel & 0xF]);
    }
    return hex;
}

ColourPicker* BoardWindow::colourPicker(int k) const {
    return std::array{fillColourPicker, outlineColourPicker, textColourPicker, goalkeeperColourPicker}.at(k -
                                                                                                          1);
}

ColourButton* BoardWindow::colourButton(int k) const {
    return std::array{fillColourButton, outlineColourButton, textColourButton, goalkeeperColourButton}.at(k -
                                                                                                          1);
}

void BoardWindow::showColourPicker(int k) {
    ColourPicker* panel = colourPicker(k);
    if (panel->isVisible()) {
        hideColourPickers();
        return;
    }
    hideColourPickers();
    panel->setVisible(true);
    m_openColourPicker = k;
    showColourCode(panel->colours());
    colourCodeBox->setVisible(true);
    ++m_colorPickerOpening;
}

void BoardWindow::hideColourPickers() {
    for (int k = 1; k <= kColourCount; ++k)
        colourPicker(k)->setVisible(false);
    colourCodeBox->setVisible(false);
    m_openColourPicker = 0;
}

void BoardWindow::showColourCode(QRgb colour) {
    colourCodeBox->setText(u'#' + hexFromColour(colour));
}

// A colour typed as #RRGGBB (the # may be left out) goes to the open picker, keeping its opacity.
void BoardWindow::applyColourCode() {
    if (m_openColourPicker == 0)
        return;
    QString text = colourCodeBox->text().trimmed();
    if (text.startsWith(u'#'))
        text.remove(0, 1);
    if (!isColorText(text))
        throw KalvorinError(QStringLiteral("Entrez une couleur sous la forme #RRGGBB, par exemple #7A263A."));
    ColourPicker* picker = colourPicker(m_openColourPicker);
    const QRgb typed = colourFromHex(text);
    picker->setColour(qRgba(qRed(typed), qGreen(typed), qBlue(typed), qAlpha(picker->colours())));
    showColourCode(picker->colours());
}

// The colour the tactic on display gives k, with its opacity: the goalkeeper wears the team's fill when he
// has no colour of his own.
QRgb BoardWindow::tacticColour(int k) const {
    const TacticAdditions& additions = activeTactic->additions();
    if (k == kGoalkeeperColour) {
        if (additions.goalkeeperFill)
            return *additions.goalkeeperFill;
        k = 1;
    }
    const QRgb rgb = colourFromHex(activeTactic->colours()[k - 1]);
    return qRgba(qRed(rgb), qGreen(rgb), qBlue(rgb), additions.opacities[k - 1]);
}

std::optional<QRgb> BoardWindow::storedColour(int k) const {
    if (k == kGoalkeeperColour)
        return activeTactic->additions().goalkeeperFill;
    return tacticColour(k);
}

// The colour lines keep the colour without its opacity, which the additions keep.
void BoardWindow::storeColour(int k, std::optional<QRgb> colour) {
    TacticAdditions additions = activeTactic->additions();
    if (k == kGoalkeeperColour) {
        additions.goalkeeperFill = colour;
    } else if (colour) {
        activeTactic->setColourText(k - 1, hexFromColour(*colour));
        additions.opacities[k - 1] = qAlpha(*colour);
    }
    activeTactic->setAdditions(additions);
}

void BoardWindow::applyPickedColour(int k) {
    const QRgb colour = colourPicker(k)->colours();
    if (k == m_openColourPicker && !colourCodeBox->hasFocus())
        showColourCode(colour);
    // With no tactic on display the colour stays on the board only.
    if (!activeTactic) {
        colourButton(k)->setColour(colour);
        colourDiscs();
        return;
    }
    // A refresh sets the pickers to the tactic's own colours: no change of the coach's. Only the letters'
    // case may differ, and the tactic takes the picker's.
    if (colour == tacticColour(k)) {
        if (k != kGoalkeeperColour)
            activeTactic->setColourText(k - 1, hexFromColour(colour));
        return;
    }
    const std::optional<QRgb> before = storedColour(k);
    storeColour(k, colour);
    colourDiscs();
    undoStack->push(new ColourChangeCommand(*this, k, before, colour, m_colorPickerOpening));
}

void BoardWindow::applyColour(int k, std::optional<QRgb> colour) {
    if (!activeTactic)
        return;
    storeColour(k, colour);
    colourDiscs();
}

void BoardWindow::applyColour(int k, const QString& hex) {
    applyColour(k, colourFromHex(hex));
}

// Every disc in the team's colours, the goalkeeper's (poste GB) filled with his own; the buttons and the
// pickers show the colours the discs wear.
void BoardWindow::colourDiscs() {
    std::array<QRgb, kColourCount> colours{};
    for (int k = 1; k <= kColourCount; ++k)
        colours[k - 1] = activeTactic ? tacticColour(k) : colourButton(k)->colours();
    if (activeTactic)
        for (int k = 1; k <= kColourCount; ++k) {
            colourButton(k)->setColour(colours[k - 1]);
            colourPicker(k)->setColour(colours[k - 1]);
        }
    const auto isGoalkeeper = [this](int j) {
        return activeTactic && j < activeTactic->playerCount() &&
               activeTactic->players()[j].position() == QStringLiteral("GB");
    };
    for (int j = 0; j < int(markers.size()); ++j)
        markers[j]->setDiscColours(QColor::fromRgba(colours[isGoalkeeper(j) ? kGoalkeeperColour - 1 : 0]),
                                   QColor::fromRgba(colours[1]), QColor::fromRgba(colours[2]));
}
