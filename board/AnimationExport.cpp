// Fichier › Exporter l'animation…: the playback from the first phase to the last written as an animated
// GIF, an MP4 video or an animated SVG, chosen by the file name's extension, with its progress shown and
// cancellable. Every file goes through the temporary-file rule: a cancelled or failed export leaves none.

#include "board/BoardWindow.h"

#include "board/AnimatedSvg.h"
#include "board/AnimationFrames.h"
#include "board/BoardPlayback.h"
#include "platform/Errors.h"
#include "platform/TextFile.h"
#include "widgets/AnimatedGif.h"
#include "widgets/PictureWriter.h"
#include "widgets/VideoWriter.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProgressDialog>
#include <algorithm>
#include <cmath>
#include <functional>
#include <future>

namespace {

// A GIF frame every 4 hundredths of a second.
constexpr int kGifDelay = 4;
constexpr int kGifFramesPerSecond = 100 / kGifDelay;

// The frames of the playback at a rate: from its start to its end, both included; a second of the still
// board for a video of one phase, one picture for a GIF of one phase.
int frameCountOf(double seconds, int framesPerSecond, bool video) {
    if (seconds <= 0)
        return video ? framesPerSecond : 1;
    return int(std::round(seconds * framesPerSecond)) + 1;
}

// The export's progress: a window over the main window, with Annuler.
class ExportProgress {
public:
    ExportProgress(QWidget* parent, const QString& path, int steps)
        : m_dialog(QStringLiteral("Export de l'animation « %1 »…").arg(QFileInfo(path).fileName()),
                   QStringLiteral("Annuler"), 0, steps, parent) {
        m_dialog.setObjectName(QStringLiteral("animationProgress"));
        m_dialog.setWindowTitle(QStringLiteral("Exporter l'animation"));
        m_dialog.setWindowModality(Qt::WindowModal);
        m_dialog.setMinimumDuration(0);
        m_dialog.setAutoReset(false);
        m_dialog.setValue(0);
    }
    // False once the coach has cancelled. The window is brought up to date some twenty times a second,
    // not at every frame: each time it runs the event loop.
    bool advance(int done) {
        if (!m_shown.isValid() || m_shown.hasExpired(50) || done == m_dialog.maximum()) {
            m_dialog.setValue(done);
            m_shown.start();
        }
        return !m_dialog.wasCanceled();
    }

private:
    QProgressDialog m_dialog;
    QElapsedTimer m_shown;
};

// Makes the frames one after the other while the frame before is encoded on another thread, and brings the
// progress window up to date while a frame is encoded: on a machine of two cores or more, only the slower of
// the two halves takes time. False once the coach has cancelled; an encoder's failure raises here, on this
// thread.
template <typename Frame>
bool encodeFrames(int count, const std::function<Frame(int)>& frameAt,
                  const std::function<void(Frame)>& encode, ExportProgress& progress) {
    std::future<void> encoding;
    for (int i = 0; i < count; ++i) {
        Frame frame = frameAt(i);
        if (encoding.valid())
            encoding.get();
        encoding = std::async(std::launch::async,
                              [&encode, frame = std::move(frame)]() mutable { encode(std::move(frame)); });
        if (!progress.advance(i)) {
            encoding.get();
            return false;
        }
    }
    if (encoding.valid())
        encoding.get();
    return progress.advance(count);
}

} // namespace

void requireAnimationFormat(const QString& path) {
    const QString extension = extensionOf(path);
    if (extension != u".gif" && extension != u".mp4" && extension != u".svg")
        throw PictureError(
            QStringLiteral("Une animation s'exporte en GIF (.gif), en vidéo MP4 (.mp4) ou en SVG "
                           "(.svg)."));
}

bool BoardWindow::exportAnimation(const QString& path, int width, int framesPerSecond) {
    const Tactic& tactic = requireTactic();
    requireAnimationFormat(path);
    const QString extension = extensionOf(path);
    playback->stop();
    const bool video = extension == u".mp4";
    AnimationFrames frames(*this, width, video, 1.0 / playback->speed());
    if (extension == u".svg") {
        ExportProgress progress(this, path, 1);
        const QByteArray bytes = animatedSvg(frames, tactic.name());
        if (!progress.advance(1))
            return false;
        saveBytes(path, bytes, SaveSync::Atomic);
        return true;
    }
    const int rate = video ? framesPerSecond : kGifFramesPerSecond;
    const int count = frameCountOf(frames.seconds(), rate, video);
    ExportProgress progress(this, path, count);
    const auto pictureAt = [&frames, rate](int i) {
        frames.layOutMoment(double(i) / rate);
        return frames.picture();
    };
    if (video) {
        VideoWriter writer(frames.size(), rate);
        if (!encodeFrames<QImage>(
                count, pictureAt, [&writer](const QImage& frame) { writer.addFrame(frame); }, progress))
            return false;
        writer.finish(path);
        return true;
    }
    std::vector<QImage> phasePictures;
    for (int k = 0; k < int(frames.phases().size()); ++k) {
        frames.layOutPhase(k);
        phasePictures.push_back(frames.picture());
    }
    AnimatedGifWriter writer(frames.size(), kGifDelay,
                             mostFrequentColours(phasePictures, AnimatedGifWriter::kMaxExactColours));
    phasePictures.clear();
    // The GIF encoder's two halves take about a third and two thirds of its time: a frame is drawn and
    // reduced to its palette here while the one before is encoded.
    if (!encodeFrames<AnimatedGifWriter::IndexedFrame>(
            count, [&](int i) { return writer.indexed(pictureAt(i)); },
            [&writer](AnimatedGifWriter::IndexedFrame frame) { writer.addIndexed(std::move(frame)); },
            progress))
        return false;
    saveBytes(path, writer.finish(), SaveSync::Atomic);
    return true;
}
