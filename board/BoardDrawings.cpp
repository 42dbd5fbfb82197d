/*
 * Lets the coach draw on the pitch and edit what is drawn. The chosen tool puts a handler on the
 * board view; press, move and release then build a DrawnItem, shown meanwhile as a preview.
 * Finished drawings, and edits made by dragging, menu or keys, go as a whole new list to change,
 * which has apply write it into the current phase and then records an undo step. layOut makes the
 * scene items match that list by index, so item i shows drawing i, and the signals and the
 * selection rely on it. Arrow styles belong to the whole tactic and are recorded apart.
 */
#include "board/BoardDrawings.h"

#include "board/BallItem.h"
#include "board/BoardPlayback.h"
#include "board/BoardView.h"
#include "board/DrawingItem.h"
#include "board/Undo.h"
#include "platform/Errors.h"
#include "widgets/Application.h"
#include "widgets/Layouts.h"

#include <QAction>
#include <QActionGroup>
#include <QColorDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QUndoStack>
#include <algorithm>

namespace {

// Stacking, bottom to top: zones, arrows, texts and cones, then the opponents (-20 to -10), our players (0
// to 10) and the ball (11).
constexpr qreal kZoneZ = -40;
constexpr qreal kArrowZ = -35;
constexpr qreal kMarkZ = -30;
// A press and release closer than this draws nothing: it was a click.
constexpr qreal kLeastDrawn = 4;

// One row of the tool table: the caption carries the menu access key after its &, the name becomes
// the action's object name, and the key works on the board alone.
struct ToolText {
    const char* caption;
    const char* name;
    Qt::Key key;
};

// The rows must stand in the order of the Tool values: the constructor casts a row's index to
// Tool, and chooseTool finds the button by that same number.
const ToolText kTools[BoardDrawings::kToolCount] = {
    {"&Sélection", "selectionTool", Qt::Key_S},
    {"&Course", "runTool", Qt::Key_C},
    {"&Passe", "passTool", Qt::Key_P},
    {"Con&duite", "dribbleTool", Qt::Key_D},
    {"Zone &rectangulaire", "rectangleZoneTool", Qt::Key_R},
    {"Zone &ovale", "ellipseZoneTool", Qt::Key_O},
    {"&Texte", "textTool", Qt::Key_T},
    {"Cô&ne", "coneTool", Qt::Key_N},
};

qreal stackingOf(const DrawnItem& item) {
    if (std::holds_alternative<Zone>(item.shape))
        return kZoneZ;
    return std::holds_alternative<Arrow>(item.shape) ? kArrowZ : kMarkZ;
}

// « l'ajout d'une passe », the step that draws an item.
QString addedText(const DrawnItem& item) {
    // The article « une » is fixed here, so the name of an arrow kind has to be feminine for the
    // step to read well.
    if (const auto* arrow = std::get_if<Arrow>(&item.shape))
        return QStringLiteral("l'ajout d'une ") + arrowKindName(arrow->kind).toLower();
    if (std::holds_alternative<Zone>(item.shape))
        return QStringLiteral("l'ajout d'une zone");
    return std::holds_alternative<TextLabel>(item.shape) ? QStringLiteral("l'ajout d'un texte")
                                                         : QStringLiteral("l'ajout d'un cône");
}

} // namespace

// The form's menu bar and board view are used at once, so the board view must exist before this
// object is made.
BoardDrawings::BoardDrawings(BoardWindow& form) : QObject(&form), m_form(form) {
    menu = named(form.menuBar()->addMenu(QStringLiteral("&Dessin")), QStringLiteral("drawingMenu"));
    toolBar = named(new QToolBar(QStringLiteral("Dessin"), &form), QStringLiteral("drawingToolBar"));
    toolBar->setMovable(false);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    form.addToolBar(Qt::TopToolBarArea, toolBar);
    auto* group = new QActionGroup(this);
    for (int t = 0; t < kToolCount; ++t) {
        const QString caption = QString::fromUtf8(kTools[t].caption);
        const QString key = QKeySequence(kTools[t].key).toString(QKeySequence::NativeText);
        // What follows the tab is shown in the menu's shortcut column without registering a
        // shortcut; boardKey does that separately.
        auto* action = new QAction(caption + u'\t' + key, this);
        action->setObjectName(QString::fromLatin1(kTools[t].name));
        action->setIconText(QString(caption).remove(u'&'));
        action->setToolTip(QStringLiteral("%1 (%2)").arg(action->iconText(), key));
        action->setCheckable(true);
        group->addAction(action);
        menu->addAction(action);
        toolBar->addAction(action);
        toolActions[std::size_t(t)] = action;
        connect(action, &QAction::triggered, this, guarded([this, t] { chooseTool(Tool(t)); }));
        // The key triggers the menu's action instead of calling chooseTool, so disabling the
        // action silences its key as well.
        boardKey(kTools[t].key, [action] { action->trigger(); });
    }
    // Checking an action in code does not emit triggered, so chooseTool does not run here; for the
    // same reason its own setChecked does not call it again.
    toolActions[0]->setChecked(true);
    // A nudge comes in percent of the pitch, but itemMoved expects an offset in pixels and divides
    // it back: on a frame 400 wide, a dx of 1 becomes 4 pixels, then 1 percent again.
    connect(form.boardView, &BoardView::drawingNudged, this, guarded([this](int index, int dx, int dy) {
                const QRect frame = m_form.pitchFrame();
                itemMoved(index, QPointF(dx * frame.width() / 100.0, dy * frame.height() / 100.0));
            }));
    menu->addSeparator();
    deleteAction = menu->addAction(QStringLiteral("S&upprimer le dessin\tSuppr"));
    deleteAction->setObjectName(QStringLiteral("deleteDrawingAction"));
    connect(deleteAction, &QAction::triggered, this, guarded([this] { deleteSelected(); }));
    boardKey(Qt::Key_Delete, [this] { deleteAction->trigger(); });
    stylesAction = menu->addAction(QStringLiteral("&Apparence des flèches…"));
    stylesAction->setObjectName(QStringLiteral("arrowStylesAction"));
    connect(stylesAction, &QAction::triggered, this, guarded([this] {
                const std::optional<DrawingStyles> chosen =
                    stylesDialog(&m_form, m_form.requireTactic().additions().drawingStyles);
                if (chosen)
                    changeArrowStyles(*chosen);
            }));

    // Escape drops the item being drawn and goes back to Sélection; during a drag it puts the marker back,
    // as the board does without drawings.
    boardKey(Qt::Key_Escape, [this] {
        // One thing per press, in this order: a running playback is stopped, else a drag is
        // undone, else the tool goes back. With a playback running, the drawing and the tool stay
        // as they are.
        if (m_form.isPlaying())
            m_form.playback->stop();
        else if (m_form.boardView->dragging())
            m_form.boardView->cancelDrag();
        else
            chooseTool(Tool::Selection);
    });
}

// The keys are the board's alone: the menu shows them as hints, so that a letter typed in an open menu
// stays its access key.
void BoardDrawings::boardKey(Qt::Key key, const std::function<void()>& run) {
    // The shortcut context covers the board view and its child widgets, so the key does nothing
    // while the focus is elsewhere in the window.
    auto* action = new QAction(this);
    action->setShortcut(QKeySequence(key));
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_form.boardView->addAction(action);
    connect(action, &QAction::triggered, this, guarded(run));
}

void BoardDrawings::chooseTool(Tool tool) {
    // Noted before the playback test: while a tactic plays, the choice is remembered but the
    // button, the pointer handler and the cursor are not touched here.
    m_tool = tool;
    if (m_form.isPlaying())
        return;
    // Needed when the call does not come from the button itself, as with Escape; the action group
    // then unchecks the previous tool.
    toolActions[std::size_t(tool)]->setChecked(true);
    cancelDrawing();
    if (tool == Tool::Selection)
        m_form.boardView->drawingPointer = nullptr;
    else
        m_form.boardView->drawingPointer = [this](QEvent::Type type, QPointF point) {
            guarded([&] { pointer(type, point); })();
        };
    m_form.boardView->viewport()->setCursor(tool == Tool::Selection ? Qt::ArrowCursor : Qt::CrossCursor);
}

// Brings the items in line with the shown phase: surplus ones are deleted from the end, missing
// ones are made, and the rest are reused. With five items and three drawings, items 3 and 4 go. A
// reused item keeps its index, not its drawing: once drawing 1 is removed, item 1 shows what was
// drawing 2. Without a tactic or a frame, all items go.
void BoardDrawings::layOut(const QRect& frame) {
    const bool shown = m_form.activeTactic && !frame.isEmpty();
    const Phase phase = m_form.shownPhase();
    // A named empty list, so that the reference below has something to bind to without copying the
    // phase's drawings.
    const std::vector<DrawnItem> none;
    const std::vector<DrawnItem>& drawings = shown ? phase.drawings : none;
    while (items.size() > drawings.size()) {
        delete items.back();
        items.pop_back();
    }
    const DrawingStyles styles =
        m_form.activeTactic ? m_form.activeTactic->additions().drawingStyles : DrawingStyles{};
    for (std::size_t i = 0; i < drawings.size(); ++i) {
        if (i == items.size()) {
            auto* item = new DrawingItem(int(i));
            m_form.boardView->boardScene()->addItem(item);
            connect(item, &DrawingItem::moved, this,
                    guarded([this](int index, QPointF offset) { itemMoved(index, offset); }));
            connect(item, &DrawingItem::reshaped, this, guarded([this](int index, int handle, QPointF point) {
                        itemReshaped(index, handle, point);
                    }));
            connect(item, &DrawingItem::menuAsked, this,
                    guarded([this](int, QPoint screenPoint) { showItemMenu(screenPoint); }));
            // setKeptAsPictures reaches the items that exist when it is called; one made later
            // takes the setting here.
            item->setKeptAsPicture(m_keptAsPictures);
            items.push_back(item);
        }
        // Set again on each pass, because a reused item may have held a zone before and hold an
        // arrow now.
        items[i]->setZValue(stackingOf(drawings[i]));
        items[i]->setDrawing(drawings[i], phase, styles, frame);
    }
    // The view is given bare pointers, so the list must be renewed after items were deleted or
    // added.
    m_form.boardView->setDrawings({items.begin(), items.end()},
                                  [this](int index) { return itemName(index); });
}

void BoardDrawings::setKeptAsPictures(bool kept) {
    m_keptAsPictures = kept;
    for (DrawingItem* item : items)
        item->setKeptAsPicture(kept);
}

// « Passe de 8 vers 10 »: players by their number, or their name, or their poste.
QString BoardDrawings::itemName(int index) const {
    if (!m_form.activeTactic || index < 0 || index >= int(items.size()))
        return QString();
    const auto nameOf = [this](Holder holder, int slot) {
        // Opponents' slots are counted from kFirstOpponentSlot: opponent 3 is looked up at that
        // value plus 3, our player 3 at 3. A number of 0 counts as no number.
        const Player* player =
            m_form.playerInSlot(holder == Holder::Opponent ? BoardWindow::kFirstOpponentSlot + slot : slot);
        if (!player)
            return QString();
        if (player->number() != 0)
            return QString::number(player->number());
        return player->name().isEmpty() ? player->position() : player->name();
    };
    return accessibleName(items[std::size_t(index)]->drawnItem(), nameOf);
}

// Writes the drawings without recording a step; change does the recording. The phase is copied and
// put back whole, so that its other contents stay. A phase number beyond the last is ignored, and
// a phase other than the current one is brought on display.
void BoardDrawings::apply(int phase, const std::vector<DrawnItem>& drawings) {
    if (!m_form.activeTactic || phase >= m_form.activeTactic->phaseCount())
        return;
    Phase changed = m_form.activeTactic->phase(phase);
    changed.drawings = drawings;
    m_form.activeTactic->setPhase(phase, changed);
    if (phase != m_form.currentPhase)
        m_form.showPhase(phase);
    else
        layOut(m_form.pitchFrame());
}

// The common way in for edits of a phase's drawings. An unchanged list, or a playback under way,
// ends it with nothing written and no step. The old list is copied first, because apply overwrites
// it and the command needs both.
void BoardDrawings::change(const QString& text, const std::vector<DrawnItem>& after) {
    Tactic& tactic = m_form.requireTactic();
    const int phase = m_form.currentPhase;
    const std::vector<DrawnItem> before = tactic.phase(phase).drawings;
    if (before == after || m_form.isPlaying())
        return;
    QString named = text;
    if (tactic.phaseCount() > 1)
        named += u' ' + inPhase(tactic.phaseName(phase));
    apply(phase, after);
    // Pushing a command runs its redo at once, so redo meets drawings that are already in place.
    m_form.undoStack->push(new DrawingsChangeCommand(m_form, phase, before, after, named));
}

// Works from the items' selection: those not selected are kept. With five items and four kept the
// step is named in the singular; with nothing selected the sizes agree and no step is made.
void BoardDrawings::deleteSelected() {
    if (!m_form.activeTactic)
        return;
    std::vector<DrawnItem> kept;
    for (DrawingItem* item : items)
        if (!item->isSelected())
            kept.push_back(item->drawnItem());
    if (kept.size() != items.size())
        change(items.size() - kept.size() == 1 ? QStringLiteral("la suppression d'un dessin")
                                               : QStringLiteral("la suppression de dessins"),
               kept);
}

// Scene point to percent of the pitch, rounded to hundredths and then held within the allowed
// range. On a frame starting at 0 and 300 wide, x = 100 gives 33.33. The frame must not be empty,
// since its sides are divisors; pointer turns events away when it is.
PitchPoint BoardDrawings::pitchPoint(QPointF point) const {
    const QRect frame = m_form.pitchFrame();
    const auto held = [](double v) { return std::clamp(std::round(v * 100) / 100, kPlaceMin, kPlaceMax); };
    return {held((point.x() - frame.x()) * 100.0 / frame.width()),
            held((point.y() - frame.y()) * 100.0 / frame.height())};
}

ArrowEnd BoardDrawings::arrowEnd(QPointF point) const {
    ArrowEnd end{pitchPoint(point)};
    const auto over = [point](const PlayerMarkerItem* marker) {
        return marker->isVisible() && marker->sceneDiscRect().contains(point);
    };
    // The ball is asked first, then our players, then the opponents, as they are stacked from the
    // top down. The loops stop once a holder is found, so a ball lying on a player's disc takes
    // the arrow. The place under the pointer is kept in either case.
    if (over(m_form.ballMarker))
        end.holder = Holder::Ball;
    for (int i = 0; i < 11 && end.holder == Holder::Nobody; ++i)
        if (over(m_form.markers[std::size_t(i)]))
            end = {end.place, Holder::Ours, i};
    for (int i = 0; i < 11 && end.holder == Holder::Nobody; ++i)
        if (over(m_form.opponentMarkers[std::size_t(i)]))
            end = {end.place, Holder::Opponent, i};
    return end;
}

void BoardDrawings::pointer(QEvent::Type type, QPointF point) {
    if (!m_form.activeTactic || m_form.pitchFrame().isEmpty())
        return;
    // Moves and releases count only after a press that started a shape. The text tool leaves
    // m_pressedAt empty, so the rest of its click does nothing here.
    if (type == QEvent::MouseButtonPress)
        startDrawing(point);
    else if (type == QEvent::MouseMove && m_pressedAt && m_preview) {
        if (const std::optional<DrawnItem> drawn = drawnFrom(point)) {
            Phase phase = m_form.shownPhase();
            m_preview->setDrawing(*drawn, phase, m_form.activeTactic->additions().drawingStyles,
                                  m_form.pitchFrame());
            m_preview->setVisible(true);
        }
    } else if (type == QEvent::MouseButtonRelease && m_pressedAt)
        finishDrawing(point);
}

// Anything still in progress is dropped first, so there is at most one preview. The text tool
// opens its box on the press and needs no preview.
void BoardDrawings::startDrawing(QPointF point) {
    cancelDrawing();
    if (m_tool == Tool::Text) {
        placeLabel(point);
        return;
    }
    m_pressedAt = point;
    // The preview is not one of the items: its index is -1, it has no flags, so it cannot be
    // selected or dragged, and at 12 it lies above the ball. It stays hidden until the first move
    // that yields a shape.
    m_preview = new DrawingItem(-1);
    m_preview->setFlags({});
    m_preview->setVisible(false);
    m_preview->setZValue(12);
    m_form.boardView->boardScene()->addItem(m_preview);
}

// m_pressedAt must be set. A cone stands at the press point and needs no drag. For the others, a
// drag from (100, 100) to (102, 103) is about 3.6 long and draws nothing, while one to (103, 104)
// is 5 long and does.
std::optional<DrawnItem> BoardDrawings::drawnFrom(QPointF point) const {
    const QPointF from = *m_pressedAt;
    if (m_tool == Tool::Cone)
        return DrawnItem{Cone{pitchPoint(from)}, {}};
    if (QLineF(from, point).length() < kLeastDrawn)
        return std::nullopt;
    switch (m_tool) {
    case Tool::Run:
    case Tool::Pass:
    case Tool::Dribble: {
        Arrow arrow;
        arrow.kind = m_tool == Tool::Run    ? ArrowKind::Run
                     : m_tool == Tool::Pass ? ArrowKind::Pass
                                            : ArrowKind::Dribble;
        arrow.from = arrowEnd(from);
        arrow.to = arrowEnd(point);
        // The ends can come out equal although the pointer moved, for instance when both points
        // lie far past the same corner and are held to the same place.
        if (arrow.from == arrow.to)
            return std::nullopt;
        return DrawnItem{arrow, {}};
    }
    case Tool::RectangleZone:
    case Tool::EllipseZone: {
        Zone zone;
        zone.shape = m_tool == Tool::RectangleZone ? ZoneShape::Rectangle : ZoneShape::Ellipse;
        zone.from = pitchPoint(from);
        zone.to = pitchPoint(point);
        return DrawnItem{zone, {}};
    }
    default:
        return std::nullopt;
    }
}

void BoardDrawings::finishDrawing(QPointF point) {
    // Has to come before cancelDrawing, which clears the press point that drawnFrom reads. With
    // the preview already gone, the error thrown below leaves nothing behind on the board.
    const std::optional<DrawnItem> drawn = drawnFrom(point);
    cancelDrawing();
    if (!drawn || drawingFault(*drawn) != QString())
        return;
    std::vector<DrawnItem> after = m_form.shownPhase().drawings;
    // Tested before the new item is added: a phase holding one fewer than the limit takes it, a
    // full one refuses.
    if (int(after.size()) >= kMostDrawings)
        throw KalvorinError(QStringLiteral("Une phase a au plus %1 dessins.").arg(kMostDrawings));
    after.push_back(*drawn);
    change(addedText(*drawn), after);
}

// May be called with nothing in progress. Deleting the preview also takes it out of the scene.
void BoardDrawings::cancelDrawing() {
    m_pressedAt.reset();
    delete std::exchange(m_preview, nullptr);
    // keepLabel calls this from the box's own signal, so the box must outlive the call and is
    // deleted later. Clearing the pointer below marks it as done with.
    if (m_labelBox)
        m_labelBox->deleteLater();
    m_labelBox = nullptr;
}

// The box stands where the label will be; Entrée (or the focus going elsewhere) keeps what it holds,
// Escape drops it.
void BoardDrawings::placeLabel(QPointF point) {
    // The place is kept apart from the box, which is only centred on the point for show; keepLabel
    // puts the label at this place.
    m_labelPlace = pitchPoint(point);
    auto* box = named(new QLineEdit(m_form.boardView->viewport()), QStringLiteral("drawingLabelBox"));
    box->setAccessibleName(QStringLiteral("Texte du dessin"));
    box->setMaxLength(kLongestDrawnText);
    box->setMinimumWidth(160);
    box->adjustSize();
    box->move((m_form.boardView->mapFromScene(point) - QPoint(box->width() / 2, box->height() / 2)));
    box->show();
    box->setFocus(Qt::OtherFocusReason);
    m_labelBox = box;
    connect(box, &QLineEdit::editingFinished, this, guarded([this] { keepLabel(); }));
}

void BoardDrawings::keepLabel() {
    // editingFinished can come twice, on Entrée and again when the focus leaves. The second time
    // the pointer is already null, which stops the label from being added twice.
    if (!m_labelBox)
        return;
    // Read before cancelDrawing lets go of the box, and that in turn before setFocus, which takes
    // the focus from the box and may emit the signal again. Blank text is dropped; other text
    // keeps its outer spaces.
    const QString text = m_labelBox->text();
    cancelDrawing();
    m_form.boardView->setFocus(Qt::OtherFocusReason);
    if (text.trimmed().isEmpty() || !m_form.activeTactic)
        return;
    std::vector<DrawnItem> after = m_form.shownPhase().drawings;
    after.push_back(DrawnItem{TextLabel{m_labelPlace, text, std::nullopt}, {}});
    change(addedText(after.back()), after);
}

// An arrow's end dropped on a disc is attached to it.
void BoardDrawings::itemReshaped(int index, int handle, QPointF point) {
    if (!m_form.activeTactic || index < 0 || index >= int(items.size()))
        return;
    std::vector<DrawnItem> after = m_form.shownPhase().drawings;
    DrawnItem& item = after[std::size_t(index)];
    item = reshapedItem(item, m_form.shownPhase(), handle, pitchPoint(point));
    // Handles 0 and 1 are an arrow's start and end, worked out anew so that they attach to the
    // disc under the pointer or let go of it. Any other handle keeps what reshapedItem returned.
    if (auto* arrow = std::get_if<Arrow>(&item.shape); arrow && handle < 2)
        (handle == 0 ? arrow->from : arrow->to) = arrowEnd(point);
    if (drawingFault(item).isEmpty())
        change(QStringLiteral("la modification d'un dessin"), after);
    // A faulty or unchanged shape never reaches apply, so this puts the dragged item back to what
    // the phase holds.
    layOut(m_form.pitchFrame());
    if (index < int(items.size()))
        items[std::size_t(index)]->setSelected(true);
}

// Moved whole: the ends attached to a player or the ball stay with him; the other places move.
void BoardDrawings::itemMoved(int index, QPointF offset) {
    if (!m_form.activeTactic || index < 0 || index >= int(items.size()))
        return;
    const QRect frame = m_form.pitchFrame();
    // Pixels to percent of the pitch: 12 pixels on a frame 400 wide are 3 percent.
    const double dx = offset.x() * 100.0 / frame.width();
    const double dy = offset.y() * 100.0 / frame.height();
    const auto shifted = [dx, dy](PitchPoint p) {
        return PitchPoint{std::clamp(std::round((p.x + dx) * 100) / 100, kPlaceMin, kPlaceMax),
                          std::clamp(std::round((p.y + dy) * 100) / 100, kPlaceMin, kPlaceMax)};
    };
    std::vector<DrawnItem> after = m_form.shownPhase().drawings;
    std::visit(
        [&](auto& shape) {
            using T = std::decay_t<decltype(shape)>;
            if constexpr (std::is_same_v<T, Arrow>) {
                // An arrow held at both ends moves by its control point alone; without one,
                // nothing changes and no step is made.
                for (ArrowEnd* end : {&shape.from, &shape.to})
                    if (end->holder == Holder::Nobody)
                        end->place = shifted(end->place);
                if (shape.control)
                    shape.control = shifted(*shape.control);
            } else if constexpr (std::is_same_v<T, Zone>) {
                shape.from = shifted(shape.from);
                shape.to = shifted(shape.to);
            } else {
                // Texts and cones. A new kind of shape without a place would fail to compile here,
                // and needs its own branch above.
                shape.place = shifted(shape.place);
            }
        },
        after[std::size_t(index)].shape);
    change(QStringLiteral("le déplacement d'un dessin"), after);
    // Back where the drawings put it, moved or not; still selected.
    layOut(frame);
    items[std::size_t(index)]->setSelected(true);
}

// A static that can be given another chooser. Cancelling the dialog returns an invalid colour,
// passed on as no value, and the caller then leaves the drawings alone.
BoardDrawings::ColourChooser BoardDrawings::colourDialog = [](QWidget* parent,
                                                              QColor initial) -> std::optional<QRgb> {
    const QColor chosen = QColorDialog::getColor(initial, parent, QStringLiteral("Couleur du dessin"));
    return chosen.isValid() ? std::optional(chosen.rgb()) : std::nullopt;
};

void BoardDrawings::showItemMenu(QPoint screenPoint) {
    QMenu itemMenu(&m_form);
    bool arrows = false;
    // One selected arrow is enough for the entries about arrows; changeKind passes over the other
    // shapes of a mixed selection.
    for (const DrawingItem* item : items)
        arrows = arrows || (item->isSelected() && std::holds_alternative<Arrow>(item->drawnItem().shape));
    if (arrows) {
        for (const ArrowKind kind : kArrowKinds)
            itemMenu.addAction(arrowKindName(kind), this, guarded([this, kind] { changeKind(kind); }));
        itemMenu.addSeparator();
    }
    itemMenu.addAction(QStringLiteral("Couleur…"), this, guarded([this] {
                           const std::optional<QRgb> chosen = colourDialog(&m_form, Qt::white);
                           if (chosen)
                               changeColour(chosen);
                       }));
    if (arrows)
        itemMenu.addAction(QStringLiteral("Couleur du type de flèche"), this,
                           guarded([this] { changeColour(std::nullopt); }));
    itemMenu.addSeparator();
    // The menu does not own this action, so the drawing menu's entry survives when this local menu
    // is destroyed.
    itemMenu.addAction(deleteAction);
    itemMenu.exec(screenPoint);
}

// The callback edits a copy of the drawings, which goes to change as one step for the whole
// selection. The indexes are noted on the way, because the board is laid out again before they are
// selected anew. The parameter hides the method of the same name, hence this->change.
void BoardDrawings::changeSelected(const QString& text, const std::function<void(DrawnItem&)>& change) {
    if (!m_form.activeTactic)
        return;
    std::vector<DrawnItem> after = m_form.shownPhase().drawings;
    std::vector<int> selected;
    for (DrawingItem* item : items)
        if (item->isSelected() && item->index() < int(after.size())) {
            change(after[std::size_t(item->index())]);
            selected.push_back(item->index());
        }
    this->change(text, after);
    for (const int index : selected)
        if (index < int(items.size()))
            items[std::size_t(index)]->setSelected(true);
}

void BoardDrawings::changeKind(ArrowKind kind) {
    changeSelected(QStringLiteral("le changement de type d'une flèche"), [kind](DrawnItem& item) {
        if (auto* arrow = std::get_if<Arrow>(&item.shape))
            arrow->kind = kind;
    });
}

// No value gives arrows and texts back their default colour; zones have none to return to and stay
// as they are. A chosen colour is made opaque, but a zone's fill keeps its own transparency:
// 0x40FFFFFF with 0xFF3366CC becomes 0x403366CC. Cones are left alone.
void BoardDrawings::changeColour(std::optional<QRgb> colour) {
    changeSelected(QStringLiteral("la modification de la couleur d'un dessin"), [colour](DrawnItem& item) {
        if (auto* arrow = std::get_if<Arrow>(&item.shape))
            arrow->colour = colour ? std::optional<Argb>(*colour | 0xFF000000u) : std::nullopt;
        else if (auto* label = std::get_if<TextLabel>(&item.shape))
            label->colour = colour ? std::optional<Argb>(*colour | 0xFF000000u) : std::nullopt;
        else if (auto* zone = std::get_if<Zone>(&item.shape); zone && colour) {
            zone->outline = *colour | 0xFF000000u;
            zone->fill = (zone->fill & 0xFF000000u) | (*colour & 0x00FFFFFFu);
        }
    });
}

void BoardDrawings::changeArrowStyles(const DrawingStyles& styles) {
    Tactic& tactic = m_form.requireTactic();
    if (tactic.additions().drawingStyles == styles)
        return;
    // The state before must be taken ahead of setAdditions, or the step would have nothing to go
    // back to. The additions are copied so that the other ones stay, and unchanged styles make no
    // step.
    const BoardWindow::TeamsState before = m_form.teamsState();
    TacticAdditions additions = tactic.additions();
    additions.drawingStyles = styles;
    tactic.setAdditions(additions);
    m_form.recordTeamsChange(QStringLiteral("la modification de l'apparence des flèches"), before);
}
