#pragma once
// Where the n-th discard of a side's pool lies, as the client lays discards one after another.
#include "table/places.h"

namespace test {

// Place n (from 0) of a side's pool that starts at `rowStart`: the client's next place, n times.
inline PoolPlace PoolPlaceAt(int side, int n, PoolPlace rowStart, TileExtent tile, ScreenScale s) {
    PoolPlace at = rowStart;
    for (int i = 0; i < n; ++i)
        at = NextPoolPlace(side, at, rowStart, tile, s);
    return at;
}

}  // namespace test
