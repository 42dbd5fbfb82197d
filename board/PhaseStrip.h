#pragma once

// The strip under the board: one tab per phase, in their order, the phase on display marked. A click or the
// arrow keys choose a phase; a tab dragged along the strip moves its phase, reported once it is dropped.

#include <QTabBar>

class PhaseStrip : public QTabBar {
    Q_OBJECT

public:
    explicit PhaseStrip(QWidget* parent = nullptr);

    // Shows these names with the tab of current marked, without reporting a choice.
    void showPhases(const QStringList& names, int current);

signals:
    void phaseChosen(int index);
    // The tab of phase from was dragged to place to.
    void phaseDragged(int from, int to);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void initStyleOption(QStyleOptionTab* option, int tabIndex) const override;
    void tabLayoutChange() override;

private:
    bool m_filling = false;
    // The phase of the tab under the left button while it is down, -1 for none; whether tabs moved since.
    int m_pressedTab = -1;
    bool m_moved = false;
    // The width of the widest tab, -1 until it is needed after the tabs were laid out.
    mutable int m_widestTab = -1;
};
