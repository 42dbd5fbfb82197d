#pragma once

// The export-image dialog: writes a picture of the main window's board area (the pitch with its markers
// and the comment panel) to a picture file, JPEG unless the file name names another format.

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;
class QToolButton;

class TForm4 : public QWidget {
    Q_OBJECT

public:
    explicit TForm4(QWidget* parent = nullptr);
    ~TForm4() override;

    QLabel* Label3 = nullptr;
    QWidget* Panel1 = nullptr;
    QLineEdit* EditNomDossier = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* EditNomFichier = nullptr;
    QPushButton* ButtonExporter = nullptr;

    // Empties the folder box, then the file name box; runs each time the hidden window is shown.
    void FormShow();
    // "...": lets the user pick the folder.
    void SpeedButton1Click();
    // "Exporter": writes the picture and hides the window.
    void ButtonExporterClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool FPlaced = false;
};

// The export-image dialog of the program.
extern TForm4* Form4;
