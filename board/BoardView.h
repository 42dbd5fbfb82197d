#pragma once

// The board: a scene holding the pitch as its background and the markers as items, shown one pixel for one
// in a view with no frame, no scroll bars and no scrolling. The scene is always exactly the view's area: a
// marker reaching past the board's edge is cut there.
//
// The keyboard: the view takes the focus with Tab while a marker shows; Tab and Shift+Tab move through the
// shown markers in slot order, then the focus leaves the board. A ring in the highlight colour marks the
// marker that has the focus, on screen only (never in a picture rendered from the board). Space or Enter
// clicks it; the arrow keys move it (Shift: five steps). Screen readers see the board as a group holding
// one button per shown marker.

#include "board/PlayerMarkerItem.h"
#include "widgets/Pitch.h"

#include <QEvent>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <functional>
#include <vector>

class BoardScene : public QGraphicsScene {
    Q_OBJECT

public:
    using QGraphicsScene::QGraphicsScene;

    // Where the pitch is drawn: fitted inside the scene, centred, keeping its proportions.
    QRectF pitchRect() const;

    // Whether rendering paints the ground and the pitch under the items: an animation draws the pitch once
    // and each thing on it alone.
    void setBackgroundShown(bool shown) { m_backgroundShown = shown; }

protected:
    // A white ground with the pitch on it.
    void drawBackground(QPainter* painter, const QRectF& rect) override;

private:
    PitchPicture m_pitch;
    bool m_backgroundShown = true;
};

// While it lives, every item of the scene paints itself straight into the painter rather than from its
// picture in device pixels: for outputs that keep shapes and text (SVG, PDF, print).
class UncachedPainting {
public:
    explicit UncachedPainting(QGraphicsScene* scene);
    ~UncachedPainting();
    UncachedPainting(const UncachedPainting&) = delete;
    UncachedPainting& operator=(const UncachedPainting&) = delete;

private:
    std::vector<std::pair<QGraphicsItem*, QGraphicsItem::CacheMode>> m_cached;
};

class BoardView : public QGraphicsView {
    Q_OBJECT

public:
    explicit BoardView(QWidget* parent = nullptr);

    BoardScene* boardScene() const { return m_scene; }

    // Adds a marker after those already added: its place in the focus order; name and description say what
    // a screen reader hears of it.
    void addMarker(PlayerMarkerItem* marker, std::function<QString()> name,
                   std::function<QString()> description);
    const std::vector<PlayerMarkerItem*>& markers() const { return m_markers; }
    std::vector<PlayerMarkerItem*> shownMarkers() const;

    // The marker the keyboard focus is on while the board has it, or none.
    PlayerMarkerItem* focusedMarker() const;
    // Gives the board the focus, on a shown marker.
    void focusMarker(PlayerMarkerItem* marker);
    QString accessibleName(const PlayerMarkerItem* marker) const;
    QString accessibleDescription(const PlayerMarkerItem* marker) const;

    // The drawn items, after the markers in the focus order, and what a screen reader calls the one at an
    // index. A drawing with the focus is the selected one; the arrow keys move it (drawingNudged).
    void setDrawings(std::vector<QGraphicsObject*> drawings, std::function<QString(int index)> name);
    const std::vector<QGraphicsObject*>& drawings() const { return m_drawings; }
    QGraphicsObject* focusedDrawing() const;
    QString drawingName(const QGraphicsObject* drawing) const;
    // The shown markers, then the shown drawings: what a screen reader finds on the board.
    std::vector<QGraphicsObject*> shownStops() const;

    // After markers were shown, hidden or changed: the focus leaves a hidden marker, and screen readers are
    // told which markers came, went or changed their names.
    void markersChanged();

    // The shown markers and their names as screen readers were last told of them, once one asked for the
    // board.
    const std::vector<std::pair<const PlayerMarkerItem*, QString>>& toldNames() const { return m_toldNames; }

    // While a drawing tool is chosen, the left button draws: its press, moves and release, at points of the
    // scene, go here and to nothing on the board. Empty in Sélection.
    std::function<void(QEvent::Type type, QPointF point)> drawingPointer;

    // The marker being dragged, or none; puts it back, as Escape does.
    PlayerMarkerItem* liftedMarker() const;
    // The button is held on a disc: lifted already, or not yet past the drag distance.
    bool dragging() const;
    void cancelDrag();

signals:
    void resized();
    // An arrow key on the focused marker: one step (Shift: five) in each direction.
    void nudged(int slot, int dx, int dy);
    // An arrow key on the focused drawing (index among drawings()).
    void drawingNudged(int index, int dx, int dy);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool event(QEvent* event) override;

private:
    struct Names {
        std::function<QString()> name;
        std::function<QString()> description;
    };
    int shownMarkerFrom(int from, bool next) const;
    void setCurrentMarker(int index);
    void reportFocus();
    QRectF focusRingRect(const QGraphicsObject* stop) const;
    // The markers, then the drawings, by one index.
    int stopCount() const { return int(m_markers.size() + m_drawings.size()); }
    QGraphicsObject* stop(int index) const;
    void updateFocusPolicy();
    bool paintsToScreen(QPainter& painter) const;

    BoardScene* m_scene;
    std::vector<PlayerMarkerItem*> m_markers;
    std::vector<Names> m_names;
    std::vector<QGraphicsObject*> m_drawings;
    std::function<QString(int)> m_drawingName;
    int m_current = -1;
    bool m_drawingPressed = false;
    // The names screen readers were last told, once one asked for the board.
    bool m_watchingNames = false;
    std::vector<std::pair<const PlayerMarkerItem*, QString>> m_toldNames;

    friend class BoardAccessible;
};
