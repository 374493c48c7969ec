// PNG output through libpng, into an OutputFile so that a failure leaves no partial file.
#include "platform/png.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "platform/output_file.h"

namespace {

struct PngFailure {
    char message[200] = "";  // the first reason given wins
    void note(const char* reason) {
        if (message[0] == '\0') std::snprintf(message, sizeof message, "%s", reason);
    }
};

struct PngSink {
    std::FILE* stream;
    PngFailure* failure;
};

void onPngError(png_structp png, png_const_charp message) {
    static_cast<PngFailure*>(png_get_error_ptr(png))->note(message);
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

// libpng's own writer says only "Write Error"; this one keeps the system's reason.
void writeToSink(png_structp png, png_bytep data, png_size_t length) {
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    if (std::fwrite(data, 1, length, sink->stream) != length) {
        sink->failure->note(std::strerror(errno));
        png_error(png, "write error");
    }
}

void flushSink(png_structp) {}

// libpng reports errors by longjmp, so nothing with a destructor lives in this frame.
bool encodePng(std::FILE* stream, const RgbImage& image, PngFailure& failure) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, onPngError, onPngWarning);
    if (png == nullptr) {
        failure.note("out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
        failure.note("out of memory");
        png_destroy_write_struct(&png, &info);
        return false;
    }
    PngSink sink{stream, &failure};
    png_set_write_fn(png, &sink, writeToSink, flushSink);
    png_set_IHDR(png,
                 info,
                 static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height),
                 8,
                 PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) png_write_row(png, image.pixel(0, y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

void writePng(const std::string& path, const RgbImage& image) {
    OutputFile file(path);
    PngFailure failure;
    if (!encodePng(file.stream(), image, failure))
        throw OutputError("cannot write " + path + ": " + failure.message);
    file.commit();
}
