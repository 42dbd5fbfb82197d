// The markers by keyboard and for screen readers: Tab moves through the shown markers, Space or Enter
// opens the player editor, a focus ring shows on screen and never in an exported picture, and each shown
// marker is a button named after what it shows.

#include "BoardFixture.h"

#include "dialogs/ExportToPicture.h"
#include "widgets/Application.h"
#include "widgets/ColorButton.h"
#include "board/BoardView.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

class TestMarkerKeys : public QObject {
    Q_OBJECT

    QTemporaryDir FHome;
    QStringList FErrors;
    std::unique_ptr<TForm1> FForm;
    BoardView* FBoard = nullptr;

    TForm1& Form() { return *FForm; }

    // Where the keyboard focus is: the number (1 to 11) of the marker that has it, or the control's name.
    QString FocusPlace() {
        if (const PlayerMarkerItem* marker = FBoard->focusedMarker())
            return QString::number(marker->slot() + 1);
        QWidget* focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QString();
    }

    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QTest::keyClick(focus, Qt::Key(key), modifiers);
    }

    // The places the focus goes through with count presses of Tab (Shift+Tab backwards).
    QStringList Walk(int count, bool backwards) {
        QStringList places;
        for (int k = 0; k < count; ++k) {
            Key(Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
            places << FocusPlace();
        }
        return places;
    }

    QAccessibleInterface* Board() { return QAccessible::queryAccessibleInterface(FBoard); }

    // The tactic of every test: seven players, so markers 8 to 11 are hidden; 7 is "10 Mbappé" with two
    // substitutes.
    static std::unique_ptr<TTactic> Seven() {
        auto tactic = std::make_unique<TTactic>(QStringLiteral("Clavier"), 7, PPostes{3, 0, 2, 0, 1});
        TPlayer& seven = tactic->TabPlayer()[6];
        seven.SetNumero(10);
        seven.SetTitulaire(QStringLiteral("Mbappé"));
        seven.SetRemp1(QStringLiteral("Coman"));
        seven.SetRemp2(QStringLiteral("Dembélé"));
        return tactic;
    }

    // An export of the board as a PNG file, read back.
    QImage Export(const QString& name) {
        TForm4 dialog;
        dialog.EditNomDossier->setText(FHome.path());
        dialog.EditNomFichier->setText(name);
        dialog.ButtonExporterClick();
        return QImage(FHome.path() + QStringLiteral("/") + name);
    }

private slots:
    void initTestCase() {
        UseHome(FHome);
        SetErrorReporter([this](const QString& text) { FErrors.append(text); });
    }

    void init() {
        FErrors.clear();
        FForm = std::make_unique<TForm1>();
        QVERIFY(SizePictureArea(Form(), 800, 600));
        Form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Form()));
        FBoard = Form().boardView;
        QVERIFY(FBoard);
        Form().ShowTactic(Seven());
        Form().Memo2->setFocus();
    }

    void cleanup() {
        FForm.reset();
        QVERIFY(FErrors.isEmpty());
    }

    // Tab enters the board at marker 1 after the control before it and leaves it after the last shown marker;
    // Shift+Tab goes the other way.
    void tabMovesThroughTheShownMarkers() {
        QCOMPARE(Walk(8, true), QStringList({"7", "6", "5", "4", "3", "2", "1", "ColorButton3"}));
        QCOMPARE(Walk(8, false), QStringList({"1", "2", "3", "4", "5", "6", "7", "Memo2"}));

        // A screen reader follows the focus.
        Walk(3, true);
        QCOMPARE(FocusPlace(), QStringLiteral("5"));
        QAccessibleInterface* focused = Board()->focusChild();
        QVERIFY(focused);
        QCOMPARE(focused, Board()->child(4));
        QVERIFY(focused->state().focused);
        QVERIFY(!Board()->child(3)->state().focused);
    }

    void hiddenMarkersTakeNoFocus() {
        Walk(1, true);
        QCOMPARE(FocusPlace(), QStringLiteral("7"));
        // Marker 7 goes: the focus stays on the board, on the last marker left.
        Form().ShowTactic(std::make_unique<TTactic>(QStringLiteral("Cinq"), 5, PPostes{2, 0, 1, 0, 1}));
        QCOMPARE(FocusPlace(), QStringLiteral("5"));
        QCOMPARE(Board()->childCount(), 5);
        // No marker at all: the focus moves on, and Tab passes the board by.
        Form().MenuFermerClick();
        QCOMPARE(FocusPlace(), QStringLiteral("Memo2"));
        QCOMPARE(Board()->childCount(), 0);
        Walk(1, true);
        QCOMPARE(FocusPlace(), QStringLiteral("ColorButton3"));
        QCOMPARE(Walk(1, false), QStringList{"Memo2"});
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
        Walk(1, true);
        Key(key);
        QCOMPARE(Form().PanelModifierJoueur->isVisible(), opens);
        if (!opens)
            return;
        QCOMPARE(Form().ActiveIndex, 6);
        QCOMPARE(Form().EditNumero->text(), QStringLiteral("10"));
        QCOMPARE(Form().EditNom->text(), QStringLiteral("Mbappé"));
        QCOMPARE(Form().MemoRemplacants->toPlainText(), QStringLiteral("Coman\nDembélé"));
        // The focus stays on the marker.
        QCOMPARE(FocusPlace(), QStringLiteral("7"));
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
        TPlayer& keeper = Form().ActiveTactic->TabPlayer()[0];
        if (number)
            keeper.SetNumero(number);
        keeper.SetTitulaire(names.value(0));
        keeper.SetRemp1(names.value(1));
        keeper.SetRemp2(names.value(2));
        keeper.SetRemp3(names.value(3));
        Form().Image1Resize();

        QAccessibleInterface* board = Board();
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
        const QRectF disc = Form().markers[0]->sceneDiscRect();
        QVERIFY(board->child(0)->rect().contains(FBoard->mapToGlobal(disc.center().toPoint())));
        QCOMPARE(board->child(0)->rect().size(), disc.toAlignedRect().size());
    }

    // "Modifier" in the player editor renames the button.
    void editorRenamesTheButton() {
        Form().CircleClick(7);
        Form().EditNom->setText(QStringLiteral("Griezmann"));
        Form().MemoRemplacants->setPlainText(QStringLiteral("Thuram"));
        QTest::mouseClick(Form().ButtonModifierJoueur, Qt::LeftButton);
        QCOMPARE(Board()->child(6)->text(QAccessible::Name),
                 QStringLiteral("10 Griezmann, remplaçant Thuram"));
        Form().EditNom->clear();
        QTest::mouseClick(Form().ButtonModifierJoueur, Qt::LeftButton);
        QCOMPARE(Board()->child(6)->text(QAccessible::Name), QStringLiteral("10"));
    }

    // What screen readers are told follows the buttons' names: a player renamed renames the button, a new
    // colour renames none, two players renamed at once rename their two buttons and no other.
    void readersAreToldOfRenamedButtons() {
        QVERIFY(Board());
        const auto told = [this](int marker) {
            for (const auto& [stop, name] : FBoard->toldNames())
                if (stop == Form().markers[marker])
                    return name;
            return QStringLiteral("(none)");
        };
        const auto settle = [] {
            for (int round = 0; round < 3; ++round)
                QApplication::processEvents();
        };
        const std::span<TPlayer> players = Form().ActiveTactic->TabPlayer();
        players[6].SetTitulaire(QStringLiteral("Griezmann"));
        Form().Image1Resize();
        settle();
        QCOMPARE(told(6), QStringLiteral("10 Griezmann, remplaçants Coman, Dembélé"));
        Form().ApplyColor(1, QStringLiteral("112233"));
        settle();
        QCOMPARE(told(6), QStringLiteral("10 Griezmann, remplaçants Coman, Dembélé"));
        players[0].SetTitulaire(QStringLiteral("Lloris"));
        players[6].SetTitulaire(QStringLiteral("Mbappé"));
        players[6].SetRemp2(QString());
        Form().Image1Resize();
        settle();
        QCOMPARE(told(0), Board()->child(0)->text(QAccessible::Name));
        QVERIFY(told(0).contains(QStringLiteral("Lloris")));
        QCOMPARE(told(6), QStringLiteral("10 Mbappé, remplaçant Coman"));
        for (int i = 1; i < 6; ++i)
            QCOMPARE(told(i), Board()->child(i)->text(QAccessible::Name));
        QCOMPARE(FBoard->toldNames().size(), size_t(7));
    }

    // The press action does what a click does.
    void accessibleActions() {
        QAccessibleActionInterface* actions = Board()->child(3)->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        actions->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(Form().PanelModifierJoueur->isVisible());
        QCOMPARE(Form().ActiveIndex, 3);
        QCOMPARE(Form().EditPoste->text(), Form().markers[3]->layout().discText);

        // A screen reader can also move the keyboard focus onto a marker.
        Board()->child(2)->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
        QCOMPARE(FocusPlace(), QStringLiteral("3"));
        QVERIFY(Board()->child(2)->state().focused);
    }

    // The ring around the focused marker shows on screen, and an export made meanwhile is the same picture
    // as one made without the focus on the board.
    void focusRingOnScreenOnly() {
        const QRect around = FBoard->rect().intersected(
            Form().markers[0]->sceneDiscRect().adjusted(-8, -8, 8, 8).toAlignedRect());
        const QColor highlight = FBoard->palette().color(QPalette::Highlight);
        const auto ringOnScreen = [&] {
            const QRect global(FBoard->mapToGlobal(around.topLeft()), around.size());
            const QImage screen = Form().screen()->grabWindow(0).toImage().copy(global);
            int count = 0;
            for (int y = 0; y < screen.height(); ++y)
                for (int x = 0; x < screen.width(); ++x)
                    count += screen.pixelColor(x, y) == highlight;
            return count;
        };
        // The comment memo, in the exported area, shows whether it has the focus: it has not, either time.
        Form().ColorButton3->setFocus();
        QTRY_COMPARE(ringOnScreen(), 0);
        const QImage without = Export(QStringLiteral("sans.png"));
        QVERIFY(!without.isNull());

        QCOMPARE(Walk(1, false), QStringList{"1"});
        QTRY_VERIFY(ringOnScreen() > 20);
        const QImage with = Export(QStringLiteral("avec.png"));
        QCOMPARE(FocusPlace(), QStringLiteral("1"));
        QCOMPARE(with, without);
    }
};

QTEST_MAIN(TestMarkerKeys)
#include "TestMarkerKeys.moc"
