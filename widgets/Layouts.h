#pragma once

// Small helpers for laying out controls by hand: naming a control as it is made, a control inside a
// margin, and bare rows and columns.

#include <QString>

class QBoxLayout;
class QHBoxLayout;
class QVBoxLayout;
class QWidget;

// Gives object its name and hands it back, so that a control is made and named in one expression.
template <class T> T* named(T* object, const QString& name) {
    object->setObjectName(name);
    return object;
}

// Adds widget to layout inside a margin; a hidden widget takes no room, its margin included.
void addWithMargins(QBoxLayout* layout, QWidget* widget, int left, int top, int right, int bottom,
                    int stretch = 0);

// Adds widget to layout inside a margin of the given width on every side.
void addWithMargin(QBoxLayout* layout, QWidget* widget, int margin, int stretch = 0);

// A layout on panel that stacks its controls from top to bottom, with no margin and no spacing.
QVBoxLayout* columnLayout(QWidget* panel);

// A layout on panel that lines its controls up from left to right, with no margin and no spacing.
QHBoxLayout* rowLayout(QWidget* panel);
