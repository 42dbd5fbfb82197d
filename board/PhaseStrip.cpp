#include "board/PhaseStrip.h"

#include <QApplication>
#include <QHash>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionTab>
#include <algorithm>
#include <utility>

namespace {

// The application's style, except that the shapes of the tabs, drawn with gradients and rounded corners,
// are kept as pictures: the strip paints a dozen tabs again at every change of phase. Their texts are drawn
// straight, as the style draws them on the screen.
class KeptTabShapes : public QProxyStyle {
public:
    KeptTabShapes() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
        if (element != CE_TabBarTabShape || !tab || !painter->paintEngine() ||
            painter->paintEngine()->type() != QPaintEngine::Raster ||
            painter->worldTransform().type() > QTransform::TxTranslate) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        const qreal scale = painter->device()->devicePixelRatio();
        const QPoint corner = tab->rect.topLeft() - QPoint(kMargin, kMargin);
        const TabLook look{tab->tabIndex,
                           tab->rect.width(),
                           tab->rect.height(),
                           int(tab->state),
                           int(tab->shape) << 8 | int(tab->position) << 4 | int(tab->selectedPosition),
                           int(tab->documentMode) << 4 | int(tab->direction),
                           int(tab->features) << 4 | int(tab->cornerWidgets),
                           tab->palette.cacheKey(),
                           scale};
        QPixmap picture;
        const auto kept = m_pictures.constFind(look);
        if (kept == m_pictures.cend() || !QPixmapCache::find(*kept, &picture)) {
            picture = QPixmap((tab->rect.size() + QSize(2 * kMargin, 2 * kMargin)) * scale);
            picture.setDevicePixelRatio(scale);
            picture.fill(Qt::transparent);
            QPainter onPicture(&picture);
            onPicture.setRenderHints(painter->renderHints());
            onPicture.setPen(painter->pen());
            onPicture.setBrush(painter->brush());
            onPicture.setFont(painter->font());
            onPicture.translate(-corner);
            QProxyStyle::drawControl(element, option, &onPicture, widget);
            onPicture.end();
            if (m_pictures.size() >= kMostLooks)
                forgetAll();
            m_pictures.insert(look, QPixmapCache::insert(picture));
        }
        painter->drawPixmap(corner, picture);
    }

private:
    // Everything of a tab's option that its shape depends on.
    struct TabLook {
        int index, width, height, state, placement, mode, features;
        qint64 palette;
        qreal scale;
        friend bool operator==(const TabLook&, const TabLook&) = default;
        friend size_t qHash(const TabLook& look, size_t seed = 0) {
            return qHashMulti(seed, look.index, look.width, look.height, look.state, look.placement,
                              look.mode, look.features, look.palette, look.scale);
        }
    };
    // Room round the tab for what the style draws past its edges (the overlap with the next tab).
    static constexpr int kMargin = 8;
    static constexpr qsizetype kMostLooks = 1024;

    void forgetAll() const {
        for (const QPixmapCache::Key& key : std::as_const(m_pictures))
            QPixmapCache::remove(key);
        m_pictures.clear();
    }

    // Found by the look's hash rather than by a text key, which took longer to build than the copy.
    mutable QHash<TabLook, QPixmapCache::Key> m_pictures;
};

// One for every strip, for the application's life: a widget does not own the style it is given.
QStyle* keptTabShapes() {
    static QPointer<QStyle> style;
    if (!style) {
        style = new KeptTabShapes;
        style->setParent(qApp);
    }
    return style;
}

} // namespace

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
    // Made when the first tactic shows, not at start-up.
    if (!names.isEmpty() && style() != keptTabShapes())
        setStyle(keptTabShapes());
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

// The strip paints by going through all its tabs, and each one's text is elided to its width, which lays the
// text out. A tab out of sight by more than the widest tab, which a tab slid by a drag moves at most, is told
// only where it is.
void PhaseStrip::initStyleOption(QStyleOptionTab* option, int tabIndex) const {
    if (m_widestTab < 0)
        for (int i = 0; i < count(); ++i)
            m_widestTab = std::max(m_widestTab, tabRect(i).width());
    const QRect place = tabRect(tabIndex);
    if (place.intersects(rect().adjusted(-m_widestTab, 0, m_widestTab, 0))) {
        QTabBar::initStyleOption(option, tabIndex);
        return;
    }
    option->initFrom(this);
    option->rect = place;
    option->tabIndex = tabIndex;
}

void PhaseStrip::tabLayoutChange() {
    QTabBar::tabLayoutChange();
    m_widestTab = -1;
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
