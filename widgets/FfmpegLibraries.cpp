#include "widgets/FfmpegLibraries.h"

#include "platform/Errors.h"

#include <QFile>
#include <dlfcn.h>

namespace {

QString sonameOf(const char* name, int major) {
    return QStringLiteral("%1.so.%2").arg(QLatin1StringView(name)).arg(major);
}

// Debian names a library's package after its soname: libavcodec.so.59 is in libavcodec59, and a name that
// ends in a digit takes a hyphen before the version (libfoo2.so.1 is in libfoo2-1).
QString debianPackageOf(const QString& soname) {
    const qsizetype so = soname.indexOf(QLatin1StringView(".so."));
    if (so < 0)
        return soname;
    const QString name = soname.left(so);
    const QString version = soname.mid(so + 4);
    return !name.isEmpty() && name.back().isDigit() ? name + u'-' + version : name + version;
}

[[noreturn]] void fail(const QString& reason) {
    throw PictureError(QStringLiteral("Impossible d'exporter la vidéo : %1.").arg(reason));
}

} // namespace

FfmpegSonames installedFfmpegSonames() {
    return {sonameOf("libavutil", LIBAVUTIL_VERSION_MAJOR), sonameOf("libavcodec", LIBAVCODEC_VERSION_MAJOR),
            sonameOf("libavformat", LIBAVFORMAT_VERSION_MAJOR),
            sonameOf("libswscale", LIBSWSCALE_VERSION_MAJOR)};
}

void Ffmpeg::Closer::operator()(void* library) const {
    dlclose(library);
}

// The libraries' own dependencies come first: libavformat needs libavcodec, which needs libavutil.
Ffmpeg::Ffmpeg(const FfmpegSonames& sonames) {
#define KALVORIN_FFMPEG_RESOLVE(name) name = reinterpret_cast<decltype(name)>(resolve(library, #name));
    Opened library = open(sonames.avutil);
    KALVORIN_AVUTIL_FUNCTIONS(KALVORIN_FFMPEG_RESOLVE)
    library = open(sonames.avcodec);
    KALVORIN_AVCODEC_FUNCTIONS(KALVORIN_FFMPEG_RESOLVE)
    library = open(sonames.avformat);
    KALVORIN_AVFORMAT_FUNCTIONS(KALVORIN_FFMPEG_RESOLVE)
    library = open(sonames.swscale);
    KALVORIN_SWSCALE_FUNCTIONS(KALVORIN_FFMPEG_RESOLVE)
#undef KALVORIN_FFMPEG_RESOLVE
}

Ffmpeg::Opened Ffmpeg::open(const QString& soname) {
    // Never unmapped, even when closed: what the libraries allocated for themselves stays theirs until the
    // program ends, rather than memory that nothing points to.
    void* library = dlopen(QFile::encodeName(soname).constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!library)
        fail(QStringLiteral("la bibliothèque %1 est introuvable (paquet %2)")
                 .arg(soname, debianPackageOf(soname)));
    m_libraries.emplace_back(library);
    return {library, soname};
}

void* Ffmpeg::resolve(const Opened& library, const char* name) const {
    void* function = dlsym(library.handle, name);
    if (!function)
        fail(QStringLiteral("la fonction %1 manque à la bibliothèque %2 (paquet %3)")
                 .arg(QLatin1StringView(name), library.soname, debianPackageOf(library.soname)));
    return function;
}

namespace {

struct InstalledFfmpeg : Ffmpeg {
    InstalledFfmpeg() : Ffmpeg(installedFfmpegSonames()) { av_log_set_level(AV_LOG_ERROR); }
};

} // namespace

const Ffmpeg& ffmpeg() {
    static const InstalledFfmpeg libraries;
    return libraries;
}
