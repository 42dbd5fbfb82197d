#pragma once

class BoardWindow;
class QWidget;

// One step of a marker's drag (the marker moved by a few pixels, its pixels on the screen) against
// painting the pitch alone at the same size, reported for a picture area of w x h.
void dragStep(BoardWindow& form, QWidget& pitchOnly, int w, int h);
