// Dragging a top-level part of the marker canvas by one of its handles: the press, the movement beyond the
// drag distance that lifts the part, the lifted part drawn alone above a kept picture of the others while
// it follows the pointer, and the release that drops it, or Escape and the loss of the mouse that put it
// back. A release without a drag is the click of the part pressed on.

#include "widgets/Shapes.h"

#include "widgets/Image.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

void TShapeCanvas::AddDragHandle(TShape* handle) {
    FDragHandles.push_back(handle);
}

TShape* TShapeCanvas::DragHandleOf(TShape* shape) const {
    for (TShape* s = shape; s; s = s->ParentShape())
        if (std::find(FDragHandles.begin(), FDragHandles.end(), s) != FDragHandles.end())
            return s;
    return nullptr;
}

void TShapeCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (!FDrag.handle) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // A release that never came here (taken by another window) ends the drag.
    if (!(event->buttons() & Qt::LeftButton)) {
        CancelDrag();
        return;
    }
    if (!FDrag.lifted) {
        if ((event->position() - FDrag.start).toPoint().manhattanLength() < QApplication::startDragDistance())
            return;
        Lift();
    }
    FDrag.pointer = event->globalPosition();
    MoveLifted();
}

// Only where the part was drawn and where it now is are painted again: the kept picture beneath is copied
// there, and the part drawn over it.
void TShapeCanvas::MoveLifted() {
    const QRect now = LiftedBounds();
    update(FDrag.drawn | now);
    FDrag.drawn = now;
}

// The pointer is kept on the screen, so that a canvas moved in its window still finds it; the handle is
// where the program placed it last, which a resized window changes while the part is dragged.
QPointF TShapeCanvas::LiftOffset() const {
    if (!FDrag.lifted)
        return {};
    const QRectF bounds = FDrag.handle->AbsoluteBounds();
    QPointF grab = FDrag.grab;
    if (bounds.size() != FDrag.size && !FDrag.size.isEmpty())
        grab = QPointF(grab.x() * bounds.width() / FDrag.size.width(),
                       grab.y() * bounds.height() / FDrag.size.height());
    return mapFromGlobal(FDrag.pointer) - (bounds.topLeft() + grab);
}

void TShapeCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (!FDrag.handle || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    FDrag.pointer = event->globalPosition();
    const TDrag drag = FDrag;
    const QPointF offset = LiftOffset();
    EndDrag();
    if (!drag.lifted) {
        emit drag.pressed->Click();
        return;
    }
    emit drag.handle->Dropped(offset);
}

// The loss of the window's activation (another window taking the mouse and keyboard), of the mouse grab or
// of the canvas itself puts a dragged part back.
bool TShapeCanvas::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::WindowDeactivate:
    case QEvent::UngrabMouse:
    case QEvent::Hide:
        CancelDrag();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void TShapeCanvas::Lift() {
    FDrag.lifted = true;
    // The kept picture is made again where the part was, without it; it is not made again until the drop.
    MarkShown(FDrag.root);
    RequestPaint(false);
    grabKeyboard();
    setCursor(Qt::ClosedHandCursor);
}

void TShapeCanvas::CancelDrag() {
    if (!FDrag.handle)
        return;
    EndDrag();
}

void TShapeCanvas::EndDrag() {
    const bool lifted = FDrag.lifted;
    const QRect where = lifted ? FDrag.drawn | LiftedBounds() : QRect();
    const TShape* root = FDrag.root;
    FDrag = TDrag();
    if (!lifted)
        return;
    releaseKeyboard();
    unsetCursor();
    update(where);
    MarkShown(root);
    RequestPaint(false);
}

QRect TShapeCanvas::LiftedBounds() {
    if (!FDrag.lifted)
        return {};
    UpdatePieces();
    QRect bounds;
    for (const TPiece& piece : FCache[FDrag.root].pieces)
        bounds |= QRect(piece.origin, piece.picture.deviceIndependentSize().toSize());
    // The focus ring reaches a little beyond the part.
    const int reach = int(kRingGap + kRingWidth) + 1;
    return bounds.translated(LiftOffset().toPoint()).adjusted(-reach, -reach, reach, reach);
}

void TShapeCanvas::PaintLifted(QPainter& painter) {
    if (!FDrag.lifted)
        return;
    UpdatePieces();
    const QPoint offset = LiftOffset().toPoint();
    for (const TPiece& piece : FCache[FDrag.root].pieces)
        painter.drawPixmap(piece.origin + offset, piece.picture);
}
