#pragma once

// The main window: the pitch with the eleven player markers, the comment panel, and the right-hand
// panel with the tactic's name, the team colours and the player editor. It holds the tactic on display.
//
// One class, one source per behaviour: Main.cpp (creation, control tree), BoardDisplay.cpp (refresh,
// markers, comment memo), PlayerEditor.cpp, TeamColours.cpp, FileCommands.cpp (menus, Ctrl+S, the question
// about unsaved changes), SessionEnd.cpp (the question at logout), Accessibility.cpp (what a screen reader
// calls a marker), RecoveryCopies.cpp (the recovery copy of a modified tactic), Printing.cpp (the match
// sheet printed, previewed, exported as PDF), MoveMarkers.cpp (players moved by drag and by the arrow keys)
// and Undo.cpp (the history of changes, Annuler and Rétablir).

#include "model/Tactic.h"
#include "platform/TextFile.h"

#include <QMainWindow>
#include <QPointF>
#include <QRgb>
#include <array>
#include <functional>
#include <memory>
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
class TColorButton;
class TColorPanel;
class TRecoveryKeeper;
struct TSheetBoard;

// The lines of a memo as a list: an empty memo has none, and a break at the end makes an empty last line.
QStringList MemoLines(const QPlainTextEdit* memo);
// Fills a memo with lines that MemoLines reads back as they are, a paragraph separator inside a line
// included. True when such a line spans more than one of the memo's blocks.
bool FillMemo(QPlainTextEdit* memo, const QStringList& lines);

// RRGGBB text to an opaque colour value; a text that is not hexadecimal raises EConvertError.
QRgb HexToAlphaColor(const QString& text);
// A colour value to RRGGBB text in upper case; the opacity is dropped.
QString AlphaColorToHex(QRgb value);

// What a screen reader calls a marker: its disc text, then the name and the substitutes it shows, as in
// "10 Mbappé, remplaçants Coman, Dembélé" ("remplaçant" for one).
QString MarkerAccessibleName(const QString& discText, const QString& name, const QStringList& substitutes);

// The window's place when it is not maximised, on a screen whose free area is available: 1280 x 800, or
// 90 % of the free area when that is smaller, never below the window's minimum; centred on the free area,
// or from its top left corner when it does not fit.
QRect RestoredGeometry(const QRect& available, const QSize& minimum);

class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The tactic on display, or none.
    std::unique_ptr<TTactic> ActiveTactic;
    // The file the tactic on display was opened from or last stored to; empty when there is none.
    QString ActiveFileName;
    // That file as it was opened or last stored: a save asks before it replaces a file changed since.
    TFileIdentity ActiveFileIdentity;
    // The slot the player editor shows.
    int ActiveIndex = 0;

    // The board, and the marker of each slot.
    BoardView* boardView = nullptr;
    std::array<PlayerMarkerItem*, 11> markers{};

    // Controls, by name.
    QWidget* PanelTactique = nullptr;
    QLabel* LabelTactique = nullptr;
    QLabel* LabelCouleurs = nullptr;
    QWidget* PanelCouleurs = nullptr;
    TColorButton* ColorButton1 = nullptr;
    TColorButton* ColorButton2 = nullptr;
    TColorButton* ColorButton3 = nullptr;
    TColorPanel* ColorPanel1 = nullptr;
    TColorPanel* ColorPanel2 = nullptr;
    TColorPanel* ColorPanel3 = nullptr;
    QWidget* PanelModifierJoueur = nullptr;
    QLabel* LabelNumero = nullptr;
    QLineEdit* EditNumero = nullptr;
    QLabel* LabelPoste = nullptr;
    QLineEdit* EditPoste = nullptr;
    QLabel* LabelNom = nullptr;
    QLineEdit* EditNom = nullptr;
    QLabel* LabelRemplacants = nullptr;
    QPlainTextEdit* MemoRemplacants = nullptr;
    QPushButton* ButtonModifierJoueur = nullptr;
    QMenu* MenuFichier = nullptr;
    QAction* MenuNew = nullptr;
    QAction* MenuOuvrir = nullptr;
    QAction* MenuFermer = nullptr;
    QAction* MenuEnregistrer = nullptr;
    QAction* MenuEnregistrerSous = nullptr;
    QAction* MenuExporterCommeImage = nullptr;
    QAction* MenuImprimer = nullptr;
    QAction* MenuApercu = nullptr;
    QMenu* MenuEdition = nullptr;
    QAction* MenuModifierTactique = nullptr;
    QWidget* Layout1 = nullptr;
    QWidget* PanelCommentaire = nullptr;
    QWidget* Rectangle12 = nullptr;
    QLabel* Label8 = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QWidget* PanelRectangles = nullptr;

    // Refreshes the board: places the tactic on display over the pitch, fitted to the board.
    void Image1Resize();
    // Where the markers stand on the board: the pitch fitted inside the board and centred, in whole pixels;
    // empty when the board has no room.
    QRect pitchFrame() const;

    // The dialog windows the menu shows: new tactic, save as, export as picture, edit formation.
    QWidget* Form2 = nullptr;
    QWidget* Form3 = nullptr;
    QWidget* Form4 = nullptr;
    QWidget* Form5 = nullptr;

    // Menu commands.
    void MenuNewClick();
    void MenuSaveClick();
    void MenuExportImageClick();
    void MenuModifierTactiqueClick();
    void MenuImportClick();
    // Ouvrir once the file is chosen; the command line and a file dropped on the window open through it too.
    void OpenTacticFile(const QString& fileName);
    void MenuFermerClick();
    void MenuEnregistrerClick();
    // Ctrl+S, Shift or Alt held too or not, saves; the key goes on to whatever else handles it.
    void FormKeyDown(int key, Qt::KeyboardModifiers shift);
    // Shows a dialog window without blocking; brings it to the front when it is already visible.
    static void ShowDialog(QWidget* dialog);

    // The match sheet of the tactic on display (Printing.cpp): "Imprimer…" asks the print dialog, then
    // prints; "Aperçu avant impression" shows the pages first. Both are greyed out with no tactic on display.
    void MenuImprimerClick();
    void MenuApercuClick();
    void UpdateSheetCommands();
    // Prints the sheet; a printer writing a PDF file writes it as every file is written.
    void PrintMatchSheet(QPrinter& printer);
    // Writes the sheet as a PDF on A4.
    void ExportMatchSheet(const QString& path);
    // The board as the sheet draws it: the pitch frame with the markers as the screen shows them.
    TSheetBoard SheetBoard() const;
    // The print dialog; tests replace it. True when the user chose to print.
    using TPrintChooser = std::function<bool(QWidget* parent, QPrinter& printer)>;
    static TPrintChooser PrintDialog1;

    // Team colours: k is 1 (disc fill), 2 (disc outline) or 3 (disc text).
    void ColorButtonClick(int k);
    void ColorPanelChange(int k);

    // A click on the disc or the disc text of marker n (1 to 11): the player editor opens on that player.
    void CircleClick(int n);
    // "Modifier": stores what the editor's boxes show in the player on display, as one step of the history,
    // or raises and changes nothing.
    void ButtonModifierJoueurClick();

    // The tactic on display; raises "Aucune tactique n'est ouverte" when there is none.
    TTactic& RequireActiveTactic();

    // Puts a tactic on display, unmodified, read from or stored to fileName (none for a tactic never stored),
    // and refreshes the board; shows its name in the tactic label.
    void ShowTactic(std::unique_ptr<TTactic> tactic, const QString& fileName = QString());
    // Stores the tactic on display in the storage folder, under its name. Its own file is replaced without a
    // question while it is the file opened or last stored; changed since by another program, and another
    // file of that name, only after "Remplacer". True when stored, false when the coach answered "Annuler";
    // a failed write raises.
    bool SaveActiveTactic();

    // Whether the tactic on display holds changes that Enregistrer would write; the caption marks them.
    bool Modified() const { return isWindowModified(); }
    // Marks the tactic on display as changed since it was last saved, or not. Every change calls it, marked
    // already or not: a change (re)starts the timer of its recovery copy, and no change at stake deletes
    // the copy (board/RecoveryCopies.cpp).
    void SetModified(bool modified);
    // The recovery copy of the tactic on display.
    TRecoveryKeeper& Recovery();
    // Before the tactic on display is dropped: when it holds changes, asks whether to save them. True to go
    // on (saved, or not to be saved), false when the user cancels. A failed save raises and stops.
    bool ConfirmDiscardChanges();
    // The desktop session is ending: with leave to ask (interactionAllowed), asks about unsaved changes as
    // closing the window does. True to let the session end, false when the coach cancels.
    bool CommitData(bool interactionAllowed);

    // The history of the coach's changes to the tactic on display (Undo.cpp): Annuler and Rétablir in
    // Edition, a player applied, moved or recoloured, a new formation. The modified mark follows it.
    QUndoStack* UndoStack = nullptr;
    QAction* MenuAnnuler = nullptr;
    QAction* MenuRetablir = nullptr;
    // A new, empty history for the tactic on display (or none), as it now stands. The comment box takes
    // typing only while there is a tactic.
    void StartHistory();
    // The tactic on display is stored as it now stands: the history's clean state.
    void MarkSaved();
    // The tactic on display holds changes that its file lacks and that no step takes back (a recovered
    // tactic): no state of the history is the stored one, and the tactic stays modified until it is saved.
    void ForgetStoredState();
    // After Modifier tactique changed the tactic from before: a step of the history, and the board
    // refreshed, whatever follows.
    void RecordFormationChange(const TTactic& before);
    // How a player was changed: by the player editor, a drag or an arrow key.
    enum class TPlayerChange { Edit, Drag, Key };
    // What the undo steps put back, refreshing what shows it.
    void ApplyPlayer(int i, const TPlayer& player);
    void ApplyColor(int k, const QString& hex);
    void ApplyFormation(const PPostes& postes, const std::vector<TPlayer>& players);

    // Moving players (MoveMarkers.cpp): marker i dropped after a drag with its disc's centre at a point of
    // the board, or moved by dx and dy percent from the keyboard; its place as a screen reader hears it.
    void MarkerDropped(int i, QPointF discCentre);
    void MarkerNudged(int i, int dx, int dy);
    QString MarkerPlace(int i) const;

    // The file-open dialog; tests replace it. Returns the chosen file, or empty on cancel.
    using TFileChooser = std::function<QString(QWidget* parent, const QString& startFolder)>;
    static TFileChooser OpenDialog1;

    // A tactic file dropped from the file manager anywhere on the window opens as Ouvrir opens it; a drop
    // of any other file is refused, and a text box still takes dropped text.
    void AcceptTacticDrops();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Closing the window asks about unsaved changes first; "Annuler" keeps it open.
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void ConnectSessionEnd();
    void CreateHistory();
    void ConnectMarkerMoves();
    // The modified mark from the history and the comment.
    void HistoryChanged();
    // The player the editor shows (slot ActiveIndex of the tactic on display), or none.
    const TPlayer* PlayerOnDisplay() const;
    // Fills the editor's boxes from the player on display; with keepTyped, a box typed in since it was
    // last filled keeps its text.
    void FillPlayerEditor(bool keepTyped);
    // The open editor follows the player on display after a change: drag, arrow key, undo, refresh.
    void FollowPlayerEditor();
    // The player as "Modifier" would store him from the boxes; raises when a box cannot be stored.
    TPlayer PlayerFromEditor(const TPlayer& before) const;
    // Where slot i's player goes: a step of the history when it changes.
    void MovePlayer(int i, int posLat, int posLon, TPlayerChange kind);
    void CreateRightPanel();
    void CreatePlayerEditor(QWidget* parent);
    void CreateMenu();
    void CreateBoardArea();
    void CreateMarker(int i);
    // What a screen reader calls the marker of slot i, from what it shows.
    QString MarkerName(int i) const;

    void DisplayTactic(const QRect& frame);
    void LayOutMarker(int j, const TPlayer& player, const QRect& frame);
    void ShowPlayerEditor();
    TColorPanel* ColorPanel(int k) const;
    TColorButton* ColorButton(int k) const;
    void ApplyTeamColor(int k, QRgb color);
    void FillCommentMemo(const QStringList& lines);
    void Memo2Change();
    void Memo2ContentsChange(int position, int added);

    // What the editor's boxes (number, poste, name; substitutes) showed when last filled.
    std::array<QString, 3> FEditorFilled;
    QStringList FMemoFilled;
    bool FFillingMemo = false;
    // The memo's blocks after the last change it reported, and whether one of them goes on the line of the
    // block before it (a paragraph separator inside a comment line).
    int FMemoBlockCount = 1;
    bool FMemoLinesSpanBlocks = false;
    // The question about unsaved changes is up for a close request.
    bool FAskingToClose = false;
    TRecoveryKeeper* FRecovery = nullptr;
    // The comment as last saved or opened: the comment memo keeps its own undo, outside the history.
    QStringList FSavedComment;
    // Counts the openings of a colour picker: the changes of one colour while its picker stays open are one
    // step of the history.
    int FColorPickerOpening = 0;
};

// The program's main window.
extern TForm1* Form1;
