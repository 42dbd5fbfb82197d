#pragma once

// The board's work after a change, each against the cheapest way Qt brings the same pixels to the screen:
// the pitch painted alone, at the same place in a window of the same size, or a plain write of the same
// bytes, or an empty page of the same PDF with the pitch alone on it.

#include "widgets/Pitch.h"

#include <QWidget>

class QString;
class BoardWindow;

// Sizes the window so that the picture area is exactly width x height.
void sizePictureArea(BoardWindow& form, int width, int height);

// A plain widget painting the pitch the way the board does: a white ground, the pitch fitted inside it.
class PitchFloor : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PitchPicture m_pitch;
};

// The pitch alone, painted where the board paints it: a pitch floor at the board's place in a window
// of the main window's size, beside it (a window lying over the other would spare it the copy to the screen
// of what it hides).
class PitchOnly {
public:
    explicit PitchOnly(BoardWindow& form);
    // Paints the pitch and waits until its pixels are on the screen.
    void paint();
    PitchFloor& pitchImage() { return m_image; }

private:
    QWidget m_window;
    PitchFloor m_image{&m_window};
};

// Counts the paints a widget receives, so that a figure timed "until painted" shows when nothing was.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget* watched);
    bool eventFilter(QObject* watched, QEvent* event) override;
    int countOf = 0;
};

// A player's name changed, the board refreshed and repainted; a team colour changed and repainted.
void nameAndColourChanges(BoardWindow& form, PitchOnly& pitch, int w, int h);

// The match sheet exported as PDF against QPdfWriter drawing the pitch alone on the same page; the file's
// size.
void sheetExport(BoardWindow& form, const QString& folder);

// One keystroke in the comment memo holding a long comment, against the same keystroke in an empty comment.
void typing(BoardWindow& form);
