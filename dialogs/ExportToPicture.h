#pragma once

// The export-image dialog: writes a picture of the main window's board area (the pitch with its markers
// and the comment panel) to a picture file, JPEG unless the file name names another format; ".svg" writes
// the same area as an SVG picture, ".pdf" the match sheet of the tactic on display.

#include "dialogs/DialogParts.h"

class QPushButton;

class TForm4 : public TFileDialog {
    Q_OBJECT

public:
    explicit TForm4(QWidget* parent = nullptr);

    QPushButton* ButtonExporter = nullptr;

    // "Exporter": writes the picture and hides the window.
    void ButtonExporterClick();

private:
    TGlobalDialog<TForm4> FGlobal;
};

// The export-image dialog of the program.
extern TForm4* Form4;
