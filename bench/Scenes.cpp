#include "bench/Scenes.h"

#include "bench/Measures.h"
#include "board/BoardView.h"
#include "board/Main.h"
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
    const QSizeF drawn = QSizeF(PitchPictureSize()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    m_pitch.paint(painter,
                  QRectF(QPointF((width() - drawn.width()) / 2, (height() - drawn.height()) / 2), drawn));
}

TPitchOnly::TPitchOnly(TForm1& form) {
    FImage.setGeometry(QRect(form.boardView->mapTo(&form, QPoint(0, 0)), form.boardView->size()));
    FWindow.setGeometry(form.frameGeometry().right() + 1, 0, form.width(), form.height());
    FWindow.show();
    // Until the window is on the screen: an unexposed window paints nothing there.
    for (int wait = 0; wait < 100 && !(FWindow.windowHandle() && FWindow.windowHandle()->isExposed());
         ++wait) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
    QApplication::processEvents();
}

void TPitchOnly::Paint() {
    FImage.repaint();
    WaitForTheServer();
}

TPaintCount::TPaintCount(QWidget* watched) {
    watched->installEventFilter(this);
}

bool TPaintCount::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint)
        ++Count;
    return QObject::eventFilter(watched, event);
}

namespace {

// The figure, or 99 when the timed work painted less than once a run: then it was not measured.
void ReportPainted(const std::string& figure, double ours, double floor, double goal, int paints, int runs) {
    const bool painted = paints >= runs;
    const std::string detail = Format("%.3f / %.3f ms%s", ours, floor, painted ? "" : "; NOT PAINTED");
    if (painted)
        ReportTimed("goals", figure, ours, floor, goal, detail);
    else
        Report("goals", figure, 99, goal, detail);
}

} // namespace

void NameAndColourChanges(TForm1& form, TPitchOnly& pitch, int w, int h) {
    constexpr int kRuns = 60;
    // The pitch control keeps the pitch with the markers drawn on it: a change shows as its paint.
    TPaintCount paints(form.boardView->viewport());
    const std::string platform = Platform();

    const QString names[2] = {QStringLiteral("Titulaire numéro 1"), QStringLiteral("Nouveau nom du joueur")};
    int turn = 0;
    const auto [name, floor] = Alternate(
        kRuns,
        [&] {
            form.ActiveTactic->TabPlayer()[0].SetTitulaire(names[++turn % 2]);
            form.Image1Resize();
            UntilOnScreen();
        },
        [&] { pitch.Paint(); });
    ReportPainted(
        Format("name changed, refresh + repaint / pitch-only paint, %dx%d (%s)", w, h, platform.c_str()),
        name, floor, 1.5, paints.Count, kRuns);

    paints.Count = 0;
    const QString colours[2] = {form.ActiveTactic->Color()[0], QStringLiteral("C03030")};
    const auto [colour, floor2] = Alternate(
        kRuns,
        [&] {
            form.ApplyColor(1, colours[++turn % 2]);
            UntilOnScreen();
        },
        [&] { pitch.Paint(); });
    ReportPainted(Format("colour changed, repaint / pitch-only paint, %dx%d (%s)", w, h, platform.c_str()),
                  colour, floor2, 1.5, paints.Count, kRuns);
}

namespace {

// The texts the match sheet shows, each drawn once where it falls, in the sheet's fonts: the title, the
// headings, the comment and the line-up table, and the board's numbers and names.
void DrawSheetTexts(QPainter& painter, const TTactic& tactic, qreal point) {
    const auto font = [point](qreal points, bool bold) {
        QFont font;
        font.setStyleStrategy(QFont::PreferNoShaping);
        font.setPixelSize(qRound(points * point));
        font.setBold(bold);
        return font;
    };
    qreal y = 20 * point;
    const auto line = [&](const QString& text, qreal points, bool bold, qreal x = 0) {
        painter.setFont(font(points, bold));
        painter.drawText(QPointF(x, y), text);
        y += points * point * 1.4;
    };
    line(tactic.Name(), 18, true);
    line(QStringLiteral("Commentaire"), 12, true);
    for (const QString& text : tactic.Commentaire())
        line(text, 10, false);
    line(QStringLiteral("Composition"), 12, true);
    line(QStringLiteral("N° Poste Titulaire Remplaçants"), 9, true);
    for (int i = 0; i < tactic.nbPlayer(); ++i) {
        const TPlayer& player = tactic.TabPlayer()[i];
        const QString number = QString::number(player.Numero());
        line(number + u' ' + player.Poste() + u' ' + player.Titulaire() + u' ' + player.Remp1() + u' ' +
                 player.Remp2() + u' ' + player.Remp3(),
             9, false);
        // On the board: the number in the disc, the names in the tags.
        line(number, 9, false, 200 * point);
        line(player.Titulaire(), 7, false, 200 * point);
    }
}

} // namespace

void SheetExport(TForm1& form, const QString& folder) {
    const QString sheetPath = folder + QStringLiteral("/sheet.pdf");
    const QString pitchPath = folder + QStringLiteral("/pitch.pdf");
    const QString textsPath = folder + QStringLiteral("/texts.pdf");
    // QPdfWriter drawing the pitch across the page's width, as large as the sheet draws the board at most;
    // with the sheet's texts, or alone.
    const auto plainPage = [&](const QString& path, bool withTexts) {
        QPdfWriter writer(path);
        writer.setPageLayout(MatchSheetPageLayout());
        QPainter painter(&writer);
        const QSizeF pitch = PitchPictureSize();
        const qreal scale = writer.width() / pitch.width();
        painter.save();
        painter.scale(scale, scale);
        DrawPitchLines(painter);
        painter.restore();
        if (withTexts)
            DrawSheetTexts(painter, *form.ActiveTactic, writer.logicalDpiY() / 72.0);
    };
    const auto [ours, floor] = Alternate(
        25, [&] { form.ExportMatchSheet(sheetPath); }, [&] { plainPage(textsPath, true); });
    const qint64 bytes = QFileInfo(sheetPath).size();
    ReportTimed("goals", "match sheet PDF export / QPdfWriter, pitch and the sheet's texts", ours, floor, 2.0,
                Format("%.2f / %.2f ms; texts page %lld bytes", ours, floor,
                       static_cast<long long>(QFileInfo(textsPath).size())));
    const auto [ours2, pitchOnly] = Alternate(
        25, [&] { form.ExportMatchSheet(sheetPath); }, [&] { plainPage(pitchPath, false); });
    Report("info", "  match sheet PDF export / QPdfWriter, pitch alone (no font to embed)", ours2 / pitchOnly,
           0, Format("%.2f / %.2f ms", ours2, pitchOnly));
    Report("goals", "match sheet PDF file, KB", bytes / 1000.0, 100,
           Format("%lld bytes; the pitch alone %lld bytes", static_cast<long long>(bytes),
                  static_cast<long long>(QFileInfo(pitchPath).size())));
}

namespace {

void Key(QWidget* target, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// The tactic on display with the given comment, the cursor in its middle.
void ShowComment(TForm1& form, const QStringList& comment) {
    auto tactic = std::make_unique<TTactic>(QStringLiteral("Commentaire"));
    tactic->SetCommentaire(comment);
    form.ShowTactic(std::move(tactic));
    QTextCursor cursor = form.Memo2->textCursor();
    cursor.setPosition(form.Memo2->document()->characterCount() / 2);
    form.Memo2->setTextCursor(cursor);
    form.Memo2->ensureCursorVisible();
    UntilOnScreen();
}

} // namespace

void Typing(TForm1& form) {
    // A letter, then Backspace: the comment keeps its length.
    int turn = 0;
    const auto keystroke = [&turn](QWidget* memo) {
        if (++turn % 2)
            Key(memo, Qt::Key_E, QStringLiteral("e"));
        else
            Key(memo, Qt::Key_Backspace, QString());
        UntilOnScreen();
    };
    // The empty comment in a second main window of the same size, so that both are timed alternately.
    TForm1 empty;
    empty.setGeometry(form.frameGeometry().right() + 1, 0, form.width(), form.height());
    empty.show();
    ShowComment(empty, {});
    TPaintCount emptyPaints(empty.Memo2->viewport());

    const QString line =
        QStringLiteral("Pressing haut sur le porteur, bloc compact, sortie par l'axe central.");
    QStringList lines;
    for (qsizetype size = 0; size < 1024 * 1024; size += line.size() + 1)
        lines << line;
    ShowComment(form, lines);
    TPaintCount paints(form.Memo2->viewport());
    constexpr int kRuns = 30;
    const auto [ours, floor] = Alternate(
        kRuns, [&] { keystroke(form.Memo2); }, [&] { keystroke(empty.Memo2); });
    ReportPainted(Format("keystroke, 1 MiB comment in %d-char lines / empty comment", int(line.size())), ours,
                  floor, 2.0, std::min(paints.Count, emptyPaints.Count), kRuns);
    {
        // Qt's own text box alone, with the same text and the same size, for what the length costs in Qt.
        QPlainTextEdit full, blank;
        for (QPlainTextEdit* edit : {&full, &blank}) {
            edit->resize(form.Memo2->size());
            edit->show();
        }
        full.setPlainText(lines.join(u'\n'));
        for (QPlainTextEdit* edit : {&full, &blank}) {
            QTextCursor cursor = edit->textCursor();
            cursor.setPosition(edit->document()->characterCount() / 2);
            edit->setTextCursor(cursor);
            edit->ensureCursorVisible();
        }
        UntilOnScreen();
        const auto [bare, bareFloor] = Alternate(
            kRuns, [&] { keystroke(&full); }, [&] { keystroke(&blank); });
        Report("info", "  Qt's text box alone: keystroke in the same 1 MiB / empty", bare / bareFloor, 0,
               Format("%.3f / %.3f ms", bare, bareFloor));
    }

    // The same megabyte as one line: Qt lays out the whole paragraph again at every key.
    ShowComment(form, {lines.join(u' ')});
    paints.Count = emptyPaints.Count = 0;
    const auto [oneLine, floor2] = Alternate(
        3, [&] { keystroke(form.Memo2); }, [&] { keystroke(empty.Memo2); });
    Report("info", "keystroke, 1 MiB comment as one line / empty comment", oneLine / floor2, 0,
           Format("%.1f / %.3f ms; %.3f ms per KiB of the line", oneLine, floor2, oneLine / 1024));
    form.ShowTactic(std::make_unique<TTactic>(QStringLiteral("Banc")));
}
