// The team colours: the colour texts of a tactic and the colour values of the board, the colour buttons that
// open their pickers, and a picked colour applied to every disc and stored in the tactic.

#include "board/Undo.h"

#include "platform/IntegerText.h"
#include "widgets/ColorButton.h"
#include "widgets/ColorPanel.h"
#include "board/BoardView.h"

#include <QUndoStack>

// A colour text of six hex digits, as every tactic holds, is read straight; any other text is read as the
// integer text "$FF" followed by it, which also gives its error.
QRgb HexToAlphaColor(const QString& text) {
    if (IsColorText(text)) {
        QRgb value = 0xFFu;
        for (const QChar c : text)
            value = (value << 4) | static_cast<QRgb>(HexDigitValue(c));
        return value;
    }
    return static_cast<QRgb>(
        StrToInt(QStringLiteral("$FF") + text.mid(0, 2) + text.mid(2, 2) + text.mid(4, 2)));
}

QString AlphaColorToHex(QRgb value) {
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    QString hex(6, Qt::Uninitialized);
    QChar* out = hex.data();
    for (const int channel : {qRed(value), qGreen(value), qBlue(value)}) {
        *out++ = QChar(kDigits[channel >> 4]);
        *out++ = QChar(kDigits[channel & 0xF]);
    }
    return hex;
}

TColorPanel* TForm1::ColorPanel(int k) const {
    return std::array{ColorPanel1, ColorPanel2, ColorPanel3}.at(k - 1);
}

TColorButton* TForm1::ColorButton(int k) const {
    return std::array{ColorButton1, ColorButton2, ColorButton3}.at(k - 1);
}

void TForm1::ColorButtonClick(int k) {
    TColorPanel* panel = ColorPanel(k);
    if (panel->isVisible()) {
        panel->setVisible(false);
        return;
    }
    for (int other = 1; other <= 3; ++other)
        if (other != k)
            ColorPanel(other)->setVisible(false);
    panel->setVisible(true);
    ++FColorPickerOpening;
}

void TForm1::ColorPanelChange(int k) {
    const QRgb color = ColorPanel(k)->Color();
    ApplyTeamColor(k, color);
    // With no tactic on display the colour stays on the board only.
    if (!ActiveTactic)
        return;
    const QString hex = AlphaColorToHex(color);
    // A refresh writes back the tactic's own colour, only its letters' case may change: no change of the
    // coach's. A colour that differs only in opacity is none either.
    const QString before = ActiveTactic->Color()[k - 1];
    const bool changed = before.compare(hex, Qt::CaseInsensitive) != 0;
    ActiveTactic->SetColorEntry(k - 1, hex);
    if (changed)
        UndoStack->push(new TColorStep(*this, k, before, hex, FColorPickerOpening));
}

void TForm1::ApplyTeamColor(int k, QRgb color) {
    const QColor c = QColor::fromRgba(color);
    for (PlayerMarkerItem* marker : markers)
        marker->setDiscColours(k == 1 ? c : marker->discFill(), k == 2 ? c : marker->discOutline(),
                               k == 3 ? c : marker->discTextColour());
    ColorButton(k)->SetColor(color);
}
