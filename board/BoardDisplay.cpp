// The board refresh: the pitch frame worked out from the picture area, the markers laid out and placed from
// the tactic on display, the comment memo filled from its comment and the team colours passed to the panels;
// and the coach's typing in the comment memo, taken into the tactic.

#include "board/BoardWindow.h"

#include "board/BallItem.h"
#include "board/BoardDrawings.h"
#include "board/BoardView.h"
#include "model/Motion.h"
#include "platform/Rounding.h"
#include "widgets/ColourPicker.h"
#include "widgets/Pitch.h"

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
QStringList boxLines(const QPlainTextEdit* memo) {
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

bool fillMemo(QPlainTextEdit* memo, const QStringList& lines) {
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
void BoardWindow::refreshBoard() {
    if (const QRect frame = pitchFrame(); !frame.isEmpty() && activeTactic)
        displayTactic(frame);
    followPlayerEditor();
}

namespace {

QRect fitToHeight(double W, double H, double PW, double PH) {
    const int drawnHeight = roundHalfEven(H);
    const int drawnWidth = roundHalfEven(PW * H / PH);
    return QRect((roundHalfEven(W) - drawnWidth) / 2, 0, drawnWidth, drawnHeight);
}

QRect fitToWidth(double W, double H, double PW, double PH) {
    const int drawnWidth = roundHalfEven(W);
    const int drawnHeight = roundHalfEven(PH * W / PW);
    return QRect(0, (roundHalfEven(H) - drawnHeight) / 2, drawnWidth, drawnHeight);
}

} // namespace

// The frame is the pitch as the board draws it: fitted inside the board and centred. A board more than 351
// wide is fitted to its height first, a narrower one to its width; when that frame would reach beyond the
// board (a board narrower, or wider, in proportion than the pitch), the other fitting is taken, so that the
// markers always stand on the pitch that is drawn.
QRect BoardWindow::pitchFrame() const {
    const double W = boardView->width();
    const double H = boardView->height();
    if (W <= 0 || H <= 0)
        return {};
    const double PW = kPitchPictureWidth;
    const double PH = kPitchPictureHeight;
    const QRect first = W > 351 ? fitToHeight(W, H, PW, PH) : fitToWidth(W, H, PW, PH);
    if (first.width() <= roundHalfEven(W) && first.height() <= roundHalfEven(H))
        return first;
    return W > 351 ? fitToWidth(W, H, PW, PH) : fitToHeight(W, H, PW, PH);
}

void BoardWindow::displayTactic(const QRect& frame) {
    const Tactic& tactic = *activeTactic;
    fillCommentBox(tactic.comment());
    const Phase shown = shownPhase();
    for (int j = 0; j < 11; ++j) {
        if (j < tactic.playerCount())
            layOutMarker(j, tactic.players()[j], shown.ours[j], frame);
        markers[j]->setVisible(j < tactic.playerCount());
    }
    colourDiscs();
    layOutOpponents(frame);
    layOutBall(frame);
    drawings->layOut(frame);
    boardView->markersChanged();
}

// The marker is a tenth of the pitch wide, its disc as tall as it is wide, with room under it for four
// tags; a tag shows only when the starter and every earlier substitute are named.
void BoardWindow::layOutMarker(int j, const Player& player, PitchPlace place, const QRect& frame) {
    layOutMarkerItem(markers[j], player, place, frame);
}

QPointF markerCorner(const QRect& frame, int xPercent, int yPercent, double discWidth) {
    return markerCorner(frame, double(xPercent), double(yPercent), discWidth);
}

QPointF markerCorner(const QRect& frame, double xPercent, double yPercent, double discWidth) {
    return QPointF(roundHalfEven(frame.width() * xPercent / 100.0 + frame.x() - discWidth / 2),
                   roundHalfEven(frame.height() * yPercent / 100.0 + frame.y() - discWidth / 2));
}

void BoardWindow::layOutMotion(const MotionFrame& frame) {
    const QRect pitch = pitchFrame();
    if (pitch.isEmpty())
        return;
    const auto place = [&pitch](PlayerMarkerItem* marker, PitchPoint at) {
        marker->setPos(markerCorner(pitch, at.x, at.y, marker->layout().markerSize.width()));
    };
    for (std::size_t i = 0; i < frame.ours.size() && i < markers.size(); ++i)
        place(markers[i], frame.ours[i]);
    for (std::size_t i = 0; i < frame.opponents.size() && i < opponentMarkers.size(); ++i)
        place(opponentMarkers[i], frame.opponents[i]);
    ballMarker->setVisible(frame.ball.has_value());
    if (frame.ball)
        place(ballMarker, *frame.ball);
}

// The same for any player's marker, ours or an opponent's.
void BoardWindow::layOutMarkerItem(PlayerMarkerItem* marker, const Player& player, PitchPlace place,
                                   const QRect& frame) {
    const int w = frame.width();
    const int h = frame.height();
    const float tagFont = roundHalfEven(h * 1.4 / 100.0);
    const QFontMetricsF tagMetrics(fontOfSize(tagFont));
    const int boxHeight = roundHalfEven(tagMetrics.height()) + 2;
    PlayerMarkerItem::Layout layout;
    layout.markerSize = QSizeF(roundHalfEven(w * 10 / 100.0), roundHalfEven(h * 10 / 100.0) + 4 * boxHeight);
    layout.tagRowHeight = boxHeight;
    layout.discFontSize = roundHalfEven(h * 2 / 100.0);
    layout.discText = player.number() != 0 ? QString::number(player.number()) : player.position();
    layout.tagFontSize = tagFont;
    const QString names[4] = {player.name(), player.substitute1(), player.substitute2(),
                              player.substitute3()};
    bool shown = true;
    for (int t = 0; t < PlayerMarkerItem::kTagCount; ++t) {
        shown = shown && !names[t].isEmpty();
        PlayerMarkerItem::Tag& tag = layout.tags[t];
        tag.shown = shown;
        tag.text = shown ? names[t] : QString();
        tag.boxSize = QSizeF(roundHalfEven(tagMetrics.horizontalAdvance(tag.text)) + 10, boxHeight);
    }
    marker->setLayout(layout);
    const double d = layout.markerSize.width();
    if (!marker->isLifted())
        marker->setPos(markerCorner(frame, place.xPercent, place.yPercent, d));
}

// A memo that already shows the comment keeps its cursor and its own undo history.
void BoardWindow::fillCommentBox(const QStringList& lines) {
    // One empty line shows as an empty memo, which reads back as no line.
    const QStringList shown = boxLines(commentBox);
    if (shown == lines || (shown.isEmpty() && lines == QStringList{QString()}))
        return;
    m_fillingMemo = true;
    m_memoLinesSpanBlocks = fillMemo(commentBox, lines);
    m_fillingMemo = false;
}

// What the coach types in the comment memo is the comment of the tactic on display. Only the lines of the
// blocks a change touched are read, so that a key costs the same in a comment of any length; the whole memo
// is read again where lines and blocks do not go one for one.
void BoardWindow::commentContentsChanged(int position, int added) {
    const QTextDocument* document = commentBox->document();
    const int blocks = document->blockCount();
    const int before = std::exchange(m_memoBlockCount, blocks);
    if (m_fillingMemo || !activeTactic)
        return;
    const QStringList& comment = activeTactic->comment();
    if (m_memoLinesSpanBlocks || document->isEmpty() || comment.size() != before) {
        commentChanged();
        return;
    }
    const QTextBlock first = document->findBlock(position);
    const QTextBlock last = document->findBlock(std::min(position + added, document->characterCount() - 1));
    const int replaced = last.blockNumber() - first.blockNumber() + 1 - (blocks - before);
    if (!first.isValid() || !last.isValid() || replaced < 0) {
        commentChanged();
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
    activeTactic->replaceCommentLines(first.blockNumber(), replaced, lines);
    setModified(true);
}

void BoardWindow::commentChanged() {
    if (m_fillingMemo || !activeTactic)
        return;
    const QStringList lines = boxLines(commentBox);
    if (lines == activeTactic->comment())
        return;
    activeTactic->setComment(lines);
    setModified(true);
}
