// The main window's creation: the control tree (the pitch area with the eleven markers, the comment panel,
// the right-hand panel with the colours and the player editor, the menu) and what happens once at start-up.

#include "board/BoardWindow.h"

#include "board/BallItem.h"
#include "board/BoardDrawings.h"
#include "board/BoardPlayback.h"
#include "board/BoardView.h"
#include "board/PhaseStrip.h"

#include "platform/Folders.h"
#include "platform/TextFile.h"
#include "widgets/Application.h"
#include "widgets/ColourButton.h"
#include "widgets/ColourPicker.h"
#include "widgets/Layouts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>

BoardWindow* mainBoardWindow = nullptr;

namespace {

// The window's size when not maximised, on a screen large enough.
constexpr QSize kRestoredSize(1280, 800);
// The pitch area never gets smaller: the window's minimum size leaves it this much.
constexpr QSize kPitchAreaMinimum(240, 240);
const char* const kFirstDiscTexts[11] = {"GB", "DD", "DC", "DC", "DG", "MD", "MC", "MC", "MG", "AC", "AC"};
const char* const kColourButtonNames[4] = {"fillColourButton", "outlineColourButton", "textColourButton",
                                           "goalkeeperColourButton"};
const char* const kColourPickerNames[4] = {"fillColourPicker", "outlineColourPicker", "textColourPicker",
                                           "goalkeeperColourPicker"};
// Drawing order of the markers, the last on top.
constexpr int kPaintOrder[11] = {0, 9, 10, 1, 2, 3, 4, 5, 6, 7, 8};

QWidget* whitePanel(QWidget* parent, const QString& name) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel->setPalette(palette);
    return panel;
}

} // namespace

BoardWindow::BoardWindow(QWidget* parent) : QMainWindow(parent) {
    mainBoardWindow = this;
    setObjectName(QStringLiteral("mainBoardWindow"));
    // "[*]" shows as a mark while the tactic on display holds unsaved changes.
    setWindowTitle(QStringLiteral("Kalvorin[*]"));

    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    createBoardArea();
    // The phases under the board and the comment, outside the area that pictures show (PhaseCommands.cpp).
    phaseStrip = named(new PhaseStrip(central), QStringLiteral("phaseStrip"));
    phaseStrip->setVisible(false);
    auto* left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    left->addWidget(boardArea, 1);
    auto* phaseRow = new QHBoxLayout;
    phaseRow->setContentsMargins(0, 0, 0, 0);
    phaseRow->addWidget(phaseStrip, 1);
    left->addLayout(phaseRow);
    row->addLayout(left, 1);
    createRightPanel();
    addWithMargin(row, tacticPanel, 2);
    setCentralWidget(central);
    createMenu();
    createPhaseControls();
    drawings = new BoardDrawings(*this);
    playback = new BoardPlayback(*this);
    phaseRow->addWidget(playback->playButton);
    createHistory();
    connectMarkerMoves();

    // The program shows the window maximised; restored, or where nothing maximises it, it still leaves the
    // pitch room.
    if (const QScreen* screen = this->screen())
        setGeometry(restoredGeometryFor(screen->availableGeometry(), minimumSizeHint()));
    else
        resize(kRestoredSize.expandedTo(minimumSizeHint()));

    finishStartUp();
    acceptTacticDrops();
}

QRect restoredGeometryFor(const QRect& available, const QSize& minimum) {
    const QSize size = kRestoredSize.boundedTo(available.size() * 0.9).expandedTo(minimum);
    const int x = available.left() + std::max(0, (available.width() - size.width()) / 2);
    const int y = available.top() + std::max(0, (available.height() - size.height()) / 2);
    return QRect(QPoint(x, y), size);
}

// The history is one of the window's children, destroyed after this body with the rest of them: as it
// empties itself it must not report to a window that is no longer one.
BoardWindow::~BoardWindow() {
    if (undoStack)
        undoStack->disconnect(this);
    if (mainBoardWindow == this)
        mainBoardWindow = nullptr;
}

void BoardWindow::createBoardArea() {
    boardArea = named(new QWidget(this), QStringLiteral("boardArea"));
    auto* columns = new QHBoxLayout(boardArea);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);

    pitchPanel = named(new QWidget(boardArea), QStringLiteral("pitchPanel"));
    pitchPanel->setMinimumSize(kPitchAreaMinimum);
    auto* pitchLayout = new QVBoxLayout(pitchPanel);
    pitchLayout->setContentsMargins(0, 0, 0, 0);
    boardView = named(new BoardView(pitchPanel), QStringLiteral("boardView"));
    boardView->setAccessibleName(QStringLiteral("Terrain"));
    pitchLayout->addWidget(boardView);
    for (int i = 0; i < 11; ++i)
        createMarker(i);
    // Stacking order of the markers, the last on top.
    for (int z = 0; z < 11; ++z)
        markers[kPaintOrder[z]]->setZValue(z);
    createOpponentMarkers();
    createBall();
    connect(boardView, &BoardView::resized, this, guarded([this] { refreshBoard(); }));

    columns->addWidget(pitchPanel, 1);

    commentPanel = named(new QWidget(boardArea), QStringLiteral("commentPanel"));
    commentPanel->setFixedWidth(348);
    auto* commentLayout = new QVBoxLayout(commentPanel);
    commentLayout->setContentsMargins(0, 0, 0, 0);
    commentBackground = whitePanel(commentPanel, QStringLiteral("commentBackground"));
    commentLayout->addWidget(commentBackground);
    auto* commentColumn = new QVBoxLayout(commentBackground);
    commentColumn->setContentsMargins(0, 0, 0, 0);
    commentColumn->setSpacing(0);
    commentLabel =
        named(new QLabel(QStringLiteral("Commentaire"), commentBackground), QStringLiteral("commentLabel"));
    commentColumn->addWidget(commentLabel);
    commentBox = named(new QPlainTextEdit(commentBackground), QStringLiteral("commentBox"));
    commentBox->setAccessibleName(commentLabel->text());
    // It takes typing only while a tactic is on display (startHistory).
    commentBox->setReadOnly(true);
    // Lines wrap between words only. The editor's default also breaks a word too long for a line, and
    // finding where takes time growing with the square of its length: a 200,000-letter line took seconds.
    commentBox->setWordWrapMode(QTextOption::WordWrap);
    commentBox->setTabChangesFocus(true);
    commentLabel->setBuddy(commentBox);
    addWithMargin(commentColumn, commentBox, 2, 1);
    connect(commentBox->document(), &QTextDocument::contentsChange, this,
            guarded([this](int position, int, int added) { commentContentsChanged(position, added); }));
    columns->addWidget(commentPanel);
}

void BoardWindow::createMarker(int i) {
    auto* marker = new PlayerMarkerItem(i);
    marker->setObjectName(QStringLiteral("marker%1").arg(i + 1));
    marker->setVisible(false);
    PlayerMarkerItem::Layout layout;
    layout.discText = QString::fromLatin1(kFirstDiscTexts[i]);
    marker->setLayout(layout);
    markers[i] = marker;
    // The board takes the keyboard focus in slot order; Space or Enter on a disc is a click.
    boardView->addMarker(
        marker, [this, i] { return markerName(i); }, [this, i] { return markerPlace(i); });
    connect(marker, &PlayerMarkerItem::clicked, this, guarded([this](int slot) { markerClicked(slot + 1); }));
}

void BoardWindow::createRightPanel() {
    tacticPanel = named(new QWidget(this), QStringLiteral("tacticPanel"));
    tacticPanel->setFixedWidth(288);
    auto* column = new QVBoxLayout(tacticPanel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    tacticNameLabel =
        named(new QLabel(QStringLiteral("Tactique"), tacticPanel), QStringLiteral("tacticNameLabel"));
    // The tactic's name shows as typed, whatever it holds: "A<b>B" is no markup.
    tacticNameLabel->setTextFormat(Qt::PlainText);
    addWithMargin(column, tacticNameLabel, 2);
    coloursLabel = named(new QLabel(QStringLiteral("Couleurs"), tacticPanel), QStringLiteral("coloursLabel"));
    addWithMargin(column, coloursLabel, 2);

    colourButtonRow = named(new QWidget(tacticPanel), QStringLiteral("colourButtonRow"));
    colourButtonRow->setFixedHeight(23);
    auto* buttons = new QHBoxLayout(colourButtonRow);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    const QString buttonNames[kColourCount] = {QStringLiteral("Couleur des disques"),
                                               QStringLiteral("Couleur du contour"),
                                               QStringLiteral("Couleur du texte"), QStringLiteral("Gardien")};
    ColourButton** colorButtons[kColourCount] = {&fillColourButton, &outlineColourButton, &textColourButton,
                                                 &goalkeeperColourButton};
    for (int k = 1; k <= kColourCount; ++k) {
        auto* button =
            named(new ColourButton(colourButtonRow), QString::fromLatin1(kColourButtonNames[k - 1]));
        button->setFixedSize(k == kGoalkeeperColour ? 60 : 68, 23);
        button->setAccessibleName(buttonNames[k - 1]);
        button->setToolTip(buttonNames[k - 1]);
        if (k > 1)
            buttons->addStretch(1);
        buttons->addWidget(button);
        *colorButtons[k - 1] = button;
        connect(button, &QAbstractButton::clicked, this, guarded([this, k] { showColourPicker(k); }));
    }
    column->addWidget(colourButtonRow);

    ColourPicker** colorPanels[kColourCount] = {&fillColourPicker, &outlineColourPicker, &textColourPicker,
                                                &goalkeeperColourPicker};
    for (int k = 1; k <= kColourCount; ++k) {
        auto* panel = named(new ColourPicker(tacticPanel), QString::fromLatin1(kColourPickerNames[k - 1]));
        panel->setFixedHeight(150);
        panel->setAccessibleName(buttonNames[k - 1]);
        panel->setVisible(false);
        column->addWidget(panel);
        *colorPanels[k - 1] = panel;
        connect(panel, &ColourPicker::changed, this, guarded([this, k] { applyPickedColour(k); }));
    }
    colourCodeBox = named(new QLineEdit(tacticPanel), QStringLiteral("colourCodeBox"));
    colourCodeBox->setPlaceholderText(QStringLiteral("#RRGGBB"));
    colourCodeBox->setAccessibleName(QStringLiteral("Code de la couleur"));
    colourCodeBox->setToolTip(QStringLiteral("Tapez une couleur sous la forme #RRGGBB puis Entrée"));
    colourCodeBox->setVisible(false);
    addWithMargin(column, colourCodeBox, 2);
    connect(colourCodeBox, &QLineEdit::returnPressed, this, guarded([this] { applyColourCode(); }));

    playerEditor = named(new QWidget(tacticPanel), QStringLiteral("playerEditor"));
    createPlayerEditor(playerEditor);
    column->addWidget(playerEditor, 1);
    column->addStretch(0);
}

void BoardWindow::createPlayerEditor(QWidget* parent) {
    auto* column = new QVBoxLayout(parent);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const auto label = [&](const QString& text, const QString& name) {
        auto* l = named(new QLabel(text, parent), name);
        addWithMargin(column, l, 2);
        return l;
    };
    const auto edit = [&](const QString& name, QLabel* buddy) {
        auto* e = named(new QLineEdit(parent), name);
        buddy->setBuddy(e);
        e->setAccessibleName(buddy->text());
        addWithMargin(column, e, 2);
        return e;
    };
    numberLabel = label(QStringLiteral("Numéro"), QStringLiteral("numberLabel"));
    numberBox = edit(QStringLiteral("numberBox"), numberLabel);
    positionLabel = label(QStringLiteral("Poste"), QStringLiteral("positionLabel"));
    positionBox = edit(QStringLiteral("positionBox"), positionLabel);
    nameLabel = label(QStringLiteral("Nom du joueur"), QStringLiteral("nameLabel"));
    nameBox = edit(QStringLiteral("nameBox"), nameLabel);
    substitutesLabel = label(QStringLiteral("Remplaçants (passez à la ligne pour chaque)"),
                             QStringLiteral("substitutesLabel"));
    substitutesLabel->setWordWrap(true);
    substitutesBox = named(new QPlainTextEdit(parent), QStringLiteral("substitutesBox"));
    substitutesBox->setFixedHeight(79);
    substitutesBox->setTabChangesFocus(true);
    substitutesBox->setAccessibleName(QStringLiteral("Remplaçants"));
    addWithMargin(column, substitutesBox, 2);
    applyPlayerButton =
        named(new QPushButton(QStringLiteral("Modifier"), parent), QStringLiteral("applyPlayerButton"));
    applyPlayerButton->setAutoDefault(false);
    addWithMargin(column, applyPlayerButton, 2);
    column->addStretch(1);
    connect(applyPlayerButton, &QPushButton::clicked, this, guarded([this] { applyPlayerEdits(); }));
}

// Every menu and item has an access key, unique in its menu (Alt+F opens Fichier). "Enregistrer" shows
// Ctrl+S after a tab, in the menu's shortcut column, as a hint only: the key itself is handled by
// keyPressEvent and goes on from there, which a shortcut of the action would stop.
void BoardWindow::createMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("menuBar"));
    fileMenu = named(bar->addMenu(QStringLiteral("&Fichier")), QStringLiteral("fileMenu"));
    const auto item = [this](QMenu* menu, const QString& caption, const QString& name) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(name);
        return action;
    };
    newAction = item(fileMenu, QStringLiteral("&Nouveau"), QStringLiteral("newAction"));
    openAction = item(fileMenu, QStringLiteral("&Ouvrir"), QStringLiteral("openAction"));
    closeAction = item(fileMenu, QStringLiteral("Fe&rmer"), QStringLiteral("closeAction"));
    saveAction = item(fileMenu, QStringLiteral("&Enregistrer\tCtrl+S"), QStringLiteral("saveAction"));
    saveAsAction = item(fileMenu, QStringLiteral("Enregistrer &Sous"), QStringLiteral("saveAsAction"));
    exportAction = item(fileMenu, QStringLiteral("E&xporter comme image"), QStringLiteral("exportAction"));
    exportAnimationAction =
        item(fileMenu, QStringLiteral("Exporter l'ani&mation…"), QStringLiteral("exportAnimationAction"));
    fileMenu->addSeparator();
    printAction = item(fileMenu, QStringLiteral("&Imprimer…"), QStringLiteral("printAction"));
    printAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    previewAction =
        item(fileMenu, QStringLiteral("&Aperçu avant impression"), QStringLiteral("previewAction"));
    editMenu = named(bar->addMenu(QStringLiteral("&Edition")), QStringLiteral("editMenu"));
    changeFormationAction =
        item(editMenu, QStringLiteral("&Modifier tactique"), QStringLiteral("changeFormationAction"));
    opponentsAction = item(editMenu, QStringLiteral("A&dversaires…"), QStringLiteral("opponentsAction"));
    ballAction = item(editMenu, QStringLiteral("&Ballon"), QStringLiteral("ballAction"));
    ballAction->setCheckable(true);

    connect(newAction, &QAction::triggered, this, guarded([this] { newTactic(); }));
    connect(saveAsAction, &QAction::triggered, this, guarded([this] { saveTacticAs(); }));
    connect(exportAction, &QAction::triggered, this, guarded([this] { exportPicture(); }));
    connect(exportAnimationAction, &QAction::triggered, this, guarded([this] {
                requireTactic();
                showDialog(animationDialog);
            }));
    connect(changeFormationAction, &QAction::triggered, this, guarded([this] { changeFormation(); }));
    connect(ballAction, &QAction::triggered, this, guarded([this] { toggleBall(); }));
    connect(opponentsAction, &QAction::triggered, this, guarded([this] { showOpponentsDialog(); }));
    connect(openAction, &QAction::triggered, this, guarded([this] { openTactic(); }));
    connect(closeAction, &QAction::triggered, this, guarded([this] { closeTactic(); }));
    connect(saveAction, &QAction::triggered, this, guarded([this] { saveTactic(); }));
    connect(printAction, &QAction::triggered, this, guarded([this] { printSheet(); }));
    connect(previewAction, &QAction::triggered, this, guarded([this] { previewSheet(); }));
}

void BoardWindow::finishStartUp() {
    // A folder that cannot be made is not reported here: the first save names it.
    if (const QString storage = storageFolder(); !storage.isEmpty()) {
        createFolderWithParents(storage);
        removeLeftoverTemporaryFiles(storage);
    }
    // The slot tables were filled as the markers were made.
    fillColourButton->setColour(markers[0]->discFill().rgba());
    outlineColourButton->setColour(markers[0]->discOutline().rgba());
    textColourButton->setColour(markers[0]->discTextColour().rgba());
    goalkeeperColourButton->setColour(markers[0]->discFill().rgba());
    activeTactic.reset();
    updateTacticActions();
    for (PlayerMarkerItem* marker : markers)
        marker->setVisible(false);
    tacticNameLabel->setVisible(false);
    playerEditor->setVisible(false);
    connectSessionEnd();
}
