#include "dialogs/SaveTactic.h"

#include "board/Main.h"
#include "platform/Errors.h"
#include "platform/Folders.h"
#include "widgets/Application.h"
#include "widgets/Layouts.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm3* Form3 = nullptr;

TForm3::TForm3(QWidget* parent)
    : TFileDialog(parent, QStringLiteral("Form3"), QStringLiteral("Enregistrer la tactique")),
      FGlobal(Form3, this) {
    QVBoxLayout* rows = Column(this);
    Label1 = AddCaption(this, rows, QStringLiteral("Enregistrez la tactique sous ..."),
                        QStringLiteral("Label1"), 2);
    AddFileRows(rows);
    Button1 = MakeButton(this, QStringLiteral("Enregistrer"), QStringLiteral("Button1"), QSize(80, 46));
    AddButtonRow(rows, Button1, QMargins(3, 3, 3, 3));

    ChainTabOrder({EditNomDossier, EditNomFichier, Button1});

    connect(Button1, &QPushButton::clicked, this, Guarded([this] { Button1Click(); }));
    resize(490, 171);
}

// An empty folder box is refused; a folder that is missing fails when the file is created. ".tac" is added
// to whatever name is typed, one that already ends in ".tac" included.
void TForm3::Button1Click() {
    const QString fileName = EditNomFichier->text();
    if (fileName.isEmpty())
        throw EKalvorin(QStringLiteral("Entrez un nom de fichier"));
    // The tactic may have been closed in the main window while this window stayed open.
    const QString folder = ChosenFolder();
    const TTactic& tactic = Form1->RequireActiveTactic();
    const QString path = folder + PathSeparator() + fileName + QStringLiteral(".tac");
    if (!ConfirmReplaceFile(this, path, ReplaceQuestion(path)))
        return;
    // Written over the tactic's own file, the copy is the file that window last wrote.
    const bool ownFile =
        !Form1->ActiveFileName.isEmpty() && QFileInfo(path) == QFileInfo(Form1->ActiveFileName);
    const TFileIdentity written = tactic.Export(path);
    if (ownFile)
        Form1->ActiveFileIdentity = written;
    close();
}
