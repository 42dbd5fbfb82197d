/*
 * Plays a mouse drag of one marker on the board by sending events straight to the view's viewport,
 * and times each step until its pixels are on the screen. It presses on a disc, lifts it with a
 * first untimed move, alternates small moves with repaints of the bare pitch, then cancels the
 * drag. A run in which no marker was lifted is reported as a miss.
 */
#include "bench/DragStep.h"

#include "bench/Measures.h"
#include "board/BoardView.h"
#include "board/BoardWindow.h"

#include <QApplication>
#include <QMouseEvent>

namespace {

// The first button is the one that changed, the second the set still held: a press passes left and
// left, a move none and left, a release left and none.
void sendMouse(QWidget* target, QEvent::Type type, QPointF at, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, target->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

} // namespace

void dragStep(BoardWindow& form, QWidget& pitchOnly, int w, int h) {
    QWidget* canvas = form.boardView->viewport();
    // A disc that no other marker's tag covers at its centre.
    int slot = 0;
    // itemAt returns the topmost item, so a marker whose centre is covered is passed over. If all
    // are covered, slot stays 0.
    for (int i = 0; i < 11; ++i) {
        const QPointF centre = form.markers[i]->sceneDiscRect().center();
        if (form.boardView->scene()->itemAt(centre, QTransform()) == form.markers[i]) {
            slot = i;
            break;
        }
    }
    // A scene position is used as a viewport position, so the view must show the scene unscaled
    // and unscrolled.
    const QPointF press = form.markers[slot]->sceneDiscRect().center();
    sendMouse(canvas, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
    sendMouse(canvas, QEvent::MouseMove, press + QPointF(20, 10), Qt::NoButton, Qt::LeftButton);
    QApplication::processEvents();
    waitForTheServer();
    int step = 0;
    const auto [ours, floor] = alternate(
        60,
        [&] {
            // Offsets run from (20, 10) to (41, 24) and start again, so every step really moves
            // the marker.
            step = (step + 1) % 8;
            sendMouse(canvas, QEvent::MouseMove, press + QPointF(20 + 3 * step, 10 + 2 * step), Qt::NoButton,
                      Qt::LeftButton);
            QApplication::processEvents();
            waitForTheServer();
        },
        [&] {
            pitchOnly.repaint();
            waitForTheServer();
        });
    // Must be read before cancelDrag ends the drag.
    const bool lifted = form.boardView->liftedMarker() != nullptr;
    form.boardView->cancelDrag();
    sendMouse(canvas, QEvent::MouseButtonRelease, press, Qt::LeftButton, Qt::NoButton);
    QApplication::processEvents();
    const std::string platform = platformName();
    const std::string figure = formatted("drag step / pitch-only paint, %dx%d (%s)", w, h, platform.c_str());
    const std::string detail = formatted("%.3f / %.3f ms%s", ours, floor, lifted ? "" : "; NO DRAG");
    if (lifted)
        reportTimed("goals", figure, ours, floor, 1.5, detail);
    else
        reportFigure("goals", figure, 99, 1.5, detail);
}
