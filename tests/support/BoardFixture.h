#pragma once

// Helpers shared by the tests of the main window.

#include "board/BoardView.h"
#include "board/BoardWindow.h"
#include "widgets/Application.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Answers every question the way the program went on before it asked any: "Ne pas enregistrer" for unsaved
// changes, "Remplacer" for an existing file. Each question asked is added to asked, when given.
inline void answerGoOnWithoutSaving(QStringList* asked = nullptr) {
    setQuestionAnswerer([asked](const QString& text, const QStringList& buttons) {
        if (asked)
            asked->append(text);
        const qsizetype discard = buttons.indexOf(QStringLiteral("Ne pas enregistrer"));
        return discard >= 0 ? int(discard) : 0;
    });
}

// Points the roaming application-data folder at home, with or without the storage folder in it.
inline QString useHome(const QTemporaryDir& home, bool withStorage = true) {
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    const QString storage = home.path() + QStringLiteral("/Kalvorin");
    if (withStorage)
        QDir().mkpath(storage);
    return storage;
}

// Shows the window and sizes it so that the picture area is exactly width x height.
inline bool sizePictureArea(BoardWindow& form, int width, int height) {
    if (!form.isVisible()) {
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            return false;
    }
    for (int attempt = 0; attempt < 5; ++attempt) {
        QApplication::processEvents();
        const int dw = width - form.boardView->width();
        const int dh = height - form.boardView->height();
        if (dw == 0 && dh == 0)
            return true;
        form.resize(form.width() + dw, form.height() + dh);
    }
    QApplication::processEvents();
    return form.boardView->width() == width && form.boardView->height() == height;
}

inline QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeFileBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}
