/*
 * Times what a board window does after a change, and its PDF export, against a cheaper floor for
 * the same pixels or page. The work and its floor go to alternate(), which returns two medians,
 * and their ratio goes to the figure tables. PaintCount filters on the viewports tell
 * reportPainted whether the screen work was really drawn. The routines drive the live window and
 * its active tactic, so the form must be shown and sized before a PitchOnly copies its geometry,
 * and typing() ends by putting another tactic on display.
 */
#include "bench/Scenes.h"

#include "bench/Measures.h"
#include "board/BoardView.h"
#include "board/BoardWindow.h"
#include "board/MatchSheet.h"
#include "model/Tactic.h"
#include "widgets/Pitch.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QThread>
#include <QWindow>

void PitchFloor::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // The largest size with the picture's proportions that fits the widget, then centred: a 100 x
    // 50 picture in a 200 x 200 widget becomes 200 x 100, drawn at (0, 50).
    const QSizeF drawn = QSizeF(pitchPictureSize()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    m_pitch.paint(painter,
                  QRectF(QPointF((width() - drawn.width()) / 2, (height() - drawn.height()) / 2), drawn));
}

void sizePictureArea(BoardWindow& form, int width, int height) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        QApplication::processEvents();
        // The view's size follows from the window's layout, so the window is corrected by what the
        // view lacks: a view 780 wide where 800 is wanted widens the window by 20. The next pass
        // measures again, because the layout may not hand the whole change to the view. After five
        // passes the size reached is kept without a message.
        const int dw = width - form.boardView->width();
        const int dh = height - form.boardView->height();
        if (dw == 0 && dh == 0)
            return;
        form.resize(form.width() + dw, form.height() + dh);
    }
}

// The form's geometry is read once, here. If the form is resized or its layout moves the view
// afterwards, a new PitchOnly is needed for the floor to cover the same area.
PitchOnly::PitchOnly(BoardWindow& form) {
    m_image.setGeometry(QRect(form.boardView->mapTo(&form, QPoint(0, 0)), form.boardView->size()));
    m_window.setGeometry(form.frameGeometry().right() + 1, 0, form.width(), form.height());
    m_window.show();
    // Until the window is on the screen: an unexposed window paints nothing there.
    for (int wait = 0; wait < 100 && !(m_window.windowHandle() && m_window.windowHandle()->isExposed());
         ++wait) {
        // Exposure arrives as an event, so sleeping alone would never see it. A hundred waits of
        // 10 ms bound the loop to about a second of sleep, after which the constructor goes on
        // even if unexposed.
        QApplication::processEvents();
        QThread::msleep(10);
    }
    QApplication::processEvents();
}

void PitchOnly::paint() {
    // repaint() paints before it returns, where update() would only queue a paint for a later
    // round of events.
    m_image.repaint();
    waitForTheServer();
}

PaintCount::PaintCount(QWidget* watched) {
    watched->installEventFilter(this);
}

bool PaintCount::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint)
        ++countOf;
    // The base class returns false, which lets the paint go on to the widget; returning true would
    // swallow it.
    return QObject::eventFilter(watched, event);
}

namespace {

// The figure, or 99 when the timed work painted less than once a run: then it was not measured.
void reportPainted(const std::string& figure, double ours, double floor, double goal, int paints, int runs) {
    // alternate() calls the work once untimed before its runs, and that paint counts too: 60 runs
    // that paint each time give at least 61, while 59 is refused.
    const bool painted = paints >= runs;
    const std::string detail = formatted("%.3f / %.3f ms%s", ours, floor, painted ? "" : "; NOT PAINTED");
    // 99 lies above the goals used here, and withinSlack keeps its default of false, so the table
    // shows "over" instead of passing a time in which nothing was drawn.
    if (painted)
        reportTimed("goals", figure, ours, floor, goal, detail);
    else
        reportFigure("goals", figure, 99, goal, detail);
}

} // namespace

void nameAndColourChanges(BoardWindow& form, PitchOnly& pitch, int w, int h) {
    constexpr int kRuns = 60;
    // The pitch control keeps the pitch with the markers drawn on it: a change shows as its paint.
    PaintCount paints(form.boardView->viewport());
    const std::string platform = platformName();

    const QString names[2] = {QStringLiteral("Titulaire numéro 1"), QStringLiteral("Nouveau nom du joueur")};
    int turn = 0;
    const auto [name, floor] = alternate(
        kRuns,
        [&] {
            // turn advances before it is used, so consecutive calls set different names and there
            // is a real change to paint. The tactic must have at least one player.
            form.activeTactic->players()[0].setName(names[++turn % 2]);
            form.refreshBoard();
            untilOnScreen();
        },
        [&] { pitch.paint(); });
    reportPainted(
        formatted("name changed, refresh + repaint / pitch-only paint, %dx%d (%s)", w, h, platform.c_str()),
        name, floor, 1.5, paints.countOf, kRuns);

    // Without this reset, the paints of the name runs would count as proof that the colour was
    // painted.
    paints.countOf = 0;
    const QString colours[2] = {form.activeTactic->colours()[0], QStringLiteral("C03030")};
    const auto [colour, floor2] = alternate(
        kRuns,
        [&] {
            // turn goes on from 61, so the untimed first call is turn 62 and applies the value
            // saved in colours[0]; the timed calls then start with C03030. The last call is turn
            // 122, which puts the saved value back.
            form.applyColour(1, colours[++turn % 2]);
            untilOnScreen();
        },
        [&] { pitch.paint(); });
    reportPainted(formatted("colour changed, repaint / pitch-only paint, %dx%d (%s)", w, h, platform.c_str()),
                  colour, floor2, 1.5, paints.countOf, kRuns);
}

namespace {

// The texts the match sheet shows, each drawn once where it falls, in the sheet's fonts: the title, the
// headings, the comment and the line-up table, and the board's numbers and names.
void drawSheetTexts(QPainter& painter, const Tactic& tactic, qreal point) {
    // point is the number of device pixels in a typographic point, so sizes follow the writer's
    // resolution: at 1200 dpi it is 1200 / 72 = 16.67, and the 18-point title is 300 pixels high.
    const auto font = [point](qreal points, bool bold) {
        QFont font;
        font.setStyleStrategy(QFont::PreferNoShaping);
        font.setPixelSize(qRound(points * point));
        font.setBold(bold);
        return font;
    };
    qreal y = 20 * point;
    // y is the baseline, shared by reference and moved down 1.4 times the text size after each
    // call, so the order of the calls is the order down the page. Nothing wraps or starts a new
    // page.
    const auto line = [&](const QString& text, qreal points, bool bold, qreal x = 0) {
        painter.setFont(font(points, bold));
        painter.drawText(QPointF(x, y), text);
        y += points * point * 1.4;
    };
    line(tactic.name(), 18, true);
    line(QStringLiteral("Commentaire"), 12, true);
    for (const QString& text : tactic.comment())
        line(text, 10, false);
    line(QStringLiteral("Composition"), 12, true);
    line(QStringLiteral("N° Poste Titulaire Remplaçants"), 9, true);
    for (int i = 0; i < tactic.playerCount(); ++i) {
        const Player& player = tactic.players()[i];
        const QString number = QString::number(player.number());
        line(number + u' ' + player.position() + u' ' + player.name() + u' ' + player.substitute1() + u' ' +
                 player.substitute2() + u' ' + player.substitute3(),
             9, false);
        // On the board: the number in the disc, the names in the tags.
        line(number, 9, false, 200 * point);
        line(player.name(), 7, false, 200 * point);
    }
}

} // namespace

void sheetExport(BoardWindow& form, const QString& folder) {
    const QString sheetPath = folder + QStringLiteral("/sheet.pdf");
    const QString pitchPath = folder + QStringLiteral("/pitch.pdf");
    const QString textsPath = folder + QStringLiteral("/texts.pdf");
    // QPdfWriter drawing the pitch across the page's width, as large as the sheet draws the board at most;
    // with the sheet's texts, or alone.
    const auto plainPage = [&](const QString& path, bool withTexts) {
        QPdfWriter writer(path);
        writer.setPageLayout(matchSheetPageLayout());
        // Declared after the writer, the painter is destroyed first and ends the document, so the
        // file is complete when the lambda returns and its size can be read.
        QPainter painter(&writer);
        const QSizeF pitch = pitchPictureSize();
        const qreal scale = writer.width() / pitch.width();
        painter.save();
        painter.scale(scale, scale);
        drawPitchLines(painter);
        // Drops the pitch's scale, since drawSheetTexts works out its own device pixels.
        painter.restore();
        if (withTexts)
            drawSheetTexts(painter, *form.activeTactic, writer.logicalDpiY() / 72.0);
    };
    const auto [ours, floor] = alternate(
        25, [&] { form.exportMatchSheet(sheetPath); }, [&] { plainPage(textsPath, true); });
    const qint64 bytes = QFileInfo(sheetPath).size();
    reportTimed("goals", "match sheet PDF export / QPdfWriter, pitch and the sheet's texts", ours, floor, 2.0,
                formatted("%.2f / %.2f ms; texts page %lld bytes", ours, floor,
                          static_cast<long long>(QFileInfo(textsPath).size())));
    const auto [ours2, pitchOnly] = alternate(
        25, [&] { form.exportMatchSheet(sheetPath); }, [&] { plainPage(pitchPath, false); });
    reportFigure("info", "  match sheet PDF export / QPdfWriter, pitch alone (no font to embed)",
                 ours2 / pitchOnly, 0, formatted("%.2f / %.2f ms", ours2, pitchOnly));
    // KB means 1000 bytes here, so the goal is 100,000 bytes. The pitch file's size in the detail
    // needs the second alternate() to have run.
    reportFigure("goals", "match sheet PDF file, KB", bytes / 1000.0, 100,
                 formatted("%lld bytes; the pitch alone %lld bytes", static_cast<long long>(bytes),
                           static_cast<long long>(QFileInfo(pitchPath).size())));
}

namespace {

void pressKey(QWidget* target, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    // sendEvent delivers at once and leaves ownership here, so the events can live on the stack,
    // and the target needs no keyboard focus.
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// The tactic on display with the given comment, the cursor in its middle.
void showComment(BoardWindow& form, const QStringList& comment) {
    auto tactic = std::make_unique<Tactic>(QStringLiteral("Commentaire"));
    tactic->setComment(comment);
    form.showTactic(std::move(tactic));
    // textCursor() returns a copy, which has no effect on the box until setTextCursor. An empty
    // document counts one character, so its middle is 1 / 2 = 0, a valid position.
    QTextCursor cursor = form.commentBox->textCursor();
    cursor.setPosition(form.commentBox->document()->characterCount() / 2);
    form.commentBox->setTextCursor(cursor);
    form.commentBox->ensureCursorVisible();
    // Finishes the painting of the new text now, so that it is not charged to the first keystroke.
    untilOnScreen();
}

} // namespace

void typing(BoardWindow& form) {
    // A letter, then Backspace: the comment keeps its length.
    int turn = 0;
    const auto keystroke = [&turn](QWidget* memo) {
        if (++turn % 2)
            pressKey(memo, Qt::Key_E, QStringLiteral("e"));
        else
            pressKey(memo, Qt::Key_Backspace, QString());
        untilOnScreen();
    };
    // The empty comment in a second main window of the same size, so that both are timed alternately.
    BoardWindow empty;
    empty.setGeometry(form.frameGeometry().right() + 1, 0, form.width(), form.height());
    empty.show();
    showComment(empty, {});
    PaintCount emptyPaints(empty.commentBox->viewport());

    const QString line =
        QStringLiteral("Pressing haut sur le porteur, bloc compact, sortie par l'axe central.");
    QStringList lines;
    // The 1 stands for the line break: 69 characters and a break make 70 a pass, so 14,980 lines
    // are needed to reach 1,048,576.
    for (qsizetype size = 0; size < 1024 * 1024; size += line.size() + 1)
        lines << line;
    showComment(form, lines);
    // Created after showComment, so the paints of loading the text are not counted.
    PaintCount paints(form.commentBox->viewport());
    constexpr int kRuns = 30;
    const auto [ours, floor] = alternate(
        kRuns, [&] { keystroke(form.commentBox); }, [&] { keystroke(empty.commentBox); });
    // The smaller count decides, because a ratio needs both the work and its floor to have been
    // painted.
    reportPainted(formatted("keystroke, 1 MiB comment in %d-char lines / empty comment", int(line.size())),
                  ours, floor, 2.0, std::min(paints.countOf, emptyPaints.countOf), kRuns);
    {
        // Qt's own text box alone, with the same text and the same size, for what the length costs in Qt.
        QPlainTextEdit full, blank;
        for (QPlainTextEdit* edit : {&full, &blank}) {
            edit->resize(form.commentBox->size());
            edit->show();
        }
        full.setPlainText(lines.join(u'\n'));
        for (QPlainTextEdit* edit : {&full, &blank}) {
            QTextCursor cursor = edit->textCursor();
            cursor.setPosition(edit->document()->characterCount() / 2);
            edit->setTextCursor(cursor);
            edit->ensureCursorVisible();
        }
        untilOnScreen();
        const auto [bare, bareFloor] = alternate(
            kRuns, [&] { keystroke(&full); }, [&] { keystroke(&blank); });
        reportFigure("info", "  Qt's text box alone: keystroke in the same 1 MiB / empty", bare / bareFloor,
                     0, formatted("%.3f / %.3f ms", bare, bareFloor));
    }

    // The same megabyte as one line: Qt lays out the whole paragraph again at every key.
    showComment(form, {lines.join(u' ')});
    paints.countOf = emptyPaints.countOf = 0;
    const auto [oneLine, floor2] = alternate(
        3, [&] { keystroke(form.commentBox); }, [&] { keystroke(empty.commentBox); });
    // The text is about 1024 KiB long, counted in characters, so 2048 ms a key would read as 2 ms
    // per KiB.
    reportFigure("info", "keystroke, 1 MiB comment as one line / empty comment", oneLine / floor2, 0,
                 formatted("%.1f / %.3f ms; %.3f ms per KiB of the line", oneLine, floor2, oneLine / 1024));
    // Takes the one-line megabyte off the display, so that the form is not left with it.
    form.showTactic(std::make_unique<Tactic>(QStringLiteral("Banc")));
}
