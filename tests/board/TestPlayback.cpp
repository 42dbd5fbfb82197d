// Playing the phases on the board: the markers at given moments where the motion rule puts them, to the
// pixel; the ways it stops and the phase it leaves on display; nothing in the tactic changing meanwhile.

#include "BoardFixture.h"
#include "PlaybackFixture.h"

#include "board/BallItem.h"
#include "board/BoardPlayback.h"
#include "board/BoardView.h"
#include "model/Motion.h"

#include <QAction>
#include <QToolButton>
#include <QUndoStack>

class TestPlayback : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    QStringList m_errors;
    std::unique_ptr<BoardWindow> m_form;
    double m_now = 100;

    BoardWindow& form() { return *m_form; }

private slots:
    void initTestCase() {
        useHome(m_home);
        setErrorReporter([this](const QString& text) { m_errors.append(text); });
        answerGoOnWithoutSaving();
    }

    void init() {
        m_errors.clear();
        m_form = std::make_unique<BoardWindow>();
        QVERIFY(sizePictureArea(form(), 700, 600));
        form().playback->clock = [this] { return m_now; };
        showThreePhases(form(), QStringLiteral("Lecture"), true);
    }

    void cleanup() {
        m_form.reset();
        QCOMPARE(m_errors, QStringList());
    }

    // At each moment asked, every marker stands where the motion rule puts it, to the pixel, at each speed.
    void placesAtGivenMoments_data() {
        QTest::addColumn<double>("speed");
        QTest::newRow("1×") << 1.0;
        QTest::newRow("2×") << 2.0;
        QTest::newRow("0,5×") << 0.5;
    }

    void placesAtGivenMoments() {
        QFETCH(double, speed);
        form().playback->setSpeed(speed);
        const double start = m_now;
        const std::vector<Phase> phases = form().activeTactic->phases();
        form().playback->playAction->trigger();
        QVERIFY(form().playback->isPlaying());
        for (const double seconds : {0.0, 0.13, 0.5, 0.87, 1.0, 1.42, 1.99}) {
            m_now = start + seconds / speed;
            form().playback->showFrame();
            const MotionFrame frame = frameAt(phases, 0, seconds, 1.0);
            QCOMPARE(form().currentPhase, frame.phase);
            const QRect pitch = form().pitchFrame();
            for (std::size_t i = 0; i < 7; ++i) {
                PlayerMarkerItem* marker = form().markers[i];
                QCOMPARE(marker->pos(), markerCorner(pitch, frame.ours[i].x, frame.ours[i].y,
                                                     marker->layout().markerSize.width()));
            }
            QCOMPARE(form().ballMarker->pos(), markerCorner(pitch, frame.ball->x, frame.ball->y,
                                                            form().ballMarker->layout().markerSize.width()));
        }
        // The run takes the player off the straight line between his two places.
        m_now = start + 0.5 / speed;
        form().playback->showFrame();
        const QRect pitch = form().pitchFrame();
        const PitchPlace a = phases[0].ours[2];
        const PitchPlace b = phases[1].ours[2];
        const QPointF straight(pitch.x() + pitch.width() * (a.xPercent + b.xPercent) / 200.0,
                               pitch.y() + pitch.height() * (a.yPercent + b.yPercent) / 200.0);
        QVERIFY(QLineF(form().markers[2]->sceneDiscRect().center(), straight).length() > 20);
        // Past the end: stopped on the last phase, the markers at its places.
        m_now = start + 2.5 / speed;
        form().playback->showFrame();
        QVERIFY(!form().playback->isPlaying());
        QCOMPARE(form().currentPhase, 2);
        QCOMPARE(placeInFrame(form().markers[5]->sceneDiscRect().center(), form().pitchFrame()),
                 (PitchPlace{50, 10}));
    }

    // Escape, a click on the board and the play button each stop on the phase the step started from; while
    // it plays, moves, Annuler and the Phases commands change nothing.
    void stopsAndChangesNothing_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Échap") << "escape";
        QTest::newRow("clic sur le terrain") << "click";
        QTest::newRow("bouton") << "button";
    }

    void stopsAndChangesNothing() {
        QFETCH(QString, how);
        const QByteArray before = form().activeTactic->unlimitedFileBytes();
        const int steps = form().undoStack->count();
        const double start = m_now;
        form().playback->playAction->trigger();
        m_now = start + 1.3;
        form().playback->showFrame();
        form().markerNudged(3, 5, 0);
        form().undoAction->trigger();
        form().addPhaseAction->trigger();
        form().boardView->setFocus();
        QTest::keyClick(form().boardView, Qt::Key_Right);
        QVERIFY(form().playback->isPlaying());
        QCOMPARE(form().activeTactic->unlimitedFileBytes(), before);
        QCOMPARE(form().undoStack->count(), steps);

        if (how == "escape")
            QTest::keyClick(form().boardView, Qt::Key_Escape);
        else if (how == "click")
            QTest::mouseClick(form().boardView->viewport(), Qt::LeftButton, {}, QPoint(30, 30));
        else
            QTest::mouseClick(form().playback->playButton, Qt::LeftButton);
        QVERIFY(!form().playback->isPlaying());
        QCOMPARE(form().currentPhase, 1);
        QCOMPARE(form().boardView->QWidget::accessibleName(),
                 QStringLiteral("Terrain, Pressing (phase 2 sur 3)"));
        // The markers stand at the places of that phase again, and changes are taken again.
        QCOMPARE(placeInFrame(form().markers[5]->sceneDiscRect().center(), form().pitchFrame()),
                 (PitchPlace{70, 20}));
        QVERIFY(form().addPhaseAction->isEnabled() && form().undoAction->isEnabled());
        form().markerNudged(3, 5, 0);
        QCOMPARE(form().undoStack->count(), steps + 1);
    }
};

QTEST_MAIN(TestPlayback)
#include "TestPlayback.moc"
