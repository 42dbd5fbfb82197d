#include "widgets/VideoWriter.h"

#include "platform/Errors.h"
#include "platform/TextFile.h"
#include "widgets/FfmpegLibraries.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Sharp enough for thin lines and small text. The faster presets save little time on flat diagrams.
constexpr const char* kEncoder = "libx264";
constexpr const char* kConstantRateFactor = "18";
constexpr const char* kPreset = "medium";
constexpr int kSecondsBetweenKeyframes = 2;

// The message of a failure, naming the video's file once it has one.
[[noreturn]] void fail(const QString& path, const QString& reason) {
    if (path.isEmpty())
        throw PictureError(
            QStringLiteral("Impossible d'exporter la vidéo : %1.").arg(reasonAfterColon(reason)));
    throw PictureError(QStringLiteral("Impossible d'exporter la vidéo « %1 » : %2.")
                           .arg(quotedForMessage(path), reasonAfterColon(reason)));
}

QString ffmpegReason(int error) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    if (ffmpeg().av_strerror(error, text, sizeof text) < 0)
        return QStringLiteral("erreur %1 de FFmpeg").arg(error);
    return QString::fromUtf8(text);
}

QString sizeText(QSize size) {
    return QStringLiteral("%1 × %2 pixels").arg(size.width()).arg(size.height());
}

// Pictures whose pixels are the words 0xAARRGGBB, which libswscale reads as they are; the video keeps no
// alpha.
bool isArgbWords(QImage::Format format) {
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

struct FreeFormat {
    void operator()(AVFormatContext* format) const {
        if (format->pb)
            ffmpeg().avio_closep(&format->pb);
        ffmpeg().avformat_free_context(format);
    }
};
struct FreeCodec {
    void operator()(AVCodecContext* codec) const { ffmpeg().avcodec_free_context(&codec); }
};
struct FreeScaler {
    void operator()(SwsContext* scaler) const { ffmpeg().sws_freeContext(scaler); }
};
struct FreeFrame {
    void operator()(AVFrame* frame) const { ffmpeg().av_frame_free(&frame); }
};
struct FreePacket {
    void operator()(AVPacket* packet) const { ffmpeg().av_packet_free(&packet); }
};

// Options handed to FFmpeg, freed whatever it leaves in them.
class Options {
public:
    Options() = default;
    ~Options() { ffmpeg().av_dict_free(&m_options); }
    Options(const Options&) = delete;
    Options& operator=(const Options&) = delete;
    int set(const char* key, const char* value) { return ffmpeg().av_dict_set(&m_options, key, value, 0); }
    AVDictionary** get() { return &m_options; }

private:
    AVDictionary* m_options = nullptr;
};

} // namespace

// The encoder writes its MP4 file in a private temporary folder, because the muxer reopens the file by name
// to move the index to the front; the folder goes with the encoder. Members are freed in reverse order: the
// file is closed before its folder is removed.
class VideoWriter::Encoder {
public:
    Encoder(QSize size, int framesPerSecond);
    // Converts a picture of 32-bit words of the video's size and encodes it as the frame at index.
    void encode(const QImage& picture, int64_t index);
    // Encodes the frames the encoder still holds, completes the file and returns its bytes. Failures name
    // path, the video's destination.
    QByteArray finish(const QString& path);

private:
    void openCodec(QSize size, int framesPerSecond);
    void openFile();
    void openScaler(QSize size);
    void send(const AVFrame* frame);
    void check(int result) const {
        if (result < 0)
            fail(m_destination, ffmpegReason(result));
    }

    const Ffmpeg& m_ffmpeg = ffmpeg();
    QTemporaryDir m_folder;
    QByteArray m_file;
    QString m_destination;
    std::unique_ptr<AVFormatContext, FreeFormat> m_format;
    std::unique_ptr<AVCodecContext, FreeCodec> m_codec;
    AVStream* m_stream = nullptr;
    std::unique_ptr<SwsContext, FreeScaler> m_scaler;
    std::unique_ptr<AVFrame, FreeFrame> m_frame;
    std::unique_ptr<AVPacket, FreePacket> m_packet;
};

VideoWriter::Encoder::Encoder(QSize size, int framesPerSecond) {
    if (!m_folder.isValid())
        fail({},
             QStringLiteral("le dossier temporaire ne peut pas être créé (%1)").arg(m_folder.errorString()));
    m_file = QFile::encodeName(m_folder.filePath(QStringLiteral("video.mp4")));
    AVFormatContext* format = nullptr;
    check(m_ffmpeg.avformat_alloc_output_context2(&format, nullptr, "mp4", m_file.constData()));
    m_format.reset(format);
    openCodec(size, framesPerSecond);
    openFile();
    openScaler(size);
}

void VideoWriter::Encoder::openCodec(QSize size, int framesPerSecond) {
    const AVCodec* encoder = m_ffmpeg.avcodec_find_encoder_by_name(kEncoder);
    if (!encoder)
        fail({}, QStringLiteral("l'encodeur H.264 %1 manque à FFmpeg").arg(QLatin1StringView(kEncoder)));
    m_codec.reset(m_ffmpeg.avcodec_alloc_context3(encoder));
    if (!m_codec)
        check(AVERROR(ENOMEM));
    AVCodecContext& codec = *m_codec;
    codec.width = size.width();
    codec.height = size.height();
    codec.pix_fmt = AV_PIX_FMT_YUV420P;
    codec.sample_aspect_ratio = AVRational{1, 1};
    codec.time_base = AVRational{1, framesPerSecond};
    codec.framerate = AVRational{framesPerSecond, 1};
    codec.gop_size = kSecondsBetweenKeyframes * framesPerSecond;
    // The colours openScaler converts to, told to the players.
    codec.colorspace = AVCOL_SPC_BT709;
    codec.color_range = AVCOL_RANGE_MPEG;
    codec.color_primaries = AVCOL_PRI_BT709;
    codec.color_trc = AVCOL_TRC_BT709;
    if (m_format->oformat->flags & AVFMT_GLOBALHEADER)
        codec.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    check(m_ffmpeg.av_opt_set(codec.priv_data, "crf", kConstantRateFactor, 0));
    check(m_ffmpeg.av_opt_set(codec.priv_data, "preset", kPreset, 0));
    check(m_ffmpeg.avcodec_open2(&codec, encoder, nullptr));
}

// The stream, the file and the MP4 header; the index goes to the front when the trailer is written.
void VideoWriter::Encoder::openFile() {
    m_stream = m_ffmpeg.avformat_new_stream(m_format.get(), nullptr);
    if (!m_stream)
        check(AVERROR(ENOMEM));
    m_stream->time_base = m_codec->time_base;
    m_stream->avg_frame_rate = m_codec->framerate;
    m_stream->sample_aspect_ratio = m_codec->sample_aspect_ratio;
    check(m_ffmpeg.avcodec_parameters_from_context(m_stream->codecpar, m_codec.get()));
    check(m_ffmpeg.avio_open(&m_format->pb, m_file.constData(), AVIO_FLAG_WRITE));
    Options options;
    check(options.set("movflags", "+faststart"));
    check(m_ffmpeg.avformat_write_header(m_format.get(), options.get()));
}

// RGB of the full range to BT.709 YUV of the limited range, the chroma filtered from every pixel.
void VideoWriter::Encoder::openScaler(QSize size) {
    m_scaler.reset(m_ffmpeg.sws_getContext(
        size.width(), size.height(), AV_PIX_FMT_RGB32, size.width(), size.height(), AV_PIX_FMT_YUV420P,
        SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INP, nullptr, nullptr, nullptr));
    if (!m_scaler)
        fail({}, QStringLiteral("la conversion des couleurs ne peut pas être préparée"));
    const int* bt709 = m_ffmpeg.sws_getCoefficients(SWS_CS_ITU709);
    const int fullRange = 1, limitedRange = 0, brightness = 0, contrast = 1 << 16, saturation = 1 << 16;
    if (m_ffmpeg.sws_setColorspaceDetails(m_scaler.get(), bt709, fullRange, bt709, limitedRange, brightness,
                                          contrast, saturation) < 0)
        fail({}, QStringLiteral("la conversion des couleurs en BT.709 n'est pas disponible"));
    m_frame.reset(m_ffmpeg.av_frame_alloc());
    m_packet.reset(m_ffmpeg.av_packet_alloc());
    if (!m_frame || !m_packet)
        check(AVERROR(ENOMEM));
    m_frame->format = AV_PIX_FMT_YUV420P;
    m_frame->width = size.width();
    m_frame->height = size.height();
    check(m_ffmpeg.av_frame_get_buffer(m_frame.get(), 0));
}

void VideoWriter::Encoder::encode(const QImage& picture, int64_t index) {
    // The encoder may still hold the last frame's planes.
    check(m_ffmpeg.av_frame_make_writable(m_frame.get()));
    const uint8_t* const planes[] = {picture.constBits()};
    const int strides[] = {static_cast<int>(picture.bytesPerLine())};
    check(m_ffmpeg.sws_scale(m_scaler.get(), planes, strides, 0, picture.height(), m_frame->data,
                             m_frame->linesize));
    m_frame->pts = index;
    send(m_frame.get());
}

// Hands a frame to the encoder (none: the end of the video) and writes the packets it has ready.
void VideoWriter::Encoder::send(const AVFrame* frame) {
    check(m_ffmpeg.avcodec_send_frame(m_codec.get(), frame));
    for (;;) {
        const int received = m_ffmpeg.avcodec_receive_packet(m_codec.get(), m_packet.get());
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return;
        check(received);
        // Every frame lasts one tick of the time base, the last one too.
        if (m_packet->duration == 0)
            m_packet->duration = 1;
        m_ffmpeg.av_packet_rescale_ts(m_packet.get(), m_codec->time_base, m_stream->time_base);
        m_packet->stream_index = m_stream->index;
        check(m_ffmpeg.av_interleaved_write_frame(m_format.get(), m_packet.get()));
    }
}

QByteArray VideoWriter::Encoder::finish(const QString& path) {
    m_destination = path;
    send(nullptr);
    check(m_ffmpeg.av_write_trailer(m_format.get()));
    check(m_ffmpeg.avio_closep(&m_format->pb));
    QFile file(QFile::decodeName(m_file));
    if (!file.open(QIODevice::ReadOnly))
        fail(path, QStringLiteral("la vidéo encodée ne peut pas être relue (%1)").arg(file.errorString()));
    return file.readAll();
}

VideoWriter::VideoWriter(QSize size, int framesPerSecond) : m_size(size) {
    if (size.isEmpty() || size.width() % 2 != 0 || size.height() % 2 != 0)
        fail({}, QStringLiteral("ses dimensions (%1) doivent être paires").arg(sizeText(size)));
    if (framesPerSecond <= 0)
        fail({},
             QStringLiteral("le nombre d'images par seconde (%1) doit être positif").arg(framesPerSecond));
    m_encoder = std::make_unique<Encoder>(size, framesPerSecond);
}

VideoWriter::~VideoWriter() = default;

void VideoWriter::addFrame(const QImage& frame) {
    if (!m_encoder)
        fail({}, QStringLiteral("la vidéo est déjà terminée"));
    if (frame.size() != m_size)
        fail({}, QStringLiteral("une image de %1 ne convient pas à une vidéo de %2")
                     .arg(sizeText(frame.size()), sizeText(m_size)));
    m_encoder->encode(isArgbWords(frame.format()) ? frame : frame.convertToFormat(QImage::Format_RGB32),
                      m_frameCount);
    ++m_frameCount;
}

void VideoWriter::finish(const QString& path) {
    if (!m_encoder)
        fail(path, QStringLiteral("la vidéo est déjà terminée"));
    const QByteArray bytes = m_encoder->finish(path);
    // The temporary folder goes before the video takes its place.
    m_encoder.reset();
    saveBytes(path, bytes, SaveSync::Atomic);
}
