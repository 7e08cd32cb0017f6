#pragma once
// What the generator draws, group by group, and where it goes: numbered pictures (GIF, or BMP
// where a picture is not meant to be GIF data) and the artwork stored with the windows.
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "art.h"
#include "window/resource_pack.h"

namespace assetgen {

class Output {
  public:
    void Picture(int id, const Bitmap& picture);
    void Animation(int id, const std::vector<Bitmap>& frames, int delayCentiseconds);
    void BitmapData(int id, const Bitmap& picture);
    void Stored(const std::string& window, const std::string& control, const Bitmap& picture);
    void StoredBitmap(const std::string& window, const std::string& control, const Bitmap& picture);

    const std::vector<uint8_t>& Bytes() const { return pack_.Bytes(); }
    const std::set<int>& Numbers() const { return numbers_; }

  private:
    void Number(int id);
    respack::Writer pack_;
    std::set<int> numbers_;
};

// Each group draws its pictures into the output.
void DrawTiles(Output& out, plat::render::TextPainter& text);
void DrawButtons(Output& out, plat::render::TextPainter& text);
void DrawTableSigns(Output& out, plat::render::TextPainter& text);
void DrawHeads(Output& out, plat::render::TextPainter& text);
void DrawAnimations(Output& out, plat::render::TextPainter& text);
void DrawVideoArt(Output& out, plat::render::TextPainter& text);
void DrawWindowArt(Output& out, plat::render::TextPainter& text);
void DrawBoardArt(Output& out, plat::render::TextPainter& text);
void DrawChatArt(Output& out, plat::render::TextPainter& text);

// The practice server's web page (index.html and its picture) in a folder.
void WritePracticePage(const std::filesystem::path& folder, plat::render::TextPainter& text);

// Shared pieces used by more than one group.
Bitmap CompassPicture(plat::render::TextPainter& text, int ownSeatIndex);
Bitmap DieFace(plat::render::TextPainter& text, int value, int width, int height);

}  // namespace assetgen
