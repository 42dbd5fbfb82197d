// What screen readers see of the board: a group, named by the view's accessible name, holding one button per
// shown marker. A button's name is what its marker shows, its description where the player stands, its press
// action the marker's click, and it has the focus when its marker has.

#include "board/BoardView.h"

#include <QAccessibleWidget>
#include <QKeySequence>
#include <QPointer>
#include <algorithm>

// The children are not stored: childCount, child and indexOfChild ask the view for its shown stops
// again at each call, so an index holds good only until the next change of what is shown.
class BoardAccessible : public QAccessibleWidget {
public:
    explicit BoardAccessible(BoardView* view) : QAccessibleWidget(view, QAccessible::Grouping) {
        // The first accessible object made for a view raises the flag and notes the names as they
        // stand. Another one made later for the same view finds the flag up, so no marker is
        // entered twice.
        if (!view->m_watchingNames) {
            view->m_watchingNames = true;
            for (const PlayerMarkerItem* marker : view->shownMarkers())
                view->m_toldNames.emplace_back(marker, view->accessibleName(marker));
        }
    }

    int childCount() const override { return int(view()->shownStops().size()); }

    QAccessibleInterface* child(int index) const override {
        const std::vector<QGraphicsObject*> shown = view()->shownStops();
        // The negative case must be turned away before the cast to size_t, which would make a huge
        // index of -1.
        if (index < 0 || index >= int(shown.size()))
            return nullptr;
        return QAccessible::queryAccessibleInterface(shown[size_t(index)]);
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child)
            return -1;
        const std::vector<QGraphicsObject*> shown = view()->shownStops();
        // Compared by the object behind the interface, not by the interface's own address. A child
        // that is not among the shown stops gives -1.
        const auto it = std::find(shown.begin(), shown.end(), child->object());
        return it == shown.end() ? -1 : int(it - shown.begin());
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        // Screen readers ask in screen coordinates, while the discs are compared in scene
        // coordinates: hence screen to viewport, then viewport to scene.
        const QPointF point = view()->mapToScene(view()->viewport()->mapFromGlobal(QPoint(x, y)));
        for (PlayerMarkerItem* marker : view()->shownMarkers())
            if (marker->sceneDiscRect().contains(point))
                return QAccessible::queryAccessibleInterface(marker);
        return nullptr;
    }

    QAccessibleInterface* focusChild() const override {
        // A focused marker is looked for before a focused drawing; with neither, the answer is the
        // one any widget would give.
        if (PlayerMarkerItem* marker = view()->focusedMarker())
            return QAccessible::queryAccessibleInterface(marker);
        if (QGraphicsObject* drawing = view()->focusedDrawing())
            return QAccessible::queryAccessibleInterface(drawing);
        return QAccessibleWidget::focusChild();
    }

private:
    BoardView* view() const { return static_cast<BoardView*>(widget()); }
};

namespace {

// Null for a missing marker, one not yet in a scene, a scene without views, or a first view that
// is not a BoardView. MarkerAccessible counts itself invalid in all these cases.
BoardView* viewOf(const PlayerMarkerItem* marker) {
    if (!marker || !marker->scene())
        return nullptr;
    const QList<QGraphicsView*> views = marker->scene()->views();
    return views.isEmpty() ? nullptr : qobject_cast<BoardView*>(views.first());
}

// A thing on the board that screen readers see as a leaf of the board's group.
class OnBoardAccessible : public QAccessibleInterface {
public:
    QWindow* window() const override {
        const BoardView* board = boardOf();
        // The top-level window has no handle until its native window exists, so the result can be
        // null even with a board.
        return board ? board->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(boardOf()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

protected:
    virtual BoardView* boardOf() const = 0;
};

class MarkerAccessible : public OnBoardAccessible, public QAccessibleActionInterface {
public:
    explicit MarkerAccessible(PlayerMarkerItem* marker) : m_marker(marker) {}

    // A screen reader may keep this object after its marker is deleted; the QPointer is then null.
    // The methods that read the marker or the view test this first.
    bool isValid() const override { return m_marker && view(); }
    QObject* object() const override { return m_marker; }

    QString text(QAccessible::Text t) const override {
        if (!isValid())
            return QString();
        if (t == QAccessible::Description)
            return view()->accessibleDescription(m_marker);
        return t == QAccessible::Name ? view()->accessibleName(m_marker) : QString();
    }

    QRect rect() const override {
        if (!isValid())
            return QRect();
        const BoardView* board = view();
        // Rounded outwards, so that the whole disc is covered: edges at 10.4 and 50.6 become 10
        // and 51.
        const QRect bounds = m_marker->sceneDiscRect().toAlignedRect();
        return QRect(board->viewport()->mapToGlobal(bounds.topLeft()), bounds.size());
    }

    QAccessible::Role role() const override { return QAccessible::Button; }

    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const BoardView* board = view();
        state.focusable = true;
        state.focused = board->focusedMarker() == m_marker;
        state.invisible = !m_marker->isVisible() || !board->isVisible();
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The result travels as a void pointer, so the cast must be made here: the action
        // interface is the second base, and its address need not be that of this object.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return {pressAction(), setFocusAction()}; }

    QStringList keyBindingsForAction(const QString& name) const override {
        // Keys are told for the press action alone; the focus action has none to announce.
        if (name != pressAction())
            return {};
        return {QKeySequence(Qt::Key_Space).toString(QKeySequence::NativeText),
                QKeySequence(Qt::Key_Return).toString(QKeySequence::NativeText)};
    }

    void doAction(const QString& name) override {
        // A request can arrive after the marker was hidden or deleted; it is then dropped. A press
        // emits the marker's own clicked signal with its slot, so whatever is connected to a click
        // runs for it too.
        if (!isValid() || !m_marker->isVisible())
            return;
        if (name == pressAction())
            emit m_marker->clicked(m_marker->slot());
        else if (name == setFocusAction())
            view()->focusMarker(m_marker);
    }

private:
    BoardView* view() const { return viewOf(m_marker); }
    BoardView* boardOf() const override { return view(); }

    QPointer<PlayerMarkerItem> m_marker;
};

// A drawing on the board: a picture with its name (« Passe de 8 vers 10 »), focused from the keyboard.
class DrawingAccessible : public OnBoardAccessible {
public:
    explicit DrawingAccessible(QGraphicsObject* drawing) : m_drawing(drawing) {}

    bool isValid() const override { return m_drawing && view(); }
    QObject* object() const override { return m_drawing; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && isValid() ? view()->drawingName(m_drawing) : QString();
    }
    QRect rect() const override {
        if (!isValid())
            return QRect();
        const QRect bounds = m_drawing->sceneBoundingRect().toAlignedRect();
        return QRect(view()->viewport()->mapToGlobal(bounds.topLeft()), bounds.size());
    }
    QAccessible::Role role() const override { return QAccessible::Graphic; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invalid = !isValid();
        state.focusable = true;
        // isValid comes first because view() may be null; the same order protects the name and the
        // selected state.
        state.focused = isValid() && view()->focusedDrawing() == m_drawing;
        state.selected = isValid() && m_drawing->isSelected();
        return state;
    }

private:
    BoardView* boardOf() const override { return view(); }
    BoardView* view() const {
        if (!m_drawing || !m_drawing->scene() || m_drawing->scene()->views().isEmpty())
            return nullptr;
        auto* board = qobject_cast<BoardView*>(m_drawing->scene()->views().first());
        // Being in the scene is not enough: the drawing must also be in the board's list. A
        // graphics object outside that list gets no view, and so reads as invalid, with no name,
        // rectangle or parent.
        const bool known = board && std::find(board->drawings().begin(), board->drawings().end(),
                                              m_drawing) != board->drawings().end();
        return known ? board : nullptr;
    }

    QPointer<QGraphicsObject> m_drawing;
};

// Qt asks this for any object and keeps the interface returned. The order matters: a marker is a
// graphics object too, so testing for drawings first would turn the buttons into pictures. Null
// leaves the object to Qt's other factories.
QAccessibleInterface* boardAccessibleFactory(const QString&, QObject* object) {
    if (auto* view = qobject_cast<BoardView*>(object))
        return new BoardAccessible(view);
    if (auto* marker = qobject_cast<PlayerMarkerItem*>(object))
        return new MarkerAccessible(marker);
    // A graphics object outside a scene gets no interface, since its board could not be found.
    if (auto* drawing = qobject_cast<QGraphicsObject*>(object); drawing && drawing->scene())
        return new DrawingAccessible(drawing);
    return nullptr;
}

} // namespace

void installBoardAccessibility() {
    // The initialiser of a local static runs once, so calling this function again does not install
    // a second factory.
    static const bool installed = [] {
        QAccessible::installFactory(boardAccessibleFactory);
        return true;
    }();
    (void)installed;
}
