#include "board/PhaseStrip.h"

#include <QMouseEvent>
#include <utility>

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
    connect(this, &QTabBar::tabMoved, this, [this] { m_moved = m_pressedTab >= 0; });
}

// Tabs are renamed in place rather than made again: a tab still sliding after a drag keeps its place.
void PhaseStrip::showPhases(const QStringList& names, int current) {
    m_filling = true;
    while (count() > names.size())
        removeTab(count() - 1);
    // A tab set to the text it has is laid out again all the same: only changed tabs are touched.
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (i >= count())
            addTab(names[i]);
        else if (tabText(int(i)) != names[i])
            setTabText(int(i), names[i]);
        if (tabToolTip(int(i)) != names[i])
            setTabToolTip(int(i), names[i]);
        // A dragged tab is found again by its phase's index: the tabs it passes are moved one by one.
        if (tabData(int(i)) != QVariant(int(i)))
            setTabData(int(i), int(i));
    }
    setCurrentIndex(current);
    m_filling = false;
}

void PhaseStrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const int tab = tabAt(event->position().toPoint());
        m_pressedTab = tab >= 0 ? tabData(tab).toInt() : -1;
        m_moved = false;
    }
    QTabBar::mousePressEvent(event);
}

void PhaseStrip::mouseReleaseEvent(QMouseEvent* event) {
    QTabBar::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || m_pressedTab < 0)
        return;
    const int from = std::exchange(m_pressedTab, -1);
    int to = 0;
    while (to < count() && tabData(to).toInt() != from)
        ++to;
    if (std::exchange(m_moved, false) && to < count() && to != from)
        emit phaseDragged(from, to);
    else if (currentIndex() >= 0)
        emit phaseChosen(currentIndex());
}
