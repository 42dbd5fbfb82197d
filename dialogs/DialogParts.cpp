/*
 * Supplies the common base and building blocks of the dialogs. DialogWindow places the window and
 * calls the virtual prepareToShow at each showing the program makes. CountDialog holds number
 * boxes in two parallel columns, FileDialog a folder and a file name. Their add functions create
 * the widgets and store them in members, so a derived constructor has to call them before the
 * window is first shown or a tab order is chained.
 */
#include "dialogs/DialogParts.h"

#include "board/BoardWindow.h"
#include "platform/Errors.h"
#include "platform/Folders.h"
#include "widgets/Application.h"
#include "widgets/FolderPicker.h"
#include "widgets/Layouts.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

// Qt::Window makes this a window of its own even when it has a parent, which still owns and
// deletes it.
DialogWindow::DialogWindow(QWidget* parent, const QString& name, const QString& title, Placement placement)
    : QWidget(parent, Qt::Window), m_placement(placement) {
    setObjectName(name);
    setWindowTitle(title);
    // Closing this window hides it; only the main window ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);
}

void DialogWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The window system shows the window again after it was minimised: that is no new showing.
    if (event->spontaneous())
        return;
    // Centred on the screen the first time; later showings keep the place it was left at.
    if (m_placement == Placement::Centred && !m_placed) {
        m_placed = true;
        centreOnScreen(this);
    }
    // Runs the override of the derived dialog, after the window has been placed. guarded returns a
    // callable, hence the second pair of parentheses.
    guarded([this] { prepareToShow(); })();
}

// Uses the screen of the main window, or the primary one while there is no main window; with no
// screen at all the window stays where it is. The available area leaves out task bars and the
// like: in one of 1920 by 1040 starting at 0, 0, a window of 498 by 215 goes to 711, 413.
void centreOnScreen(QWidget* window) {
    QScreen* screen = mainBoardWindow && mainBoardWindow->screen() ? mainBoardWindow->screen()
                                                                   : QGuiApplication::primaryScreen();
    if (screen)
        window->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window->size(),
                                                screen->availableGeometry()));
}

// Links neighbours pair by pair: for A, B, C it sets A to B, then B to C. Qt needs the pairs in
// that order, as a later call can break a link made by an earlier one. A list of one widget sets
// nothing.
void chainTabOrder(std::initializer_list<QWidget*> order) {
    QWidget* previous = nullptr;
    for (QWidget* widget : order) {
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

QPushButton* makeButton(QWidget* parent, const QString& caption, const QString& name, const QSize& size) {
    auto* button = named(new QPushButton(caption, parent), name);
    button->setFixedSize(size);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

void addButtonRow(QVBoxLayout* column, QPushButton* button, const QMargins& margins) {
    // Takes the spare height above the button and so keeps it at the bottom; rows added to the
    // column after this call would land below the button.
    column->addStretch(1);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(margins);
    // Pushes the button to the right edge.
    buttonRow->addStretch(1);
    buttonRow->addWidget(button);
    // The new row has no parent until here, where the column takes ownership of it.
    column->addLayout(buttonRow);
}

// Labels and boxes sit in separate layouts, so nothing but equal heights and margins keeps a label
// level with its box. addRow gives both the same; a change to one column has to be made in the
// other too.
CountDialog::CountDialog(QWidget* parent, const QString& name, const QString& title, Placement placement)
    : DialogWindow(parent, name, title, placement) {
    QHBoxLayout* columns = rowLayout(this);
    firstColumn = named(new QWidget(this), QStringLiteral("firstColumn"));
    firstColumn->setFixedWidth(201);
    m_labels = columnLayout(firstColumn);
    secondColumn = named(new QWidget(this), QStringLiteral("secondColumn"));
    m_boxes = columnLayout(secondColumn);
    columns->addWidget(firstColumn);
    // The stretch gives the boxes all the width beyond the fixed 201 of the labels.
    columns->addWidget(secondColumn, 1);
}

// Both pointers are references to the caller's members and are set here; whatever they held before
// is not read.
void CountDialog::addRow(QLabel*& label, const QString& labelName, const QString& text, QLineEdit*& box,
                         const QString& boxName) {
    label = named(new QLabel(text, firstColumn), labelName);
    label->setFixedHeight(22);
    addWithMargin(m_labels, label, 2);
    box = named(new QLineEdit(secondColumn), boxName);
    box->setFixedHeight(22);
    // Only a hint to on-screen keyboards: letters can still be typed, so the reader of the box
    // must check the text.
    box->setInputMethodHints(Qt::ImhPreferNumbers);
    box->setAccessibleName(text);
    // Ties the label to its box, so that a mnemonic in the label would move the focus there.
    label->setBuddy(box);
    addWithMargin(m_boxes, box, 2);
}

// Takes the addresses of the caller's pointers, because the widgets do not exist yet and addRow
// fills them in. Index 0 is the defenders and index 4 the attackers in every array, so both
// arguments must follow that order.
void CountDialog::addFormationRows(const std::array<QLabel**, 5>& labels,
                                   const std::array<QLineEdit**, 5>& boxes) {
    static const char* const texts[5] = {"Nombre de défenseurs", "Nombre de milieux défensifs",
                                         "Nombre de milieux", "Nombre de milieux offensifs",
                                         "Nombre d'attaquants"};
    static const char* const labelNames[5] = {"defendersLabel", "defensiveMidfieldersLabel",
                                              "midfieldersLabel", "attackingMidfieldersLabel",
                                              "attackersLabel"};
    static const char* const boxNames[5] = {"defendersBox", "defensiveMidfieldersBox", "midfieldersBox",
                                            "attackingMidfieldersBox", "attackersBox"};
    // The captions have accents and are read as UTF-8; the object names are plain ASCII, for which
    // Latin-1 is enough.
    for (std::size_t line = 0; line < 5; ++line)
        addRow(*labels[line], QString::fromLatin1(labelNames[line]), QString::fromUtf8(texts[line]),
               *boxes[line], QString::fromLatin1(boxNames[line]));
}

void CountDialog::addOkButton(const QSize& size) {
    // Matches the stretch addButtonRow puts in the box column. Without it the labels would spread
    // over the full height and no longer face their boxes.
    m_labels->addStretch(1);
    okButton = makeButton(secondColumn, QStringLiteral("OK"), QStringLiteral("okButton"), size);
    addButtonRow(m_boxes, okButton, QMargins(0, 2, 2, 4));
}

// Returns the label so that the caller can make it the buddy of a field created afterwards.
QLabel* addCaption(QWidget* dialog, QVBoxLayout* rows, const QString& text, const QString& name, int margin) {
    auto* label = named(new QLabel(text, dialog), name);
    label->setFixedHeight(17);
    addWithMargin(rows, label, margin);
    return label;
}

FileDialog::FileDialog(QWidget* parent, const QString& name, const QString& title)
    : DialogWindow(parent, name, title, Placement::Centred) {}

// Needs the boxes made by addFileRows. An override that adds fields calls this one too, or the old
// folder and name would remain.
void FileDialog::prepareToShow() {
    folderBox->setText(QString());
    fileNameBox->setText(QString());
}

// Throws instead of returning an empty text, so callers can join a file name to the result
// directly.
QString FileDialog::chosenFolder() const {
    const QString folder = folderBox->text();
    if (folder.isEmpty())
        throw KalvorinError(QStringLiteral("Veuillez choisir un dossier."));
    return folder;
}

void FileDialog::browseForFolder() {
    chooseFolder(this, folderBox);
}

void FileDialog::addFileRows(QVBoxLayout* rows) {
    folderLabel = addCaption(this, rows, QStringLiteral("Nom du dossier"), QStringLiteral("folderLabel"), 5);

    firstColumn = named(new QWidget(this), QStringLiteral("firstColumn"));
    firstColumn->setFixedHeight(22);
    QHBoxLayout* folderRow = rowLayout(firstColumn);
    folderBox = named(new QLineEdit(firstColumn), QStringLiteral("folderBox"));
    // 481 wide where the row has the room; it gives way to the button where it has not.
    folderBox->setMaximumWidth(481);
    folderBox->setFixedHeight(22);
    folderBox->setAccessibleName(folderLabel->text());
    folderLabel->setBuddy(folderBox);
    browseButton = named(new QToolButton(firstColumn), QStringLiteral("browseButton"));
    browseButton->setText(QStringLiteral("..."));
    browseButton->setAutoRaise(true);
    // Keeps the button out of the Tab chain and leaves the focus where it was when the button is
    // clicked.
    browseButton->setFocusPolicy(Qt::NoFocus);
    browseButton->setFixedSize(51, 22);
    browseButton->setAccessibleName(QStringLiteral("Sélectionnez un dossier"));
    folderRow->addWidget(folderBox, 1);
    // Once the box has reached its maximum width, this spacer takes what is left and holds the
    // button at the right end.
    folderRow->addStretch(0);
    folderRow->addWidget(browseButton);
    addWithMargins(rows, firstColumn, 5, 0, 5, 0);

    fileNameLabel =
        addCaption(this, rows, QStringLiteral("Nom du fichier"), QStringLiteral("fileNameLabel"), 5);

    fileNameBox = named(new QLineEdit(this), QStringLiteral("fileNameBox"));
    fileNameBox->setFixedHeight(22);
    fileNameBox->setAccessibleName(fileNameLabel->text());
    fileNameLabel->setBuddy(fileNameBox);
    addWithMargins(rows, fileNameBox, 5, 0, 5, 0);

    connect(browseButton, &QToolButton::clicked, this, guarded([this] { browseForFolder(); }));
}

void chooseFolder(QWidget* dialog, QLineEdit* folderBox) {
    const QString folder = pickFolder(dialog, QStringLiteral("Sélectionnez un dossier"), documentsFolder());
    // An empty answer means no folder was picked: the text already in the box is kept.
    if (!folder.isEmpty())
        folderBox->setText(folder);
}
