#pragma once

// The real question box, seen and answered by key: for the tests that check what the user sees in it.

#include "widgets/Application.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

// What the box showed.
struct SeenBox {
    bool found = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The captions of its buttons, sorted: their places depend on the platform's style.
    QStringList buttons;
    QString defaultButton;
    QString escapeButton;
};

// Runs action with the questions shown in their real box; the first box that opens is looked at and
// answered with key. The test answerer in place before is put back afterwards.
inline SeenBox answerBoxWithKey(Qt::Key key, const std::function<void()>& action) {
    SeenBox seen;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QMessageBox* box = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* candidate = qobject_cast<QMessageBox*>(top); candidate && candidate->isVisible())
                box = candidate;
        if (!box)
            return;
        poll.stop();
        seen.found = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        for (const QAbstractButton* button : box->buttons())
            seen.buttons.append(button->text());
        seen.buttons.sort();
        seen.defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        seen.escapeButton = box->escapeButton() ? box->escapeButton()->text() : QString();
        QTest::keyClick(box, key);
    });
    const QuestionAnswerer previous = setQuestionAnswerer({});
    poll.start();
    action();
    poll.stop();
    setQuestionAnswerer(previous);
    return seen;
}
