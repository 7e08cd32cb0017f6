/*
 * Writes a bitmap out as a PNG and reads a PNG back into 0xAARRGGBB pixels. Both ways go through a
 * packed byte buffer and a table of row pointers, which the callers allocate outside the functions
 * that call setjmp, so that a libpng error skips no destructor of theirs. Writing encodes into a
 * string in memory and hands it to WriteWholeFile only once the encoding has succeeded. Reading
 * takes two steps, header and then body, because the buffers can be sized only when the header's
 * width and height are known and checked.
 */
#include "platform/render/png.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/whole_file.h"

namespace plat::render {
namespace {

struct FileCloser {
    void operator()(FILE* f) const {
        if (f) std::fclose(f);
    }
};
using File = std::unique_ptr<FILE, FileCloser>;

// libpng reports through these: errors end the call by longjmp, nothing is printed.
void Fail(png_structp png, png_const_charp) {
    // libpng requires that an error handler does not return. The jump makes the setjmp of the
    // function at work come back with 1, and that function then returns false.
    png_longjmp(png, 1);
}
void Warn(png_structp, png_const_charp) {}

// Appends what libpng writes to the bytes it was given.
void Append(png_structp png, png_bytep data, png_size_t size) {
    // The pointer is the string that WriteRows registered with png_set_write_fn.
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), size);
}
void NoFlush(png_structp) {}

// The libpng calls live in functions without C++ objects of their own, because libpng reports
// errors by longjmp.
bool WriteRows(std::string* out, int width, int height, bool alpha, png_bytep* rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Warn);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // An error in a call below lands here. The rows and the output string belong to WritePng, so
    // only libpng's two structs are released.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, Append, NoFlush);
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// A jump target holds only while the function that called setjmp is running, so ReadHeader and
// ReadBody each set their own. On failure neither frees the structs; ReadPngStream does that.
bool ReadHeader(png_structp png, png_infop info, FILE* in, png_uint_32* w, png_uint_32* h) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, in);
    png_read_info(png, info);
    *w = png_get_image_width(png, info);
    *h = png_get_image_height(png, info);
    // Every kind of PNG to 8-bit RGBA.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    // The transformations must be requested before png_read_update_info, which works out the row
    // size from them.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // ReadPngStream allots four bytes to a pixel, so a 10-pixel row must be exactly 40 bytes;
    // longer rows would run past the buffer.
    return png_get_rowbytes(png, info) == static_cast<size_t>(*w) * 4;
}

bool ReadBody(png_structp png, png_bytep* rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    return true;
}

// Reads a PNG from an open stream.
std::optional<Bitmap> ReadPngStream(FILE* in) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Warn);
    if (!png) return std::nullopt;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return std::nullopt;
    }
    png_uint_32 w = 0, h = 0;
    std::optional<Bitmap> result;
    // The limits are checked before anything is allocated: at 16384 by 16384 the buffer takes 1
    // GiB.
    if (ReadHeader(png, info, in, &w, &h) && w > 0 && h > 0 && w <= 16384 && h <= 16384) {
        std::vector<uint8_t> data(static_cast<size_t>(w) * h * 4);
        std::vector<png_bytep> rows(h);
        for (png_uint_32 y = 0; y < h; ++y)
            rows[y] = &data[static_cast<size_t>(y) * w * 4];
        if (ReadBody(png, rows.data())) {
            Bitmap b(static_cast<int>(w), static_cast<int>(h));
            for (size_t i = 0; i < b.pixels.size(); ++i) {
                const uint8_t* p = &data[i * 4];
                // libpng delivers the bytes as R, G, B, A: 10 20 30 FF becomes 0xFF102030.
                b.pixels[i] =
                    (static_cast<uint32_t>(p[3]) << 24) | (p[0] << 16) | (p[1] << 8) | p[2];
            }
            result = std::move(b);
        }
    }
    // A failure of either step also arrives here, with the result still empty.
    png_destroy_read_struct(&png, &info, nullptr);
    return result;
}

}  // namespace

bool WritePng(const Bitmap& frame, const std::filesystem::path& path) {
    if (frame.width <= 0 || frame.height <= 0 ||
        frame.pixels.size() < static_cast<size_t>(frame.width) * frame.height) {
        return false;
    }
    bool alpha = false;
    for (uint32_t p : frame.pixels) {
        if ((p >> 24) != 255) {
            alpha = true;
            break;
        }
    }
    size_t channels = alpha ? 4 : 3;
    std::vector<uint8_t> data(static_cast<size_t>(frame.width) * frame.height * channels);
    std::vector<png_bytep> rows(static_cast<size_t>(frame.height));
    for (int y = 0; y < frame.height; ++y) {
        uint8_t* row = &data[static_cast<size_t>(y) * frame.width * channels];
        rows[y] = row;
        for (int x = 0; x < frame.width; ++x) {
            uint32_t p = frame.At(x, y);
            *row++ = static_cast<uint8_t>(p >> 16);
            *row++ = static_cast<uint8_t>(p >> 8);
            *row++ = static_cast<uint8_t>(p);
            if (alpha) *row++ = static_cast<uint8_t>(p >> 24);
        }
    }
    std::string encoded;
    return WriteRows(&encoded, frame.width, frame.height, alpha, rows.data()) &&
           WriteWholeFile(path, encoded);
}

std::optional<Bitmap> ReadPng(const std::filesystem::path& path) {
    File in(std::fopen(path.c_str(), "rb"));
    if (!in) return std::nullopt;
    return ReadPngStream(in.get());
}

std::optional<Bitmap> ReadPng(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return std::nullopt;
    // The stream reads the caller's bytes in place. The cast only satisfies the signature, since a
    // stream opened for reading does not write to them.
    File in(::fmemopen(const_cast<uint8_t*>(bytes.data()), bytes.size(), "rb"));
    if (!in) return std::nullopt;
    return ReadPngStream(in.get());
}

}  // namespace plat::render
