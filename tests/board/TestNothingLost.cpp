// A coach's work is not lost through the paths between the questions: Nouveau asks about replacing a stored
// tactic once the answer to the unsaved-changes question has been saved; Enregistrer replaces without a word
// only the tactic's own file; the comment memo gives back every character of the comment; a file that opens
// can be saved again; a logout asks about unsaved changes when it may.

#include "BoardFixture.h"
#include "ModelFixture.h"

#include "dialogs/NewTacticDialog.h"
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

    QTemporaryDir m_home;
    QTemporaryDir m_elsewhere;
    QString m_storage;
    QStringList m_errors;
    QString m_chosen;
    QStringList m_asked;
    // The captions that answer the questions, in the order they come; an unlisted question gets its last
    // button.
    QStringList m_answers;

    void openTacticWindow(BoardWindow& form, const QString& path) {
        m_chosen = path;
        form.openAction->trigger();
    }

    // A player's name changed through the editor, marking the tactic modified.
    static void editName(BoardWindow& form, const QString& name) {
        form.markerClicked(2);
        form.nameBox->setText(name);
        form.applyPlayerButton->click();
    }

private slots:
    void initTestCase() {
        QVERIFY(m_home.isValid() && m_elsewhere.isValid());
        m_storage = useHome(m_home);
        setErrorReporter([this](const QString& text) { m_errors.append(text); });
        setQuestionAnswerer([this](const QString& text, const QStringList& buttons) {
            m_asked.append(text);
            const qsizetype chosen = m_answers.isEmpty() ? -1 : buttons.indexOf(m_answers.takeFirst());
            return chosen >= 0 ? int(chosen) : int(buttons.size() - 1);
        });
        BoardWindow::openDialog = [this](QWidget*, const QString&) { return m_chosen; };
    }

    void init() {
        m_errors.clear();
        m_asked.clear();
        m_answers.clear();
        for (const QString& name : QDir(m_storage).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(m_storage + u'/' + name);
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
        const QString elsewhere = m_elsewhere.filePath(QStringLiteral("X.tac"));
        QFile::remove(elsewhere);
        QVERIFY(QFile::copy(kFixtures + "/FivePlayers.tac", elsewhere));
        BoardWindow form;
        NewTacticDialog nouveau;
        form.newTacticDialog = &nouveau;
        openTacticWindow(form, elsewhere);
        editName(form, QStringLiteral("Zidane"));
        QVERIFY(form.isModified());

        m_answers = {QStringLiteral("Enregistrer"), replaceAnswer};
        form.newAction->trigger();
        const QStringList texts{"5", "2", "0", "1", "0", "1", "X"};
        const QList<QLineEdit*> boxes{nouveau.playerCountBox,
                                      nouveau.defendersBox,
                                      nouveau.defensiveMidfieldersBox,
                                      nouveau.midfieldersBox,
                                      nouveau.attackingMidfieldersBox,
                                      nouveau.attackersBox,
                                      nouveau.tacticNameBox};
        for (int i = 0; i < boxes.size(); ++i)
            boxes[i]->setText(texts[i]);
        nouveau.okButton->click();

        const QString stored = m_storage + QStringLiteral("/X.tac");
        QCOMPARE(m_errors, QStringList());
        QCOMPARE(m_asked,
                 (QStringList{kUnsaved.arg(QStringLiteral("X")),
                              QStringLiteral("Une tactique « X » existe déjà. Voulez-vous la remplacer ?")}));
        Tactic read(QStringLiteral("X"));
        read.load(stored);
        if (replaceAnswer == u"Annuler") {
            QCOMPARE(read.players()[1].name(), QStringLiteral("Zidane"));
            QVERIFY(nouveau.isVisible());
            QCOMPARE(form.activeTactic->players()[1].name(), QStringLiteral("Zidane"));
            QVERIFY(!form.isModified());
        } else {
            QCOMPARE(read.players()[1].name(), QString());
            QVERIFY(!nouveau.isVisible());
        }
    }

    // A tactic opened from another folder whose name is that of a different stored tactic: Enregistrer
    // asks before it replaces the stored one; once the coach has said Remplacer, the stored file is the
    // tactic's own and later saves ask nothing. The file it was opened from is its own from the start.
    void saveReplacesOnlyItsOwnFileWithoutAsking() {
        const QString stored = m_storage + QStringLiteral("/Meme.tac");
        Tactic other(QStringLiteral("Meme"));
        other.players()[3].setName(QStringLiteral("Autre équipe"));
        other.save();
        const QByteArray otherBytes = fileBytes(stored);
        const QString elsewhere = m_elsewhere.filePath(QStringLiteral("Meme.tac"));
        QFile::remove(elsewhere);
        QVERIFY(QFile::copy(kFixtures + "/FivePlayers.tac", elsewhere));

        BoardWindow form;
        openTacticWindow(form, elsewhere);
        editName(form, QStringLiteral("Pirès"));
        const QString question =
            QStringLiteral("Le fichier « %1 » existe déjà. Voulez-vous le remplacer ?").arg(stored);

        m_answers = {QStringLiteral("Annuler")};
        QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(m_asked, QStringList{question});
        QCOMPARE(fileBytes(stored), otherBytes);
        QVERIFY(form.isModified());

        // Enregistrer answered to the unsaved-changes question, then Annuler: nothing is dropped.
        m_asked.clear();
        m_answers = {QStringLiteral("Enregistrer"), QStringLiteral("Annuler")};
        form.closeTactic();
        QCOMPARE(m_asked, (QStringList{kUnsaved.arg(QStringLiteral("Meme")), question}));
        QVERIFY(form.activeTactic);
        QCOMPARE(fileBytes(stored), otherBytes);

        m_asked.clear();
        m_answers = {QStringLiteral("Remplacer")};
        form.saveAction->trigger();
        QCOMPARE(m_asked, QStringList{question});
        Tactic read(QStringLiteral("Meme"));
        read.load(stored);
        QCOMPARE(read.players()[1].name(), QStringLiteral("Pirès"));

        m_asked.clear();
        editName(form, QStringLiteral("Wiltord"));
        form.saveAction->trigger();
        QCOMPARE(m_asked, QStringList());
        read.load(stored);
        QCOMPARE(read.players()[1].name(), QStringLiteral("Wiltord"));
        QCOMPARE(m_errors, QStringList());
    }

    // The comment's characters go through the memo unchanged: typing one letter changes only that letter
    // of the saved file. A refresh leaves the memo, its cursor and its undo history as they are.
    void commentCharactersKeptWhileTyping() {
        BoardWindow form;
        auto tactic = std::make_unique<Tactic>(QStringLiteral("Score"));
        const QStringList comment{QStringLiteral("Score\u00A0: 2"), QStringLiteral("a\u2028b"),
                                  QStringLiteral("c\u2029d"), QString(), QStringLiteral("fin")};
        tactic->setComment(comment);
        form.showTactic(std::move(tactic));
        QVERIFY(sizePictureArea(form, 800, 600));
        QCOMPARE(boxLines(form.commentBox), comment);

        form.commentBox->setFocus();
        form.commentBox->moveCursor(QTextCursor::End);
        QTest::keyClicks(form.commentBox, "!");
        QStringList typed = comment;
        typed.back() += u'!';
        QCOMPARE(form.activeTactic->comment(), typed);

        const int cursor = form.commentBox->textCursor().position();
        QVERIFY(sizePictureArea(form, 900, 650));
        QCOMPARE(form.commentBox->textCursor().position(), cursor);
        QVERIFY(form.commentBox->document()->isUndoAvailable());

        QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
        Tactic read(QStringLiteral("Score"));
        read.load(m_storage + QStringLiteral("/Score.tac"));
        QCOMPARE(read.comment(), typed);
        QCOMPARE(m_errors, QStringList());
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
        Tactic tactic(QStringLiteral("Long"));
        tactic.setComment({QString(characters, QChar(0x6C49))});
        QStringList lines = tactic.toLines();
        QByteArray bytes("\xFF\xFE");
        const QString text = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
        bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        QVERIFY(bytes.size() < Tactic::kMaxFileBytes);
        const QString path = m_elsewhere.filePath(QStringLiteral("Long.tac"));
        writeFileBytes(path, bytes);

        BoardWindow form;
        openTacticWindow(form, path);
        if (!opens) {
            QCOMPARE(m_errors.size(), 1);
            QVERIFY2(m_errors[0].startsWith(QStringLiteral("Le fichier « ")) &&
                         m_errors[0].contains(QStringLiteral("1048576 octets")),
                     qPrintable(m_errors[0]));
            QVERIFY(!form.activeTactic);
            return;
        }
        QCOMPARE(m_errors, QStringList());
        form.saveAction->trigger();
        QCOMPARE(m_errors, QStringList());
        Tactic read(QStringLiteral("Long"));
        read.load(m_storage + QStringLiteral("/Long.tac"));
        QCOMPARE(read.comment(), tactic.comment());
    }

    // A logout with a modified tactic: with leave to ask, the question; Annuler stops the logout and keeps
    // the tactic. Without leave, nothing is asked and nothing is dropped.
    void logoutAsksAboutUnsavedChanges() {
        BoardWindow form;
        form.showTactic(std::make_unique<Tactic>(QStringLiteral("Soir")));
        editName(form, QStringLiteral("Henry"));

        m_answers = {QStringLiteral("Annuler")};
        QVERIFY(!form.commitData(true));
        QCOMPARE(m_asked, QStringList{kUnsaved.arg(QStringLiteral("Soir"))});
        QVERIFY(form.isModified());

        m_asked.clear();
        QVERIFY(form.commitData(false));
        QCOMPARE(m_asked, QStringList());
        QVERIFY(form.isModified());
        QCOMPARE(form.activeTactic->players()[1].name(), QStringLiteral("Henry"));

        m_answers = {QStringLiteral("Enregistrer")};
        QVERIFY(form.commitData(true));
        QVERIFY(!form.isModified());
        QVERIFY(QFile::exists(m_storage + QStringLiteral("/Soir.tac")));
    }
};

QTEST_MAIN(TestNothingLost)
#include "TestNothingLost.moc"
