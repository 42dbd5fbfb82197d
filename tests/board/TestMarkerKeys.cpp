// The markers by keyboard and for screen readers: Tab moves through the shown markers, Space or Enter
// opens the player editor, a focus ring shows on screen and never in an exported picture, and each shown
// marker is a button named after what it shows.

#include "BoardFixture.h"

#include "board/BoardView.h"
#include "dialogs/ExportDialog.h"
#include "widgets/Application.h"
#include "widgets/ColourButton.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

class TestMarkerKeys : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    QStringList m_errors;
    std::unique_ptr<BoardWindow> m_form;
    BoardView* m_board = nullptr;

    BoardWindow& boardWindow() { return *m_form; }

    // Where the keyboard focus is: the number (1 to 11) of the marker that has it, or the control's name.
    QString focusPlace() {
        if (const PlayerMarkerItem* marker = m_board->focusedMarker())
            return QString::number(marker->slot() + 1);
        QWidget* focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QString();
    }

    void pressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QTest::keyClick(focus, Qt::Key(key), modifiers);
    }

    // The places the focus goes through with count presses of Tab (Shift+Tab backwards).
    QStringList walk(int count, bool backwards) {
        QStringList places;
        for (int k = 0; k < count; ++k) {
            pressKey(Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
            places << focusPlace();
        }
        return places;
    }

    QAccessibleInterface* boardState() { return QAccessible::queryAccessibleInterface(m_board); }

    // The tactic of every test: seven players, so markers 8 to 11 are hidden; 7 is "10 Mbappé" with two
    // substitutes.
    static std::unique_ptr<Tactic> seven() {
        auto tactic = std::make_unique<Tactic>(QStringLiteral("Clavier"), 7, FormationLines{3, 0, 2, 0, 1});
        Player& seven = tactic->players()[6];
        seven.setNumber(10);
        seven.setName(QStringLiteral("Mbappé"));
        seven.setSubstitute1(QStringLiteral("Coman"));
        seven.setSubstitute2(QStringLiteral("Dembélé"));
        return tactic;
    }

    // An export of the board as a PNG file, read back.
    QImage saveTo(const QString& name) {
        ExportDialog dialog;
        dialog.folderBox->setText(m_home.path());
        dialog.fileNameBox->setText(name);
        dialog.exportBoard();
        return QImage(m_home.path() + QStringLiteral("/") + name);
    }

private slots:
    void initTestCase() {
        useHome(m_home);
        setErrorReporter([this](const QString& text) { m_errors.append(text); });
    }

    void init() {
        m_errors.clear();
        m_form = std::make_unique<BoardWindow>();
        QVERIFY(sizePictureArea(boardWindow(), 800, 600));
        boardWindow().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&boardWindow()));
        m_board = boardWindow().boardView;
        QVERIFY(m_board);
        boardWindow().showTactic(seven());
        boardWindow().commentBox->setFocus();
    }

    void cleanup() {
        m_form.reset();
        QVERIFY(m_errors.isEmpty());
    }

    // Tab enters the board at marker 1 after the control before it and leaves it after the last shown marker;
    // Shift+Tab goes the other way.
    void tabMovesThroughTheShownMarkers() {
        QCOMPARE(walk(8, true), QStringList({"7", "6", "5", "4", "3", "2", "1", "goalkeeperColourButton"}));
        QCOMPARE(walk(8, false), QStringList({"1", "2", "3", "4", "5", "6", "7", "commentBox"}));

        // A screen reader follows the focus.
        walk(3, true);
        QCOMPARE(focusPlace(), QStringLiteral("5"));
        QAccessibleInterface* focused = boardState()->focusChild();
        QVERIFY(focused);
        QCOMPARE(focused, boardState()->child(4));
        QVERIFY(focused->state().focused);
        QVERIFY(!boardState()->child(3)->state().focused);
    }

    void hiddenMarkersTakeNoFocus() {
        walk(1, true);
        QCOMPARE(focusPlace(), QStringLiteral("7"));
        // Marker 7 goes: the focus stays on the board, on the last marker left.
        boardWindow().showTactic(
            std::make_unique<Tactic>(QStringLiteral("Cinq"), 5, FormationLines{2, 0, 1, 0, 1}));
        QCOMPARE(focusPlace(), QStringLiteral("5"));
        QCOMPARE(boardState()->childCount(), 5);
        // No marker at all: the focus moves on, and Tab passes the board by.
        boardWindow().closeTactic();
        QCOMPARE(focusPlace(), QStringLiteral("commentBox"));
        QCOMPARE(boardState()->childCount(), 0);
        walk(1, true);
        QCOMPARE(focusPlace(), QStringLiteral("goalkeeperColourButton"));
        QCOMPARE(walk(1, false), QStringList{"commentBox"});
    }

    void keyOnMarkerOpensTheEditor_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("opens");
        QTest::newRow("Space") << int(Qt::Key_Space) << true;
        QTest::newRow("Enter") << int(Qt::Key_Enter) << true;
        QTest::newRow("Return") << int(Qt::Key_Return) << true;
        QTest::newRow("A") << int(Qt::Key_A) << false;
    }

    void keyOnMarkerOpensTheEditor() {
        QFETCH(int, key);
        QFETCH(bool, opens);
        walk(1, true);
        pressKey(key);
        QCOMPARE(boardWindow().playerEditor->isVisible(), opens);
        if (!opens)
            return;
        QCOMPARE(boardWindow().activeSlot, 6);
        QCOMPARE(boardWindow().numberBox->text(), QStringLiteral("10"));
        QCOMPARE(boardWindow().nameBox->text(), QStringLiteral("Mbappé"));
        QCOMPARE(boardWindow().substitutesBox->toPlainText(), QStringLiteral("Coman\nDembélé"));
        // The focus stays on the marker.
        QCOMPARE(focusPlace(), QStringLiteral("7"));
    }

    void markersAreNamedButtons_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("poste only") << 0 << QStringList() << QStringLiteral("GB");
        QTest::newRow("number only") << 1 << QStringList() << QStringLiteral("1");
        QTest::newRow("name") << 1 << QStringList{"Lloris"} << QStringLiteral("1 Lloris");
        QTest::newRow("one substitute")
            << 16 << QStringList{"Maignan", "Areola"} << QStringLiteral("16 Maignan, remplaçant Areola");
        QTest::newRow("two substitutes") << 1 << QStringList{"Lloris", "Maignan", "Areola"}
                                         << QStringLiteral("1 Lloris, remplaçants Maignan, Areola");
        QTest::newRow("three substitutes")
            << 1 << QStringList{"Lloris", "Maignan", "Areola", "Mandanda"}
            << QStringLiteral("1 Lloris, remplaçants Maignan, Areola, Mandanda");
        // Without a starter no substitute shows, so none is named.
        QTest::newRow("substitute without starter") << 1 << QStringList{"", "Maignan"} << QStringLiteral("1");
    }

    // Every shown marker is a button named after its disc and tags, as they stand after each refresh.
    void markersAreNamedButtons() {
        QFETCH(int, number);
        QFETCH(QStringList, names);
        QFETCH(QString, spoken);
        Player& keeper = boardWindow().activeTactic->players()[0];
        if (number)
            keeper.setNumber(number);
        keeper.setName(names.value(0));
        keeper.setSubstitute1(names.value(1));
        keeper.setSubstitute2(names.value(2));
        keeper.setSubstitute3(names.value(3));
        boardWindow().refreshBoard();

        QAccessibleInterface* board = boardState();
        QCOMPARE(board->text(QAccessible::Name), QStringLiteral("Terrain"));
        QCOMPARE(board->childCount(), 7);
        for (int i = 0; i < 7; ++i) {
            QAccessibleInterface* marker = board->child(i);
            QVERIFY(marker);
            QCOMPARE(marker->role(), QAccessible::Button);
            QCOMPARE(marker->parent(), board);
            QCOMPARE(board->indexOfChild(marker), i);
        }
        QCOMPARE(board->child(0)->text(QAccessible::Name), spoken);
        QCOMPARE(board->child(6)->text(QAccessible::Name),
                 QStringLiteral("10 Mbappé, remplaçants Coman, Dembélé"));
        // The button lies where the disc is drawn.
        const QRectF disc = boardWindow().markers[0]->sceneDiscRect();
        QVERIFY(board->child(0)->rect().contains(m_board->mapToGlobal(disc.center().toPoint())));
        QCOMPARE(board->child(0)->rect().size(), disc.toAlignedRect().size());
    }

    // "Modifier" in the player editor renames the button.
    void editorRenamesTheButton() {
        boardWindow().markerClicked(7);
        boardWindow().nameBox->setText(QStringLiteral("Griezmann"));
        boardWindow().substitutesBox->setPlainText(QStringLiteral("Thuram"));
        QTest::mouseClick(boardWindow().applyPlayerButton, Qt::LeftButton);
        QCOMPARE(boardState()->child(6)->text(QAccessible::Name),
                 QStringLiteral("10 Griezmann, remplaçant Thuram"));
        boardWindow().nameBox->clear();
        QTest::mouseClick(boardWindow().applyPlayerButton, Qt::LeftButton);
        QCOMPARE(boardState()->child(6)->text(QAccessible::Name), QStringLiteral("10"));
    }

    // What screen readers are told follows the buttons' names: a player renamed renames the button, a new
    // colour renames none, two players renamed at once rename their two buttons and no other.
    void readersAreToldOfRenamedButtons() {
        QVERIFY(boardState());
        const auto told = [this](int marker) {
            for (const auto& [stop, name] : m_board->toldNames())
                if (stop == boardWindow().markers[marker])
                    return name;
            return QStringLiteral("(none)");
        };
        const auto settle = [] {
            for (int round = 0; round < 3; ++round)
                QApplication::processEvents();
        };
        const std::span<Player> players = boardWindow().activeTactic->players();
        players[6].setName(QStringLiteral("Griezmann"));
        boardWindow().refreshBoard();
        settle();
        QCOMPARE(told(6), QStringLiteral("10 Griezmann, remplaçants Coman, Dembélé"));
        boardWindow().applyColour(1, QStringLiteral("112233"));
        settle();
        QCOMPARE(told(6), QStringLiteral("10 Griezmann, remplaçants Coman, Dembélé"));
        players[0].setName(QStringLiteral("Lloris"));
        players[6].setName(QStringLiteral("Mbappé"));
        players[6].setSubstitute2(QString());
        boardWindow().refreshBoard();
        settle();
        QCOMPARE(told(0), boardState()->child(0)->text(QAccessible::Name));
        QVERIFY(told(0).contains(QStringLiteral("Lloris")));
        QCOMPARE(told(6), QStringLiteral("10 Mbappé, remplaçant Coman"));
        for (int i = 1; i < 6; ++i)
            QCOMPARE(told(i), boardState()->child(i)->text(QAccessible::Name));
        QCOMPARE(m_board->toldNames().size(), size_t(7));
    }

    // The press action does what a click does.
    void accessibleActions() {
        QAccessibleActionInterface* actions = boardState()->child(3)->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        actions->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(boardWindow().playerEditor->isVisible());
        QCOMPARE(boardWindow().activeSlot, 3);
        QCOMPARE(boardWindow().positionBox->text(), boardWindow().markers[3]->layout().discText);

        // A screen reader can also move the keyboard focus onto a marker.
        boardState()->child(2)->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
        QCOMPARE(focusPlace(), QStringLiteral("3"));
        QVERIFY(boardState()->child(2)->state().focused);
    }

    // The ring around the focused marker shows on screen, and an export made meanwhile is the same picture
    // as one made without the focus on the board.
    void focusRingOnScreenOnly() {
        const QRect around = m_board->rect().intersected(
            boardWindow().markers[0]->sceneDiscRect().adjusted(-8, -8, 8, 8).toAlignedRect());
        const QColor highlight = m_board->palette().color(QPalette::Highlight);
        const auto ringOnScreen = [&] {
            const QRect global(m_board->mapToGlobal(around.topLeft()), around.size());
            const QImage screen = boardWindow().screen()->grabWindow(0).toImage().copy(global);
            int count = 0;
            for (int y = 0; y < screen.height(); ++y)
                for (int x = 0; x < screen.width(); ++x)
                    count += screen.pixelColor(x, y) == highlight;
            return count;
        };
        // The comment memo, in the exported area, shows whether it has the focus: it has not, either time.
        boardWindow().goalkeeperColourButton->setFocus();
        QTRY_COMPARE(ringOnScreen(), 0);
        const QImage without = saveTo(QStringLiteral("sans.png"));
        QVERIFY(!without.isNull());

        QCOMPARE(walk(1, false), QStringList{"1"});
        QTRY_VERIFY(ringOnScreen() > 20);
        const QImage with = saveTo(QStringLiteral("avec.png"));
        QCOMPARE(focusPlace(), QStringLiteral("1"));
        QCOMPARE(with, without);
    }
};

QTEST_MAIN(TestMarkerKeys)
#include "TestMarkerKeys.moc"
