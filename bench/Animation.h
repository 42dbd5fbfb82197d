#pragma once

// The figures of the phases, the drawings, the playback and the animated exports: a playback frame, the
// share of frames shown, a step of drawing an arrow, a big tactic opened and saved, a change of phase, the
// GIF and MP4 exports against their encoders fed frames drawn beforehand, the animated SVG's size, and the
// memory after many phase changes, undos and playbacks.

class BoardWindow;
class QString;

void animationFigures(BoardWindow& form, const QString& folder);
