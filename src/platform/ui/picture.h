#pragma once
// Pictures: immutable 32-bit images that controls show, shared by every control showing the same
// one. Decoded from GIF (through a decoder that the program installs) or BMP bytes.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace plat {

class App;

// 0xAARRGGBB pixels, rows top to bottom. Alpha 0 marks a transparent pixel (the GIF transparent
// colour); pictures have no partial transparency.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    Bitmap() = default;
    Bitmap(int w, int h, uint32_t fill = 0xFF000000u)
        : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    uint32_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    bool Empty() const { return width <= 0 || height <= 0; }
};

// What a control holds in its Picture property. Empty means no picture.
class Picture {
  public:
    Picture() = default;
    explicit Picture(std::shared_ptr<const Bitmap> bitmap, std::string source = {})
        : pixels_(std::make_shared<Pixels>(std::move(bitmap))), source_(std::move(source)) {}
    // A picture of a known size whose pixels are made the first time they are asked for (Get,
    // Shared), so that artwork that is never drawn is never decoded. A maker that fails leaves
    // the picture transparent. Copies share the one making.
    static Picture Deferred(int width, int height, std::function<std::optional<Bitmap>()> make,
                            std::string source = {});

    bool Empty() const { return WidthPx() <= 0 || HeightPx() <= 0; }
    explicit operator bool() const { return !Empty(); }
    int WidthPx() const { return pixels_ ? pixels_->width : 0; }
    int HeightPx() const { return pixels_ ? pixels_->height : 0; }
    const Bitmap* Get() const { return Shared().get(); }
    std::shared_ptr<const Bitmap> Shared() const;
    // Where the picture came from (a file name or a resource label), for tests and traces.
    const std::string& Source() const { return source_; }
    bool operator==(const Picture& other) const;

  private:
    struct Pixels {
        explicit Pixels(std::shared_ptr<const Bitmap> b)
            : bitmap(std::move(b)),
              width(bitmap ? bitmap->width : 0),
              height(bitmap ? bitmap->height : 0) {}
        Pixels(int w, int h, std::function<std::optional<Bitmap>()> m)
            : make(std::move(m)), width(w), height(h) {}
        std::shared_ptr<const Bitmap> bitmap;
        std::function<std::optional<Bitmap>()> make;  // until the pixels are made
        int width, height;
    };
    std::shared_ptr<Pixels> pixels_;
    std::string source_;
};

// A picture from bytes in memory: GIF through the app's decoder (App::SetGifDecoder), BMP built
// in, told apart by their content. Bytes that are neither give an empty picture. `source` labels
// the picture (Picture::Source).
Picture LoadPicture(const App& app, std::span<const uint8_t> bytes, std::string source);

// Reads an uncompressed BMP (1, 4, 8, 24 or 32 bits per pixel); nullopt on anything else.
std::optional<Bitmap> DecodeBmp(std::span<const uint8_t> bytes);
// Writes a 24-bit BMP.
std::vector<uint8_t> EncodeBmp(const Bitmap& bitmap);

// Reads a whole file; nullopt when it cannot be read.
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& path);

}  // namespace plat
