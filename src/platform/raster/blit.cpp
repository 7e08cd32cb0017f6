/*
 * Moves pixels between surfaces row by row, clipping first so that the inner loops can write
 * unchecked. Both transfers work out which destination pixels have a source, and PutRow then picks
 * a converter for the two depths and lets CombineRow apply the raster operation. Indexed sources
 * go through a table built once per transfer, while 24-bit sources are matched to an indexed
 * destination as each row is written. Averaged stretches already hold colours and go to CombineRow
 * directly. When source and destination are one object, the transfer restarts from a copy, so no
 * pixel is read after being overwritten.
 */
#include "platform/raster/blit.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace plat::raster {
namespace {

// Source values to destination values, for the four pairs of depth kinds.
struct LutConv {  // indexed source: one entry per source index
    const std::array<uint32_t, 256>* lut;
    uint32_t operator()(uint32_t v) const { return (*lut)[v & 0xFF]; }
};
struct DirectConv {  // 24 bits to 24 bits
    uint32_t operator()(uint32_t v) const { return v; }
};
// Keeps the last colour and its answer, so a run of one colour costs one table search. PutRow
// makes a new converter per call, so no answer outlives a table change. The fields are mutable
// because CombineRow takes its converter as const.
struct NearestConv {  // 24 bits to an indexed destination
    const Surface* dst;
    mutable Rgb lastColour = 0;
    mutable uint32_t lastValue = 0;
    // Needed because lastColour starts as 0, which is also black: a first black pixel would
    // otherwise get value 0 unsearched, even where black sits at another index.
    mutable bool primed = false;
    uint32_t operator()(uint32_t v) const {
        if (!primed || v != lastColour) {
            lastColour = v;
            lastValue = dst->NearestValue(v);
            primed = true;
        }
        return lastValue;
    }
};

// Entries hold destination indices, or colours for a 24-bit destination, where NearestValue
// returns the colour itself. A 1-bit source fills entries 0 and 1 and leaves the rest 0.
std::array<uint32_t, 256> BuildLut(const Surface& dst, const Surface& src) {
    std::array<uint32_t, 256> lut{};
    auto srcTable = src.ColorTable();
    auto dstTable = dst.ColorTable();
    // Equal tables must keep their indices, because a table can hold a colour twice: with 0 and 5
    // both black, a search would turn every 5 into 0.
    bool sameIndices =
        dst.GetDepth() == src.GetDepth() &&
        std::equal(srcTable.begin(), srcTable.end(), dstTable.begin(), dstTable.end());
    for (size_t i = 0; i < srcTable.size(); ++i) {
        lut[i] = sameIndices ? static_cast<uint32_t>(i) : dst.NearestValue(srcTable[i]);
    }
    return lut;
}

// The caller guarantees n values at both s and d. Conversion comes before the operation, so AND
// and OR combine values in the destination's own form.
template <class D, class S, class Conv>
void CombineRow(D* d, const S* s, int n, Rop rop, const Conv& conv) {
    switch (rop) {
        case Rop::Copy:
            for (int i = 0; i < n; ++i)
                d[i] = static_cast<D>(conv(s[i]));
            break;
        case Rop::And:
            for (int i = 0; i < n; ++i)
                d[i] = static_cast<D>(conv(s[i]) & d[i]);
            break;
        case Rop::Or:
            for (int i = 0; i < n; ++i)
                d[i] = static_cast<D>(conv(s[i]) | d[i]);
            break;
    }
}

// Combines n source values (already gathered in destination order) into a destination row.
template <class S>
void PutRow(Surface& dst, const Surface& src, const std::array<uint32_t, 256>& lut, int y, int x,
            const S* values, int n, Rop rop) {
    if (src.Indexed()) {
        LutConv conv{&lut};
        if (dst.Indexed()) {
            CombineRow(dst.IndexRow(y) + x, values, n, rop, conv);
        } else {
            CombineRow(dst.ColorRow(y) + x, values, n, rop, conv);
        }
    } else if (dst.Indexed()) {
        CombineRow(dst.IndexRow(y) + x, values, n, rop, NearestConv{&dst});
    } else {
        CombineRow(dst.ColorRow(y) + x, values, n, rop, DirectConv{});
    }
}

// A copy of part of a surface, for transfers whose source is their destination.
Surface CopyRegion(const Surface& src, const Rect& r) {
    // Create yields nothing for an empty region, so callers must return first when ClipTo gives no
    // width. Copying the table as well lets BuildLut keep the indices.
    Surface copy = *Surface::Create(src.GetDepth(), r.width, r.height, INT64_MAX);
    copy.SetColorTable(0, src.ColorTable());
    for (int y = 0; y < r.height; ++y) {
        if (src.Indexed()) {
            std::copy_n(src.IndexRow(r.y + y) + r.x, r.width, copy.IndexRow(y));
        } else {
            std::copy_n(src.ColorRow(r.y + y) + r.x, r.width, copy.ColorRow(y));
        }
    }
    return copy;
}

// Intersection of a rectangle with a surface's bounds.
Rect ClipTo(const Rect& r, const Surface& s) {
    int x0 = std::max(r.x, 0);
    int y0 = std::max(r.y, 0);
    // Summed in 64 bits, as x + width may pass the int range. On a surface 8 wide, x = -3 and
    // width = 10 give x0 = 0 and x1 = 7.
    int x1 = static_cast<int>(std::min<int64_t>(int64_t{r.x} + r.width, s.Width()));
    int y1 = static_cast<int>(std::min<int64_t>(int64_t{r.y} + r.height, s.Height()));
    if (x1 <= x0 || y1 <= y0) return Rect{};
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

// Source pixel (offset from the source origin) for destination pixel i of n, when `span` source
// pixels cover n destination pixels: the source pixel under the destination pixel's centre.
int NearestOffset(int i, int n, int span) {
    // For 2 destination pixels over 6 source pixels, i = 0 gives 6 / 4 = 1 and i = 1 gives 18 / 4
    // = 4. With i below n the result stays below span.
    return static_cast<int>(((2 * int64_t{i} + 1) * span) / (2 * int64_t{n}));
}

}  // namespace

void BitBlt(Surface& dst, const Rect& to, const Surface& src, int sx, int sy, Rop rop) {
    if (to.width <= 0 || to.height <= 0) return;
    if (&dst == &src) {
        Rect region = ClipTo(Rect{sx, sy, to.width, to.height}, src);
        if (region.width == 0) return;
        Surface copy = CopyRegion(src, region);
        // Whatever clipping cut from the source's left or top shifts the target equally: sx = -2
        // gives region.x = 0 and a target 2 further right.
        Rect moved{to.x + (region.x - sx), to.y + (region.y - sy), region.width, region.height};
        BitBlt(dst, moved, copy, 0, 0, rop);
        return;
    }
    // Clip the destination rectangle, then the source rectangle it maps to.
    Rect d = ClipTo(to, dst);
    if (d.width == 0) return;
    // Columns cut from the destination are skipped in the source too: with to.x = -3 and sx = 5,
    // d.x is 0 and reading starts at column 8.
    Rect s = ClipTo(Rect{sx + (d.x - to.x), sy + (d.y - to.y), d.width, d.height}, src);
    if (s.width == 0) return;
    // Clipping the source may cut its start again, and the destination start moves along: a wanted
    // source column of -2, clipped to 0, puts dx 2 to the right of d.x.
    int dx = d.x + (s.x - (sx + (d.x - to.x)));
    int dy = d.y + (s.y - (sy + (d.y - to.y)));
    std::array<uint32_t, 256> lut{};
    if (src.Indexed()) lut = BuildLut(dst, src);
    for (int row = 0; row < s.height; ++row) {
        if (src.Indexed()) {
            PutRow(dst, src, lut, dy + row, dx, src.IndexRow(s.y + row) + s.x, s.width, rop);
        } else {
            PutRow(dst, src, lut, dy + row, dx, src.ColorRow(s.y + row) + s.x, s.width, rop);
        }
    }
}

void StretchBlt(Surface& dst, const Rect& to, const Surface& src, int sx, int sy, int sw, int sh,
                Rop rop, StretchMode mode) {
    if (to.width <= 0 || to.height <= 0 || sw == 0 || sh == 0) return;
    int aw = std::abs(sw);
    int ah = std::abs(sh);
    if (&dst == &src) {
        // Work from a copy of the source rectangle, mirrored extents included.
        int left = sw > 0 ? sx : sx - aw + 1;
        // A mirrored extent runs upwards from sy: sy = 9 and sh = -4 cover rows 9 to 6, so the top
        // is 9 - 4 + 1 = 6.
        int top = sh > 0 ? sy : sy - ah + 1;
        Rect region = ClipTo(Rect{left, top, aw, ah}, src);
        if (region.width == 0) return;
        Surface copy = CopyRegion(src, region);
        // The origin becomes relative to the copy, while sw and sh keep their sign and full size,
        // so the scale holds even if clipping made the copy smaller. The loops below skip what
        // lies outside it.
        StretchBlt(dst, to, copy, sx - region.x, sy - region.y, sw, sh, rop, mode);
        return;
    }
    int dirX = sw > 0 ? 1 : -1;
    int dirY = sh > 0 ? 1 : -1;
    std::array<uint32_t, 256> lut{};
    if (src.Indexed()) lut = BuildLut(dst, src);

    bool average =
        mode == StretchMode::Halftone && !dst.Indexed() && (aw > to.width || ah > to.height);
    // Destination columns inside the destination surface.
    int colStart = std::max(0, -to.x);
    // Columns count from to.x, so clipping leaves the scaling untouched: to.x = -5 and width 20 on
    // a surface 10 wide give columns 5 to 14.
    int colEnd = static_cast<int>(std::min<int64_t>(to.width, int64_t{dst.Width()} - to.x));
    int rowStart = std::max(0, -to.y);
    int rowEnd = static_cast<int>(std::min<int64_t>(to.height, int64_t{dst.Height()} - to.y));
    if (colEnd <= colStart || rowEnd <= rowStart) return;

    if (!average) {
        std::vector<int> srcCol(to.width);
        for (int i = colStart; i < colEnd; ++i) {
            srcCol[i] = sx + dirX * NearestOffset(i, to.width, aw);
        }
        std::vector<uint32_t> values;
        values.reserve(colEnd - colStart);
        for (int j = rowStart; j < rowEnd; ++j) {
            int srow = sy + dirY * NearestOffset(j, to.height, ah);
            if (srow < 0 || srow >= src.Height()) continue;
            // Runs of destination pixels whose source columns exist.
            int i = colStart;
            while (i < colEnd) {
                while (i < colEnd && (srcCol[i] < 0 || srcCol[i] >= src.Width()))
                    ++i;
                int runStart = i;
                values.clear();
                while (i < colEnd && srcCol[i] >= 0 && srcCol[i] < src.Width())
                    ++i;
                // Gather the run's source values straight from the source row.
                values.resize(static_cast<size_t>(i - runStart));
                if (src.Indexed()) {
                    const uint8_t* row = src.IndexRow(srow);
                    for (int k = runStart; k < i; ++k)
                        values[k - runStart] = row[srcCol[k]];
                } else {
                    const Rgb* row = src.ColorRow(srow);
                    for (int k = runStart; k < i; ++k)
                        values[k - runStart] = row[srcCol[k]];
                }
                // The skip above can reach colEnd without finding a column, which leaves an empty
                // run.
                if (!values.empty()) {
                    PutRow(dst, src, lut, to.y + j, to.x + runStart, values.data(),
                           static_cast<int>(values.size()), rop);
                }
            }
        }
        return;
    }

    // Averaging: each destination pixel takes the mean colour of the source pixels it covers.
    auto span = [](int i, int n, int total, int& first, int& count) {
        first = static_cast<int>(int64_t{i} * total / n);
        int last = static_cast<int>(int64_t{i + 1} * total / n);
        count = std::max(1, last - first);
    };
    std::vector<uint32_t> values;
    for (int j = rowStart; j < rowEnd; ++j) {
        int fy, ny;
        span(j, to.height, ah, fy, ny);
        int runStart = colStart;
        values.clear();
        // Values hold consecutive columns from runStart on, so they must be written out before a
        // column is left out.
        auto flush = [&] {
            // The values are colours already: combine them as a 24-bit source would.
            if (!values.empty()) {
                CombineRow(dst.ColorRow(to.y + j) + to.x + runStart, values.data(),
                           static_cast<int>(values.size()), rop, DirectConv{});
            }
            values.clear();
        };
        for (int i = colStart; i < colEnd; ++i) {
            int fx, nx;
            span(i, to.width, aw, fx, nx);
            uint32_t r = 0, g = 0, b = 0, n = 0;
            for (int v = 0; v < ny; ++v) {
                int y = sy + dirY * (fy + v);
                if (y < 0 || y >= src.Height()) continue;
                for (int u = 0; u < nx; ++u) {
                    int x = sx + dirX * (fx + u);
                    if (x < 0 || x >= src.Width()) continue;
                    Rgb c = src.ColorAt(x, y);
                    r += (c >> 16) & 255;
                    g += (c >> 8) & 255;
                    b += c & 255;
                    ++n;
                }
            }
            // Here n counts only pixels inside the source, so an edge pixel averages those
            // present; this test also keeps the divisions below from dividing by zero.
            if (n == 0) {  // nothing of the source under this pixel
                flush();
                runStart = i + 1;
                continue;
            }
            values.push_back(((r / n) << 16) | ((g / n) << 8) | (b / n));
        }
        // The last run has no gap after it to write it out.
        flush();
    }
}

void FillRect(Surface& dst, const Rect& rect, Rgb colour) {
    Rect r = ClipTo(rect, dst);
    if (r.width == 0) return;
    // One lookup serves the whole fill; an index is at most 255, so the cast to a byte below loses
    // nothing.
    uint32_t v = dst.NearestValue(colour);
    for (int y = r.y; y < r.y + r.height; ++y) {
        if (dst.Indexed()) {
            std::fill_n(dst.IndexRow(y) + r.x, r.width, static_cast<uint8_t>(v));
        } else {
            std::fill_n(dst.ColorRow(y) + r.x, r.width, v);
        }
    }
}

}  // namespace plat::raster
