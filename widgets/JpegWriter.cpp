#include "widgets/JpegWriter.h"

#include <csetjmp>
#include <cstdio>
#include <jerror.h>
#include <jpeglib.h>
#include <memory>

namespace {

// libjpeg's default on an error ends the process: it returns to the encoder's start instead.
struct ErrorManager {
    jpeg_error_mgr manager;
    std::jmp_buf start;
};

void returnToStart(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->start, 1);
}

// The encoded bytes go to a QByteArray a chunk at a time. (libjpeg's own memory destination hands its
// buffer back only at the end, so after a failure half-way the caller could not free it.)
struct Destination {
    jpeg_destination_mgr manager;
    QByteArray* bytes;
    JOCTET chunk[16384];
};

Destination& destinationOf(j_compress_ptr info) {
    return *reinterpret_cast<Destination*>(info->dest);
}

void startChunk(j_compress_ptr info) {
    Destination& destination = destinationOf(info);
    destination.manager.next_output_byte = destination.chunk;
    destination.manager.free_in_buffer = sizeof destination.chunk;
}

// These run inside libjpeg, whose C frames no exception may cross: a chunk that cannot be kept (no memory
// left) ends the encoding through libjpeg's own error exit.
void keep(j_compress_ptr info, qsizetype count) {
    Destination& destination = destinationOf(info);
    bool kept = true;
    try {
        destination.bytes->append(reinterpret_cast<const char*>(destination.chunk), count);
    } catch (...) {
        kept = false;
    }
    if (!kept) {
        info->err->msg_code = JERR_OUT_OF_MEMORY;
        info->err->error_exit(reinterpret_cast<j_common_ptr>(info));
    }
}

boolean keepFullChunk(j_compress_ptr info) {
    keep(info, sizeof destinationOf(info).chunk);
    startChunk(info);
    return TRUE;
}

void keepLastChunk(j_compress_ptr info) {
    Destination& destination = destinationOf(info);
    keep(info, static_cast<qsizetype>(sizeof destination.chunk - destination.manager.free_in_buffer));
}

// A 32-bit pixel of the picture is one word 0xffRRGGBB, so its bytes in memory follow the machine's order.
constexpr J_COLOR_SPACE kRowSpace = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;

// Only plain data lives between setjmp and longjmp: nothing there has a destructor to skip.
bool encode(const QImage& picture, Destination& destination) {
    jpeg_compress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = returnToStart;
    if (setjmp(errors.start)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    destination.manager.init_destination = startChunk;
    destination.manager.empty_output_buffer = keepFullChunk;
    destination.manager.term_destination = keepLastChunk;
    info.dest = &destination.manager;
    info.image_width = static_cast<JDIMENSION>(picture.width());
    info.image_height = static_cast<JDIMENSION>(picture.height());
    info.input_components = 4;
    info.in_color_space = kRowSpace;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 75, TRUE);
    // Dots per inch, from the picture's dots per metre, as Qt's writer puts them.
    info.density_unit = 1;
    info.X_density = static_cast<UINT16>(picture.dotsPerMeterX() * 0.0254 + 0.5);
    info.Y_density = static_cast<UINT16>(picture.dotsPerMeterY() * 0.0254 + 0.5);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(picture.constScanLine(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

QByteArray encodeJpeg(const QImage& picture) {
    if (picture.isNull() || picture.format() != QImage::Format_RGB32)
        return {};
    QByteArray bytes;
    auto destination = std::make_unique<Destination>();
    destination->bytes = &bytes;
    return encode(picture, *destination) ? bytes : QByteArray();
}
