#pragma once

// What the coach draws on the board: the « Dessin » tool bar and menu, each tool with its key (acting while
// the board has the keyboard focus), the items of the phase on display in the board's scene, drawing them
// with the mouse, and the steps of the history that add, move and delete them.
//
// With Sélection (the default) the board behaves as without drawings: a click on a disc opens the editor, a
// drag moves the player; a click on a drawn item selects it, a drag moves it, Suppr deletes it. With a
// drawing tool a press and drag draws an arrow, a zone or places a cone; with Texte a click places a box
// where the label is typed, Entrée keeps it. Escape drops what is being drawn and goes back to Sélection.

#include "model/Drawing.h"

#include <QEvent>
#include <QLineEdit>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRgb>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class BoardWindow;
class DrawingItem;
class QAction;
class QMenu;
class QToolBar;

class BoardDrawings : public QObject {
    Q_OBJECT

public:
    enum class Tool { Selection, Run, Pass, Dribble, RectangleZone, EllipseZone, Text, Cone };
    static constexpr int kToolCount = 8;

    explicit BoardDrawings(BoardWindow& form);

    QToolBar* toolBar = nullptr;
    QMenu* menu = nullptr;
    std::array<QAction*, kToolCount> toolActions{};
    QAction* deleteAction = nullptr;
    // The items of the phase on display, in the order of its drawings.
    std::vector<DrawingItem*> items;

    Tool tool() const { return m_tool; }
    void chooseTool(Tool tool);
    // The items laid out for the phase on display in the pitch frame.
    void layOut(const QRect& frame);
    // While the phases play, the items are kept as pictures (DrawingItem::setKeptAsPicture).
    void setKeptAsPictures(bool kept);
    // What the steps put back: the drawings of phase, which the board then shows.
    void apply(int phase, const std::vector<DrawnItem>& drawings);
    // Deletes the selected items, as one step.
    void deleteSelected();
    // Changes the selected items: an arrow to another kind; the colour of an arrow, a text or a zone (its
    // outline, its fill keeping its opacity); back to its kind's colour (none). Each one step.
    void changeKind(ArrowKind kind);
    void changeColour(std::optional<QRgb> colour);
    // The look of each kind of arrow in this tactic, as one step of the history.
    void changeArrowStyles(const DrawingStyles& styles);
    // Where a colour is chosen; tests replace it. None on cancel.
    using ColourChooser = std::function<std::optional<QRgb>(QWidget* parent, QColor initial)>;
    static ColourChooser colourDialog;
    // Where the arrows' look is chosen; tests replace it. None on cancel.
    using StylesChooser = std::function<std::optional<DrawingStyles>(QWidget* parent, const DrawingStyles&)>;
    static StylesChooser stylesDialog;
    QAction* stylesAction = nullptr;

    // The text box of the label being typed, or none.
    QLineEdit* labelBox() const { return m_labelBox; }

private:
    void boardKey(Qt::Key key, const std::function<void()>& run);
    void pointer(QEvent::Type type, QPointF point);
    void startDrawing(QPointF point);
    // What the tool draws from the press to point, or none when it is too small to be meant.
    std::optional<DrawnItem> drawnFrom(QPointF point) const;
    void finishDrawing(QPointF point);
    void cancelDrawing();
    void placeLabel(QPointF point);
    void keepLabel();
    void itemMoved(int index, QPointF offset);
    void itemReshaped(int index, int handle, QPointF point);
    void showItemMenu(QPoint screenPoint);
    // The drawings of the phase on display with each selected item changed by change.
    void changeSelected(const QString& text, const std::function<void(DrawnItem&)>& change);
    // The drawings of the phase on display become after, as one step of the history named text.
    void change(const QString& text, const std::vector<DrawnItem>& after);
    PitchPoint pitchPoint(QPointF point) const;
    QString itemName(int index) const;
    // The end of an arrow at point: attached to the player, opponent or ball whose disc is there.
    ArrowEnd arrowEnd(QPointF point) const;

    BoardWindow& m_form;
    Tool m_tool = Tool::Selection;
    // While the button is held with a drawing tool: where it was pressed, and the item that shows what the
    // release would draw.
    std::optional<QPointF> m_pressedAt;
    DrawingItem* m_preview = nullptr;
    QPointer<QLineEdit> m_labelBox;
    PitchPoint m_labelPlace;
    bool m_keptAsPictures = false;
};
