/*
 * Builds Qt box layouts whose spacing is zero, so the gaps between controls come from margins
 * alone. A widget that needs a margin gets a nested box of its own.
 */
#include "widgets/Layouts.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

void addWithMargins(QBoxLayout* layout, QWidget* widget, int left, int top, int right, int bottom,
                    int stretch) {
    // The margins sit on an inner box, not on the outer layout: a box whose only widget is hidden
    // counts as empty, so its margins vanish too.
    auto* box = new QVBoxLayout;
    box->setContentsMargins(left, top, right, bottom);
    box->setSpacing(0);
    box->addWidget(widget);
    layout->addLayout(box, stretch);
}

void addWithMargin(QBoxLayout* layout, QWidget* widget, int margin, int stretch) {
    addWithMargins(layout, widget, margin, margin, margin, margin, stretch);
}

QVBoxLayout* columnLayout(QWidget* panel) {
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

QHBoxLayout* rowLayout(QWidget* panel) {
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    return row;
}
