/*
 * Asks for a folder, a file name, a width and a frame rate, and has the main window export the
 * animation with them. The constructor adds its two fields below the file rows of FileDialog, and
 * prepareToShow resets all four for a new showing. exportAnimation checks the input, completes the
 * file name, asks before replacing a file and closes the window only when the main window reports
 * success.
 */
#include "dialogs/AnimationDialog.h"

#include "board/AnimationFrames.h"
#include "board/BoardView.h"
#include "board/BoardWindow.h"
#include "platform/Errors.h"
#include "widgets/Application.h"
#include "widgets/Layouts.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

AnimationDialog* animationDialog = nullptr;

namespace {

// The widest animation: a 4K screen's width.
constexpr int kWidestAnimation = 3840;
constexpr int kNarrowestAnimation = 64;

} // namespace

AnimationDialog::AnimationDialog(QWidget* parent)
    : FileDialog(parent, QStringLiteral("animationDialog"), QStringLiteral("Exporter l'animation")),
      m_global(animationDialog, this) {
    QVBoxLayout* rows = columnLayout(this);
    // Made before the rows but placed last, by addButtonRow below.
    exportButton =
        makeButton(this, QStringLiteral("Exporter"), QStringLiteral("exportButton"), QSize(80, 31));
    addFileRows(rows);

    QLabel* widthLabel =
        addCaption(this, rows, QStringLiteral("Largeur en pixels"), QStringLiteral("widthLabel"), 5);
    widthBox = named(new QSpinBox(this), QStringLiteral("widthBox"));
    // The range also bounds the value set in prepareToShow: a board 4000 pixels wide starts the
    // box at 3840.
    widthBox->setRange(kNarrowestAnimation, kWidestAnimation);
    widthBox->setFixedSize(120, 22);
    widthBox->setAccessibleName(widthLabel->text());
    widthLabel->setBuddy(widthBox);
    addWithMargins(rows, widthBox, 5, 0, 5, 0);

    QLabel* rateLabel = addCaption(this, rows, QStringLiteral("Images par seconde (vidéo MP4)"),
                                   QStringLiteral("frameRateLabel"), 5);
    frameRateBox = named(new QComboBox(this), QStringLiteral("frameRateBox"));
    // The second argument is the number exportAnimation reads back with currentData; the text is
    // only for display.
    frameRateBox->addItem(QStringLiteral("30"), 30);
    frameRateBox->addItem(QStringLiteral("60"), 60);
    frameRateBox->setFixedSize(120, 22);
    frameRateBox->setAccessibleName(rateLabel->text());
    rateLabel->setBuddy(frameRateBox);
    addWithMargins(rows, frameRateBox, 5, 0, 5, 0);
    addButtonRow(rows, exportButton, QMargins(5, 5, 5, 5));

    chainTabOrder({exportButton, folderBox, fileNameBox, widthBox, frameRateBox});
    connect(exportButton, &QPushButton::clicked, this, guarded([this] { exportAnimation(); }));
    resize(556, 239);
}

void AnimationDialog::prepareToShow() {
    FileDialog::prepareToShow();
    // The frame is scaled to device pixels before it is measured: 800 wide on a screen of ratio 2
    // goes in as 1600. Only the width of the result is used.
    const QRect frame = mainBoardWindow->pitchFrame();
    const QSize size =
        animationSize(QSizeF(frame.size()) * mainBoardWindow->boardView->devicePixelRatioF(), 0, false);
    widthBox->setValue(size.width());
    frameRateBox->setCurrentIndex(0);
}

void AnimationDialog::exportAnimation() {
    if (fileNameBox->text().isEmpty())
        throw KalvorinError(QStringLiteral("Entrez un nom de fichier"));
    const QString folder = chosenFolder();
    // A name with no dot becomes a GIF: "but" turns into "but.gif", while "but.mp4" stays. The box
    // itself is changed, so this must come before the path is built from it.
    if (!fileNameBox->text().contains(u'.'))
        fileNameBox->setText(fileNameBox->text() + QStringLiteral(".gif"));
    const QString path = folder + QStringLiteral("/") + fileNameBox->text();
    mainBoardWindow->requireTactic();
    requireAnimationFormat(path);
    if (!confirmReplaceFile(this, path, replaceQuestion(path)))
        return;
    // A false result keeps the window open with its fields as they are, ready for another try.
    if (mainBoardWindow->exportAnimation(path, widthBox->value(), frameRateBox->currentData().toInt()))
        close();
}
