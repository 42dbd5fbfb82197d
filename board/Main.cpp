#include "board/Main.h"

#include "platform/Application.h"
#include "platform/ColorButton.h"
#include "platform/ColorPanel.h"
#include "platform/Errors.h"
#include "platform/Folders.h"
#include "platform/Image.h"
#include "platform/IntegerText.h"
#include "platform/Layouts.h"
#include "platform/Pitch.h"
#include "platform/Rounding.h"
#include "platform/Shapes.h"
#include "platform/TextFile.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QVBoxLayout>

TForm1* Form1 = nullptr;

TForm1::TFileChooser TForm1::OpenDialog1 = [](QWidget* parent, const QString& startFolder) {
    return QFileDialog::getOpenFileName(parent, QString(), startFolder);
};

namespace {

const QColor kCrimson = QColor::fromRgb(0xDC, 0x14, 0x3C);
// The window's size when not maximised, on a screen large enough.
constexpr QSize kRestoredSize(1280, 800);
// The pitch area never gets smaller: the window's minimum size leaves it this much.
constexpr QSize kPitchAreaMinimum(240, 240);
const QColor kSubstituteGrey = QColor::fromRgb(0xE0, 0xE0, 0xE0);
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

// The lines of a memo as a list: an empty memo has none, and a break at the end makes an empty last line.
QStringList MemoLines(const QPlainTextEdit* memo) {
    const QString text = memo->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

struct TTagSize {
    double width;
    int height;
};

} // namespace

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

static void InitPitchResource() {
    Q_INIT_RESOURCE(pitch);
}

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    InitPitchResource();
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

    // The program shows the window maximised; restored, or where nothing maximises it, it still leaves the
    // pitch room.
    if (const QScreen* screen = this->screen())
        setGeometry(RestoredGeometry(screen->availableGeometry(), minimumSizeHint()));
    else
        resize(kRestoredSize.expandedTo(minimumSizeHint()));

    FormCreate();
}

QRect RestoredGeometry(const QRect& available, const QSize& minimum) {
    const QSize size = kRestoredSize.boundedTo(available.size() * 0.9).expandedTo(minimum);
    const int x = available.left() + std::max(0, (available.width() - size.width()) / 2);
    const int y = available.top() + std::max(0, (available.height() - size.height()) / 2);
    return QRect(QPoint(x, y), size);
}

TForm1::~TForm1() {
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
    Rectangle13 = WhitePanel(PanelRectangles, QStringLiteral("Rectangle13"));
    pitchLayout->addWidget(Rectangle13);
    auto* stack = new QGridLayout(Rectangle13);
    stack->setContentsMargins(0, 0, 0, 0);
    Image1 = Named(new TImage(Rectangle13), QStringLiteral("Image1"));
    Image1->SetDrawing(PitchPictureSize(), DrawPitchLines);
    auto* canvas = Named(new TShapeCanvas(Rectangle13), QStringLiteral("Markers"));
    canvas->setAccessibleName(QStringLiteral("Terrain"));
    stack->addWidget(Image1, 0, 0);
    stack->addWidget(canvas, 0, 0);
    for (int i = 0; i < 11; ++i)
        CreateMarker(i, canvas);
    std::vector<TShape*> order;
    for (const int i : kPaintOrder)
        order.push_back(TabRectangle[i]);
    canvas->SetPaintOrder(order);
    connect(Image1, &TImage::Resized, this, Guarded([this] { Image1Resize(); }));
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
    // Lines wrap between words only. The editor's default also breaks a word too long for a line, and
    // finding where takes time growing with the square of its length: a 200,000-letter line took seconds.
    Memo2->setWordWrapMode(QTextOption::WordWrap);
    Memo2->setTabChangesFocus(true);
    Label8->setBuddy(Memo2);
    AddWithMargin(commentColumn, Memo2, 2, 1);
    connect(Memo2, &QPlainTextEdit::textChanged, this, Guarded([this] { Memo2Change(); }));
    columns->addWidget(PanelCommentaire);
}

void TForm1::CreateMarker(int i, TShapeCanvas* canvas) {
    const QString n = QString::number(i + 1);
    auto* marker = new TRectangle(canvas, QStringLiteral("Rectangle") + n);
    marker->SetVisible(false);

    auto* disc = new TCircle(marker, QStringLiteral("Circle") + n, TAlign::Top);
    disc->SetFill(kCrimson);
    disc->SetStroke(Qt::black);
    disc->SetStrokeThickness(4);
    disc->SetHitTest(true);
    auto* discText = new TText(disc, QStringLiteral("Text") + n, TAlign::Client);
    discText->SetText(QString::fromLatin1(kFirstDiscTexts[i]));
    discText->SetHitTest(true);

    auto* tags = new TRectangle(marker, QStringLiteral("Rect") + n, TAlign::Client);
    const auto addTag = [&](const QString& rowName, const QString& boxName, const QString& textName,
                            QColor fill, TRectangle*& row, TRectangle*& box, TText*& text) {
        row = new TRectangle(tags, rowName, TAlign::Top);
        row->SetVisible(false);
        box = new TRectangle(row, boxName, TAlign::Center);
        box->SetFill(fill);
        box->SetStroke(Qt::black, 1);
        box->SetHitTest(true);
        text = new TText(box, textName, TAlign::Client);
    };
    addTag(QStringLiteral("RectN") + n, QStringLiteral("RectName") + n, QStringLiteral("Name") + n, Qt::white,
           TabRectN[i], TabRectName[i], TabName[i]);
    addTag(QStringLiteral("RectR%1_1").arg(n), QStringLiteral("RectRemp%1_1").arg(n),
           QStringLiteral("Remp%1_1").arg(n), kSubstituteGrey, TabRectR1[i], TabRectRemp1[i], TabRemp1[i]);
    addTag(QStringLiteral("RectR%1_2").arg(n), QStringLiteral("RectRemp%1_2").arg(n),
           QStringLiteral("Remp%1_2").arg(n), kSubstituteGrey, TabRectR2[i], TabRectRemp2[i], TabRemp2[i]);
    addTag(QStringLiteral("RectR%1_3").arg(n), QStringLiteral("RectRemp%1_3").arg(n),
           QStringLiteral("Remp%1_3").arg(n), kSubstituteGrey, TabRectR3[i], TabRectRemp3[i], TabRemp3[i]);

    TabRectangle[i] = marker;
    TabCircle[i] = disc;
    TabText[i] = discText;
    TabRect[i] = tags;
    const auto click = Guarded([this, i] { CircleClick(i + 1); });
    connect(disc, &TShape::Click, this, click);
    connect(discText, &TShape::Click, this, click);
    // The disc takes the keyboard focus in slot order; Space or Enter on it is a click.
    canvas->AddFocusStop(disc, [this, i] { return MarkerName(i); });
}

void TForm1::CreateRightPanel() {
    PanelTactique = Named(new QWidget(this), QStringLiteral("PanelTactique"));
    PanelTactique->setFixedWidth(288);
    auto* column = new QVBoxLayout(PanelTactique);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    LabelTactique =
        Named(new QLabel(QStringLiteral("Tactique"), PanelTactique), QStringLiteral("LabelTactique"));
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
}

void TForm1::FormCreate() {
    // A folder that cannot be made is not reported here: the first save names it.
    if (const QString storage = StorageFolder(); !storage.isEmpty()) {
        CreateFolderWithParents(storage);
        RemoveLeftoverTemporaryFiles(storage);
    }
    // The slot tables were filled as the markers were made.
    ColorButton1->SetColor(TabCircle[0]->Fill().rgba());
    ColorButton2->SetColor(TabCircle[0]->Stroke().rgba());
    ColorButton3->SetColor(TabText[0]->Color().rgba());
    ActiveTactic.reset();
    for (TRectangle* marker : TabRectangle)
        marker->SetVisible(false);
    LabelTactique->setVisible(false);
    PanelModifierJoueur->setVisible(false);
}

// ---- Board refresh -------------------------------------------------------------------------------

void TForm1::Image1Resize() {
    const TIntegerArray frame = ComputePitchFrame();
    if (frame.empty() || !ActiveTactic)
        return;
    DisplayTactic(frame[0], frame[1], frame[2], frame[3]);
}

TIntegerArray TForm1::ComputePitchFrame() const {
    if (!Image1->HasPicture())
        return {};
    const double W = Image1->width();
    const double H = Image1->height();
    const double PW = Image1->PictureSize().width();
    const double PH = Image1->PictureSize().height();
    if (W > 351) {
        const int drawnHeight = Round(H);
        const int drawnWidth = Round(PW * H / PH);
        return {drawnWidth, drawnHeight, (Round(W) - drawnWidth) / 2, 0};
    }
    const int drawnWidth = Round(W);
    const int drawnHeight = Round(PH * W / PW);
    return {drawnWidth, drawnHeight, 0, (Round(H) - drawnHeight) / 2};
}

// Lays out the tactic on display. Measuring text needs no pending events here, so none are let through in
// the middle of a layout: a refresh always finishes with the tactic and the frame it started with.
void TForm1::DisplayTactic(int w, int h, int xo, int yo) {
    const TTactic& tactic = *ActiveTactic;
    for (TRectangle* marker : TabRectangle)
        marker->SetVisible(true);
    FillCommentMemo(tactic.Commentaire());
    for (int j = 0; j < 11; ++j) {
        if (j < tactic.nbPlayer())
            LayOutMarker(j, tactic.TabPlayer()[j], w, h, xo, yo);
        else
            TabRectangle[j]->SetVisible(false);
    }
    const PColor colors = tactic.Color();
    for (int k = 1; k <= 3; ++k) {
        const QRgb color = HexToAlphaColor(colors[k - 1]);
        ColorPanel(k)->SetColor(color);
        // A panel that already held the colour reports no change; the discs take it all the same.
        ApplyTeamColor(k, color);
    }
}

void TForm1::LayOutMarker(int j, const TPlayer& player, int w, int h, int xo, int yo) {
    TRectangle* marker = TabRectangle[j];
    marker->SetWidth(Round(w * 10 / 100.0));
    TCircle* disc = TabCircle[j];
    disc->SetHeight(disc->Width());
    TabText[j]->SetFontSize(Round(h * 2 / 100.0));
    TabText[j]->SetText(player.Numero() != 0 ? QString::number(player.Numero()) : player.Poste());

    const float tagFont = Round(h * 1.4 / 100.0);
    TText* const tagTexts[4] = {TabName[j], TabRemp1[j], TabRemp2[j], TabRemp3[j]};
    TRectangle* const tagBoxes[4] = {TabRectName[j], TabRectRemp1[j], TabRectRemp2[j], TabRectRemp3[j]};
    TRectangle* const tagRows[4] = {TabRectN[j], TabRectR1[j], TabRectR2[j], TabRectR3[j]};
    for (TText* text : {tagTexts[1], tagTexts[2], tagTexts[3], tagTexts[0]})
        text->SetFontSize(tagFont);

    // A tag shows only when the starter and every earlier substitute are named; a hidden tag is empty.
    // Each text is set once, to what it ends as: an unchanged tag is not drawn again.
    const QString names[4] = {player.Titulaire(), player.Remp1(), player.Remp2(), player.Remp3()};
    bool shown = true;
    for (int t = 0; t < 4; ++t) {
        shown = shown && !names[t].isEmpty();
        tagRows[t]->SetVisible(shown);
        tagTexts[t]->SetText(shown ? names[t] : QString());
    }

    for (int t = 0; t < 4; ++t)
        tagBoxes[t]->SetWidth(Round(TagTextWidth(tagTexts[t]->Text(), tagFont)) + 10);
    const int boxHeight = Round(QFontMetricsF(FontOfSize(tagFont)).height()) + 2;
    for (int t = 0; t < 4; ++t)
        tagBoxes[t]->SetHeight(boxHeight);
    for (int t = 0; t < 4; ++t)
        tagRows[t]->SetHeight(tagBoxes[t]->Height());

    marker->SetHeight(Round(h * 10 / 100.0) + 4 * boxHeight);
    const double dw = disc->Width();
    const double dh = disc->Height();
    marker->SetPosition(QPointF(Round(w * player.PosLat() / 100.0 + xo - dw / 2),
                                Round(h * player.PosLon() / 100.0 + yo - dh / 2)));
}

qreal TForm1::TagTextWidth(const QString& text, float fontSize) {
    if (fontSize != FTagWidthsSize) {
        FTagWidths.clear();
        FTagWidthsSize = fontSize;
    }
    auto width = FTagWidths.constFind(text);
    if (width == FTagWidths.constEnd())
        width = FTagWidths.insert(text, QFontMetricsF(FontOfSize(fontSize)).horizontalAdvance(text));
    return *width;
}

void TForm1::FillCommentMemo(const QStringList& lines) {
    const QString text = lines.join(u'\n');
    if (Memo2->toPlainText() == text)
        return;
    FFillingMemo = true;
    Memo2->setPlainText(text);
    FFillingMemo = false;
}

// What the coach types in the comment memo is the comment of the tactic on display.
void TForm1::Memo2Change() {
    if (FFillingMemo || !ActiveTactic)
        return;
    const QStringList lines = MemoLines(Memo2);
    if (lines == ActiveTactic->Commentaire())
        return;
    ActiveTactic->SetCommentaire(lines);
    SetModified(true);
}

// ---- Team colours --------------------------------------------------------------------------------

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

// ---- File commands -------------------------------------------------------------------------------

void TForm1::ShowTactic(std::unique_ptr<TTactic> tactic) {
    const QString name = tactic->Name();
    ActiveTactic = std::move(tactic);
    SetModified(false);
    Image1Resize();
    LabelTactique->setVisible(true);
    LabelTactique->setText(name);
}

bool TForm1::ConfirmDiscardChanges() {
    if (!ActiveTactic || !Modified())
        return true;
    const QString question = QStringLiteral("La tactique « %1 » a été modifiée. Voulez-vous enregistrer les "
                                            "modifications ?")
                                 .arg(Quoted(ActiveTactic->Name()));
    const QStringList buttons{QStringLiteral("Enregistrer"), QStringLiteral("Ne pas enregistrer"),
                              QStringLiteral("Annuler")};
    switch (AskQuestion(this, question, buttons, 0, 2)) {
    case 0:
        MenuEnregistrerClick();
        return true;
    case 1:
        return true;
    default:
        return false;
    }
}

void TForm1::closeEvent(QCloseEvent* event) {
    bool close = false;
    Guarded([&] { close = ConfirmDiscardChanges(); })();
    if (close)
        event->accept();
    else
        event->ignore();
}

// The file is read into a fresh tactic, which goes on display only when the whole read succeeded: a
// failed Open leaves the tactic on display, the board and every file as they were. Only then is the coach
// asked about unsaved changes of the tactic it replaces. Saving them may rewrite the chosen file itself:
// after a save the file is read again, so that what goes on display is the file as it now is.
void TForm1::MenuImportClick() {
    const QString fileName = OpenDialog1(this, StorageFolder());
    if (fileName.isEmpty())
        return;
    const auto read = [&fileName] {
        auto tactic = std::make_unique<TTactic>(QFileInfo(fileName).completeBaseName());
        tactic->Import(fileName);
        return tactic;
    };
    auto tactic = read();
    const bool hadChanges = ActiveTactic && Modified();
    if (!ConfirmDiscardChanges())
        return;
    if (hadChanges && !Modified())
        tactic = read();
    ShowTactic(std::move(tactic));
}

void TForm1::MenuFermerClick() {
    if (!ConfirmDiscardChanges())
        return;
    ActiveTactic.reset();
    SetModified(false);
    for (TRectangle* marker : TabRectangle)
        marker->SetVisible(false);
    LabelTactique->setVisible(false);
    LabelTactique->setText(QString());
    FillCommentMemo({});
    PanelModifierJoueur->setVisible(false);
}

// With no tactic on display there is nothing to save.
void TForm1::MenuEnregistrerClick() {
    if (!ActiveTactic)
        return;
    ActiveTactic->Save();
    SetModified(false);
}

void TForm1::FormKeyDown(int key, Qt::KeyboardModifiers shift) {
    if (key == Qt::Key_S && (shift & Qt::ControlModifier))
        MenuEnregistrerClick();
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    Guarded([&] { FormKeyDown(event->key(), event->modifiers()); })();
    QMainWindow::keyPressEvent(event);
}

TTactic& TForm1::RequireActiveTactic() {
    if (!ActiveTactic)
        throw EKalvorin(QStringLiteral("Aucune tactique n'est ouverte"));
    return *ActiveTactic;
}

void TForm1::MenuNewClick() {
    ShowDialog(Form2);
}

void TForm1::MenuSaveClick() {
    RequireActiveTactic();
    ShowDialog(Form3);
}

void TForm1::MenuExportImageClick() {
    ShowDialog(Form4);
}

void TForm1::MenuModifierTactiqueClick() {
    RequireActiveTactic();
    ShowDialog(Form5);
}

void TForm1::ShowDialog(QWidget* dialog) {
    if (!dialog)
        return;
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

// ---- Player editor -------------------------------------------------------------------------------

void TForm1::CircleClick(int n) {
    ActiveIndex = n - 1;
    ShowPlayerEditor();
}

void TForm1::ShowPlayerEditor() {
    for (int k = 1; k <= 3; ++k)
        ColorPanel(k)->setVisible(false);
    PanelModifierJoueur->setVisible(true);
    EditNumero->clear();
    const QString discText = TabText[ActiveIndex]->Text();
    if (TryStrToInt(discText))
        EditNumero->setText(discText);
    else
        EditPoste->setText(discText);
    EditNom->setText(TabName[ActiveIndex]->Text());
    QStringList substitutes;
    for (const TText* tag : {TabRemp1[ActiveIndex], TabRemp2[ActiveIndex], TabRemp3[ActiveIndex]})
        if (!tag->Text().isEmpty())
            substitutes.append(tag->Text());
    MemoRemplacants->setPlainText(substitutes.join(u'\n'));
}

namespace {

// Sizes a tag from its text as the editor does: the measured width is not rounded.
void SizeTag(TRectangle* row, TRectangle* box, const TText* text, const QFontMetricsF& metrics) {
    box->SetSize(metrics.horizontalAdvance(text->Text()) + 10, Round(metrics.height()) + 2);
    row->SetSize(box->Width(), box->Height());
}

} // namespace

void TForm1::ButtonModifierJoueurClick() {
    if (!ActiveTactic || ActiveTactic->nbPlayer() <= ActiveIndex)
        throw EKalvorin(QStringLiteral("Aucun joueur à modifier"));
    const int i = ActiveIndex;
    TPlayer& player = ActiveTactic->TabPlayer()[i];
    // A "Modifier" that fails part-way may already have changed the slot: whatever it changed counts.
    const QStringList before = player.ToStringList();
    const auto markChange = qScopeGuard([&] {
        if (player.ToStringList() != before)
            SetModified(true);
    });

    if (const QString numberText = EditNumero->text(); !numberText.isEmpty()) {
        const auto number = TryStrToInt(numberText);
        if (!number)
            throw EKalvorin(QStringLiteral("Entrez un numéro"));
        TabText[i]->SetText(numberText);
        player.SetNumero(*number);
    } else {
        TabText[i]->SetText(EditPoste->text());
        player.SetPoste(EditPoste->text());
        // The poste now shows on the disc, also after the next refresh.
        player.ClearNumero();
    }

    for (TRectangle* row : {TabRectR3[i], TabRectR2[i], TabRectR1[i], TabRectN[i]})
        row->SetVisible(false);

    TabName[i]->SetText(EditNom->text());
    player.SetTitulaire(EditNom->text());
    const QFontMetricsF metrics(TabName[i]->Font());
    SizeTag(TabRectN[i], TabRectName[i], TabName[i], metrics);
    if (EditNom->text().isEmpty())
        return;

    const QStringList lines = MemoLines(MemoRemplacants);
    if (lines.size() > 2)
        throw EKalvorin(QStringLiteral("On ne peut mettre que 2 remplaçants maximum"));
    TRectangle* const rows[2] = {TabRectR1[i], TabRectR2[i]};
    TRectangle* const boxes[2] = {TabRectRemp1[i], TabRectRemp2[i]};
    TText* const texts[2] = {TabRemp1[i], TabRemp2[i]};
    for (int k = 0; k < lines.size(); ++k) {
        if (lines[k].isEmpty())
            continue;
        texts[k]->SetText(lines[k]);
        if (k == 0)
            player.SetRemp1(lines[k]);
        else
            player.SetRemp2(lines[k]);
        SizeTag(rows[k], boxes[k], texts[k], metrics);
    }

    TabRectN[i]->SetVisible(true);
    const bool lastEmpty = !lines.isEmpty() && lines.back().isEmpty();
    const int rowsShown = lines.size() == 2 ? (lastEmpty ? 1 : 2) : (lines.size() == 1 && !lastEmpty ? 1 : 0);
    TabRectR1[i]->SetVisible(rowsShown >= 1);
    TabRectR2[i]->SetVisible(rowsShown >= 2);
}
