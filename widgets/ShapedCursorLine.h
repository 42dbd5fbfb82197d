#pragma once

class QPlainTextEdit;

// Qt's text box shapes the paragraph holding the cursor again each time it lays it out, moves the cursor
// in it, paints it and paints the cursor: four times a key. Once this is called for a box, the glyphs of
// that one paragraph are kept from one to the next (Qt shapes it again when its text changes) and let go
// when the cursor leaves it. A paragraph longer than a few pages keeps nothing, so what is kept stays small.
void KeepCursorLineShaped(QPlainTextEdit* box);
