// The ball, a colour typed as #RRGGBB, the colours' opacity and the goalkeeper's shirt: what the coach sees,
// the steps of the history, and the file that brings them back.

#include "BoardFixture.h"

#include "board/BallItem.h"
#include "widgets/ColourButton.h"
#include "widgets/ColourPicker.h"

#include <QAccessible>
#include <QAction>
#include <QLineEdit>
#include <QUndoStack>

class TestBallAndColours : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    QString m_storage;
    QStringList m_errors;

    static std::unique_ptr<Tactic> sevenPlayers(const QString& name) {
        return std::make_unique<Tactic>(name, 7, FormationLines{2, 0, 2, 0, 2});
    }

    // The board point of a place in percent of the pitch frame.
    static QPointF framePoint(const BoardWindow& form, int x, int y) {
        const QRect frame = form.pitchFrame();
        return QPointF(frame.x() + frame.width() * x / 100.0, frame.y() + frame.height() * y / 100.0);
    }

    static bool near(QPointF a, QPointF b) { return qAbs(a.x() - b.x()) <= 1 && qAbs(a.y() - b.y()) <= 1; }

    static QImage boardPicture(BoardWindow& form) { return form.boardView->grab().toImage(); }

private slots:
    void initTestCase() {
        m_storage = useHome(m_home);
        setErrorReporter([this](const QString& text) { m_errors.append(text); });
        answerGoOnWithoutSaving();
    }

    void init() { m_errors.clear(); }

    // Edition › Ballon puts the ball on the centre spot, above the players; the arrow keys and a drag move
    // it; each is a step of the history, and Annuler takes them back one by one.
    void theBallIsShownMovedAndTakenBack() {
        BoardWindow form;
        QVERIFY(sizePictureArea(form, 700, 600));
        QVERIFY(!form.ballAction->isEnabled());
        form.showTactic(sevenPlayers(QStringLiteral("Ballon")));
        QVERIFY(form.ballAction->isEnabled() && !form.ballAction->isChecked());
        QVERIFY(!form.ballMarker->isVisible());

        form.ballAction->trigger();
        QVERIFY(form.ballMarker->isVisible() && form.ballAction->isChecked());
        QVERIFY(near(form.ballMarker->sceneDiscRect().center(), framePoint(form, 50, 50)));
        QCOMPARE(form.undoAction->text(), QStringLiteral("&Annuler l'ajout du ballon"));
        QVERIFY(form.isModified());
        for (PlayerMarkerItem* marker : form.markers)
            QVERIFY(form.ballMarker->zValue() > marker->zValue());

        // Tab reaches the ball after the seven players; a screen reader names it with its place.
        form.boardView->setFocus();
        form.boardView->focusMarker(form.markers[6]);
        QTest::keyClick(form.boardView, Qt::Key_Tab);
        QCOMPARE(form.boardView->focusedMarker(), form.ballMarker);
        QAccessibleInterface* board = QAccessible::queryAccessibleInterface(form.boardView);
        QAccessibleInterface* ball = board->child(board->childCount() - 1);
        QCOMPARE(ball->text(QAccessible::Name), QStringLiteral("Ballon"));
        QCOMPARE(ball->text(QAccessible::Description),
                 QStringLiteral("à 50 % de la largeur, 50 % de la hauteur"));

        // Three presses of → are one step.
        for (int press = 0; press < 3; ++press)
            QTest::keyClick(form.boardView, Qt::Key_Right);
        QCOMPARE(form.activeTactic->additions().ball, (PitchPlace{53, 50}));
        QCOMPARE(form.undoAction->text(), QStringLiteral("&Annuler le déplacement du ballon"));

        const QPoint press = form.ballMarker->sceneDiscRect().center().toPoint();
        const QPoint drop = framePoint(form, 30, 70).toPoint();
        QTest::mousePress(form.boardView->viewport(), Qt::LeftButton, {}, press);
        QTest::mouseMove(form.boardView->viewport(), press + (drop - press) / 2);
        QTest::mouseMove(form.boardView->viewport(), drop);
        QTest::mouseRelease(form.boardView->viewport(), Qt::LeftButton, {}, drop);
        QCOMPARE(form.activeTactic->additions().ball, (PitchPlace{30, 70}));
        QVERIFY(!form.playerEditor->isVisible());

        form.undoStack->undo();
        QCOMPARE(form.activeTactic->additions().ball, (PitchPlace{53, 50}));
        form.undoStack->undo();
        QCOMPARE(form.activeTactic->additions().ball, (PitchPlace{50, 50}));
        form.undoStack->undo();
        QVERIFY(!form.activeTactic->additions().ball && !form.ballMarker->isVisible());
        QVERIFY(!form.isModified());
        form.undoStack->redo();
        QVERIFY(form.ballMarker->isVisible());
        form.ballAction->trigger();
        QCOMPARE(form.undoAction->text(), QStringLiteral("&Annuler le retrait du ballon"));
        QVERIFY(!form.ballMarker->isVisible());
        QVERIFY(m_errors.isEmpty());
    }

    // A colour typed in the code box goes to the open picker and keeps its opacity; anything but #RRGGBB is
    // refused with a message and changes nothing.
    void aColourIsTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("refused");
        QTest::newRow("with #") << "#7A263A"
                                << "7A263A" << false;
        QTest::newRow("without #, lower case") << "7a263a"
                                               << "7A263A" << false;
        QTest::newRow("spaces around") << "  #00FF80 "
                                       << "00FF80" << false;
        QTest::newRow("five digits") << "#7A263"
                                     << "FF0000" << true;
        QTest::newRow("not hexadecimal") << "#7A263G"
                                         << "FF0000" << true;
        QTest::newRow("a name") << "rouge"
                                << "FF0000" << true;
    }

    void aColourIsTyped() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(bool, refused);
        BoardWindow form;
        QVERIFY(sizePictureArea(form, 700, 600));
        form.showTactic(sevenPlayers(QStringLiteral("Couleur")));
        form.fillColourPicker->setColour(qRgba(0xFF, 0, 0, 0xC0));
        form.showColourPicker(1);
        QVERIFY(form.colourCodeBox->isVisible());
        QCOMPARE(form.colourCodeBox->text(), QStringLiteral("#FF0000"));
        form.colourCodeBox->setText(typed);
        QTest::keyClick(form.colourCodeBox, Qt::Key_Return);
        QCOMPARE(form.activeTactic->colours()[0], stored);
        QCOMPARE(form.activeTactic->additions().opacities[0], 0xC0);
        QCOMPARE(qAlpha(form.markers[2]->discFill().rgba()), 0xC0);
        QCOMPARE(m_errors, refused ? QStringList{QStringLiteral(
                                         "Entrez une couleur sous la forme #RRGGBB, par exemple #7A263A.")}
                                   : QStringList());
        form.hideColourPickers();
        QVERIFY(!form.colourCodeBox->isVisible());
    }

    // The goalkeeper (poste GB) wears his own colour, by default the team's fill; a player given the poste GB
    // wears it too. Each change is a step whose Annuler names it.
    void theGoalkeeperWearsHisOwnColour() {
        BoardWindow form;
        QVERIFY(sizePictureArea(form, 700, 600));
        form.showTactic(sevenPlayers(QStringLiteral("Gardien")));
        QCOMPARE(form.goalkeeperColourButton->colours(), form.fillColourButton->colours());
        form.goalkeeperColourPicker->setColour(qRgb(0x20, 0xA0, 0x20));
        QCOMPARE(form.markers[0]->discFill().rgba(), qRgb(0x20, 0xA0, 0x20));
        QCOMPARE(form.markers[1]->discFill().rgba(), qRgb(0xFF, 0, 0));
        QCOMPARE(form.undoAction->text(),
                 QStringLiteral("&Annuler la modification de la couleur du gardien"));
        QCOMPARE(form.activeTactic->additions().goalkeeperFill, std::optional<QRgb>(qRgb(0x20, 0xA0, 0x20)));

        // The team's fill changes every outfield disc, not the goalkeeper's.
        form.fillColourPicker->setColour(qRgb(0, 0, 0x80));
        QCOMPARE(form.markers[0]->discFill().rgba(), qRgb(0x20, 0xA0, 0x20));
        QCOMPARE(form.markers[3]->discFill().rgba(), qRgb(0, 0, 0x80));

        form.markerClicked(4);
        form.positionBox->setText(QStringLiteral("GB"));
        form.applyPlayerEdits();
        QCOMPARE(form.markers[3]->discFill().rgba(), qRgb(0x20, 0xA0, 0x20));
        form.undoStack->undo();
        QCOMPARE(form.markers[3]->discFill().rgba(), qRgb(0, 0, 0x80));
        form.undoStack->undo();
        form.undoStack->undo();
        QVERIFY(!form.activeTactic->additions().goalkeeperFill);
        QCOMPARE(form.markers[0]->discFill().rgba(), qRgb(0xFF, 0, 0));
        QVERIFY(!form.isModified());
        QVERIFY(m_errors.isEmpty());
    }

    // A tactic with a ball, a typed colour, an opacity and a goalkeeper colour is saved; the lines before the
    // NUL are those of the same tactic without them; it reopens and is drawn identically.
    void theAdditionsSaveReopenAndDrawTheSame() {
        const QString name = QStringLiteral("Complet");
        BoardWindow first;
        QVERIFY(sizePictureArea(first, 700, 600));
        first.showTactic(sevenPlayers(name));
        first.ballAction->trigger();
        QTest::keyClick(first.boardView, Qt::Key_Up);
        first.showColourPicker(1);
        first.colourCodeBox->setText(QStringLiteral("#7A263A"));
        QTest::keyClick(first.colourCodeBox, Qt::Key_Return);
        first.outlineColourPicker->setColour(qRgba(0, 0, 0, 0x60));
        first.goalkeeperColourPicker->setColour(qRgba(0xFF, 0xD7, 0, 0xE0));
        first.hideColourPickers();
        first.saveAction->trigger();
        QVERIFY(!first.isModified());
        QVERIFY(m_errors.isEmpty());

        const QString path = m_storage + u'/' + name + QStringLiteral(".tac");
        const QByteArray bytes = fileBytes(path);
        QCOMPARE(bytes.count('\0'), 1);
        Tactic plain = *first.activeTactic;
        plain.setAdditions({});
        QCOMPARE(bytes.left(bytes.indexOf('\0')), plain.fileBytes());
        QVERIFY(bytes.mid(bytes.indexOf('\0') + 1).startsWith("{"));

        BoardWindow second;
        QVERIFY(sizePictureArea(second, 700, 600));
        second.openTacticFile(path);
        QVERIFY(m_errors.isEmpty());
        QVERIFY(second.activeTactic->sameContent(*first.activeTactic));
        QVERIFY(second.ballMarker->isVisible() && second.ballAction->isChecked());
        QVERIFY(!second.isModified());
        QCOMPARE(boardPicture(second), boardPicture(first));
        QCOMPARE(second.markers[0]->discFill().rgba(), qRgba(0xFF, 0xD7, 0, 0xE0));
        QCOMPARE(second.markers[1]->discOutline().rgba(), qRgba(0, 0, 0, 0x60));
    }

    // A damaged block: the players open, and one message says what was not read before the coach can save
    // over it.
    void aDamagedBlockOpensWithAMessage() {
        Tactic tactic(QStringLiteral("Abime"));
        const QString path = m_storage + QStringLiteral("/Abime.tac");
        writeFileBytes(path, tactic.fileBytes() + QByteArray("\0{\"kalvorin\": 1, \"ball\": ", 26));
        BoardWindow form;
        QVERIFY(sizePictureArea(form, 700, 600));
        form.openTacticFile(path);
        QVERIFY(form.activeTactic);
        QCOMPARE(form.activeTactic->playerCount(), 11);
        QCOMPARE(m_errors.size(), 1);
        QVERIFY2(m_errors[0].startsWith(QStringLiteral("Le fichier « ") + path +
                                        QStringLiteral(" » contient des ajouts de Kalvorin qui n'ont pas pu "
                                                       "être lus : le bloc des ajouts, endommagé")),
                 qPrintable(m_errors[0]));
        QVERIFY(!form.ballMarker->isVisible());
    }
};

QTEST_MAIN(TestBallAndColours)
#include "TestBallAndColours.moc"
