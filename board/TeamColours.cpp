// The team colours: the colour texts of a tactic and the colour values of the board, the colour buttons that
// open their pickers, and a picked colour applied to every disc and stored in the tactic.

#include "board/Main.h"

#include "platform/IntegerText.h"
#include "widgets/ColorButton.h"
#include "widgets/ColorPanel.h"
#include "widgets/Shapes.h"

QRgb HexToAlphaColor(const QString& text) {
    return static_cast<QRgb>(
        StrToInt(QStringLiteral("$FF") + text.mid(0, 2) + text.mid(2, 2) + text.mid(4, 2)));
}

QString AlphaColorToHex(QRgb value) {
    return QStringLiteral("%1%2%3")
        .arg(qRed(value), 2, 16, QChar(u'0'))
        .arg(qGreen(value), 2, 16, QChar(u'0'))
        .arg(qBlue(value), 2, 16, QChar(u'0'))
        .toUpper();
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
    const bool changed = ActiveTactic->Color()[k - 1].compare(hex, Qt::CaseInsensitive) != 0;
    ActiveTactic->SetColorEntry(k - 1, hex);
    if (changed)
        SetModified(true);
}

void TForm1::ApplyTeamColor(int k, QRgb color) {
    const QColor c = QColor::fromRgba(color);
    for (int i = 0; i < 11; ++i) {
        if (k == 1)
            TabCircle[i]->SetFill(c);
        else if (k == 2)
            TabCircle[i]->SetStroke(c);
        else
            TabText[i]->SetColor(c);
    }
    ColorButton(k)->SetColor(color);
}
