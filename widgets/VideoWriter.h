#pragma once

// H.264 video in an MP4 file: pixel format yuv420p in BT.709 colours of limited range, the index ("moov")
// at the front so that a phone starts playing at once, a constant frame rate and a keyframe every two
// seconds. The frames are diagrams with thin lines and text: the encoder keeps them sharp (libx264, CRF 18).
// FFmpeg's libraries are loaded the first time a video is written (see FfmpegLibraries.h).

#include <QImage>
#include <QSize>
#include <QString>
#include <memory>

class VideoWriter {
public:
    // Starts a video of frames of size pixels, whose width and height must be even, shown framesPerSecond
    // times a second. Raises PictureError for an odd or empty size, a rate that is not positive, a missing
    // library, or an encoder that cannot start.
    VideoWriter(QSize size, int framesPerSecond);
    // A video not finished leaves nothing behind.
    ~VideoWriter();
    VideoWriter(const VideoWriter&) = delete;
    VideoWriter& operator=(const VideoWriter&) = delete;

    // Encodes the next frame, a picture of exactly the video's size in any format. Raises PictureError.
    void addFrame(const QImage& frame);
    int frameCount() const { return m_frameCount; }

    // Encodes the frames still held and writes the video to path through saveBytes (SaveSync::Atomic), so
    // that a failed write leaves no partial file and an existing file whole. Called once; the writer then
    // takes no more frames. Raises PictureError naming the file, or saveBytes's FileError.
    void finish(const QString& path);

private:
    class Encoder;

    QSize m_size;
    int m_frameCount = 0;
    std::unique_ptr<Encoder> m_encoder;
};
