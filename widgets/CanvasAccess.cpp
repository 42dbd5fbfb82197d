/*
 * Presents a canvas and its focus stops to Qt's accessibility as a parent with a flat list of
 * children. The factory makes one kind of interface for the canvas and another for a stop; both
 * query the live objects at each call and keep no copy of names, positions or focus. Changes are
 * announced separately: a caller keeps the list from StopNames or ReportStopChanges and passes it
 * back as before, and the difference becomes show, hide and name events.
 */
#include "widgets/CanvasAccess.h"

#include "widgets/Shapes.h"

#include <QAccessibleWidget>
#include <QKeySequence>
#include <QPointer>
#include <algorithm>

namespace {

class TCanvasAccessible : public QAccessibleWidget {
public:
    explicit TCanvasAccessible(TShapeCanvas* canvas) : QAccessibleWidget(canvas, QAccessible::Grouping) {
        canvas->WatchAccessibleNames();
    }

    int childCount() const override { return static_cast<int>(Canvas()->ShownFocusStops().size()); }

    // An index is a position in the list of shown stops at the moment of the call, so it may mean
    // another stop once one appears or goes. Outside that list the answer is null.
    QAccessibleInterface* child(int index) const override {
        const std::vector<TShape*> stops = Canvas()->ShownFocusStops();
        if (index < 0 || index >= static_cast<int>(stops.size()))
            return nullptr;
        return QAccessible::queryAccessibleInterface(stops[static_cast<size_t>(index)]);
    }

    // Matches on the underlying object, in the same list that child() indexes, so the two agree
    // while the shown stops stay the same.
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child)
            return -1;
        const std::vector<TShape*> stops = Canvas()->ShownFocusStops();
        const auto it = std::find(stops.begin(), stops.end(), child->object());
        return it == stops.end() ? -1 : static_cast<int>(it - stops.begin());
    }

    // The point arrives in screen coordinates and is brought into the canvas's own, those of
    // AbsoluteBounds. Where bounds overlap, the first stop in list order wins.
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPointF point = Canvas()->mapFromGlobal(QPoint(x, y));
        for (TShape* stop : Canvas()->ShownFocusStops())
            if (stop->AbsoluteBounds().contains(point))
                return QAccessible::queryAccessibleInterface(stop);
        return nullptr;
    }

    QAccessibleInterface* focusChild() const override {
        if (TShape* stop = Canvas()->FocusedStop())
            return QAccessible::queryAccessibleInterface(stop);
        return QAccessibleWidget::focusChild();
    }

private:
    // The cast holds because the constructor accepts nothing but a TShapeCanvas.
    TShapeCanvas* Canvas() const { return static_cast<TShapeCanvas*>(widget()); }
};

// A leaf interface for one stop. Clients may keep it after the shape is destroyed or leaves its
// canvas, so text, rect, state and doAction check isValid before they use either.
class TStopAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    explicit TStopAccessible(TShape* stop) : FStop(stop) {}

    bool isValid() const override { return FStop && FStop->Canvas(); }
    QObject* object() const override { return FStop; }

    QWindow* window() const override {
        const TShapeCanvas* canvas = Canvas();
        return canvas ? canvas->window()->windowHandle() : nullptr;
    }

    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(Canvas()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        if (!isValid())
            return QString();
        if (t == QAccessible::Description)
            return Canvas()->AccessibleDescription(FStop);
        return t == QAccessible::Name ? Canvas()->AccessibleName(FStop) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isValid())
            return QRect();
        // Rounds outward to whole pixels, so the rectangle covers the whole stop: a left edge at
        // 10.4 and a right edge at 30.6 give 10 to 31, a width of 21. Then the corner alone is
        // mapped to the screen and the size is kept.
        const QRect bounds = FStop->AbsoluteBounds().toAlignedRect();
        return QRect(Canvas()->mapToGlobal(bounds.topLeft()), bounds.size());
    }

    QAccessible::Role role() const override { return QAccessible::Button; }

    QAccessible::State state() const override {
        QAccessible::State state;
        // An invalid stop reports that flag alone, as the others would need the shape and its
        // canvas.
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const TShapeCanvas* canvas = Canvas();
        state.focusable = true;
        state.focused = canvas->FocusedStop() == FStop;
        state.invisible = !FStop->IsShown() || !canvas->isVisible();
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast to the action base must come before the conversion to void*: that base is a
        // separate subobject, and Qt casts the pointer straight back to it.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return {pressAction(), setFocusAction()}; }

    QStringList keyBindingsForAction(const QString& name) const override {
        if (name != pressAction())
            return {};
        return {QKeySequence(Qt::Key_Space).toString(QKeySequence::NativeText),
                QKeySequence(Qt::Key_Return).toString(QKeySequence::NativeText)};
    }

    void doAction(const QString& name) override {
        // A client can still hold the interface of a stop that has since been hidden; its actions
        // then do nothing.
        if (!isValid() || !FStop->IsShown())
            return;
        if (name == pressAction())
            emit FStop->Click();
        else if (name == setFocusAction())
            Canvas()->FocusStop(FStop);
    }

private:
    TShapeCanvas* Canvas() const { return FStop ? FStop->Canvas() : nullptr; }

    // Becomes null by itself when the shape is destroyed, which is what isValid relies on.
    QPointer<TShape> FStop;
};

// Qt offers objects of any class here. Null declines one, including a shape that has no canvas or
// is not a focus stop of it.
QAccessibleInterface* CanvasAccessibleFactory(const QString&, QObject* object) {
    if (auto* canvas = qobject_cast<TShapeCanvas*>(object))
        return new TCanvasAccessible(canvas);
    if (auto* shape = qobject_cast<TShape*>(object))
        if (const TShapeCanvas* canvas = shape->Canvas(); canvas && canvas->IsFocusStop(shape))
            return new TStopAccessible(shape);
    return nullptr;
}

} // namespace

void InstallCanvasAccessibility() {
    // The static's initialiser runs once, even with several callers, so the factory is not
    // installed twice.
    static const bool installed = [] {
        QAccessible::installFactory(CanvasAccessibleFactory);
        return true;
    }();
    (void)installed;
}

TStopNames StopNames(const TShapeCanvas& canvas) {
    TStopNames names;
    for (const TShape* stop : canvas.ShownFocusStops())
        names.emplace_back(stop, canvas.AccessibleName(stop));
    return names;
}

// Compares stops by address: with before holding A "7" and B "8", and B and C shown now, A is
// reported hidden and C shown, while B is reported only if its name was read again and differs
// from "8". Stops in before must still exist, since a hide event carries the shape itself. The
// result serves as before for the next call.
TStopNames ReportStopChanges(const TShapeCanvas& canvas, const TStopNames& before,
                             const std::function<bool(const TShape*)>& mayHaveChanged) {
    const auto find = [](const TStopNames& list, const TShape* shape) {
        return std::find_if(list.begin(), list.end(),
                            [shape](const auto& entry) { return entry.first == shape; });
    };
    TStopNames now;
    for (const TShape* stop : canvas.ShownFocusStops()) {
        const auto earlier = find(before, stop);
        // A stop missing from before has no name to reuse, so its name is read without asking
        // mayHaveChanged.
        now.emplace_back(stop, earlier == before.end() || mayHaveChanged(stop) ? canvas.AccessibleName(stop)
                                                                               : earlier->second);
    }
    const auto report = [](const TShape* shape, QAccessible::Event type) {
        QAccessibleEvent event(const_cast<TShape*>(shape), type);
        QAccessible::updateAccessibility(&event);
    };
    for (const auto& [shape, name] : before)
        if (find(now, shape) == now.end())
            report(shape, QAccessible::ObjectHide);
    for (const auto& [shape, name] : now) {
        const auto earlier = find(before, shape);
        // A newly shown stop gets the show event alone, with no name change on top.
        if (earlier == before.end())
            report(shape, QAccessible::ObjectShow);
        else if (earlier->second != name)
            report(shape, QAccessible::NameChanged);
    }
    return now;
}
