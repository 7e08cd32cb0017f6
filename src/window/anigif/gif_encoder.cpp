/*
 * Serialises a described image into GIF blocks, checking each part before its bytes are appended.
 * Screen data, the global table and the loop extension come first, then for each frame an optional
 * control extension, the descriptor, an optional local table and the LZW data. The output is a
 * local buffer, so a failed check throws and the caller receives no partial file.
 */
#include "window/anigif/gif_encoder.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "window/anigif/lzw_encoder.h"

namespace anigif {
namespace {

void PutWord(std::vector<uint8_t>& out, int v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

// Bits of a colour table that holds `count` colours (at least 1: two colours).
int TableBits(size_t count) {
    // Tables have power-of-two sizes: 3 colours need 2 bits and 4 entries, 5 colours need 3 bits
    // and 8 entries.
    int bits = 1;
    while ((size_t{1} << bits) < count)
        ++bits;
    return bits;
}

void PutTable(std::vector<uint8_t>& out, const std::vector<Rgb>& colours, int bits) {
    size_t size = size_t{1} << bits;
    for (size_t i = 0; i < size; ++i) {
        // Entries past the given colours are written as black, because the table must have the
        // full size its header announces.
        Rgb c = i < colours.size() ? colours[i] : 0;
        out.push_back(static_cast<uint8_t>((c >> 16) & 0xFF));
        out.push_back(static_cast<uint8_t>((c >> 8) & 0xFF));
        out.push_back(static_cast<uint8_t>(c & 0xFF));
    }
}

void Check(bool ok, const std::string& what) {
    if (!ok) throw std::invalid_argument("EncodeGif: " + what);
}

bool InWordRange(int v) {
    return v >= 0 && v <= 65535;
}

}  // namespace

std::vector<uint8_t> EncodeGif(const GifEncodeImage& image) {
    Check(image.globalPalette.size() <= 256, "global table of more than 256 colours");
    int screenWidth = image.screenWidth;
    int screenHeight = image.screenHeight;
    for (const GifEncodeFrame& f : image.frames) {
        // Width and height are derived independently, so one may be given and the other computed.
        // A given size is kept even if frames reach past it.
        if (image.screenWidth == 0) screenWidth = std::max(screenWidth, f.left + f.width);
        if (image.screenHeight == 0) screenHeight = std::max(screenHeight, f.top + f.height);
    }
    Check(InWordRange(screenWidth) && InWordRange(screenHeight), "screen size");

    std::vector<uint8_t> out;
    out.insert(out.end(), {'G', 'I', 'F', '8', '9', 'a'});
    PutWord(out, screenWidth);
    PutWord(out, screenHeight);
    bool hasGlobal = !image.globalPalette.empty();
    int globalBits = hasGlobal ? TableBits(image.globalPalette.size()) : 0;
    // The low three bits store the table's bits minus 1: 5 colours take 3 bits, so the byte is
    // 0xF2 and readers expect 8 entries.
    out.push_back(static_cast<uint8_t>(hasGlobal ? 0xF0 | (globalBits - 1) : 0x70));
    out.push_back(image.backgroundIndex);
    out.push_back(0);
    if (hasGlobal) PutTable(out, image.globalPalette, globalBits);

    if (image.loopCount) {
        const uint8_t app[] = {0x21, 0xFF, 11,  'N', 'E', 'T', 'S', 'C',
                               'A',  'P',  'E', '2', '.', '0', 3,   1};
        out.insert(out.end(), std::begin(app), std::end(app));
        PutWord(out, *image.loopCount);
        out.push_back(0);
    }

    LzwEncoder encoder;
    for (size_t n = 0; n < image.frames.size(); ++n) {
        const GifEncodeFrame& f = image.frames[n];
        std::string which = "frame " + std::to_string(n + 1) + ": ";
        // This check comes before the index count, so negative sizes are rejected before they are
        // converted to size_t.
        Check(InWordRange(f.left) && InWordRange(f.top) && InWordRange(f.width) &&
                  InWordRange(f.height),
              which + "position or size");
        Check(f.indices.size() == static_cast<size_t>(f.width) * static_cast<size_t>(f.height),
              which + "index count does not match the size");
        Check(InWordRange(f.delayCentiseconds), which + "delay");
        Check(f.disposal >= 0 && f.disposal <= 7, which + "disposal");
        bool local = !f.localPalette.empty();
        Check(local || hasGlobal, which + "no colour table");
        Check(f.localPalette.size() <= 256, which + "local table of more than 256 colours");
        size_t colours = local ? f.localPalette.size() : image.globalPalette.size();
        int bits = local ? TableBits(colours) : globalBits;
        // A frame of size 0 has no indices; 0 then passes the next check because the chosen table
        // has at least one colour.
        uint8_t highest =
            f.indices.empty() ? 0 : *std::max_element(f.indices.begin(), f.indices.end());
        Check(highest < colours, which + "index outside the colour table");
        // The limit here is the padded table: with 3 colours the table has 4 entries, so index 3
        // is accepted as transparent, though the check above holds pixels to the 3 real colours.
        Check(!f.transparentIndex || *f.transparentIndex < (size_t{1} << bits),
              which + "transparent index outside the colour table");

        // A frame with no delay, disposal or transparency needs no control extension, as leaving
        // it out means the same.
        if (f.delayCentiseconds != 0 || f.disposal != 0 || f.transparentIndex) {
            out.insert(out.end(), {0x21, 0xF9, 4});
            // Disposal sits above the two lowest bits and the transparency flag is bit 0: disposal
            // 2 with a transparent index gives 9.
            out.push_back(static_cast<uint8_t>((f.disposal << 2) | (f.transparentIndex ? 1 : 0)));
            PutWord(out, f.delayCentiseconds);
            out.push_back(f.transparentIndex.value_or(0));
            out.push_back(0);
        }
        out.push_back(0x2C);
        PutWord(out, f.left);
        PutWord(out, f.top);
        PutWord(out, f.width);
        PutWord(out, f.height);
        out.push_back(static_cast<uint8_t>(local ? 0x80 | (bits - 1) : 0));
        if (local) PutTable(out, f.localPalette, bits);
        // GIF's LZW data starts at a code size of at least 2, so a two-colour table, which needs 1
        // bit, is still encoded with 2.
        int minCodeSize = std::max(2, bits);
        out.push_back(static_cast<uint8_t>(minCodeSize));
        encoder.Encode(f.indices, minCodeSize, out);
        out.push_back(0);
    }
    out.push_back(0x3B);
    return out;
}

}  // namespace anigif
