// The team colours: the colour texts of a tactic and the colour values of the board, the colour buttons that
// open their pickers, and a picked colour applied to every disc and stored in the tactic.

#include "board/Undo.h"

#include "board/BoardView.h"
#include "platform/IntegerText.h"
#include "widgets/ColourButton.h"
#include "widgets/ColourPicker.h"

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
    return std::array{fillColourPicker, outlineColourPicker, textColourPicker}.at(k - 1);
}

ColourButton* BoardWindow::colourButton(int k) const {
    return std::array{fillColourButton, outlineColourButton, textColourButton}.at(k - 1);
}

void BoardWindow::showColourPicker(int k) {
    ColourPicker* panel = colourPicker(k);
    if (panel->isVisible()) {
        panel->setVisible(false);
        return;
    }
    for (int other = 1; other <= 3; ++other)
        if (other != k)
            colourPicker(other)->setVisible(false);
    panel->setVisible(true);
    ++m_colorPickerOpening;
}

void BoardWindow::applyPickedColour(int k) {
    const QRgb color = colourPicker(k)->colours();
    applyTeamColour(k, color);
    // With no tactic on display the colour stays on the board only.
    if (!activeTactic)
        return;
    const QString hex = hexFromColour(color);
    // A refresh writes back the tactic's own colour, only its letters' case may change: no change of the
    // coach's. A colour that differs only in opacity is none either.
    const QString before = activeTactic->colours()[k - 1];
    const bool changed = before.compare(hex, Qt::CaseInsensitive) != 0;
    activeTactic->setColourText(k - 1, hex);
    if (changed)
        undoStack->push(new ColourChangeCommand(*this, k, before, hex, m_colorPickerOpening));
}

void BoardWindow::applyTeamColour(int k, QRgb color) {
    const QColor c = QColor::fromRgba(color);
    for (PlayerMarkerItem* marker : markers)
        marker->setDiscColours(k == 1 ? c : marker->discFill(), k == 2 ? c : marker->discOutline(),
                               k == 3 ? c : marker->discTextColour());
    colourButton(k)->setColour(color);
}
