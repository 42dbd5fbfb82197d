// The marker canvas's keyboard focus, moving through the shown stops with Tab and pressing the focused one
// with Space or Enter, its ring on screen, and what it tells screen readers of the stops.

#include "widgets/Shapes.h"

#include "widgets/CanvasAccess.h"

#include <QAccessible>
#include <QBackingStore>
#include <QKeyEvent>
#include <QPaintEngine>
#include <QPainter>

// Stops are visited in the order they are added. The stop and each of its ancestors are marked,
// because hiding any of them hides the stop: SetVisible calls UpdateFocusStops only for marked
// parts.
void TShapeCanvas::AddFocusStop(TShape* stop, std::function<QString()> name) {
    FStops.push_back({stop, std::move(name), {}});
    for (TShape* s = stop; s; s = s->FParentShape)
        s->FHoldsFocusStop = true;
    UpdateFocusStops();
}

int TShapeCanvas::StopIndex(const TShape* shape) const {
    for (size_t i = 0; i < FStops.size(); ++i)
        if (FStops[i].shape == shape)
            return static_cast<int>(i);
    return -1;
}

bool TShapeCanvas::IsFocusStop(const TShape* shape) const {
    return StopIndex(shape) >= 0;
}

std::vector<TShape*> TShapeCanvas::ShownFocusStops() const {
    std::vector<TShape*> shown;
    for (const TFocusStop& stop : FStops)
        if (stop.shape->IsShown())
            shown.push_back(stop.shape);
    return shown;
}

// FCurrentStop outlives the loss of focus, so it alone does not mean that a stop is focused. A
// null result also lets paintEvent return early over a backdrop when nothing is lifted.
TShape* TShapeCanvas::FocusedStop() const {
    if (!hasFocus() || FCurrentStop < 0 || !FStops[FCurrentStop].shape->IsShown())
        return nullptr;
    return FStops[FCurrentStop].shape;
}

void TShapeCanvas::FocusStop(TShape* stop) {
    const int i = StopIndex(stop);
    if (i < 0 || !stop->IsShown())
        return;
    // Chosen before setFocus, so that focusInEvent, which gets OtherFocusReason, finds a shown
    // current stop and keeps it. That handler also reports the focus; a canvas already focused
    // gets no such event, hence the direct report.
    SetCurrentStop(i);
    if (hasFocus())
        ReportFocus();
    else
        setFocus(Qt::OtherFocusReason);
}

QString TShapeCanvas::AccessibleName(const TShape* stop) const {
    const int i = StopIndex(stop);
    return i >= 0 && FStops[i].name ? FStops[i].name() : QString();
}

void TShapeCanvas::SetFocusStopDescription(TShape* stop, std::function<QString()> description) {
    // Ignored unless AddFocusStop was called for the part first. The function is kept rather than
    // its text, so each query reads the present state.
    if (const int i = StopIndex(stop); i >= 0)
        FStops[i].description = std::move(description);
}

QString TShapeCanvas::AccessibleDescription(const TShape* stop) const {
    const int i = StopIndex(stop);
    return i >= 0 && FStops[i].description ? FStops[i].description() : QString();
}

// The search leaves out from itself and does not wrap. With stops 0, 1, 2 and 1 hidden, going
// forward from 0 gives 2, and from 2 gives -1. Passing -1 forward finds the first shown stop, and
// the count backward the last.
int TShapeCanvas::ShownStopFrom(int from, bool next) const {
    const int count = static_cast<int>(FStops.size());
    for (int i = next ? from + 1 : from - 1; i >= 0 && i < count; i += next ? 1 : -1)
        if (FStops[i].shape->IsShown())
            return i;
    return -1;
}

void TShapeCanvas::SetCurrentStop(int index) {
    if (index == FCurrentStop)
        return;
    // Both the place the ring leaves and the one it goes to need painting. Without the focus no
    // ring is drawn, so only the index changes.
    if (hasFocus() && FCurrentStop >= 0)
        update(FocusRingBounds(FCurrentStop).toAlignedRect());
    FCurrentStop = index;
    if (hasFocus() && FCurrentStop >= 0)
        update(FocusRingBounds(FCurrentStop).toAlignedRect());
}

void TShapeCanvas::ReportFocus() {
    if (TShape* stop = FocusedStop()) {
        QAccessibleEvent event(stop, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

QRectF TShapeCanvas::FocusRingBounds(int index) const {
    const double reach = kRingGap + kRingWidth;
    const TShape* stop = FStops[index].shape;
    // A stop inside the dragged part has its ring drawn where the part follows the pointer, not at
    // its resting bounds.
    const QPointF lift = FDrag.lifted && stop->FRoot == FDrag.root ? LiftOffset() : QPointF();
    return stop->AbsoluteBounds().translated(lift).adjusted(-reach, -reach, reach, reach);
}

void TShapeCanvas::UpdateFocusStops() {
    if (FCurrentStop >= 0 && !FStops[FCurrentStop].shape->IsShown()) {
        // A later stop is preferred to an earlier one: if 1 of 0, 1, 2 is hidden, 2 becomes
        // current, or 0 when 2 is hidden too. With none shown the index becomes -1.
        int other = ShownStopFrom(FCurrentStop, true);
        if (other < 0)
            other = ShownStopFrom(FCurrentStop, false);
        SetCurrentStop(other);
        ReportFocus();
    }
    const bool anyShown = ShownStopFrom(-1, true) >= 0;
    const Qt::FocusPolicy policy = anyShown ? Qt::TabFocus : Qt::NoFocus;
    if (focusPolicy() != policy)
        setFocusPolicy(policy);
    // With no stop left the focus goes on to the next control.
    if (!anyShown && hasFocus())
        focusNextChild();
}

void TShapeCanvas::focusInEvent(QFocusEvent* event) {
    if (event->reason() == Qt::TabFocusReason)
        SetCurrentStop(ShownStopFrom(-1, true));
    else if (event->reason() == Qt::BacktabFocusReason)
        SetCurrentStop(ShownStopFrom(static_cast<int>(FStops.size()), false));
    else if (FCurrentStop < 0 || !FStops[FCurrentStop].shape->IsShown())
        SetCurrentStop(ShownStopFrom(-1, true));
    // SetCurrentStop does nothing when the index stays the same, so a ring returning to the
    // remembered stop is marked here.
    if (FCurrentStop >= 0)
        update(FocusRingBounds(FCurrentStop).toAlignedRect());
    ReportFocus();
}

void TShapeCanvas::focusOutEvent(QFocusEvent*) {
    // The index is kept for the focus's return; only the ring's place is repainted, now without
    // it.
    if (FCurrentStop >= 0)
        update(FocusRingBounds(FCurrentStop).toAlignedRect());
}

// Tab and Shift+Tab move from stop to stop, and on to the next control after the last one.
bool TShapeCanvas::focusNextPrevChild(bool next) {
    if (hasFocus()) {
        if (const int i = ShownStopFrom(FCurrentStop, next); i >= 0) {
            SetCurrentStop(i);
            ReportFocus();
            return true;
        }
    }
    // Also reached from UpdateFocusStops through focusNextChild, when no stop is shown and the
    // focus must leave the canvas.
    return QWidget::focusNextPrevChild(next);
}

void TShapeCanvas::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // While the button is held on a drag handle, the keys move nothing: Escape puts the part back.
    if (FDrag.handle) {
        if (key == Qt::Key_Escape)
            CancelDrag();
        return;
    }
    if (TShape* stop = FocusedStop();
        stop && (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down) &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        // Shift+Left emits (-5, 0) and plain Up (0, -1), y growing downwards.
        const int step = event->modifiers() & Qt::ShiftModifier ? 5 : 1;
        const int dx = key == Qt::Key_Left ? -step : key == Qt::Key_Right ? step : 0;
        const int dy = key == Qt::Key_Up ? -step : key == Qt::Key_Down ? step : 0;
        emit stop->Nudged(dx, dy);
        // Sent after Nudged, so that a directly connected handler has already acted when the
        // description is read again. That handler must not delete the stop, which is still used
        // here.
        QAccessibleEvent moved(stop, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&moved);
        return;
    }
    const bool press = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
    TShape* stop = FocusedStop();
    if (!press || !stop ||
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        QWidget::keyPressEvent(event);
        return;
    }
    // A held key clicks once; its repeats are consumed without being passed on.
    if (!event->isAutoRepeat())
        emit stop->Click();
}

// A paint into the window's backing store goes to the screen; QWidget::render and grab paint elsewhere.
bool TShapeCanvas::PaintsToScreen(QPainter& painter) const {
    QBackingStore* store = window()->backingStore();
    return store && painter.paintEngine() && painter.paintEngine()->paintDevice() == store->paintDevice();
}

// ---- Screen readers ------------------------------------------------------------------------------

void TShapeCanvas::WatchAccessibleNames() {
    // A second snapshot would overwrite the names Settle compares with, and changes still waiting
    // to be reported would be lost.
    if (FWatchingNames)
        return;
    FWatchingNames = true;
    FReportedNames = StopNames(*this);
}
