#pragma once

// Helpers shared by the tests of the dialog windows: a temporary home for the program's folders, the error
// boxes caught as texts, the main window with the dialog under test, and checks of files and of the focus.
//
// The file helpers are stricter than those of BoardFixture.h: a file that cannot be read gives a text that
// no empty file equals, and a file that cannot be written fails the test. They are members, so that a
// test including both headers still gets these.

#include "BoardFixture.h"
#include "board/BoardWindow.h"
#include "platform/Folders.h"
#include "widgets/Application.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// What every dialog test holds: a temporary home, the texts of the error boxes shown, and the main window.
class DialogTestBase : public QObject {
protected:
    QTemporaryDir m_home;
    // The storage folder of the program, in the temporary home.
    QString m_storage;
    QStringList m_errors;
    std::unique_ptr<BoardWindow> m_main;

    // Points the data and the configuration folders into the temporary home, at data/ and config/, and
    // returns the storage folder, data/Kalvorin, which it does not create.
    QString useDataAndConfigHome() const {
        qputenv("XDG_DATA_HOME", m_home.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toUtf8());
        return m_home.filePath(QStringLiteral("data/Kalvorin"));
    }

    // Error boxes show no window: their texts are added to m_errors.
    void catchErrors() {
        setErrorReporter([this](const QString& text) { m_errors.append(text); });
        answerGoOnWithoutSaving();
    }

    // For initTestCase: the program's folders in the temporary home, the storage folder made and taken by
    // the program, then the error boxes caught.
    void setUpHome() {
        QVERIFY(m_home.isValid());
        m_storage = useDataAndConfigHome();
        QVERIFY(QDir().mkpath(m_storage));
        QCOMPARE(storageFolder(), m_storage);
        catchErrors();
    }

    // The main window at the size the dialog tests use, shown.
    void showMainWindow() {
        m_main->resize(1000, 700);
        m_main->show();
    }

public:
    // The bytes of a file; one that cannot be read gives "(unreadable)".
    static QByteArray fileBytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    }

    static void writeFileBytes(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The texts of the boxes, in order.
    static QStringList textsOf(const QList<QLineEdit*>& boxes) {
        QStringList texts;
        for (const QLineEdit* box : boxes)
            texts.append(box->text());
        return texts;
    }

    // Puts each text into the box of the same place.
    static void typeInto(const QList<QLineEdit*>& boxes, const QStringList& texts) {
        for (int i = 0; i < boxes.size(); ++i)
            boxes[i]->setText(texts[i]);
    }

    // The widgets of a window that the Tab key visits, in order, starting from the window.
    static QList<QWidget*> focusChain(QWidget* window) {
        QList<QWidget*> chain;
        for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain())
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window) && w->isEnabled())
                chain.append(w);
        return chain;
    }

    static QPoint topLeftIn(QWidget* window, QWidget* w) { return w->mapTo(window, QPoint(0, 0)); }

    static QRect rectIn(QWidget* window, QWidget* w) { return QRect(topLeftIn(window, w), w->size()); }
};

// A dialog test: the dialog under test comes with the main window.
template <class Dialog> class DialogTest : public DialogTestBase {
protected:
    std::unique_ptr<Dialog> m_dialog;

    // A new main window, then a new dialog, which the main window shows through its member dialogMember.
    void makeWindows(QWidget* BoardWindow::*dialogMember) {
        m_main = std::make_unique<BoardWindow>();
        m_dialog = std::make_unique<Dialog>();
        (*m_main).*dialogMember = m_dialog.get();
    }

    // For init: the windows made, and the main window shown and on the screen.
    void openWindows(QWidget* BoardWindow::*dialogMember) {
        makeWindows(dialogMember);
        showMainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    }

    // Shows the dialog through its menu item, which must show it.
    void showThrough(QAction* item) {
        item->trigger();
        QVERIFY(m_dialog->isVisible());
    }

    // Destroys the dialog, then the main window.
    void dropWindows() {
        m_dialog.reset();
        m_main.reset();
    }
};
