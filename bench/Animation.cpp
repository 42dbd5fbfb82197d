/*
 * Builds made-up tactics with 22 players, a ball and many phases, and measures the board's
 * playback, drawing, phase changes, file work and exports on them. The timed measures hand
 * alternate two callables, the program's own work and a floor that does a smaller share of it,
 * then report the ratio beside a goal; frames shown, SVG size and memory are reported as plain
 * figures. They share one BoardWindow and whatever tactic it shows, so order matters:
 * animationFigures shows the tactic of 50 phases first, and the exports, which replace it with one
 * of ten, run last.
 */
#include "bench/Animation.h"

#include "bench/Measures.h"
#include "bench/Scenes.h"
#include "board/AnimationFrames.h"
#include "board/BoardDrawings.h"
#include "board/BoardPlayback.h"
#include "board/BoardView.h"
#include "board/BoardWindow.h"
#include "model/Opponents.h"
#include "platform/Folders.h"
#include "platform/TextFile.h"
#include "widgets/AnimatedGif.h"
#include "widgets/VideoWriter.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QThread>
#include <QUndoStack>

namespace {

// The five lines add up to 10, one less than the 11 players passed along with them.
constexpr FormationLines kFormation{4, 0, 4, 0, 2};

// Both coordinates are held between 3 and 97 percent, so repeated moves cannot carry a marker off
// the pitch: 96 moved by 4 gives 97, not 100. A place already at the limit moves less than asked,
// or not at all.
PitchPlace shifted(PitchPlace place, int dx, int dy) {
    return {std::clamp(place.xPercent + dx, 3, 97), std::clamp(place.yPercent + dy, 3, 97)};
}

// The drawings of one phase: a run, a pass, a dribble, a zone, a text and a cone.
std::vector<DrawnItem> drawingsOf(int k) {
    // The shift runs from 0 to 6 and starts again every seven phases, so the drawings of two
    // neighbouring phases differ. The run and the dribble start from numbers five apart and never
    // share a player: for k = 8 the shift is 1, the run starts from 9 and the dribble from 4.
    const double shift = k % 7;
    Arrow run{ArrowKind::Run, {{}, Holder::Ours, 1 + k % 10}, {{20 + shift, 40}}, PitchPoint{10, 55}, {}};
    Arrow pass{ArrowKind::Pass, {{}, Holder::Ball, 0}, {{60, 30 + shift}}, {}, {}};
    Arrow dribble{ArrowKind::Dribble, {{}, Holder::Ours, 1 + (k + 5) % 10}, {{70 - shift, 25}}, {}, {}};
    return {DrawnItem{run, {}},
            DrawnItem{pass, {}},
            DrawnItem{dribble, {}},
            DrawnItem{Zone{ZoneShape::Rectangle, {30, 20}, {55 + shift, 35}}, {}},
            DrawnItem{TextLabel{{50, 45 + shift}, QStringLiteral("Pressing %1").arg(k + 1), {}}, {}},
            DrawnItem{Cone{{40 + shift, 60}}, {}}};
}

// 11 and 11 players, the ball, phaseCount phases in which everyone moves, six drawings a phase.
std::unique_ptr<Tactic> bigTactic(const QString& name, int phaseCount) {
    auto tactic = std::make_unique<Tactic>(name, 11, kFormation);
    for (int i = 0; i < 11; ++i)
        tactic->players()[std::size_t(i)].setName(QStringLiteral("Joueur numéro %1").arg(i + 1));
    tactic->changeOpponents(0, placedOpponents(11, kFormation, 11, kFormation, Opponents().colours));
    // A working copy: the phases built below reach the tactic only through setPhases.
    std::vector<Phase> phases = tactic->phases();
    // The loop dereferences the ball of the phase before, so the first phase must have one.
    phases[0].ball = PitchPlace{50, 50};
    phases[0].drawings = drawingsOf(0);
    for (int k = 1; k < phaseCount; ++k) {
        // Each phase starts as a copy of the one before, so the moves add up. Sideways they swing
        // by 4 and back; lengthwise two steps of -3 follow each step of +3, so the markers drift
        // towards the low end until the limit in shifted holds them. The ball goes from (50, 50)
        // to (58, 47), then to (50, 44), then to (58, 47).
        Phase phase = phases.back();
        phase.name = QStringLiteral("Phase %1").arg(k + 1);
        const int dx = k % 2 ? 4 : -4;
        const int dy = k % 3 ? -3 : 3;
        for (PitchPlace& place : phase.ours)
            place = shifted(place, dx, dy);
        // The opponents swing the opposite way across the pitch, so the two sides do not move as
        // one block.
        for (PitchPlace& place : phase.opponents)
            place = shifted(place, -dx, dy);
        phase.ball = shifted(*phase.ball, 2 * dx, dy);
        phase.drawings = drawingsOf(k);
        phases.push_back(phase);
    }
    tactic->setPhases(phases);
    return tactic;
}

// Clears pending events and waits for the display, so that work left by a resize or a new tactic
// is not charged to the first sample of the next measure.
void settle() {
    QApplication::processEvents();
    waitForTheServer();
}

// One frame of a playback of the big tactic until on screen, against the pitch alone.
void playbackFrame(BoardWindow& form, int w, int h) {
    PitchOnly pitch(form);
    double now = 0;
    // Playback takes its time from this function, so the loop decides which moment is shown,
    // however long the painting takes. Each step adds 16 ms, about one frame at 60 Hz.
    form.playback->clock = [&now] { return now; };
    form.showPhase(0);
    form.playback->start();
    const auto [ours, floor] = alternate(
        60,
        [&] {
            now += 0.016;
            form.playback->showFrame();
            untilOnScreen();
        },
        [&] { pitch.paint(); });
    form.playback->stop();
    const std::string platform = platformName();
    reportTimed("goals", formatted("playback frame / pitch-only paint, %dx%d (%s)", w, h, platform.c_str()),
                ours, floor, 1.5, formatted("%.3f / %.3f ms, 22 players, ball, arrows", ours, floor));
}

// Frames painted over ten seconds of playback, against the frames a screen at 60 Hz shows.
void framesShown(BoardWindow& form) {
    PaintCount paints(form.boardView->viewport());
    QElapsedTimer clock;
    // Here playback follows real time, unlike in playbackFrame: a slow paint makes it skip
    // moments, and that loss is what gets counted.
    form.playback->clock = [&clock] { return clock.nsecsElapsed() / 1e9; };
    clock.start();
    form.showPhase(0);
    form.playback->start();
    // Paints made before this point, while the phase was shown and playback started, are left out.
    const int before = paints.countOf;
    constexpr double kSeconds = 10;
    QElapsedTimer watch;
    watch.start();
    // The loop also ends if playback runs out early, which is why the frames due are worked out
    // from the time measured and not from kSeconds.
    while (watch.nsecsElapsed() < kSeconds * 1e9 && form.playback->isPlaying()) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        waitForTheServer();
    }
    const double seconds = watch.nsecsElapsed() / 1e9;
    const int shown = paints.countOf - before;
    form.playback->stop();
    const double due = seconds * 60;
    // With 600 frames due in 10 s and 591 painted, the figure is 0.015, within the goal of 0.02.
    // More paints than frames due would make it negative, hence the floor at 0.
    reportFigure("goals",
                 formatted("playback frames missed / due at 60 Hz over %.0f s, 1920x1080 (%s)", seconds,
                           platformName().c_str()),
                 std::max(0.0, 1 - shown / due), 0.02,
                 formatted("%d painted, %.0f due: %.2f shown (goal >= 0.98)", shown, due, shown / due));
}

// A move carries no button of its own, only the buttons held, as Qt reports real moves. sendEvent
// delivers at once and does not take ownership, so the event can live on the stack.
void sendMouse(QWidget* target, QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, target->mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// One step of drawing a run: the pointer moved, the rubber band on screen.
void arrowStep(BoardWindow& form, int w, int h) {
    PitchOnly pitch(form);
    QWidget* canvas = form.boardView->viewport();
    // The tool must be chosen before the press, which is what begins the arrow.
    form.drawings->chooseTool(BoardDrawings::Tool::Run);
    const QPointF press = form.pitchFrame().center() + QPointF(0, 40);
    sendMouse(canvas, QEvent::MouseButtonPress, press, Qt::LeftButton);
    int step = 0;
    const auto [ours, floor] = alternate(
        60,
        [&] {
            // Eight pointer positions in turn, from (30, -60) to (58, -81) off the press, so that
            // every step differs from the one before and the rubber band has to be redrawn.
            step = (step + 1) % 8;
            sendMouse(canvas, QEvent::MouseMove, press + QPointF(30 + 4 * step, -60 - 3 * step),
                      Qt::LeftButton);
            untilOnScreen();
        },
        [&] { pitch.paint(); });
    form.boardView->setFocus();
    // Escape is sent while the button is still held; the release after it pairs with the press,
    // and the selection tool is put back for the measures that follow.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(form.boardView, &escape);
    sendMouse(canvas, QEvent::MouseButtonRelease, press, Qt::NoButton);
    form.drawings->chooseTool(BoardDrawings::Tool::Selection);
    settle();
    reportTimed("goals",
                formatted("arrow drawing step / pitch-only paint, %dx%d (%s)", w, h, platformName().c_str()),
                ours, floor, 1.5, formatted("%.3f / %.3f ms", ours, floor));
}

// Page Down until painted, against the pitch alone.
void phaseChange(BoardWindow& form, int w, int h) {
    PitchOnly pitch(form);
    int phase = 0;
    const auto [ours, floor] = alternate(
        60,
        [&] {
            // Goes through the phases 0 to 9, so the tactic shown needs at least ten. showPhase is
            // called directly; no key event is part of the time.
            phase = (phase + 1) % 10;
            form.showPhase(phase);
            untilOnScreen();
        },
        [&] { pitch.paint(); });
    reportTimed("goals",
                formatted("change of phase / pitch-only paint, %dx%d (%s)", w, h, platformName().c_str()),
                ours, floor, 1.5, formatted("%.3f / %.3f ms", ours, floor));
}

// The big tactic opened until painted, against the same file without its block opened and the block parsed
// alone; saved, against the same bytes written durably. Two such tactics are opened in turn, so that every
// open changes the board.
void bigTacticFile(BoardWindow& form, const QString& folder) {
    // In the storage folder, where Enregistrer writes it back.
    std::array<QString, 2> paths;
    std::array<QString, 2> plainPaths;
    std::array<QByteArray, 2> blocks;
    QByteArray bytes;
    for (int k = 0; k < 2; ++k) {
        const QString name = k == 0 ? QStringLiteral("Grand") : QStringLiteral("Grand bis");
        std::unique_ptr<Tactic> tactic = bigTactic(name, 50);
        // Another formation makes the second file differ from the first in more than its name.
        if (k == 1)
            tactic->placeInFormation({3, 0, 5, 0, 2});
        bytes = tactic->fileBytes();
        paths[k] = storageFolder() + u'/' + name + QStringLiteral(".tac");
        plainPaths[k] = folder + u'/' + name + QStringLiteral(" sans bloc.tac");
        saveBytes(paths[k], bytes);
        // The file is text, a NUL, then the JSON block. With the NUL at position 900, the plain
        // file gets bytes 0 to 899 and the block starts at 901.
        const qsizetype nul = bytes.indexOf('\0');
        saveBytes(plainPaths[k], bytes.left(nul));
        blocks[k] = bytes.mid(nul + 1);
    }
    // Each side has its own counter: with a shared one, strict alternation would give each side
    // the same file every time.
    int turn = 0;
    int plainTurn = 0;
    const auto [open, floor] = alternate(
        15,
        [&] {
            form.openTacticFile(paths[turn++ % 2]);
            untilOnScreen();
        },
        [&] {
            const int k = plainTurn++ % 2;
            form.openTacticFile(plainPaths[k]);
            untilOnScreen();
            // The volatile result keeps the compiler from dropping a parse that nothing else uses.
            volatile bool parsed = QJsonDocument::fromJson(blocks[k]).isObject();
            (void)parsed;
        });
    reportTimed(
        "goals", "open until painted, 22 players, 50 phases, 300 drawings / without its block + JSON parse",
        open, floor, 1.5, formatted("%.2f / %.2f ms, %lld bytes", open, floor, (long long)bytes.size()));
    form.openTacticFile(paths[0]);
    settle();
    // Read back from the disk because bytes still holds the second tactic, while the one being
    // saved is the first.
    const QByteArray saved = readFileBytes(paths[0], Tactic::kMaxFileBytes);
    const auto [save, write] = alternate(
        15, [&] { form.saveTactic(); }, [&] { saveBytes(folder + QStringLiteral("/copie.tac"), saved); });
    reportTimed("goals", "save of that tactic / durable write of its bytes", save, write, 1.3,
                formatted("%.2f / %.2f ms", save, write));
}

// Both times come in milliseconds and are printed in seconds. The path is that of the program's
// own export, not of the file the encoder alone wrote.
void reportExport(const char* format, QSize size, double ours, double floor, const QString& path) {
    reportFigure("goals",
                 formatted("%s export, 10 phases, %dx%d / frames drawn before, encoded alone", format,
                           size.width(), size.height()),
                 ours / floor, 1.3,
                 formatted("%.2f / %.2f s, %lld KB", ours / 1000, floor / 1000,
                           static_cast<long long>(QFileInfo(path).size() / 1024)));
}

// The animated exports of ten phases against their encoders fed the same frames drawn beforehand.
void animationExports(BoardWindow& form, const QString& folder) {
    sizePictureArea(form, 1280, 990);
    form.showTactic(bigTactic(QStringLiteral("Dix phases"), 10));
    settle();
    // Returns a callable to be run later, so it keeps its own copy of the path. The underscore is
    // there because export is a C++ keyword.
    const auto export_ = [&](const QString& name, int rate) {
        return [&form, path = folder + u'/' + name, rate] { form.exportAnimation(path, 0, rate); };
    };
    // Draws all frames into memory before any timing, so that the floor pays for encoding alone.
    // The extra frame takes in the last moment: 10 s at 25 a second gives 251 pictures, from 0 to
    // 10.0 s.
    const auto drawn = [&](bool even, int rate) {
        AnimationFrames frames(form, 0, even, 1.0);
        std::vector<QImage> pictures;
        const int count = int(frames.seconds() * rate) + 1;
        for (int i = 0; i < count; ++i) {
            frames.layOutMoment(double(i) / rate);
            pictures.push_back(frames.picture());
        }
        return pictures;
    };
    {
        const std::vector<QImage> pictures = drawn(false, 25);
        // Three of each in turn: an export takes seconds, and the machine's speed drifts.
        const auto [ours, floor] = alternate(3, export_(QStringLiteral("dix.gif"), 30), [&] {
            std::vector<QImage> phasePictures;
            // One picture in 25, one for each second of the animation, is enough to count colours
            // from. The count is inside the timed part, as a cost of encoding.
            for (std::size_t k = 0; k < pictures.size(); k += 25)
                phasePictures.push_back(pictures[k]);
            AnimatedGifWriter writer(pictures[0].size(), 4,
                                     mostFrequentColours(phasePictures, AnimatedGifWriter::kMaxExactColours));
            for (const QImage& picture : pictures)
                writer.addFrame(picture);
            volatile qsizetype size = writer.finish().size();
            (void)size;
        });
        reportExport("GIF", pictures[0].size(), ours, floor, folder + QStringLiteral("/dix.gif"));
    }
    sizePictureArea(form, 1920, 1080);
    settle();
    {
        // The GIF's pictures were released with the block above, so the two sets are never in
        // memory together.
        const std::vector<QImage> pictures = drawn(true, 30);
        const auto [ours, floor] = alternate(3, export_(QStringLiteral("dix.mp4"), 30), [&] {
            VideoWriter writer(pictures[0].size(), 30);
            for (const QImage& picture : pictures)
                writer.addFrame(picture);
            writer.finish(folder + QStringLiteral("/seul.mp4"));
        });
        reportExport("MP4", pictures[0].size(), ours, floor, folder + QStringLiteral("/dix.mp4"));
    }
    // Run once and not timed: only the size of the file counts. A KB is 1000 bytes here, against
    // 1024 in reportExport.
    export_(QStringLiteral("dix.svg"), 30)();
    const double kilobytes = QFileInfo(folder + QStringLiteral("/dix.svg")).size() / 1000.0;
    reportFigure("goals", "animated SVG, 22 players and ball, 10 phases, KB", kilobytes, 200,
                 formatted("%.0f bytes", kilobytes * 1000));
}

// The memory after a thousand phase changes, a thousand undos and redos and a hundred playbacks, against
// the memory after the first of each.
void memoryFlat(BoardWindow& form) {
    double now = 0;
    form.playback->clock = [&now] { return now; };
    const auto round = [&](int times) {
        for (int i = 0; i < times; ++i) {
            form.showPhase(i % 10);
            form.markerNudged(i % 11, 1, 0);
            // Undo then redo leaves the nudge applied, so both directions run and the board ends
            // each turn changed.
            form.undoStack->undo();
            form.undoStack->redo();
            // One turn in ten plays 20 frames half a second apart, which makes 100 playbacks in
            // 1,000 turns.
            if (i % 10 == 0) {
                form.playback->start();
                for (int frame = 0; frame < 20; ++frame) {
                    now += 0.5;
                    form.playback->showFrame();
                }
                form.playback->stop();
            }
            QApplication::processEvents();
        }
    };
    // Ten turns first, with one playback among them, so that memory taken once and kept is already
    // in the starting figure.
    round(10);
    const long before = processStatusKiB("VmRSS");
    round(1000);
    const long after = processStatusKiB("VmRSS");
    reportFigure("goals", "memory after 1,000 phase changes, undo/redo, 100 playbacks - after the first, MiB",
                 (after - before) / 1024.0, 2.0,
                 formatted("%.1f / %.1f MiB", after / 1024.0, before / 1024.0));
}

} // namespace

void animationFigures(BoardWindow& form, const QString& folder) {
    form.showTactic(bigTactic(QStringLiteral("Grand"), 50));
    for (const auto& [w, h] : {std::pair{800, 600}, std::pair{1920, 1080}, std::pair{3840, 2160}}) {
        sizePictureArea(form, w, h);
        settle();
        playbackFrame(form, w, h);
        // These three run at one size only; framesShown alone can take ten seconds.
        if (w == 1920) {
            framesShown(form);
            arrowStep(form, w, h);
            phaseChange(form, w, h);
        }
    }
    sizePictureArea(form, 1280, 990);
    bigTacticFile(form, folder);
    // Runs on the 50-phase tactic that bigTacticFile leaves open, and must come before the exports
    // replace it.
    memoryFlat(form);
    animationExports(form, folder);
}
