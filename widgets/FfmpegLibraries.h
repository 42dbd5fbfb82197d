#pragma once

// FFmpeg's libraries, opened with dlopen the first time a video is written and never linked: the program
// starts, and does everything else, on a system without them. Their headers give the types, the macros and
// the signatures of the functions, which are resolved with dlsym into a table of pointers. Nothing here may
// call a function of the headers directly (an inline one that calls into a library neither): the program
// would no longer link.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <QString>
#include <memory>
#include <vector>

// The names of the libraries, each with the major version of the headers the program was built with: a
// library of another major version has another interface.
struct FfmpegSonames {
    QString avutil;
    QString avcodec;
    QString avformat;
    QString swscale;
};

// The libraries the headers describe: libavutil.so.57, libavcodec.so.59, ...
FfmpegSonames installedFfmpegSonames();

// The functions each library gives the video writer.
#define KALVORIN_AVUTIL_FUNCTIONS(F)                                                                         \
    F(av_log_set_level)                                                                                      \
    F(av_strerror)                                                                                           \
    F(av_opt_set)                                                                                            \
    F(av_dict_set)                                                                                           \
    F(av_dict_free)                                                                                          \
    F(av_frame_alloc)                                                                                        \
    F(av_frame_free)                                                                                         \
    F(av_frame_get_buffer)                                                                                   \
    F(av_frame_make_writable)
#define KALVORIN_AVCODEC_FUNCTIONS(F)                                                                        \
    F(avcodec_find_encoder_by_name)                                                                          \
    F(avcodec_alloc_context3)                                                                                \
    F(avcodec_free_context)                                                                                  \
    F(avcodec_open2)                                                                                         \
    F(avcodec_parameters_from_context)                                                                       \
    F(avcodec_send_frame)                                                                                    \
    F(avcodec_receive_packet)                                                                                \
    F(av_packet_alloc)                                                                                       \
    F(av_packet_free)                                                                                        \
    F(av_packet_rescale_ts)
#define KALVORIN_AVFORMAT_FUNCTIONS(F)                                                                       \
    F(avformat_alloc_output_context2)                                                                        \
    F(avformat_free_context)                                                                                 \
    F(avformat_new_stream)                                                                                   \
    F(avio_open)                                                                                             \
    F(avio_closep)                                                                                           \
    F(avformat_write_header)                                                                                 \
    F(av_interleaved_write_frame)                                                                            \
    F(av_write_trailer)
#define KALVORIN_SWSCALE_FUNCTIONS(F)                                                                        \
    F(sws_getContext)                                                                                        \
    F(sws_freeContext)                                                                                       \
    F(sws_getCoefficients)                                                                                   \
    F(sws_setColorspaceDetails)                                                                              \
    F(sws_scale)

// The libraries, open while it lives, and their functions: ffmpeg.avcodec_open2(...) calls avcodec_open2.
class Ffmpeg {
public:
    // Opens the libraries and resolves their functions. Raises PictureError naming the first library that
    // cannot be opened and the Debian package that provides it, or a function that a library lacks.
    explicit Ffmpeg(const FfmpegSonames& sonames);
    Ffmpeg(const Ffmpeg&) = delete;
    Ffmpeg& operator=(const Ffmpeg&) = delete;

#define KALVORIN_FFMPEG_POINTER(name) decltype(&::name) name = nullptr;
    KALVORIN_AVUTIL_FUNCTIONS(KALVORIN_FFMPEG_POINTER)
    KALVORIN_AVCODEC_FUNCTIONS(KALVORIN_FFMPEG_POINTER)
    KALVORIN_AVFORMAT_FUNCTIONS(KALVORIN_FFMPEG_POINTER)
    KALVORIN_SWSCALE_FUNCTIONS(KALVORIN_FFMPEG_POINTER)
#undef KALVORIN_FFMPEG_POINTER

private:
    struct Closer {
        void operator()(void* library) const;
    };
    using Library = std::unique_ptr<void, Closer>;

    struct Opened {
        void* handle;
        QString soname;
    };
    Opened open(const QString& soname);
    void* resolve(const Opened& library, const char* name) const;

    std::vector<Library> m_libraries;
};

// The installed libraries, opened on the first call and kept open; their log prints errors only (not the
// encoder's statistics). Raises Ffmpeg's PictureError, and tries again at the next call, when one is missing.
const Ffmpeg& ffmpeg();
