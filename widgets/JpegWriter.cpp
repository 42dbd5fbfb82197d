#include "widgets/JpegWriter.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

namespace {

// libjpeg's default on an error ends the process: it returns to the encoder's start instead.
struct TErrorManager {
    jpeg_error_mgr manager;
    std::jmp_buf start;
};

void ReturnToStart(j_common_ptr info) {
    std::longjmp(reinterpret_cast<TErrorManager*>(info->err)->start, 1);
}

// A 32-bit pixel of the picture is one word 0xffRRGGBB, so its bytes in memory follow the machine's order.
constexpr J_COLOR_SPACE kRowSpace = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;

// Only plain data lives between setjmp and longjmp: nothing there has a destructor to skip.
bool Encode(const QImage& picture, unsigned char** bytes, unsigned long* size) {
    jpeg_compress_struct info{};
    TErrorManager errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = ReturnToStart;
    if (setjmp(errors.start)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, bytes, size);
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

QByteArray EncodeJpeg(const QImage& picture) {
    if (picture.isNull() || picture.format() != QImage::Format_RGB32)
        return {};
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    const bool encoded = Encode(picture, &bytes, &size);
    QByteArray result = encoded
                            ? QByteArray(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size))
                            : QByteArray();
    std::free(bytes);
    return result;
}
