#include "platform/ui/system_colors.h"

#include <array>

namespace plat {
namespace {

// Indexes 0-30 of the system colour table, as 0xRRGGBB.
constexpr std::array<uint32_t, 31> kSystemColors = {
    0xC8C8C8,  // scroll bar
    0x000000,  // desktop
    0x99B4D1,  // active caption
    0xBFCDDB,  // inactive caption
    0xF0F0F0,  // menu
    0xFFFFFF,  // window background
    0x646464,  // window frame
    0x000000,  // menu text
    0x000000,  // window text
    0x000000,  // caption text
    0xB4B4B4,  // active border
    0xF4F7FC,  // inactive border
    0xABABAB,  // application workspace
    0x3399FF,  // highlight
    0xFFFFFF,  // highlight text
    0xF0F0F0,  // button face
    0xA0A0A0,  // button shadow
    0x6D6D6D,  // grey text
    0x000000,  // button text
    0x434E54,  // inactive caption text
    0xFFFFFF,  // button highlight
    0x696969,  // 3D dark shadow
    0xE3E3E3,  // 3D light
    0x000000,  // tool tip text
    0xFFFFE1,  // tool tip background
    0xB5B5B5,  // (unused slot)
    0x0066CC,  // hot-tracked item
    0xB9D1EA,  // gradient active caption
    0xD7E4F2,  // gradient inactive caption
    0x3399FF,  // menu highlight
    0xF0F0F0,  // menu bar
};

}  // namespace

OleColor ResolveColor(OleColor color) {
    if ((color & 0xFF000000u) == 0x80000000u) {
        uint32_t index = color & 0x00FFFFFFu;
        uint32_t rgb = index < kSystemColors.size() ? kSystemColors[index] : 0x000000;
        return Rgb(static_cast<int>(rgb >> 16), static_cast<int>((rgb >> 8) & 255),
                   static_cast<int>(rgb & 255));
    }
    return color & 0x00FFFFFFu;
}

}  // namespace plat
