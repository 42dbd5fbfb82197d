// The end of the desktop session: a logout while the tactic on display holds changes asks the question about
// them, as closing the window does, when the session manager lets the program ask.

#include "board/BoardWindow.h"

#include "widgets/Application.h"

#include <QGuiApplication>
#include <QSessionManager>

bool BoardWindow::commitData(bool interactionAllowed) {
    // Without leave to ask, nothing is dropped here: the tactic stays on display, modified, and its recovery
    // copy stays on disk for the next start.
    if (!interactionAllowed)
        return true;
    bool goOn = false;
    guarded([&] { goOn = confirmDiscardChanges(); })();
    return goOn;
}

void BoardWindow::connectSessionEnd() {
#ifndef QT_NO_SESSIONMANAGER
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        const bool interaction = manager.allowsInteraction();
        const bool goOn = commitData(interaction);
        if (interaction)
            manager.release();
        if (!goOn)
            manager.cancel();
    });
#endif
}
