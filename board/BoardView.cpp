/*
 * Shows the pitch and its items, and makes them reachable by keyboard, mouse and screen reader.
 * The stops of the Tab key share one numbering, the markers first and the drawings after them, and
 * m_current is an index into it. Focus changes, Tab and clicks on a disc end in
 * setCurrentMarker(), which repaints the ring and selects a drawing, and reportFocus() then tells
 * assistive tools. When items appear, vanish or are replaced, markersChanged() brings the index,
 * the focus policy and the announced names back in line. Mouse events go to drawingPointer while
 * one is set, otherwise to the scene's items.
 */
#include "board/BoardView.h"

#include <QAccessible>
#include <QBackingStore>
#include <QKeyEvent>
#include <QPaintEngine>
#include <QPainter>
#include <cmath>

void installBoardAccessibility();

namespace {

// The focus ring: its width, and the gap between it and the disc.
constexpr double kRingWidth = 3;
constexpr double kRingGap = 2;

} // namespace

// The largest rectangle with the picture's proportions that fits the scene, centred. A picture
// twice as wide as high in a scene of 1000 by 800 is drawn 1000 by 500, with 150 left above and
// below.
QRectF BoardScene::pitchRect() const {
    const QRectF area = sceneRect();
    if (area.isEmpty())
        return {};
    const QSizeF drawn = QSizeF(pitchPictureSize()).scaled(area.size(), Qt::KeepAspectRatio);
    return QRectF(QPointF(area.left() + (area.width() - drawn.width()) / 2,
                          area.top() + (area.height() - drawn.height()) / 2),
                  drawn);
}

// With the background switched off nothing is painted, not even the white, so whatever the
// painter's target already holds stays visible behind the items.
void BoardScene::drawBackground(QPainter* painter, const QRectF& rect) {
    if (!m_backgroundShown)
        return;
    painter->fillRect(rect, Qt::white);
    m_pitch.paint(*painter, pitchRect());
}

// Switches off the items' caches for as long as this object lives. Items without a cache are not
// recorded, so the destructor leaves them alone.
UncachedPainting::UncachedPainting(QGraphicsScene* scene) {
    for (QGraphicsItem* item : scene->items())
        if (item->cacheMode() != QGraphicsItem::NoCache) {
            m_cached.emplace_back(item, item->cacheMode());
            item->setCacheMode(QGraphicsItem::NoCache);
        }
}

// The recorded pointers are used here, so the items must not be deleted while this object lives.
UncachedPainting::~UncachedPainting() {
    for (const auto& [item, mode] : m_cached)
        item->setCacheMode(mode);
}

BoardView::BoardView(QWidget* parent) : QGraphicsView(parent), m_scene(new BoardScene(this)) {
    installBoardAccessibility();
    setScene(m_scene);
    setFrameShape(QFrame::NoFrame);
    // Without scroll bars, anchors or centring, and with the scene rectangle set from the viewport
    // in resizeEvent(), one scene unit is one pixel of the viewport and both share their top left
    // corner.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::NoAnchor);
    // The board takes no focus until updateFocusPolicy() finds something visible to focus.
    setFocusPolicy(Qt::NoFocus);
    // One rectangle round what changed: when the phase changes, everything moves, and painting through the
    // many small rectangles the players leave and reach costs more than painting the space between them.
    setViewportUpdateMode(QGraphicsView::BoundingRectViewportUpdate);
    m_scene->setSceneRect(QRectF());
}

void BoardView::resizeEvent(QResizeEvent* event) {
    QGraphicsView::resizeEvent(event);
    m_scene->setSceneRect(QRectF(QPointF(0, 0), QSizeF(viewport()->size())));
    // Sent after the scene rectangle has changed, so that a receiver asking for pitchRect() gets
    // the new one.
    emit resized();
}

// m_markers and m_names run in parallel: an index found in one is used in the other, so both must
// grow together. The name and description are functions, called anew at each request.
void BoardView::addMarker(PlayerMarkerItem* marker, std::function<QString()> name,
                          std::function<QString()> description) {
    m_scene->addItem(marker);
    m_markers.push_back(marker);
    m_names.push_back({std::move(name), std::move(description)});
    connect(marker, &QGraphicsObject::visibleChanged, this, [this] { markersChanged(); });
    updateFocusPolicy();
}

std::vector<PlayerMarkerItem*> BoardView::shownMarkers() const {
    std::vector<PlayerMarkerItem*> shown;
    for (PlayerMarkerItem* marker : m_markers)
        if (marker->isVisible())
            shown.push_back(marker);
    return shown;
}

// None while the focus is elsewhere, although m_current keeps its value for when the focus
// returns.
PlayerMarkerItem* BoardView::focusedMarker() const {
    if (!hasFocus() || m_current < 0 || m_current >= int(m_markers.size()) ||
        !m_markers[m_current]->isVisible())
        return nullptr;
    return m_markers[m_current];
}

QGraphicsObject* BoardView::focusedDrawing() const {
    if (!hasFocus() || m_current < int(m_markers.size()) || m_current >= stopCount() ||
        !stop(m_current)->isVisible())
        return nullptr;
    return stop(m_current);
}

// The index is not checked: callers must keep it from 0 to stopCount() - 1. With 24 markers, 23 is
// the last marker and 25 the second drawing.
QGraphicsObject* BoardView::stop(int index) const {
    const int markers = int(m_markers.size());
    return index < markers ? static_cast<QGraphicsObject*>(m_markers[index]) : m_drawings[index - markers];
}

// Replaces the drawings while keeping the keyboard's place by index, not by item. The whole scene
// is repainted when the ring was on a drawing, which wipes the old ring without asking the old
// drawing where it was.
void BoardView::setDrawings(std::vector<QGraphicsObject*> drawings, std::function<QString(int)> name) {
    const bool onDrawing = m_current >= int(m_markers.size());
    if (onDrawing && hasFocus())
        m_scene->update();
    m_drawings = std::move(drawings);
    m_drawingName = std::move(name);
    // With 24 markers and the drawings going from three to one, index 26 becomes 24, the drawing
    // left. With no drawings it becomes 23, the last marker, and with no stops at all -1.
    if (onDrawing && m_current >= stopCount())
        m_current = stopCount() - 1;
    markersChanged();
}

QString BoardView::drawingName(const QGraphicsObject* drawing) const {
    const auto it = std::find(m_drawings.begin(), m_drawings.end(), drawing);
    return it == m_drawings.end() || !m_drawingName ? QString() : m_drawingName(int(it - m_drawings.begin()));
}

std::vector<QGraphicsObject*> BoardView::shownStops() const {
    std::vector<QGraphicsObject*> shown;
    for (int i = 0; i < stopCount(); ++i)
        if (stop(i)->isVisible())
            shown.push_back(stop(i));
    return shown;
}

void BoardView::focusMarker(PlayerMarkerItem* marker) {
    const auto it = std::find(m_markers.begin(), m_markers.end(), marker);
    if (it == m_markers.end() || !marker->isVisible())
        return;
    // The index is set before the focus is asked for: focusInEvent() keeps a visible current stop
    // and reports it itself. Reporting here is for a board that already has the focus and so gets
    // no such event.
    setCurrentMarker(int(it - m_markers.begin()));
    if (hasFocus())
        reportFocus();
    else
        setFocus(Qt::OtherFocusReason);
}

QString BoardView::accessibleName(const PlayerMarkerItem* marker) const {
    const auto it = std::find(m_markers.begin(), m_markers.end(), marker);
    return it == m_markers.end() ? QString() : m_names[it - m_markers.begin()].name();
}

QString BoardView::accessibleDescription(const PlayerMarkerItem* marker) const {
    const auto it = std::find(m_markers.begin(), m_markers.end(), marker);
    return it == m_markers.end() ? QString() : m_names[it - m_markers.begin()].description();
}

// The search leaves out from itself and does not wrap round. Starting at -1 going forward finds
// the first visible stop, starting at stopCount() going back finds the last, and -1 means there is
// none. Drawings count as well as markers.
int BoardView::shownMarkerFrom(int from, bool next) const {
    const int count = stopCount();
    for (int i = next ? from + 1 : from - 1; i >= 0 && i < count; i += next ? 1 : -1)
        if (stop(i)->isVisible())
            return i;
    return -1;
}

// Index -1 means no current stop; any other must be a valid one. The ring is repainted at both its
// old and its new place, but not while the focus is elsewhere, since none is drawn then.
void BoardView::setCurrentMarker(int index) {
    if (index == m_current)
        return;
    if (hasFocus() && m_current >= 0 && m_current < stopCount())
        m_scene->update(focusRingRect(stop(m_current)));
    m_current = index;
    if (hasFocus() && m_current >= 0)
        m_scene->update(focusRingRect(stop(m_current)));
    // A drawing reached from the keyboard is the one Suppr deletes.
    if (m_current >= int(m_markers.size())) {
        m_scene->clearSelection();
        stop(m_current)->setSelected(true);
    }
}

void BoardView::reportFocus() {
    QGraphicsObject* focused = focusedMarker();
    if (!focused)
        focused = focusedDrawing();
    if (focused) {
        QAccessibleEvent event(focused, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

// The outer edge of the ring, 5 beyond the stop on each side: a disc 30 wide gives a rectangle 40
// wide. Markers are measured by their disc alone, drawings by their whole bounds.
QRectF BoardView::focusRingRect(const QGraphicsObject* stop) const {
    const double reach = kRingGap + kRingWidth;
    const auto* marker = qobject_cast<const PlayerMarkerItem*>(stop);
    return (marker ? marker->sceneDiscRect() : stop->sceneBoundingRect())
        .adjusted(-reach, -reach, reach, reach);
}

void BoardView::markersChanged() {
    // This comes first because stop() below does not check its index.
    if (m_current >= stopCount())
        m_current = -1;
    if (m_current >= 0 && !stop(m_current)->isVisible()) {
        // When the current stop is hidden the next visible one takes over, or failing that the
        // nearest before it.
        int other = shownMarkerFrom(m_current, true);
        if (other < 0)
            other = shownMarkerFrom(m_current, false);
        setCurrentMarker(other);
        reportFocus();
    }
    updateFocusPolicy();
    if (hasFocus() && m_current >= 0)
        m_scene->update(focusRingRect(stop(m_current)));
    if (!m_watchingNames)
        return;
    // The visible markers and their names are compared with those last told. A marker gone from
    // the list is reported hidden, a new one shown, and one with another name renamed; an
    // unchanged one causes no event.
    std::vector<std::pair<const PlayerMarkerItem*, QString>> now;
    for (const PlayerMarkerItem* marker : shownMarkers())
        now.emplace_back(marker, accessibleName(marker));
    const auto find = [](const auto& list, const PlayerMarkerItem* marker) {
        return std::find_if(list.begin(), list.end(), [marker](const auto& e) { return e.first == marker; });
    };
    const auto report = [](const PlayerMarkerItem* marker, QAccessible::Event type) {
        QAccessibleEvent event(const_cast<PlayerMarkerItem*>(marker), type);
        QAccessible::updateAccessibility(&event);
    };
    for (const auto& [marker, name] : m_toldNames)
        if (find(now, marker) == now.end())
            report(marker, QAccessible::ObjectHide);
    for (const auto& [marker, name] : now) {
        const auto earlier = find(m_toldNames, marker);
        if (earlier == m_toldNames.end())
            report(marker, QAccessible::ObjectShow);
        else if (earlier->second != name)
            report(marker, QAccessible::NameChanged);
    }
    m_toldNames = std::move(now);
}

void BoardView::updateFocusPolicy() {
    // Drawings count too, so a board with one visible drawing and no visible marker stays in the
    // Tab order.
    const bool anyShown = shownMarkerFrom(-1, true) >= 0;
    const Qt::FocusPolicy policy = anyShown ? Qt::TabFocus : Qt::NoFocus;
    if (focusPolicy() != policy)
        setFocusPolicy(policy);
    // With no marker left the focus goes on to the next control.
    if (!anyShown && hasFocus())
        focusNextChild();
}

PlayerMarkerItem* BoardView::liftedMarker() const {
    for (PlayerMarkerItem* marker : m_markers)
        if (marker->isLifted())
            return marker;
    return nullptr;
}

bool BoardView::dragging() const {
    return std::any_of(m_markers.begin(), m_markers.end(),
                       [](const PlayerMarkerItem* m) { return m->isPressed(); });
}

void BoardView::cancelDrag() {
    for (PlayerMarkerItem* marker : m_markers)
        marker->cancelDrag();
}

// A paint into the window's backing store goes to the screen; QWidget::render and grab paint elsewhere.
bool BoardView::paintsToScreen(QPainter& painter) const {
    // The store may be missing, in which case the paint is not taken as one to the screen.
    QBackingStore* store = window()->backingStore();
    return store && painter.paintEngine() && painter.paintEngine()->paintDevice() == store->paintDevice();
}

void BoardView::drawForeground(QPainter* painter, const QRectF&) {
    const PlayerMarkerItem* marker = focusedMarker();
    const QGraphicsObject* drawing = focusedDrawing();
    // The ring belongs to the screen, so pictures made of the board come out without it.
    if ((!marker && !drawing) || !paintsToScreen(*painter))
        return;
    painter->save();
    painter->setPen(QPen(palette().color(QPalette::Highlight), kRingWidth));
    painter->setBrush(Qt::NoBrush);
    painter->setRenderHint(QPainter::Antialiasing);
    // A pen is centred on its outline, so the outline is drawn 1.5 inside the ring's rectangle.
    // The stroke then fills the space from 2 to 5 beyond the disc and stays within the area that
    // focusRingRect() has repainted.
    const double half = kRingWidth / 2.0;
    // A ring round a disc, a frame round a drawing.
    if (marker)
        painter->drawEllipse(focusRingRect(marker).adjusted(half, half, -half, -half));
    else
        painter->drawRect(focusRingRect(drawing).adjusted(half, half, -half, -half));
    painter->restore();
}

// A press on a disc gives it the keyboard focus, as in a drawing program: the arrow keys then move it, and
// a text box no longer holds the keys of the window's commands.
void BoardView::mousePressEvent(QMouseEvent* event) {
    // While a handler is set, a left press goes to it alone and no item sees it. m_drawingPressed
    // remembers this, so the moves and the release that follow take the same way.
    if (event->button() == Qt::LeftButton && drawingPointer) {
        setFocus(Qt::MouseFocusReason);
        m_drawingPressed = true;
        drawingPointer(QEvent::MouseButtonPress, mapToScene(event->position().toPoint()));
        return;
    }
    if (event->button() == Qt::LeftButton && focusPolicy() != Qt::NoFocus) {
        const QPointF point = mapToScene(event->position().toPoint());
        // The item can be hit outside its disc, so the point is also tested against the disc's
        // rectangle. The press still goes on to the view below, which lets the item handle the
        // click or drag.
        if (auto* marker = dynamic_cast<PlayerMarkerItem*>(m_scene->itemAt(point, QTransform()));
            marker && marker->discRect().contains(marker->mapFromScene(point)))
            focusMarker(marker);
    }
    QGraphicsView::mousePressEvent(event);
}

void BoardView::mouseMoveEvent(QMouseEvent* event) {
    if (m_drawingPressed && drawingPointer) {
        drawingPointer(QEvent::MouseMove, mapToScene(event->position().toPoint()));
        return;
    }
    QGraphicsView::mouseMoveEvent(event);
}

void BoardView::mouseReleaseEvent(QMouseEvent* event) {
    // The test is on the press, not on the handler, because the press itself may have removed the
    // handler, as when a click ends the playback. The release is then dropped rather than sent to
    // items that never saw the press.
    if (m_drawingPressed && event->button() == Qt::LeftButton) {
        m_drawingPressed = false;
        if (drawingPointer)
            drawingPointer(QEvent::MouseButtonRelease, mapToScene(event->position().toPoint()));
        return;
    }
    QGraphicsView::mouseReleaseEvent(event);
}

void BoardView::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // While the button is held on a disc, the keys move nothing: Escape puts the marker back.
    if (dragging()) {
        if (key == Qt::Key_Escape)
            cancelDrag();
        return;
    }
    // Shift is not among these modifiers: it makes the step longer. Shift+Left gives dx = -5 and
    // dy = 0.
    const bool withCommand = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    PlayerMarkerItem* marker = focusedMarker();
    const bool arrowKey =
        key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    const int step = event->modifiers() & Qt::ShiftModifier ? 5 : 1;
    const int dx = key == Qt::Key_Left ? -step : key == Qt::Key_Right ? step : 0;
    const int dy = key == Qt::Key_Up ? -step : key == Qt::Key_Down ? step : 0;
    if (QGraphicsObject* drawing = focusedDrawing(); drawing && arrowKey && !withCommand) {
        const auto it = std::find(m_drawings.begin(), m_drawings.end(), drawing);
        emit drawingNudged(int(it - m_drawings.begin()), dx, dy);
        return;
    }
    if (marker && !withCommand && arrowKey) {
        emit nudged(marker->slot(), dx, dy);
        // Sent after nudged, so that receivers called directly have already moved the marker when
        // its description is read again.
        QAccessibleEvent moved(marker, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&moved);
        return;
    }
    const bool press = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!press || !marker || withCommand) {
        // The view's own keys would scroll the scene or give the items the keys: neither has a use here.
        QWidget::keyPressEvent(event);
        return;
    }
    // Holding the key down opens once: the repeats are swallowed here, not passed on.
    if (!event->isAutoRepeat())
        emit marker->clicked(marker->slot());
}

// Tab enters at the first visible stop and Shift+Tab at the last. With any other reason, such as
// the window becoming active again, the current stop is kept if it is still visible.
void BoardView::focusInEvent(QFocusEvent* event) {
    if (event->reason() == Qt::TabFocusReason)
        setCurrentMarker(shownMarkerFrom(-1, true));
    else if (event->reason() == Qt::BacktabFocusReason)
        setCurrentMarker(shownMarkerFrom(stopCount(), false));
    else if (m_current < 0 || m_current >= stopCount() || !stop(m_current)->isVisible())
        setCurrentMarker(shownMarkerFrom(-1, true));
    // setCurrentMarker() repaints nothing when the index stays the same, so the ring is asked for
    // here.
    if (m_current >= 0)
        m_scene->update(focusRingRect(stop(m_current)));
    reportFocus();
}

// m_current is kept, and the repaint removes the ring, which is not drawn without the focus.
void BoardView::focusOutEvent(QFocusEvent*) {
    if (m_current >= 0)
        m_scene->update(focusRingRect(stop(m_current)));
}

// Tab and Shift+Tab move from marker to marker, and on to the next control after the last one.
bool BoardView::focusNextPrevChild(bool next) {
    if (hasFocus()) {
        // When no visible stop is left in that direction, the base class moves the focus out of
        // the board.
        if (const int i = shownMarkerFrom(m_current, next); i >= 0) {
            setCurrentMarker(i);
            reportFocus();
            return true;
        }
    }
    return QWidget::focusNextPrevChild(next);
}

// The loss of the window's activation (another window taking the mouse and keyboard) or of the board itself
// puts a dragged marker back.
bool BoardView::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
        cancelDrag();
        break;
    default:
        break;
    }
    // The event still goes on to the view, whose own handling is unchanged.
    return QGraphicsView::event(event);
}
