// A coach's work is not lost through the paths between the questions: Nouveau asks about replacing a stored
// tactic once the answer to the unsaved-changes question has been saved; Enregistrer replaces without a word
// only the tactic's own file; the comment memo gives back every character of the comment; a file that opens
// can be saved again; a logout asks about unsaved changes when it may.

#include "BoardFixture.h"
#include "ModelFixture.h"

#include "dialogs/AddTactic.h"
#include "platform/TextFile.h"
#include "widgets/Application.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

namespace {

const QString kFixtures = QStringLiteral(KALVORIN_TEST_DATA);
const QString kUnsaved =
    QStringLiteral("La tactique « %1 » a été modifiée. Voulez-vous enregistrer les modifications ?");

} // namespace

class TestNothingLost : public QObject {
    Q_OBJECT

    QTemporaryDir FHome;
    QTemporaryDir FElsewhere;
    QString FStorage;
    QStringList FErrors;
    QString FChosen;
    QStringList FAsked;
    // The captions that answer the questions, in the order they come; an unlisted question gets its last
    // button.
    QStringList FAnswers;

    void Open(TForm1& form, const QString& path) {
        FChosen = path;
        form.MenuOuvrir->trigger();
    }

    // A player's name changed through the editor, marking the tactic modified.
    static void EditName(TForm1& form, const QString& name) {
        form.CircleClick(2);
        form.EditNom->setText(name);
        form.ButtonModifierJoueur->click();
    }

private slots:
    void initTestCase() {
        QVERIFY(FHome.isValid() && FElsewhere.isValid());
        FStorage = UseHome(FHome);
        SetErrorReporter([this](const QString& text) { FErrors.append(text); });
        SetQuestionAnswerer([this](const QString& text, const QStringList& buttons) {
            FAsked.append(text);
            const qsizetype chosen = FAnswers.isEmpty() ? -1 : buttons.indexOf(FAnswers.takeFirst());
            return chosen >= 0 ? int(chosen) : int(buttons.size() - 1);
        });
        TForm1::OpenDialog1 = [this](QWidget*, const QString&) { return FChosen; };
    }

    void init() {
        FErrors.clear();
        FAsked.clear();
        FAnswers.clear();
        for (const QString& name : QDir(FStorage).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(FStorage + u'/' + name);
    }

    // X.tac opened from another folder and edited; Nouveau "X": the edits are saved to the storage folder
    // first, then the coach is asked before the new tactic replaces them. Annuler keeps them there.
    void newTacticAsksAfterTheEditsAreSaved_data() {
        QTest::addColumn<QString>("replaceAnswer");
        QTest::newRow("Annuler") << QStringLiteral("Annuler");
        QTest::newRow("Remplacer") << QStringLiteral("Remplacer");
    }

    void newTacticAsksAfterTheEditsAreSaved() {
        QFETCH(QString, replaceAnswer);
        const QString elsewhere = FElsewhere.filePath(QStringLiteral("X.tac"));
        QFile::remove(elsewhere);
        QVERIFY(QFile::copy(kFixtures + "/FivePlayers.tac", elsewhere));
        TForm1 form;
        TForm2 nouveau;
        form.Form2 = &nouveau;
        Open(form, elsewhere);
        EditName(form, QStringLiteral("Zidane"));
        QVERIFY(form.Modified());

        FAnswers = {QStringLiteral("Enregistrer"), replaceAnswer};
        form.MenuNew->trigger();
        const QStringList texts{"5", "2", "0", "1", "0", "1", "X"};
        const QList<QLineEdit*> boxes{nouveau.EditNbPlayer, nouveau.EditNbDef,  nouveau.EditNbMDef,
                                      nouveau.EditNbMil,    nouveau.EditNbMOff, nouveau.EditNbAtt,
                                      nouveau.EditNomTact};
        for (int i = 0; i < boxes.size(); ++i)
            boxes[i]->setText(texts[i]);
        nouveau.ButtonOK->click();

        const QString stored = FStorage + QStringLiteral("/X.tac");
        QCOMPARE(FErrors, QStringList());
        QCOMPARE(FAsked,
                 (QStringList{kUnsaved.arg(QStringLiteral("X")),
                              QStringLiteral("Une tactique « X » existe déjà. Voulez-vous la remplacer ?")}));
        TTactic read(QStringLiteral("X"));
        read.Import(stored);
        if (replaceAnswer == u"Annuler") {
            QCOMPARE(read.TabPlayer()[1].Titulaire(), QStringLiteral("Zidane"));
            QVERIFY(nouveau.isVisible());
            QCOMPARE(form.ActiveTactic->TabPlayer()[1].Titulaire(), QStringLiteral("Zidane"));
            QVERIFY(!form.Modified());
        } else {
            QCOMPARE(read.TabPlayer()[1].Titulaire(), QString());
            QVERIFY(!nouveau.isVisible());
        }
    }

    // A tactic opened from another folder whose name is that of a different stored tactic: Enregistrer
    // asks before it replaces the stored one; once the coach has said Remplacer, the stored file is the
    // tactic's own and later saves ask nothing. The file it was opened from is its own from the start.
    void saveReplacesOnlyItsOwnFileWithoutAsking() {
        const QString stored = FStorage + QStringLiteral("/Meme.tac");
        TTactic other(QStringLiteral("Meme"));
        other.TabPlayer()[3].SetTitulaire(QStringLiteral("Autre équipe"));
        other.Save();
        const QByteArray otherBytes = FileBytes(stored);
        const QString elsewhere = FElsewhere.filePath(QStringLiteral("Meme.tac"));
        QFile::remove(elsewhere);
        QVERIFY(QFile::copy(kFixtures + "/FivePlayers.tac", elsewhere));

        TForm1 form;
        Open(form, elsewhere);
        EditName(form, QStringLiteral("Pirès"));
        const QString question =
            QStringLiteral("Le fichier « %1 » existe déjà. Voulez-vous le remplacer ?").arg(stored);

        FAnswers = {QStringLiteral("Annuler")};
        QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(FAsked, QStringList{question});
        QCOMPARE(FileBytes(stored), otherBytes);
        QVERIFY(form.Modified());

        // Enregistrer answered to the unsaved-changes question, then Annuler: nothing is dropped.
        FAsked.clear();
        FAnswers = {QStringLiteral("Enregistrer"), QStringLiteral("Annuler")};
        form.MenuFermerClick();
        QCOMPARE(FAsked, (QStringList{kUnsaved.arg(QStringLiteral("Meme")), question}));
        QVERIFY(form.ActiveTactic);
        QCOMPARE(FileBytes(stored), otherBytes);

        FAsked.clear();
        FAnswers = {QStringLiteral("Remplacer")};
        form.MenuEnregistrer->trigger();
        QCOMPARE(FAsked, QStringList{question});
        TTactic read(QStringLiteral("Meme"));
        read.Import(stored);
        QCOMPARE(read.TabPlayer()[1].Titulaire(), QStringLiteral("Pirès"));

        FAsked.clear();
        EditName(form, QStringLiteral("Wiltord"));
        form.MenuEnregistrer->trigger();
        QCOMPARE(FAsked, QStringList());
        read.Import(stored);
        QCOMPARE(read.TabPlayer()[1].Titulaire(), QStringLiteral("Wiltord"));
        QCOMPARE(FErrors, QStringList());
    }

    // The comment's characters go through the memo unchanged: typing one letter changes only that letter
    // of the saved file. A refresh leaves the memo, its cursor and its undo history as they are.
    void commentCharactersKeptWhileTyping() {
        TForm1 form;
        auto tactic = std::make_unique<TTactic>(QStringLiteral("Score"));
        const QStringList comment{QStringLiteral("Score\u00A0: 2"), QStringLiteral("a\u2028b"),
                                  QStringLiteral("c\u2029d"), QString(), QStringLiteral("fin")};
        tactic->SetCommentaire(comment);
        form.ShowTactic(std::move(tactic));
        QVERIFY(SizePictureArea(form, 800, 600));
        QCOMPARE(MemoLines(form.Memo2), comment);

        form.Memo2->setFocus();
        form.Memo2->moveCursor(QTextCursor::End);
        QTest::keyClicks(form.Memo2, "!");
        QStringList typed = comment;
        typed.back() += u'!';
        QCOMPARE(form.ActiveTactic->Commentaire(), typed);

        const int cursor = form.Memo2->textCursor().position();
        QVERIFY(SizePictureArea(form, 900, 650));
        QCOMPARE(form.Memo2->textCursor().position(), cursor);
        QVERIFY(form.Memo2->document()->isUndoAvailable());

        QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
        TTactic read(QStringLiteral("Score"));
        read.Import(FStorage + QStringLiteral("/Score.tac"));
        QCOMPARE(read.Commentaire(), typed);
        QCOMPARE(FErrors, QStringList());
    }

    // A UTF-16 file under the size limit whose tactic would be over it once written: Ouvrir refuses it
    // rather than show a tactic that can never be saved; one whose written form fits opens and saves.
    void openedTacticCanBeSaved_data() {
        QTest::addColumn<int>("characters");
        QTest::addColumn<bool>("opens");
        QTest::newRow("over once written") << 500000 << false;
        QTest::newRow("fits once written") << 300000 << true;
    }

    void openedTacticCanBeSaved() {
        QFETCH(int, characters);
        QFETCH(bool, opens);
        TTactic tactic(QStringLiteral("Long"));
        tactic.SetCommentaire({QString(characters, QChar(0x6C49))});
        QStringList lines = tactic.ToStringList();
        QByteArray bytes("\xFF\xFE");
        const QString text = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
        bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        QVERIFY(bytes.size() < TTactic::MaxFileSize);
        const QString path = FElsewhere.filePath(QStringLiteral("Long.tac"));
        WriteFileBytes(path, bytes);

        TForm1 form;
        Open(form, path);
        if (!opens) {
            QCOMPARE(FErrors.size(), 1);
            QVERIFY2(FErrors[0].startsWith(QStringLiteral("Le fichier « ")) &&
                         FErrors[0].contains(QStringLiteral("1048576 octets")),
                     qPrintable(FErrors[0]));
            QVERIFY(!form.ActiveTactic);
            return;
        }
        QCOMPARE(FErrors, QStringList());
        form.MenuEnregistrer->trigger();
        QCOMPARE(FErrors, QStringList());
        TTactic read(QStringLiteral("Long"));
        read.Import(FStorage + QStringLiteral("/Long.tac"));
        QCOMPARE(read.Commentaire(), tactic.Commentaire());
    }

    // A logout with a modified tactic: with leave to ask, the question; Annuler stops the logout and keeps
    // the tactic. Without leave, nothing is asked and nothing is dropped.
    void logoutAsksAboutUnsavedChanges() {
        TForm1 form;
        form.ShowTactic(std::make_unique<TTactic>(QStringLiteral("Soir")));
        EditName(form, QStringLiteral("Henry"));

        FAnswers = {QStringLiteral("Annuler")};
        QVERIFY(!form.CommitData(true));
        QCOMPARE(FAsked, QStringList{kUnsaved.arg(QStringLiteral("Soir"))});
        QVERIFY(form.Modified());

        FAsked.clear();
        QVERIFY(form.CommitData(false));
        QCOMPARE(FAsked, QStringList());
        QVERIFY(form.Modified());
        QCOMPARE(form.ActiveTactic->TabPlayer()[1].Titulaire(), QStringLiteral("Henry"));

        FAnswers = {QStringLiteral("Enregistrer")};
        QVERIFY(form.CommitData(true));
        QVERIFY(!form.Modified());
        QVERIFY(QFile::exists(FStorage + QStringLiteral("/Soir.tac")));
    }
};

QTEST_MAIN(TestNothingLost)
#include "TestNothingLost.moc"
