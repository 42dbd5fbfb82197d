/*
 * Draws moments of the playback from the live board: the board is put in the state wanted, then
 * its scene is rendered into a picture of the size fixed at construction. A layout call comes
 * first, since painting draws whatever state the board is in. The current phase belongs to the
 * window and is shared with it, so it is saved at construction and put back at destruction, with
 * repainting off in between.
 */
#include "board/AnimationFrames.h"

#include "board/BallItem.h"
#include "board/BoardDrawings.h"
#include "board/BoardView.h"
#include "board/BoardWindow.h"
#include "model/Motion.h"
#include "platform/Errors.h"

#include <QHash>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>

// The height follows from the width before either side is made even: a 1000 × 667 frame at width
// 501 gives 501 × 334, then 500 × 334 with evenSides. A frame without width gives height 0 instead
// of a division by zero.
QSize animationSize(QSizeF framePixels, int width, bool evenSides) {
    const double w = width > 0 ? width : std::round(framePixels.width());
    const double h = framePixels.width() > 0 ? std::round(w * framePixels.height() / framePixels.width()) : 0;
    const auto side = [evenSides](double pixels) {
        const int whole = int(pixels);
        return evenSides ? whole - whole % 2 : whole;
    };
    return QSize(side(w), side(h));
}

AnimationFrames::AnimationFrames(BoardWindow& form, int width, bool evenSides, double stepSeconds)
    : m_form(form), m_shownPhase(form.currentPhase), m_phases(form.requireTactic().phases()),
      m_source(form.pitchFrame()), m_stepSeconds(stepSeconds) {
    const qreal ratio = form.boardView->devicePixelRatioF();
    m_size = animationSize(QSizeF(m_source.size()) * ratio, width, evenSides);
    // Checked before the board is touched: when a constructor throws, its destructor does not run,
    // and repainting would stay off.
    if (m_source.isEmpty() || m_size.width() < 2 || m_size.height() < 2)
        throw PictureError(QStringLiteral("Le terrain n'a pas la place d'être dessiné."));
    m_scale = double(m_size.width()) / m_source.width();
    // What is laid out here is never seen on the screen. The drawings stay still through a step.
    form.boardView->setUpdatesEnabled(false);
    form.drawings->setKeptAsPictures(true);
}

AnimationFrames::~AnimationFrames() {
    m_form.drawings->setKeptAsPictures(false);
    m_form.currentPhase = m_shownPhase;
    m_form.refreshBoard();
    // Last, so that the screen goes straight to the restored phase.
    m_form.boardView->setUpdatesEnabled(true);
}

double AnimationFrames::seconds() const {
    return playbackSeconds(int(m_phases.size()), 0, m_stepSeconds);
}

void AnimationFrames::layOutPhase(int k) {
    m_form.currentPhase = std::clamp(k, 0, int(m_phases.size()) - 1);
    m_form.refreshBoard();
    m_laidOutPhase = m_form.currentPhase;
}

void AnimationFrames::layOutMoment(double seconds) {
    const MotionFrame frame = frameAt(m_phases, 0, seconds, m_stepSeconds);
    // Moments of one phase in a row need only one full refresh. m_laidOutPhase starts at -1, so
    // the first call lays its phase out.
    if (frame.phase != m_laidOutPhase)
        layOutPhase(frame.phase);
    m_form.layOutMotion(frame);
}

void AnimationFrames::paint(QPainter& painter, bool asShapes) const {
    std::optional<UncachedPainting> shapes;
    // Optional, so that it outlives the if and lasts through the render.
    if (asShapes || m_size != m_source.size())
        shapes.emplace(m_form.boardView->scene());
    m_form.boardView->scene()->render(&painter, QRectF(QPointF(), QSizeF(m_size)), QRectF(m_source),
                                      Qt::IgnoreAspectRatio);
}

QImage AnimationFrames::picture() const {
    QImage picture(m_size, QImage::Format_RGB32);
    if (picture.isNull())
        throw PictureError(QStringLiteral("L'enregistrement du bitmap a échoué."));
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    return picture;
}

std::vector<QRgb> mostFrequentColours(const std::vector<QImage>& pictures, int most) {
    QHash<QRgb, qint64> counts;
    // Every fourth row: the discs, the ball, the lines and the texts each cover several.
    constexpr int kRowStep = 4;
    for (const QImage& picture : pictures)
        for (int y = 0; y < picture.height(); y += kRowStep) {
            const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            // Counted a run of one colour at a time: a picture of the board is mostly long runs.
            for (int x = 0, end = 0; x < picture.width(); x = end) {
                for (end = x + 1; end < picture.width() && row[end] == row[x];)
                    ++end;
                // The row A A A B adds 3 to A, then 1 to B. Forcing the alpha byte keeps one
                // colour from being counted under two keys.
                counts[row[x] | 0xFF000000u] += end - x;
            }
        }
    std::vector<std::pair<qint64, QRgb>> byCount;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        byCount.emplace_back(it.value(), it.key());
    const std::size_t kept = std::min(byCount.size(), std::size_t(most));
    // Only the colours kept are put in order; those with equal counts come in no set order.
    std::partial_sort(byCount.begin(), byCount.begin() + std::ptrdiff_t(kept), byCount.end(),
                      [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<QRgb> colours;
    for (std::size_t i = 0; i < kept; ++i)
        colours.push_back(byCount[i].second);
    return colours;
}
