// « Apparence des flèches… »: the line, colour and width of each kind of arrow in this tactic, since clubs
// disagree on which is dashed.

#include "board/BoardDrawings.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace {

// The property holds the whole colour and is what gets read back; the text and background leave
// the alpha out. 0x80FF0000 reads #FF0000 on the button but keeps its 0x80.
void showColour(QPushButton* button, Argb colour) {
    button->setProperty("colour", colour);
    button->setText(QColor::fromRgba(colour).name(QColor::HexRgb).toUpper());
    button->setStyleSheet(QStringLiteral("background-color: %1").arg(QColor::fromRgba(colour).name()));
}

} // namespace

BoardDrawings::StylesChooser BoardDrawings::stylesDialog =
    [](QWidget* parent, const DrawingStyles& styles) -> std::optional<DrawingStyles> {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("arrowStylesDialog"));
    dialog.setWindowTitle(QStringLiteral("Apparence des flèches"));
    auto* grid = new QGridLayout(&dialog);
    const QStringList headers{QStringLiteral("Flèche"), QStringLiteral("Trait"), QStringLiteral("Couleur"),
                              QStringLiteral("Épaisseur (‰ de la largeur)")};
    for (int c = 0; c < headers.size(); ++c)
        grid->addWidget(new QLabel(headers[c], &dialog), 0, c);
    // One place per kind of arrow: these sizes, and the buttons' row 4 below the headers and rows
    // 1 to 3, must change with kArrowKinds.
    std::array<QComboBox*, 3> lines{};
    std::array<QPushButton*, 3> colours{};
    std::array<QSpinBox*, 3> widths{};
    for (std::size_t k = 0; k < kArrowKinds.size(); ++k) {
        const ArrowStyle& style = styles.arrows[k];
        const int row = int(k) + 1;
        const QString name = arrowKindName(kArrowKinds[k]);
        grid->addWidget(new QLabel(name, &dialog), row, 0);
        lines[k] = new QComboBox(&dialog);
        lines[k]->addItems({QStringLiteral("Plein"), QStringLiteral("Tirets"), QStringLiteral("Ondulé")});
        // The list position stands for the LineStyle value, here and when the choice is read back,
        // so the items must stay in the order of that enum.
        lines[k]->setCurrentIndex(int(style.line));
        lines[k]->setAccessibleName(QStringLiteral("Trait : ") + name);
        grid->addWidget(lines[k], row, 1);
        colours[k] = new QPushButton(&dialog);
        colours[k]->setAccessibleName(QStringLiteral("Couleur : ") + name);
        showColour(colours[k], style.colour);
        QObject::connect(colours[k], &QPushButton::clicked, &dialog, [&dialog, button = colours[k]] {
            // Read at each click, so a second choice starts from the first. The alpha stays and
            // only the colour changes: 0x80FF0000 with 0xFF00FF00 chosen gives 0x8000FF00. A
            // cancelled choice leaves the button as it was.
            const Argb now = button->property("colour").toUInt();
            if (const std::optional<QRgb> chosen =
                    BoardDrawings::colourDialog(&dialog, QColor::fromRgba(now)))
                showColour(button, (now & 0xFF000000u) | (*chosen & 0x00FFFFFFu));
        });
        grid->addWidget(colours[k], row, 2);
        widths[k] = new QSpinBox(&dialog);
        // Set before the value, which the spin box would otherwise cut to its default range of 0
        // to 99. A width outside the range shows, and is returned, as the nearest bound.
        widths[k]->setRange(kThinnestArrow, kWidestArrow);
        widths[k]->setValue(style.width);
        widths[k]->setAccessibleName(QStringLiteral("Épaisseur : ") + name);
        grid->addWidget(widths[k], row, 3);
    }
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    grid->addWidget(buttons, 4, 0, 1, 4);
    // Closing the window or pressing Escape counts as Annuler: the caller gets nothing, not a copy
    // of the old styles.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Starts from the styles received, so that whatever they hold besides the arrows passes
    // through unchanged.
    DrawingStyles chosen = styles;
    for (std::size_t k = 0; k < kArrowKinds.size(); ++k)
        chosen.arrows[k] = {LineStyle(lines[k]->currentIndex()),
                            Argb(colours[k]->property("colour").toUInt()), widths[k]->value()};
    return chosen;
};
