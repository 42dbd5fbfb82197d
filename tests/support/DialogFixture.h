#pragma once

// Helpers shared by the tests of the dialog windows: a temporary home for the program's folders, the error
// boxes caught as texts, the main window with the dialog under test, and checks of files and of the focus.
//
// The file helpers are stricter than those of BoardFixture.h: a file that cannot be read gives a text that
// no empty file equals, and a file that cannot be written fails the test. They are members, so that a
// test including both headers still gets these.

#include "BoardFixture.h"
#include "board/Main.h"
#include "widgets/Application.h"
#include "platform/Folders.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// What every dialog test holds: a temporary home, the texts of the error boxes shown, and the main window.
class TDialogTestBase : public QObject {
protected:
    QTemporaryDir FHome;
    // The storage folder of the program, in the temporary home.
    QString FStorage;
    QStringList FErrors;
    std::unique_ptr<TForm1> FMain;

    // Points the data and the configuration folders into the temporary home, at data/ and config/, and
    // returns the storage folder, data/Kalvorin, which it does not create.
    QString UseDataAndConfigHome() const {
        qputenv("XDG_DATA_HOME", FHome.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", FHome.filePath(QStringLiteral("config")).toUtf8());
        return FHome.filePath(QStringLiteral("data/Kalvorin"));
    }

    // Error boxes show no window: their texts are added to FErrors.
    void CatchErrors() {
        SetErrorReporter([this](const QString& text) { FErrors.append(text); });
        AnswerGoOnWithoutSaving();
    }

    // For initTestCase: the program's folders in the temporary home, the storage folder made and taken by
    // the program, then the error boxes caught.
    void SetUpHome() {
        QVERIFY(FHome.isValid());
        FStorage = UseDataAndConfigHome();
        QVERIFY(QDir().mkpath(FStorage));
        QCOMPARE(StorageFolder(), FStorage);
        CatchErrors();
    }

    // The main window at the size the dialog tests use, shown.
    void ShowMainWindow() {
        FMain->resize(1000, 700);
        FMain->show();
    }

public:
    // The bytes of a file; one that cannot be read gives "(unreadable)".
    static QByteArray FileBytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    }

    static void WriteFileBytes(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The texts of the boxes, in order.
    static QStringList TextsOf(const QList<QLineEdit*>& boxes) {
        QStringList texts;
        for (const QLineEdit* box : boxes)
            texts.append(box->text());
        return texts;
    }

    // Puts each text into the box of the same place.
    static void TypeInto(const QList<QLineEdit*>& boxes, const QStringList& texts) {
        for (int i = 0; i < boxes.size(); ++i)
            boxes[i]->setText(texts[i]);
    }

    // The widgets of a window that the Tab key visits, in order, starting from the window.
    static QList<QWidget*> FocusChain(QWidget* window) {
        QList<QWidget*> chain;
        for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain())
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window) && w->isEnabled())
                chain.append(w);
        return chain;
    }

    static QPoint TopLeftIn(QWidget* window, QWidget* w) { return w->mapTo(window, QPoint(0, 0)); }

    static QRect RectIn(QWidget* window, QWidget* w) { return QRect(TopLeftIn(window, w), w->size()); }
};

// A dialog test: the dialog under test comes with the main window.
template <class TDialog> class TDialogTest : public TDialogTestBase {
protected:
    std::unique_ptr<TDialog> FDialog;

    // A new main window, then a new dialog, which the main window shows through its member dialogMember.
    void MakeWindows(QWidget* TForm1::*dialogMember) {
        FMain = std::make_unique<TForm1>();
        FDialog = std::make_unique<TDialog>();
        (*FMain).*dialogMember = FDialog.get();
    }

    // For init: the windows made, and the main window shown and on the screen.
    void OpenWindows(QWidget* TForm1::*dialogMember) {
        MakeWindows(dialogMember);
        ShowMainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(FMain.get()));
    }

    // Shows the dialog through its menu item, which must show it.
    void ShowThrough(QAction* item) {
        item->trigger();
        QVERIFY(FDialog->isVisible());
    }

    // Destroys the dialog, then the main window.
    void DropWindows() {
        FDialog.reset();
        FMain.reset();
    }
};
