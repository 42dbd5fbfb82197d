#include "board/PhaseStrip.h"

#include <QMouseEvent>

PhaseStrip::PhaseStrip(QWidget* parent) : QTabBar(parent) {
    setAccessibleName(QStringLiteral("Phases"));
    setMovable(true);
    setExpanding(false);
    setDocumentMode(true);
    setUsesScrollButtons(true);
    setElideMode(Qt::ElideRight);
    // A click gives it the keys of the Phases menu; Tab passes it by: from the board, Page Up, Page Down and
    // the menu reach every phase already.
    setFocusPolicy(Qt::ClickFocus);
    // The strip keeps its height with no tactic on display, so that the board does not change size when one
    // opens.
    addTab(QStringLiteral("Phase 1"));
    setFixedHeight(sizeHint().height());
    removeTab(0);
    QSizePolicy policy = sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
    connect(this, &QTabBar::currentChanged, this, [this](int index) {
        if (!m_filling && m_pressedTab < 0 && index >= 0)
            emit phaseChosen(index);
    });
    connect(this, &QTabBar::tabMoved, this, [this](int, int to) {
        if (m_pressedTab >= 0)
            m_draggedTo = to;
    });
}

// Tabs are renamed in place rather than made again: a tab still sliding after a drag keeps its place.
void PhaseStrip::showPhases(const QStringList& names, int current) {
    m_filling = true;
    while (count() > names.size())
        removeTab(count() - 1);
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (i < count())
            setTabText(int(i), names[i]);
        else
            addTab(names[i]);
        setTabToolTip(int(i), names[i]);
    }
    setCurrentIndex(current);
    m_filling = false;
}

void PhaseStrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_pressedTab = tabAt(event->position().toPoint());
        m_draggedTo = -1;
    }
    QTabBar::mousePressEvent(event);
}

void PhaseStrip::mouseReleaseEvent(QMouseEvent* event) {
    QTabBar::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || m_pressedTab < 0)
        return;
    const int from = m_pressedTab;
    const int to = m_draggedTo;
    m_pressedTab = -1;
    m_draggedTo = -1;
    if (to >= 0 && to != from)
        emit phaseDragged(from, to);
    else if (currentIndex() >= 0)
        emit phaseChosen(currentIndex());
}
