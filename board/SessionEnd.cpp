// The end of the desktop session: a logout while the tactic on display holds changes asks the question about
// them, as closing the window does, when the session manager lets the program ask.

#include "board/Main.h"

#include "widgets/Application.h"

#include <QGuiApplication>
#include <QSessionManager>

bool TForm1::CommitData(bool interactionAllowed) {
    // Without leave to ask, nothing is dropped here: the tactic stays on display, modified, and its recovery
    // copy stays on disk for the next start.
    if (!interactionAllowed)
        return true;
    bool goOn = false;
    Guarded([&] { goOn = ConfirmDiscardChanges(); })();
    return goOn;
}

void TForm1::ConnectSessionEnd() {
#ifndef QT_NO_SESSIONMANAGER
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        const bool interaction = manager.allowsInteraction();
        const bool goOn = CommitData(interaction);
        if (interaction)
            manager.release();
        if (!goOn)
            manager.cancel();
    });
#endif
}
