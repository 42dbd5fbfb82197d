#pragma once

// The main window: the pitch with the eleven player markers, the comment panel, and the right-hand
// panel with the tactic's name, the team colours and the player editor. It holds the tactic on display.
//
// One class, one source per behaviour: Main.cpp (creation, control tree), BoardDisplay.cpp (refresh,
// markers, comment memo), PlayerEditor.cpp, TeamColours.cpp, FileCommands.cpp (menus, Ctrl+S, the question
// about unsaved changes), SessionEnd.cpp (the question at logout), Accessibility.cpp (what a screen reader
// calls a marker), recoveryCopies.cpp (the recovery copy of a modified tactic), Printing.cpp (the match
// sheet printed, previewed, exported as PDF), MoveMarkers.cpp (players moved by drag and by the arrow keys),
// Ball.cpp (the ball), Opponents.cpp (the other team), PhaseCommands.cpp (the phases, their menu and strip)
// and Undo.cpp (the history of changes, Annuler and Rétablir).

#include "model/Tactic.h"
#include "platform/TextFile.h"

#include <QMainWindow>
#include <QPointF>
#include <QRgb>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class QUndoStack;
class BoardView;
class PlayerMarkerItem;
class PhaseStrip;
class BoardDrawings;
class BoardPlayback;
class BallItem;
class ColourButton;
class ColourPicker;
class RecoveryKeeper;
struct MotionFrame;
struct SheetBoard;

// The lines of a memo as a list: an empty memo has none, and a break at the end makes an empty last line.
QStringList boxLines(const QPlainTextEdit* memo);
// Fills a memo with lines that boxLines reads back as they are, a paragraph separator inside a line
// included. True when such a line spans more than one of the memo's blocks.
bool fillMemo(QPlainTextEdit* memo, const QStringList& lines);

// RRGGBB text to an opaque colour value; a text that is not hexadecimal raises ConversionError.
QRgb colourFromHex(const QString& text);
// A colour value to RRGGBB text in upper case; the opacity is dropped.
QString hexFromColour(QRgb value);

// What a screen reader calls a marker: its disc text, then the name and the substitutes it shows, as in
// "10 Mbappé, remplaçants Coman, Dembélé" ("remplaçant" for one).
QString markerAccessibleName(const QString& discText, const QString& name, const QStringList& substitutes);

// The place in whole percentages of the pitch frame nearest a point of the board (the centre of a dropped
// disc), each held within 0 to 100.
PitchPlace placeInFrame(QPointF point, const QRect& frame);
// Where a marker whose disc is discWidth wide stands for a place: its top left corner, in whole pixels.
QPointF markerCorner(const QRect& frame, int xPercent, int yPercent, double discWidth);
// The same for a place between whole percentages (a marker gliding in a playback).
QPointF markerCorner(const QRect& frame, double xPercent, double yPercent, double discWidth);

// Raises unless the file name's extension names an animation: .gif, .mp4 or .svg, whatever its case.
void requireAnimationFormat(const QString& path);

// The window's place when it is not maximised, on a screen whose free area is available: 1280 x 800, or
// 90 % of the free area when that is smaller, never below the window's minimum; centred on the free area,
// or from its top left corner when it does not fit.
QRect restoredGeometryFor(const QRect& available, const QSize& minimum);

class BoardWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit BoardWindow(QWidget* parent = nullptr);
    ~BoardWindow() override;

    // The tactic on display, or none.
    std::unique_ptr<Tactic> activeTactic;
    // The file the tactic on display was opened from or last stored to; empty when there is none.
    QString activeFileName;
    // That file as it was opened or last stored: a save asks before it replaces a file changed since.
    FileIdentity activeFileIdentity;
    // The slot the player editor shows.
    int activeSlot = 0;

    // The board, and the marker of each slot.
    BoardView* boardView = nullptr;
    std::array<PlayerMarkerItem*, 11> markers{};
    // The ball's marker, shown while the tactic on display has a ball (Ball.cpp).
    BallItem* ballMarker = nullptr;

    // Controls, by name.
    QWidget* tacticPanel = nullptr;
    QLabel* tacticNameLabel = nullptr;
    QLabel* coloursLabel = nullptr;
    QWidget* colourButtonRow = nullptr;
    ColourButton* fillColourButton = nullptr;
    ColourButton* outlineColourButton = nullptr;
    ColourButton* textColourButton = nullptr;
    ColourButton* goalkeeperColourButton = nullptr;
    ColourPicker* fillColourPicker = nullptr;
    ColourPicker* outlineColourPicker = nullptr;
    ColourPicker* textColourPicker = nullptr;
    ColourPicker* goalkeeperColourPicker = nullptr;
    // The open picker's colour as #RRGGBB, where a colour can be typed.
    QLineEdit* colourCodeBox = nullptr;
    QWidget* playerEditor = nullptr;
    QLabel* numberLabel = nullptr;
    QLineEdit* numberBox = nullptr;
    QLabel* positionLabel = nullptr;
    QLineEdit* positionBox = nullptr;
    QLabel* nameLabel = nullptr;
    QLineEdit* nameBox = nullptr;
    QLabel* substitutesLabel = nullptr;
    QPlainTextEdit* substitutesBox = nullptr;
    QPushButton* applyPlayerButton = nullptr;
    QMenu* fileMenu = nullptr;
    QAction* newAction = nullptr;
    QAction* openAction = nullptr;
    QAction* closeAction = nullptr;
    QAction* saveAction = nullptr;
    QAction* saveAsAction = nullptr;
    QAction* exportAction = nullptr;
    QAction* printAction = nullptr;
    QAction* previewAction = nullptr;
    QMenu* editMenu = nullptr;
    QAction* changeFormationAction = nullptr;
    QAction* ballAction = nullptr;
    QAction* opponentsAction = nullptr;
    QWidget* boardArea = nullptr;
    QWidget* commentPanel = nullptr;
    QWidget* commentBackground = nullptr;
    QLabel* commentLabel = nullptr;
    QPlainTextEdit* commentBox = nullptr;
    QWidget* pitchPanel = nullptr;

    // Refreshes the board: places the tactic on display over the pitch, fitted to the board.
    void refreshBoard();
    // Where the markers stand on the board: the pitch fitted inside the board and centred, in whole pixels;
    // empty when the board has no room.
    QRect pitchFrame() const;

    // The dialog windows the menu shows: new tactic, save as, export as picture, edit formation.
    QWidget* newTacticDialog = nullptr;
    QWidget* saveAsDialog = nullptr;
    QWidget* exportDialog = nullptr;
    QWidget* formationDialog = nullptr;
    QWidget* opponentsDialog = nullptr;

    // Menu commands.
    void newTactic();
    void saveTacticAs();
    void exportPicture();
    void changeFormation();
    void openTactic();
    // Ouvrir once the file is chosen; the command line and a file dropped on the window open through it too.
    void openTacticFile(const QString& fileName);
    void closeTactic();
    void saveTactic();
    // Ctrl+S, Shift or Alt held too or not, saves; the key goes on to whatever else handles it.
    void handleSaveKey(int key, Qt::KeyboardModifiers shift);
    // Shows a dialog window without blocking; brings it to the front when it is already visible.
    static void showDialog(QWidget* dialog);

    // The match sheet of the tactic on display (Printing.cpp): "Imprimer…" asks the print dialog, then
    // prints; "Aperçu avant impression" shows the pages first. Both are greyed out with no tactic on display.
    void printSheet();
    void previewSheet();
    // The commands that need a tactic on display are greyed out without one.
    void updateTacticActions();
    // Prints the sheet; a printer writing a PDF file writes it as every file is written.
    void printMatchSheet(QPrinter& printer);
    // Fichier › Exporter l'animation… (AnimationExport.cpp): writes the playback from the first phase to the
    // last to path, as the extension says (.gif, .mp4 or .svg), width pixels wide (0: the board's size),
    // a video at framesPerSecond. False when the coach cancelled it: no file is written.
    bool exportAnimation(const QString& path, int width, int framesPerSecond);
    QAction* exportAnimationAction = nullptr;
    QWidget* animationDialog = nullptr;
    // Writes the sheet as a PDF on A4.
    void exportMatchSheet(const QString& path);
    // The board as the sheet draws it: the pitch frame with the markers as the screen shows them.
    SheetBoard sheetBoard();
    // The print dialog; tests replace it. True when the user chose to print.
    using PrintChooser = std::function<bool(QWidget* parent, QPrinter& printer)>;
    static PrintChooser printDialog;

    // Team colours: k is 1 (disc fill), 2 (disc outline), 3 (disc text) or 4 (the goalkeeper's fill).
    static constexpr int kColourCount = 4;
    static constexpr int kGoalkeeperColour = 4;
    void showColourPicker(int k);
    void hideColourPickers();
    void applyPickedColour(int k);
    // The colour typed in the colour code box, for the open picker; raises when it is not #RRGGBB.
    void applyColourCode();

    // A click on the disc or the disc text of marker n (1 to 11): the player editor opens on that player.
    void markerClicked(int n);
    // "Modifier": stores what the editor's boxes show in the player on display, as one step of the history,
    // or raises and changes nothing.
    void applyPlayerEdits();

    // The tactic on display; raises "Aucune tactique n'est ouverte" when there is none.
    Tactic& requireTactic();

    // Puts a tactic on display, unmodified, read from or stored to fileName (none for a tactic never stored),
    // and refreshes the board; shows its name in the tactic label.
    void showTactic(std::unique_ptr<Tactic> tactic, const QString& fileName = QString());
    // Stores the tactic on display in the storage folder, under its name. Its own file is replaced without a
    // question while it is the file opened or last stored; changed since by another program, and another
    // file of that name, only after "Remplacer". True when stored, false when the coach answered "Annuler";
    // a failed write raises.
    bool storeTactic();

    // Whether the tactic on display holds changes that Enregistrer would write; the caption marks them.
    bool isModified() const { return isWindowModified(); }
    // Marks the tactic on display as changed since it was last saved, or not. Every change calls it, marked
    // already or not: a change (re)starts the timer of its recovery copy, and no change at stake deletes
    // the copy (board/recoveryCopies.cpp).
    void setModified(bool modified);
    // The recovery copy of the tactic on display.
    RecoveryKeeper& recovery();
    // Before the tactic on display is dropped: when it holds changes, asks whether to save them. True to go
    // on (saved, or not to be saved), false when the user cancels. A failed save raises and stops.
    bool confirmDiscardChanges();
    // The desktop session is ending: with leave to ask (interactionAllowed), asks about unsaved changes as
    // closing the window does. True to let the session end, false when the coach cancels.
    bool commitData(bool interactionAllowed);

    // The history of the coach's changes to the tactic on display (Undo.cpp): Annuler and Rétablir in
    // Edition, a player applied, moved or recoloured, a new formation. The modified mark follows it.
    QUndoStack* undoStack = nullptr;
    QAction* undoAction = nullptr;
    QAction* redoAction = nullptr;
    // A new, empty history for the tactic on display (or none), as it now stands. The comment box takes
    // typing only while there is a tactic.
    void startHistory();
    // The tactic on display is stored as it now stands: the history's clean state.
    void markSaved();
    // The tactic on display holds changes that its file lacks and that no step takes back (a recovered
    // tactic): no state of the history is the stored one, and the tactic stays modified until it is saved.
    void forgetStoredState();
    // The teams and the phases as a step of the history keeps them: all the tactic holds but its name, its
    // colours and its comment; and the phase on display.
    struct TeamsState {
        FormationLines formation;
        std::vector<Player> players;
        TacticAdditions additions;
        int phase = 0;
    };
    TeamsState teamsState() const;
    // After a change of the teams or the phases from before (a new formation, the opponents, a phase added,
    // removed, renamed or moved): a step of the history named text, and the board refreshed, whatever
    // follows.
    void recordTeamsChange(const QString& text, const TeamsState& before);
    // What the undo steps put back, refreshing what shows it.
    void applyTeams(const TeamsState& state);
    void applyPlayer(int i, const Player& player);
    // A colour with its opacity; for the goalkeeper none means the team's fill.
    void applyColour(int k, std::optional<QRgb> colour);
    void applyColour(int k, const QString& hex);
    // The ball (Ball.cpp): Edition › Ballon shows or hides it in the phase on display, the mouse and the
    // arrow keys move it, each a step of the history.
    void toggleBall();
    // The other team (Opponents.cpp): Edition › Adversaires… opens its dialog, whose OK gives the tactic on
    // display these opponents as one step of the history (none when empty); the steps put them back through
    // applyOpponents. Their markers have the slots kFirstOpponentSlot and after.
    static constexpr int kFirstOpponentSlot = 12;
    std::array<PlayerMarkerItem*, 11> opponentMarkers{};
    // after stands as the opponents of the phase on display (Tactic::opponentsInPhase gives them).
    void changeOpponents(const Opponents& after);
    void showOpponentsDialog();
    // The player of a slot, ours or an opponent, or none.
    const Player* playerInSlot(int slot) const;
    // Modifier tactique: every player placed by the formation in the phase on display
    // (Tactic::changeFormation).
    void placeInFormation(const FormationLines& formation);

    // Moving players (MoveMarkers.cpp): marker i dropped after a drag with its disc's centre at a point of
    // the board, or moved by dx and dy percent from the keyboard; its place as a screen reader hears it.
    // Slots are our players' (0 to 10), the ball's (BallItem::kSlot) and the opponents'.
    void markerDropped(int i, QPointF discCentre);
    void markerNudged(int i, int dx, int dy);
    QString markerPlace(int i) const;
    // Where slot i stands in the phase on display; none for a slot with no one in it, or no ball.
    std::optional<PitchPlace> placeOfSlot(int i) const;
    // Slot i takes this place in the phase on display, as one step of the history when it changes.
    void changePlace(int i, std::optional<PitchPlace> after, bool byKey);
    // What the steps put back: the board shows phase.
    void applyPlace(int phase, int i, std::optional<PitchPlace> place);

    // The phases (PhaseCommands.cpp): the one the board shows, the Phases menu and the strip under the board.
    // Choosing a phase is no change to the tactic; adding, removing, renaming and moving one are steps of the
    // history.
    int currentPhase = 0;
    // What is drawn on the phases, its tools and its steps (BoardDrawings.h).
    BoardDrawings* drawings = nullptr;
    // The phases played on the board (BoardPlayback.h).
    BoardPlayback* playback = nullptr;
    // A playback is on: nothing in the tactic changes.
    bool isPlaying() const;
    // Every marker and the ball where a moment of the playback puts them, over the phase laid out.
    void layOutMotion(const MotionFrame& frame);
    PhaseStrip* phaseStrip = nullptr;
    QMenu* phaseMenu = nullptr;
    QAction* addPhaseAction = nullptr;
    QAction* removePhaseAction = nullptr;
    QAction* renamePhaseAction = nullptr;
    QAction* previousPhaseAction = nullptr;
    QAction* nextPhaseAction = nullptr;
    QAction* phaseEarlierAction = nullptr;
    QAction* phaseLaterAction = nullptr;
    // The phase on display; the first one with no tactic.
    Phase shownPhase() const;
    // Shows phase index (held within the phases): the board, the strip, the menu; screen readers hear its
    // name.
    void showPhase(int index);
    void addPhase();
    void removePhase();
    void renamePhase();
    // Moves the phase on display step places later (earlier when negative), or the phase at from to to.
    void movePhaseBy(int step);
    void movePhase(int from, int to);
    // The dialog that asks for a phase's new name; tests replace it. Returns none on cancel.
    using PhaseNameChooser = std::function<std::optional<QString>(QWidget* parent, const QString& name)>;
    static PhaseNameChooser phaseNameDialog;

    // The file-open dialog; tests replace it. Returns the chosen file, or empty on cancel.
    using FileChooser = std::function<QString(QWidget* parent, const QString& startFolder)>;
    static FileChooser openDialog;

    // A tactic file dropped from the file manager anywhere on the window opens as Ouvrir opens it; a drop
    // of any other file is refused, and a text box still takes dropped text.
    void acceptTacticDrops();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Closing the window asks about unsaved changes first; "Annuler" keeps it open.
    void closeEvent(QCloseEvent* event) override;

private:
    void finishStartUp();
    void connectSessionEnd();
    void createHistory();
    void connectMarkerMoves();
    // The modified mark from the history and the comment.
    void historyChanged();
    // The player the editor shows (slot activeSlot of the tactic on display), or none.
    const Player* playerOnDisplay() const;
    // Fills the editor's boxes from the player on display; with keepTyped, a box typed in since it was
    // last filled keeps its text.
    void fillPlayerEditor(bool keepTyped);
    // The open editor follows the player on display after a change: drag, arrow key, undo, refresh.
    void followPlayerEditor();
    // The player as "Modifier" would store him from the boxes; raises when a box cannot be stored.
    Player playerFromEditor(const Player& before) const;
    // Where slot i's player goes: a step of the history when it changes.
    void createPhaseControls();
    // The strip, the menu's items and the board's accessible name after a change of the phases.
    void updatePhaseControls();
    // Changes the phases with change, as one step of the history named text; the board then shows phase
    // shown.
    void changePhases(const QString& text, const std::function<int(std::vector<Phase>&)>& change);
    // Lays out the marker of slot i where it stands in the phase on display.
    void layOutSlot(int i);
    void createRightPanel();
    void createPlayerEditor(QWidget* parent);
    void createMenu();
    void createBoardArea();
    void createMarker(int i);
    // What a screen reader calls the marker of slot i, from what it shows.
    QString markerName(int i) const;

    void displayTactic(const QRect& frame);
    void layOutMarker(int j, const Player& player, PitchPlace place, const QRect& frame);
    void layOutMarkerItem(PlayerMarkerItem* marker, const Player& player, PitchPlace place,
                          const QRect& frame);
    void createOpponentMarkers();
    void layOutOpponents(const QRect& frame);
    void showPlayerEditor();
    ColourPicker* colourPicker(int k) const;
    ColourButton* colourButton(int k) const;
    QRgb tacticColour(int k) const;
    std::optional<QRgb> storedColour(int k) const;
    void storeColour(int k, std::optional<QRgb> colour);
    void colourDiscs();
    void showColourCode(QRgb colour);
    void createBall();
    void layOutBall(const QRect& frame);
    void fillCommentBox(const QStringList& lines);
    void commentChanged();
    void commentContentsChanged(int position, int added);

    // What the editor's boxes (number, poste, name; substitutes) showed when last filled.
    std::array<QString, 3> m_editorFilled;
    QStringList m_memoFilled;
    bool m_fillingMemo = false;
    // The memo's blocks after the last change it reported, and whether one of them goes on the line of the
    // block before it (a paragraph separator inside a comment line).
    int m_memoBlockCount = 1;
    bool m_memoLinesSpanBlocks = false;
    // The question about unsaved changes is up for a close request.
    bool m_askingToClose = false;
    RecoveryKeeper* m_recovery = nullptr;
    // The comment as last saved or opened: the comment memo keeps its own undo, outside the history.
    QStringList m_savedComment;
    // Counts the openings of a colour picker: the changes of one colour while its picker stays open are one
    // step of the history.
    int m_colorPickerOpening = 0;
    // The picker on display (1 to 4), or 0.
    int m_openColourPicker = 0;
};

// The program's main window.
extern BoardWindow* mainBoardWindow;
