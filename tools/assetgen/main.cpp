// The asset generator: draws every picture of the program and writes them into one resource
// pack, which the build links into the client. Usage: assetgen PACK [LISTING]
// With --practice-page FOLDER it writes the practice server's web page into the folder instead.
#include <cstdio>
#include <fstream>
#include <string>

#include "catalogue.h"
#include "platform/render/text_painter.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: assetgen PACK [LISTING]\n");
        return 2;
    }
    plat::render::TextPainter text;
    if (!text.Ready(plat::Font{})) {
        std::fprintf(stderr, "assetgen: no CJK typeface (install fonts-wqy-microhei)\n");
        return 1;
    }
    if (std::string(argv[1]) == "--practice-page" && argc == 3) {
        try {
            assetgen::WritePracticePage(argv[2], text);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "assetgen: %s\n", e.what());
            return 1;
        }
        return 0;
    }
    assetgen::Output out;
    try {
        assetgen::DrawTiles(out, text);
        assetgen::DrawButtons(out, text);
        assetgen::DrawTableSigns(out, text);
        assetgen::DrawHeads(out, text);
        assetgen::DrawAnimations(out, text);
        assetgen::DrawVideoArt(out, text);
        assetgen::DrawWindowArt(out, text);
        assetgen::DrawBoardArt(out, text);
        assetgen::DrawChatArt(out, text);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assetgen: %s\n", e.what());
        return 1;
    }
    std::string path = argv[1];
    std::ofstream pack(path + ".part", std::ios::binary);
    pack.write(reinterpret_cast<const char*>(out.Bytes().data()),
               static_cast<std::streamsize>(out.Bytes().size()));
    pack.close();
    if (!pack || std::rename((path + ".part").c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return 1;
    }
    if (argc > 2) {
        std::ofstream listing(argv[2]);
        for (int id : out.Numbers())
            listing << id << '\n';
    }
    return 0;
}
