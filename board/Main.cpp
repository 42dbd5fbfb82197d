// The main window's creation: the control tree (the pitch area with the eleven markers, the comment panel,
// the right-hand panel with the colours and the player editor, the menu) and what happens once at start-up.

#include "board/Main.h"

#include "board/BoardView.h"

#include "platform/Folders.h"
#include "platform/TextFile.h"
#include "widgets/Application.h"
#include "widgets/ColorButton.h"
#include "widgets/ColorPanel.h"
#include "widgets/Layouts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QUndoStack>
#include <QVBoxLayout>

TForm1* Form1 = nullptr;

namespace {

// The window's size when not maximised, on a screen large enough.
constexpr QSize kRestoredSize(1280, 800);
// The pitch area never gets smaller: the window's minimum size leaves it this much.
constexpr QSize kPitchAreaMinimum(240, 240);
const char* const kFirstDiscTexts[11] = {"GB", "DD", "DC", "DC", "DG", "MD", "MC", "MC", "MG", "AC", "AC"};
// Drawing order of the markers, the last on top.
constexpr int kPaintOrder[11] = {0, 9, 10, 1, 2, 3, 4, 5, 6, 7, 8};

QWidget* WhitePanel(QWidget* parent, const QString& name) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel->setPalette(palette);
    return panel;
}

} // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    Form1 = this;
    setObjectName(QStringLiteral("Form1"));
    // "[*]" shows as a mark while the tactic on display holds unsaved changes.
    setWindowTitle(QStringLiteral("Kalvorin[*]"));

    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    CreateBoardArea();
    row->addWidget(Layout1, 1);
    CreateRightPanel();
    AddWithMargin(row, PanelTactique, 2);
    setCentralWidget(central);
    CreateMenu();
    CreateHistory();
    ConnectMarkerMoves();

    // The program shows the window maximised; restored, or where nothing maximises it, it still leaves the
    // pitch room.
    if (const QScreen* screen = this->screen())
        setGeometry(RestoredGeometry(screen->availableGeometry(), minimumSizeHint()));
    else
        resize(kRestoredSize.expandedTo(minimumSizeHint()));

    FormCreate();
    AcceptTacticDrops();
}

QRect RestoredGeometry(const QRect& available, const QSize& minimum) {
    const QSize size = kRestoredSize.boundedTo(available.size() * 0.9).expandedTo(minimum);
    const int x = available.left() + std::max(0, (available.width() - size.width()) / 2);
    const int y = available.top() + std::max(0, (available.height() - size.height()) / 2);
    return QRect(QPoint(x, y), size);
}

// The history is one of the window's children, destroyed after this body with the rest of them: as it
// empties itself it must not report to a window that is no longer one.
TForm1::~TForm1() {
    if (UndoStack)
        UndoStack->disconnect(this);
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::CreateBoardArea() {
    Layout1 = Named(new QWidget(this), QStringLiteral("Layout1"));
    auto* columns = new QHBoxLayout(Layout1);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);

    PanelRectangles = Named(new QWidget(Layout1), QStringLiteral("PanelRectangles"));
    PanelRectangles->setMinimumSize(kPitchAreaMinimum);
    auto* pitchLayout = new QVBoxLayout(PanelRectangles);
    pitchLayout->setContentsMargins(0, 0, 0, 0);
    boardView = Named(new BoardView(PanelRectangles), QStringLiteral("boardView"));
    boardView->setAccessibleName(QStringLiteral("Terrain"));
    pitchLayout->addWidget(boardView);
    for (int i = 0; i < 11; ++i)
        CreateMarker(i);
    // Stacking order of the markers, the last on top.
    for (int z = 0; z < 11; ++z)
        markers[kPaintOrder[z]]->setZValue(z);
    connect(boardView, &BoardView::resized, this, Guarded([this] { Image1Resize(); }));
    columns->addWidget(PanelRectangles, 1);

    PanelCommentaire = Named(new QWidget(Layout1), QStringLiteral("PanelCommentaire"));
    PanelCommentaire->setFixedWidth(348);
    auto* commentLayout = new QVBoxLayout(PanelCommentaire);
    commentLayout->setContentsMargins(0, 0, 0, 0);
    Rectangle12 = WhitePanel(PanelCommentaire, QStringLiteral("Rectangle12"));
    commentLayout->addWidget(Rectangle12);
    auto* commentColumn = new QVBoxLayout(Rectangle12);
    commentColumn->setContentsMargins(0, 0, 0, 0);
    commentColumn->setSpacing(0);
    Label8 = Named(new QLabel(QStringLiteral("Commentaire"), Rectangle12), QStringLiteral("Label8"));
    commentColumn->addWidget(Label8);
    Memo2 = Named(new QPlainTextEdit(Rectangle12), QStringLiteral("Memo2"));
    Memo2->setAccessibleName(Label8->text());
    // It takes typing only while a tactic is on display (StartHistory).
    Memo2->setReadOnly(true);
    // Lines wrap between words only. The editor's default also breaks a word too long for a line, and
    // finding where takes time growing with the square of its length: a 200,000-letter line took seconds.
    Memo2->setWordWrapMode(QTextOption::WordWrap);
    Memo2->setTabChangesFocus(true);
    Label8->setBuddy(Memo2);
    AddWithMargin(commentColumn, Memo2, 2, 1);
    connect(Memo2->document(), &QTextDocument::contentsChange, this,
            Guarded([this](int position, int, int added) { Memo2ContentsChange(position, added); }));
    columns->addWidget(PanelCommentaire);
}

void TForm1::CreateMarker(int i) {
    auto* marker = new PlayerMarkerItem(i);
    marker->setObjectName(QStringLiteral("marker%1").arg(i + 1));
    marker->setVisible(false);
    PlayerMarkerItem::Layout layout;
    layout.discText = QString::fromLatin1(kFirstDiscTexts[i]);
    marker->setLayout(layout);
    markers[i] = marker;
    // The board takes the keyboard focus in slot order; Space or Enter on a disc is a click.
    boardView->addMarker(
        marker, [this, i] { return MarkerName(i); }, [this, i] { return MarkerPlace(i); });
    connect(marker, &PlayerMarkerItem::clicked, this, Guarded([this](int slot) { CircleClick(slot + 1); }));
}

void TForm1::CreateRightPanel() {
    PanelTactique = Named(new QWidget(this), QStringLiteral("PanelTactique"));
    PanelTactique->setFixedWidth(288);
    auto* column = new QVBoxLayout(PanelTactique);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    LabelTactique =
        Named(new QLabel(QStringLiteral("Tactique"), PanelTactique), QStringLiteral("LabelTactique"));
    // The tactic's name shows as typed, whatever it holds: "A<b>B" is no markup.
    LabelTactique->setTextFormat(Qt::PlainText);
    AddWithMargin(column, LabelTactique, 2);
    LabelCouleurs =
        Named(new QLabel(QStringLiteral("Couleurs"), PanelTactique), QStringLiteral("LabelCouleurs"));
    AddWithMargin(column, LabelCouleurs, 2);

    PanelCouleurs = Named(new QWidget(PanelTactique), QStringLiteral("PanelCouleurs"));
    PanelCouleurs->setFixedHeight(23);
    auto* buttons = new QHBoxLayout(PanelCouleurs);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    const QString buttonNames[3] = {QStringLiteral("Couleur des disques"),
                                    QStringLiteral("Couleur du contour"), QStringLiteral("Couleur du texte")};
    TColorButton** colorButtons[3] = {&ColorButton1, &ColorButton2, &ColorButton3};
    for (int k = 1; k <= 3; ++k) {
        auto* button = Named(new TColorButton(PanelCouleurs), QStringLiteral("ColorButton%1").arg(k));
        button->setFixedSize(80, 23);
        button->setAccessibleName(buttonNames[k - 1]);
        if (k > 1)
            buttons->addStretch(1);
        buttons->addWidget(button);
        *colorButtons[k - 1] = button;
        connect(button, &QAbstractButton::clicked, this, Guarded([this, k] { ColorButtonClick(k); }));
    }
    column->addWidget(PanelCouleurs);

    TColorPanel** colorPanels[3] = {&ColorPanel1, &ColorPanel2, &ColorPanel3};
    for (int k = 1; k <= 3; ++k) {
        auto* panel = Named(new TColorPanel(PanelTactique), QStringLiteral("ColorPanel%1").arg(k));
        panel->setFixedHeight(150);
        panel->setAccessibleName(buttonNames[k - 1]);
        panel->setVisible(false);
        column->addWidget(panel);
        *colorPanels[k - 1] = panel;
        connect(panel, &TColorPanel::Change, this, Guarded([this, k] { ColorPanelChange(k); }));
    }

    PanelModifierJoueur = Named(new QWidget(PanelTactique), QStringLiteral("PanelModifierJoueur"));
    CreatePlayerEditor(PanelModifierJoueur);
    column->addWidget(PanelModifierJoueur, 1);
    column->addStretch(0);
}

void TForm1::CreatePlayerEditor(QWidget* parent) {
    auto* column = new QVBoxLayout(parent);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const auto label = [&](const QString& text, const QString& name) {
        auto* l = Named(new QLabel(text, parent), name);
        AddWithMargin(column, l, 2);
        return l;
    };
    const auto edit = [&](const QString& name, QLabel* buddy) {
        auto* e = Named(new QLineEdit(parent), name);
        buddy->setBuddy(e);
        e->setAccessibleName(buddy->text());
        AddWithMargin(column, e, 2);
        return e;
    };
    LabelNumero = label(QStringLiteral("Numéro"), QStringLiteral("LabelNumero"));
    EditNumero = edit(QStringLiteral("EditNumero"), LabelNumero);
    LabelPoste = label(QStringLiteral("Poste"), QStringLiteral("LabelPoste"));
    EditPoste = edit(QStringLiteral("EditPoste"), LabelPoste);
    LabelNom = label(QStringLiteral("Nom du joueur"), QStringLiteral("LabelNom"));
    EditNom = edit(QStringLiteral("EditNom"), LabelNom);
    LabelRemplacants = label(QStringLiteral("Remplaçants (passez à la ligne pour chaque)"),
                             QStringLiteral("LabelRemplacants"));
    LabelRemplacants->setWordWrap(true);
    MemoRemplacants = Named(new QPlainTextEdit(parent), QStringLiteral("MemoRemplacants"));
    MemoRemplacants->setFixedHeight(79);
    MemoRemplacants->setTabChangesFocus(true);
    MemoRemplacants->setAccessibleName(QStringLiteral("Remplaçants"));
    AddWithMargin(column, MemoRemplacants, 2);
    ButtonModifierJoueur =
        Named(new QPushButton(QStringLiteral("Modifier"), parent), QStringLiteral("ButtonModifierJoueur"));
    ButtonModifierJoueur->setAutoDefault(false);
    AddWithMargin(column, ButtonModifierJoueur, 2);
    column->addStretch(1);
    connect(ButtonModifierJoueur, &QPushButton::clicked, this,
            Guarded([this] { ButtonModifierJoueurClick(); }));
}

// Every menu and item has an access key, unique in its menu (Alt+F opens Fichier). "Enregistrer" shows
// Ctrl+S after a tab, in the menu's shortcut column, as a hint only: the key itself is handled by
// keyPressEvent and goes on from there, which a shortcut of the action would stop.
void TForm1::CreateMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    MenuFichier = Named(bar->addMenu(QStringLiteral("&Fichier")), QStringLiteral("MenuFichier"));
    const auto item = [this](QMenu* menu, const QString& caption, const QString& name) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(name);
        return action;
    };
    MenuNew = item(MenuFichier, QStringLiteral("&Nouveau"), QStringLiteral("MenuNew"));
    MenuOuvrir = item(MenuFichier, QStringLiteral("&Ouvrir"), QStringLiteral("MenuOuvrir"));
    MenuFermer = item(MenuFichier, QStringLiteral("Fe&rmer"), QStringLiteral("MenuFermer"));
    MenuEnregistrer =
        item(MenuFichier, QStringLiteral("&Enregistrer\tCtrl+S"), QStringLiteral("MenuEnregistrer"));
    MenuEnregistrerSous =
        item(MenuFichier, QStringLiteral("Enregistrer &Sous"), QStringLiteral("MenuEnregistrerSous"));
    MenuExporterCommeImage =
        item(MenuFichier, QStringLiteral("E&xporter comme image"), QStringLiteral("MenuExporterCommeImage"));
    MenuFichier->addSeparator();
    MenuImprimer = item(MenuFichier, QStringLiteral("&Imprimer…"), QStringLiteral("MenuImprimer"));
    MenuImprimer->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    MenuApercu = item(MenuFichier, QStringLiteral("&Aperçu avant impression"), QStringLiteral("MenuApercu"));
    MenuEdition = Named(bar->addMenu(QStringLiteral("&Edition")), QStringLiteral("MenuEdition"));
    MenuModifierTactique =
        item(MenuEdition, QStringLiteral("&Modifier tactique"), QStringLiteral("MenuModifierTactique"));

    connect(MenuNew, &QAction::triggered, this, Guarded([this] { MenuNewClick(); }));
    connect(MenuEnregistrerSous, &QAction::triggered, this, Guarded([this] { MenuSaveClick(); }));
    connect(MenuExporterCommeImage, &QAction::triggered, this, Guarded([this] { MenuExportImageClick(); }));
    connect(MenuModifierTactique, &QAction::triggered, this,
            Guarded([this] { MenuModifierTactiqueClick(); }));
    connect(MenuOuvrir, &QAction::triggered, this, Guarded([this] { MenuImportClick(); }));
    connect(MenuFermer, &QAction::triggered, this, Guarded([this] { MenuFermerClick(); }));
    connect(MenuEnregistrer, &QAction::triggered, this, Guarded([this] { MenuEnregistrerClick(); }));
    connect(MenuImprimer, &QAction::triggered, this, Guarded([this] { MenuImprimerClick(); }));
    connect(MenuApercu, &QAction::triggered, this, Guarded([this] { MenuApercuClick(); }));
}

void TForm1::FormCreate() {
    // A folder that cannot be made is not reported here: the first save names it.
    if (const QString storage = StorageFolder(); !storage.isEmpty()) {
        CreateFolderWithParents(storage);
        RemoveLeftoverTemporaryFiles(storage);
    }
    // The slot tables were filled as the markers were made.
    ColorButton1->SetColor(markers[0]->discFill().rgba());
    ColorButton2->SetColor(markers[0]->discOutline().rgba());
    ColorButton3->SetColor(markers[0]->discTextColour().rgba());
    ActiveTactic.reset();
    UpdateSheetCommands();
    for (PlayerMarkerItem* marker : markers)
        marker->setVisible(false);
    LabelTactique->setVisible(false);
    PanelModifierJoueur->setVisible(false);
    ConnectSessionEnd();
}
