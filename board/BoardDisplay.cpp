// The board refresh: the pitch frame worked out from the picture area, the markers laid out and placed from
// the tactic on display, the comment memo filled from its comment and the team colours passed to the panels;
// and the coach's typing in the comment memo, taken into the tactic.

#include "board/Main.h"

#include "platform/Rounding.h"
#include "widgets/ColorPanel.h"
#include "widgets/Image.h"
#include "widgets/Shapes.h"

#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <utility>

namespace {

// A memo's line breaks are its blocks. A paragraph separator (U+2029) inside a line cannot be a character of
// a memo, which takes it for a break: the block that follows such a break carries this state, and is read
// back as the same line.
constexpr int kContinuesLine = 1;

} // namespace

// Each block's own text: no-break spaces, line separators and every other character as they stand (the
// memo's plain text would turn them into spaces and breaks).
QStringList MemoLines(const QPlainTextEdit* memo) {
    const QTextDocument* document = memo->document();
    if (document->isEmpty())
        return {};
    QStringList lines;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block.userState() == kContinuesLine && !lines.isEmpty())
            lines.back() += QChar::ParagraphSeparator + block.text();
        else
            lines.append(block.text());
    }
    return lines;
}

bool FillMemo(QPlainTextEdit* memo, const QStringList& lines) {
    memo->setPlainText(lines.join(u'\n'));
    bool spans = false;
    QTextBlock block = memo->document()->begin();
    for (const QString& line : lines) {
        for (qsizetype pieces = line.count(QChar::ParagraphSeparator); pieces > 0; --pieces) {
            block = block.next();
            block.setUserState(kContinuesLine);
            spans = true;
        }
        block = block.next();
    }
    return spans;
}

// The open player editor follows the refreshed tactic too.
void TForm1::Image1Resize() {
    if (const TIntegerArray frame = ComputePitchFrame(); !frame.empty() && ActiveTactic)
        DisplayTactic(frame[0], frame[1], frame[2], frame[3]);
    FollowPlayerEditor();
}

namespace {

TIntegerArray FitToHeight(double W, double H, double PW, double PH) {
    const int drawnHeight = Round(H);
    const int drawnWidth = Round(PW * H / PH);
    return {drawnWidth, drawnHeight, (Round(W) - drawnWidth) / 2, 0};
}

TIntegerArray FitToWidth(double W, double H, double PW, double PH) {
    const int drawnWidth = Round(W);
    const int drawnHeight = Round(PH * W / PW);
    return {drawnWidth, drawnHeight, 0, (Round(H) - drawnHeight) / 2};
}

} // namespace

// The frame is the pitch as the picture control draws it: fitted inside the area and centred. An area more
// than 351 wide is fitted to its height first, a narrower one to its width; when that frame would reach
// beyond the area (an area narrower, or wider, in proportion than the pitch), the other fitting is taken,
// so that the markers always stand on the pitch that is drawn.
TIntegerArray TForm1::ComputePitchFrame() const {
    if (!Image1->HasPicture())
        return {};
    const double W = Image1->width();
    const double H = Image1->height();
    const double PW = Image1->PictureSize().width();
    const double PH = Image1->PictureSize().height();
    const TIntegerArray first = W > 351 ? FitToHeight(W, H, PW, PH) : FitToWidth(W, H, PW, PH);
    if (first[0] <= Round(W) && first[1] <= Round(H))
        return first;
    return W > 351 ? FitToWidth(W, H, PW, PH) : FitToHeight(W, H, PW, PH);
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

// Each part gets its final size in one step: a part laid out again realigns the parts inside it.
void TForm1::LayOutMarker(int j, const TPlayer& player, int w, int h, int xo, int yo) {
    const float tagFont = Round(h * 1.4 / 100.0);
    const int boxHeight = Round(TagLineHeight(tagFont)) + 2;
    TRectangle* marker = TabRectangle[j];
    marker->SetSize(Round(w * 10 / 100.0), Round(h * 10 / 100.0) + 4 * boxHeight);
    TCircle* disc = TabCircle[j];
    disc->SetHeight(disc->Width());
    TabText[j]->SetFontSize(Round(h * 2 / 100.0));
    TabText[j]->SetText(player.Numero() != 0 ? QString::number(player.Numero()) : player.Poste());

    TText* const tagTexts[4] = {TabName[j], TabRemp1[j], TabRemp2[j], TabRemp3[j]};
    TRectangle* const tagBoxes[4] = {TabRectName[j], TabRectRemp1[j], TabRectRemp2[j], TabRectRemp3[j]};
    TRectangle* const tagRows[4] = {TabRectN[j], TabRectR1[j], TabRectR2[j], TabRectR3[j]};

    // A tag shows only when the starter and every earlier substitute are named; a hidden tag is empty.
    // Each text is set once, to what it ends as: an unchanged tag is not drawn again.
    const QString names[4] = {player.Titulaire(), player.Remp1(), player.Remp2(), player.Remp3()};
    bool shown = true;
    for (int t = 0; t < 4; ++t) {
        shown = shown && !names[t].isEmpty();
        tagTexts[t]->SetFontSize(tagFont);
        tagTexts[t]->SetText(shown ? names[t] : QString());
        tagBoxes[t]->SetSize(Round(TagTextWidth(tagTexts[t]->Text(), tagFont)) + 10, boxHeight);
        tagRows[t]->SetHeight(boxHeight);
        tagRows[t]->SetVisible(shown);
    }

    const double dw = disc->Width();
    const double dh = disc->Height();
    marker->SetPosition(QPointF(Round(w * player.PosLat() / 100.0 + xo - dw / 2),
                                Round(h * player.PosLon() / 100.0 + yo - dh / 2)));
}

void TForm1::MeasureTagsAt(float fontSize) {
    if (fontSize == FTagWidthsSize)
        return;
    FTagWidths.clear();
    FTagWidthsSize = fontSize;
    FTagLineHeight = QFontMetricsF(FontOfSize(fontSize)).height();
}

qreal TForm1::TagLineHeight(float fontSize) {
    MeasureTagsAt(fontSize);
    return FTagLineHeight;
}

qreal TForm1::TagTextWidth(const QString& text, float fontSize) {
    MeasureTagsAt(fontSize);
    auto width = FTagWidths.constFind(text);
    if (width == FTagWidths.constEnd())
        width = FTagWidths.insert(text, QFontMetricsF(FontOfSize(fontSize)).horizontalAdvance(text));
    return *width;
}

// A memo that already shows the comment keeps its cursor and its own undo history.
void TForm1::FillCommentMemo(const QStringList& lines) {
    // One empty line shows as an empty memo, which reads back as no line.
    const QStringList shown = MemoLines(Memo2);
    if (shown == lines || (shown.isEmpty() && lines == QStringList{QString()}))
        return;
    FFillingMemo = true;
    FMemoLinesSpanBlocks = FillMemo(Memo2, lines);
    FFillingMemo = false;
}

// What the coach types in the comment memo is the comment of the tactic on display. Only the lines of the
// blocks a change touched are read, so that a key costs the same in a comment of any length; the whole memo
// is read again where lines and blocks do not go one for one.
void TForm1::Memo2ContentsChange(int position, int added) {
    const QTextDocument* document = Memo2->document();
    const int blocks = document->blockCount();
    const int before = std::exchange(FMemoBlockCount, blocks);
    if (FFillingMemo || !ActiveTactic)
        return;
    const QStringList& comment = ActiveTactic->Commentaire();
    if (FMemoLinesSpanBlocks || document->isEmpty() || comment.size() != before) {
        Memo2Change();
        return;
    }
    const QTextBlock first = document->findBlock(position);
    const QTextBlock last = document->findBlock(std::min(position + added, document->characterCount() - 1));
    const int replaced = last.blockNumber() - first.blockNumber() + 1 - (blocks - before);
    if (!first.isValid() || !last.isValid() || replaced < 0) {
        Memo2Change();
        return;
    }
    QStringList lines;
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        lines.append(block.text());
        if (block == last)
            break;
    }
    if (lines == comment.mid(first.blockNumber(), replaced))
        return;
    ActiveTactic->ReplaceCommentLines(first.blockNumber(), replaced, lines);
    SetModified(true);
}

void TForm1::Memo2Change() {
    if (FFillingMemo || !ActiveTactic)
        return;
    const QStringList lines = MemoLines(Memo2);
    if (lines == ActiveTactic->Commentaire())
        return;
    ActiveTactic->SetCommentaire(lines);
    SetModified(true);
}
