// The practice server's small web page, shown in the client's browser in the bird's corner: a
// picture and a line of text, written as files into a folder that the server serves.
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "catalogue.h"
#include "gif_out.h"

namespace assetgen {
namespace {

// Two tiles leaning on each other on the table's felt: 56 x 44.
Bitmap PagePicture(plat::render::TextPainter& text) {
    Bitmap b(56, 44);
    Painter p(b, text);
    p.VGradient(0, 0, 56, 44, Argb(28, 58, 94), Argb(18, 38, 64));
    const uint32_t face = Argb(250, 246, 232), rim = Argb(40, 92, 170);
    p.RoundRect(8, 6, 20, 30, 3, rim);
    p.RoundRect(8, 6, 20, 27, 3, face);
    p.Text("中", 18, 19.5, 11, Argb(196, 30, 36), true);
    p.RoundRect(29, 8, 20, 30, 3, rim);
    p.RoundRect(29, 8, 20, 27, 3, face);
    p.Text("發", 39, 21.5, 11, Argb(20, 130, 60), true);
    return b;
}

constexpr const char* kPage =
    "<!DOCTYPE html>\n"
    "<html><head><meta charset=\"utf-8\"><title>练习桌</title></head>\n"
    "<body style=\"margin:0;padding-top:6px;background:#1c3a5e;color:#ffe9a0;"
    "text-align:center\">\n"
    "<img src=\"table.gif\" width=\"56\" height=\"44\">\n"
    "<div style=\"font-size:13px;font-weight:bold\">练习桌</div>\n"
    "</body></html>\n";

void Write(const std::filesystem::path& file, const void* data, size_t size) {
    std::filesystem::path part = file;
    part += ".part";
    {
        std::ofstream out(part, std::ios::binary);
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) throw std::runtime_error("cannot write " + part.string());
    }
    std::filesystem::rename(part, file);
}

}  // namespace

void WritePracticePage(const std::filesystem::path& folder, plat::render::TextPainter& text) {
    std::filesystem::create_directories(folder);
    const std::vector<uint8_t> picture = GifOf(PagePicture(text));
    Write(folder / "table.gif", picture.data(), picture.size());
    const std::string page = kPage;
    Write(folder / "index.html", page.data(), page.size());
}

}  // namespace assetgen
