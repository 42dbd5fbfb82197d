// The menus by keyboard: an access key on every menu and item, and the Ctrl+S hint on "Enregistrer",
// which leaves the handling of Ctrl+S as it was.

#include "BoardFixture.h"

#include "widgets/Application.h"

#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>

namespace {

// The caption a menu shows: without the access key's mark and without the shortcut column.
QString Caption(const QString& text) {
    return text.section(u'\t', 0, 0).remove(u'&');
}

// The access key of a text: the letter after its one '&', or nothing when there is not exactly one.
QChar AccessKey(const QString& text) {
    const QString caption = text.section(u'\t', 0, 0);
    return caption.count(u'&') == 1 ? caption.at(caption.indexOf(u'&') + 1).toUpper() : QChar();
}

// Counts the presses of Ctrl+S that reach an object.
class TCtrlSCounter : public QObject {
public:
    int Count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            Count += key->key() == Qt::Key_S && (key->modifiers() & Qt::ControlModifier);
        }
        return false;
    }
};

} // namespace

class TestMenuKeys : public QObject {
    Q_OBJECT

    QTemporaryDir FHome;
    QString FStorage;
    QStringList FErrors;

private slots:
    void initTestCase() {
        FStorage = UseHome(FHome);
        SetErrorReporter([this](const QString& text) { FErrors.append(text); });
        TForm1::OpenDialog1 = [](QWidget*, const QString&) { return QString(); };
    }

    // Items that need a tactic report that none is open; that is not what these tests look at.
    void init() { FErrors.clear(); }

    // Captions stay as they were; each menu and item has one access key, none twice in the same menu.
    void everyMenuAndItemHasItsOwnAccessKey() {
        TForm1 form;
        QMenuBar* bar = form.menuBar();
        QStringList menus;
        QString menuKeys;
        for (QAction* menu : bar->actions()) {
            menus << Caption(menu->text());
            menuKeys += AccessKey(menu->text());
            QString itemKeys;
            for (QAction* item : menu->menu()->actions()) {
                if (item->isSeparator())
                    continue;
                QVERIFY2(!AccessKey(item->text()).isNull(), qPrintable(item->text()));
                QVERIFY2(!itemKeys.contains(AccessKey(item->text())), qPrintable(item->text()));
                itemKeys += AccessKey(item->text());
            }
        }
        QCOMPARE(menus, QStringList({"Fichier", "Edition"}));
        QCOMPARE(menuKeys, QStringLiteral("FE"));
        QStringList items;
        for (QAction* item : form.MenuFichier->actions())
            items << Caption(item->text());
        QCOMPARE(items, QStringList({"Nouveau", "Ouvrir", "Fermer", "Enregistrer", "Enregistrer Sous",
                                     "Exporter comme image"}));
        QCOMPARE(Caption(form.MenuModifierTactique->text()), QStringLiteral("Modifier tactique"));
    }

    void accessKeysOpenMenusAndItems_data() {
        QTest::addColumn<int>("menuKey");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<int>("itemKey");
        QTest::addColumn<QString>("item");
        QTest::newRow("Alt+F N") << int(Qt::Key_F) << "MenuFichier" << int(Qt::Key_N) << "MenuNew";
        QTest::newRow("Alt+F O") << int(Qt::Key_F) << "MenuFichier" << int(Qt::Key_O) << "MenuOuvrir";
        QTest::newRow("Alt+F R") << int(Qt::Key_F) << "MenuFichier" << int(Qt::Key_R) << "MenuFermer";
        QTest::newRow("Alt+F E") << int(Qt::Key_F) << "MenuFichier" << int(Qt::Key_E) << "MenuEnregistrer";
        QTest::newRow("Alt+F S") << int(Qt::Key_F) << "MenuFichier" << int(Qt::Key_S)
                                 << "MenuEnregistrerSous";
        QTest::newRow("Alt+F X") << int(Qt::Key_F) << "MenuFichier" << int(Qt::Key_X)
                                 << "MenuExporterCommeImage";
        QTest::newRow("Alt+E M") << int(Qt::Key_E) << "MenuEdition" << int(Qt::Key_M)
                                 << "MenuModifierTactique";
    }

    void accessKeysOpenMenusAndItems() {
        QFETCH(int, menuKey);
        QFETCH(QString, menu);
        QFETCH(int, itemKey);
        QFETCH(QString, item);
        TForm1 form;
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto* popup = form.findChild<QMenu*>(menu);
        auto* action = form.findChild<QAction*>(item);
        QVERIFY(popup && action);
        QSignalSpy triggered(action, &QAction::triggered);

        QTest::keyClick(&form, Qt::Key(menuKey), Qt::AltModifier);
        QTRY_VERIFY(popup->isVisible());
        QTest::keyClick(popup, Qt::Key(itemKey));
        QTRY_COMPARE(triggered.count(), 1);
        QVERIFY(!popup->isVisible());
    }

    // "Enregistrer" shows Ctrl+S in the shortcut column; the key still reaches the window, saves once
    // through keyPressEvent, and goes on unaccepted to whatever else handles it.
    void ctrlSIsAHintOnly() {
        QFile::remove(FStorage + "/Raccourci.tac");
        TForm1 form;
        QCOMPARE(form.MenuEnregistrer->text().section(u'\t', 1), QStringLiteral("Ctrl+S"));
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.ShowTactic(std::make_unique<TTactic>(QStringLiteral("Raccourci")));
        QSignalSpy triggered(form.MenuEnregistrer, &QAction::triggered);
        TCtrlSCounter counter;
        form.installEventFilter(&counter);

        QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(QFile::exists(FStorage + "/Raccourci.tac"));
        QCOMPARE(counter.Count, 1);
        QCOMPARE(triggered.count(), 0);

        QKeyEvent press(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier, QStringLiteral("\x13"));
        QFile::remove(FStorage + "/Raccourci.tac");
        QApplication::sendEvent(&form, &press);
        QVERIFY(QFile::exists(FStorage + "/Raccourci.tac"));
        QVERIFY(!press.isAccepted());
        QVERIFY(FErrors.isEmpty());
    }
};

QTEST_MAIN(TestMenuKeys)
#include "TestMenuKeys.moc"
