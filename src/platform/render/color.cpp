/*
 * Swaps red and blue of a resolved colour and sets full alpha: 0x00FF8000 becomes 0xFF0080FF.
 */
#include "platform/render/color.h"

#include "platform/ui/system_colors.h"

namespace plat::render {

uint32_t ToArgb(OleColor color) {
    OleColor plain = ResolveColor(color);
    uint32_t r = plain & 255;
    uint32_t g = (plain >> 8) & 255;
    uint32_t b = (plain >> 16) & 255;
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

}  // namespace plat::render
