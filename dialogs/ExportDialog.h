#pragma once

// The export-image dialog: writes a picture of the main window's board area (the pitch with its markers
// and the comment panel) to a picture file, JPEG unless the file name names another format; ".svg" writes
// the same area as an SVG picture, ".pdf" the match sheet of the tactic on display.

#include "dialogs/DialogParts.h"

class QPushButton;

class ExportDialog : public FileDialog {
    Q_OBJECT

public:
    explicit ExportDialog(QWidget* parent = nullptr);

    QPushButton* exportButton = nullptr;

    // "Exporter": writes the picture and hides the window.
    void exportBoard();

private:
    GlobalDialog<ExportDialog> m_global;
};

// The export-image dialog of the program.
extern ExportDialog* exportDialog;
