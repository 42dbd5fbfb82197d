#pragma once

// The export-animation dialog: writes the playback from the first phase to the last to a file, an animated
// GIF unless the file name names another format (.mp4 video, .svg animated picture), at the width chosen
// (the board's own to begin with), a video at the frame rate chosen.

#include "dialogs/DialogParts.h"

class QComboBox;
class QPushButton;
class QSpinBox;

class AnimationDialog : public FileDialog {
    Q_OBJECT

public:
    explicit AnimationDialog(QWidget* parent = nullptr);

    QSpinBox* widthBox = nullptr;
    QComboBox* frameRateBox = nullptr;
    QPushButton* exportButton = nullptr;

    void prepareToShow() override;
    // "Exporter": writes the animation and hides the window; a cancelled export leaves it open.
    void exportAnimation();

private:
    GlobalDialog<AnimationDialog> m_global;
};

// The export-animation dialog of the program.
extern AnimationDialog* animationDialog;
