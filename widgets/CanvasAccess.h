#pragma once

// What screen readers see of a TShapeCanvas: a group, named by the canvas's accessible name, holding one
// button per shown focus stop. A button's name is what its stop shows (the canvas asks the stop's name
// function), its press action is the stop's Click, and it has the focus when the stop has.

#include <QString>
#include <functional>
#include <utility>
#include <vector>

class TShape;
class TShapeCanvas;

// Makes Qt's accessibility ask for these interfaces; the first canvas made calls it, later calls do nothing.
void InstallCanvasAccessibility();

// The shown stops of a canvas with their names.
using TStopNames = std::vector<std::pair<const TShape*, QString>>;
TStopNames StopNames(const TShapeCanvas& canvas);
// Tells screen readers which stops came and went and which changed their names since before; returns the
// stops and names now. A stop's name is read again only where mayHaveChanged says its top-level part
// changed (a name comes from what that part shows); other stops keep their names from before.
TStopNames ReportStopChanges(const TShapeCanvas& canvas, const TStopNames& before,
                             const std::function<bool(const TShape*)>& mayHaveChanged);
