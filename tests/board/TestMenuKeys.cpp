// The menus by keyboard: an access key on every menu and item, and the Ctrl+S hint on "Enregistrer",
// which leaves the handling of Ctrl+S as it was.

#include "BoardFixture.h"

#include "widgets/Application.h"

#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>

namespace {

// The caption a menu shows: without the access key's mark and without the shortcut column.
QString captionOf(const QString& text) {
    return text.section(u'\t', 0, 0).remove(u'&');
}

// The access key of a text: the letter after its one '&', or nothing when there is not exactly one.
QChar accessKey(const QString& text) {
    const QString caption = text.section(u'\t', 0, 0);
    return caption.count(u'&') == 1 ? caption.at(caption.indexOf(u'&') + 1).toUpper() : QChar();
}

// Counts the presses of Ctrl+S that reach an object.
class CtrlSCounter : public QObject {
public:
    int countOf = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            countOf += key->key() == Qt::Key_S && (key->modifiers() & Qt::ControlModifier);
        }
        return false;
    }
};

} // namespace

class TestMenuKeys : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    QString m_storage;
    QStringList m_errors;

private slots:
    void initTestCase() {
        m_storage = useHome(m_home);
        setErrorReporter([this](const QString& text) { m_errors.append(text); });
        BoardWindow::openDialog = [](QWidget*, const QString&) { return QString(); };
    }

    // Items that need a tactic report that none is open; that is not what these tests look at.
    void init() { m_errors.clear(); }

    // Captions stay as they were; each menu and item has one access key, none twice in the same menu.
    void everyMenuAndItemHasItsOwnAccessKey() {
        BoardWindow form;
        QMenuBar* bar = form.menuBar();
        QStringList menus;
        QString menuKeys;
        for (QAction* menu : bar->actions()) {
            menus << captionOf(menu->text());
            menuKeys += accessKey(menu->text());
            QString itemKeys;
            for (QAction* item : menu->menu()->actions()) {
                if (item->isSeparator())
                    continue;
                QVERIFY2(!accessKey(item->text()).isNull(), qPrintable(item->text()));
                QVERIFY2(!itemKeys.contains(accessKey(item->text())), qPrintable(item->text()));
                itemKeys += accessKey(item->text());
            }
        }
        QCOMPARE(menus, QStringList({"Fichier", "Edition", "Phases", "Dessin"}));
        QCOMPARE(menuKeys, QStringLiteral("FEPD"));
        QStringList items;
        for (QAction* item : form.fileMenu->actions())
            items << (item->isSeparator() ? QStringLiteral("-") : captionOf(item->text()));
        QCOMPARE(items, QStringList({"Nouveau", "Ouvrir", "Fermer", "Enregistrer", "Enregistrer Sous",
                                     "Exporter comme image", "Exporter l'animation…", "-", "Imprimer…", "Aperçu avant impression"}));
        QCOMPARE(form.printAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
        QCOMPARE(captionOf(form.changeFormationAction->text()), QStringLiteral("Modifier tactique"));
    }

    void accessKeysOpenMenusAndItems_data() {
        QTest::addColumn<int>("menuKey");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<int>("itemKey");
        QTest::addColumn<QString>("item");
        QTest::newRow("Alt+F N") << int(Qt::Key_F) << "fileMenu" << int(Qt::Key_N) << "newAction";
        QTest::newRow("Alt+F O") << int(Qt::Key_F) << "fileMenu" << int(Qt::Key_O) << "openAction";
        QTest::newRow("Alt+F R") << int(Qt::Key_F) << "fileMenu" << int(Qt::Key_R) << "closeAction";
        QTest::newRow("Alt+F E") << int(Qt::Key_F) << "fileMenu" << int(Qt::Key_E) << "saveAction";
        QTest::newRow("Alt+F S") << int(Qt::Key_F) << "fileMenu" << int(Qt::Key_S) << "saveAsAction";
        QTest::newRow("Alt+F X") << int(Qt::Key_F) << "fileMenu" << int(Qt::Key_X) << "exportAction";
        QTest::newRow("Alt+E M") << int(Qt::Key_E) << "editMenu" << int(Qt::Key_M) << "changeFormationAction";
    }

    void accessKeysOpenMenusAndItems() {
        QFETCH(int, menuKey);
        QFETCH(QString, menu);
        QFETCH(int, itemKey);
        QFETCH(QString, item);
        BoardWindow form;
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
        QFile::remove(m_storage + "/Raccourci.tac");
        BoardWindow form;
        QCOMPARE(form.saveAction->text().section(u'\t', 1), QStringLiteral("Ctrl+S"));
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.showTactic(std::make_unique<Tactic>(QStringLiteral("Raccourci")));
        QSignalSpy triggered(form.saveAction, &QAction::triggered);
        CtrlSCounter counter;
        form.installEventFilter(&counter);

        QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(QFile::exists(m_storage + "/Raccourci.tac"));
        QCOMPARE(counter.countOf, 1);
        QCOMPARE(triggered.count(), 0);

        QKeyEvent press(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier, QStringLiteral("\x13"));
        QFile::remove(m_storage + "/Raccourci.tac");
        QApplication::sendEvent(&form, &press);
        QVERIFY(QFile::exists(m_storage + "/Raccourci.tac"));
        QVERIFY(!press.isAccepted());
        QVERIFY(m_errors.isEmpty());
    }
};

QTEST_MAIN(TestMenuKeys)
#include "TestMenuKeys.moc"
