// PNG output through libpng (a palette image when the picture has at most 256 colours), into an OutputFile so that a failure leaves no partial file, or into memory.
#include "platform/png.h"

#include <png.h>
#include <zlib.h>

#include <array>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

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

// A picture of the adapter has at most 16 colours: as a palette image of 4-bit indices
// it is a sixth of the RGB rows to filter and compress.
struct IndexedImage {
    std::vector<png_color> palette;
    std::vector<std::uint8_t> rows;  // packed indices, `stride` bytes a row
    std::size_t stride = 0;
    int bitDepth = 8;
};

// Colours to palette indices through a small open-addressed table: the lookup runs for
// every pixel, so it must not search the palette.
class ColourIndex {
public:
    // The colour's index, a new one if unseen; nullopt once a 257th colour turns up.
    std::optional<std::uint8_t> indexOf(std::uint32_t rgb, std::vector<png_color>& palette) {
        for (std::uint32_t slot = (rgb * 2654435761u) >> 23;; slot = (slot + 1) & 511) {
            if (slots_[slot].used && slots_[slot].rgb == rgb) return slots_[slot].index;
            if (!slots_[slot].used) {
                if (palette.size() == 256) return std::nullopt;
                slots_[slot] = {rgb, static_cast<std::uint8_t>(palette.size()), true};
                palette.push_back({static_cast<png_byte>(rgb >> 16),
                                   static_cast<png_byte>(rgb >> 8),
                                   static_cast<png_byte>(rgb)});
                return slots_[slot].index;
            }
        }
    }

private:
    struct Slot {
        std::uint32_t rgb = 0;
        std::uint8_t index = 0;
        bool used = false;
    };
    std::array<Slot, 512> slots_{};
};

std::optional<IndexedImage> indexColours(const RgbImage& image) {
    IndexedImage indexed;
    ColourIndex index;
    const std::size_t width = static_cast<std::size_t>(image.width), count = width * image.height;
    std::vector<std::uint8_t> indices(count);
    std::uint32_t lastColour = 0xFFFFFFFF;
    std::uint8_t lastIndex = 0;
    for (std::size_t at = 0; at < count; ++at) {
        const std::uint8_t* p = &image.pixels[3 * at];
        const std::uint32_t colour = std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
        if (colour != lastColour) {
            const std::optional<std::uint8_t> found = index.indexOf(colour, indexed.palette);
            if (!found) return std::nullopt;
            lastIndex = *found;
            lastColour = colour;
        }
        indices[at] = lastIndex;
    }
    if (indexed.palette.size() > 16) {
        indexed.stride = width;
        indexed.rows = std::move(indices);
        return indexed;
    }
    indexed.bitDepth = 4;
    indexed.stride = (width + 1) / 2;
    indexed.rows.assign(indexed.stride * image.height, 0);
    for (std::size_t y = 0; y < static_cast<std::size_t>(image.height); ++y) {
        const std::uint8_t* from = &indices[y * width];
        std::uint8_t* to = &indexed.rows[indexed.stride * y];
        for (std::size_t x = 0; x < width; ++x)
            to[x / 2] |= static_cast<std::uint8_t>(from[x] << (x % 2 == 0 ? 4 : 0));
    }
    return indexed;
}

// libpng reports errors by longjmp, so nothing with a destructor lives in this frame.
bool encodePng(std::FILE* stream,
               const RgbImage& image,
               const IndexedImage* indexed,
               int compressionLevel,
               PngFailure& failure) {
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
    png_set_compression_level(png, compressionLevel);
    png_set_IHDR(png,
                 info,
                 static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height),
                 indexed != nullptr ? indexed->bitDepth : 8,
                 indexed != nullptr ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (indexed != nullptr) {
        png_set_PLTE(png, info, indexed->palette.data(), static_cast<int>(indexed->palette.size()));
        // Few colours in long runs: unfiltered rows compress best, and fastest.
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    }
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        png_write_row(png, indexed != nullptr ? &indexed->rows[indexed->stride * y] : image.pixel(0, y));
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

void writePng(OutputFile& file, const RgbImage& image) {
    PngFailure failure;
    const std::optional<IndexedImage> indexed = indexColours(image);
    if (!encodePng(file.stream(), image, indexed ? &*indexed : nullptr, Z_DEFAULT_COMPRESSION, failure))
        throw OutputError("cannot write " + file.path() + ": " + failure.message);
}

void writePng(const std::string& path, const RgbImage& image) {
    OutputFile file(path);
    writePng(file, image);
    file.commit();
}

std::string pngBytes(const RgbImage& image) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* stream = open_memstream(&buffer, &size);
    if (stream == nullptr) throw std::bad_alloc();
    PngFailure failure;
    const std::optional<IndexedImage> indexed = indexColours(image);
    // The fastest compression: these pictures are sent many times a second.
    const bool encoded = encodePng(stream, image, indexed ? &*indexed : nullptr, 1, failure);
    std::fclose(stream);
    std::string bytes = encoded ? std::string(buffer, size) : std::string();
    std::free(buffer);
    if (!encoded) throw std::bad_alloc();
    return bytes;
}
