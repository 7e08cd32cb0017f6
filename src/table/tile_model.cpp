#include "table/tile_model.h"

std::string TileName(int16_t rank, int16_t suit) {
    static const char* const honours[] = {"东风", "南风", "西风", "北风", "红中", "发财", "白板"};
    switch (suit) {
        case 1:
            return rank >= 1 && rank <= 7 ? honours[rank - 1] : "";
        case 2:
            return std::to_string(rank) + " 条";
        case 4:
            return std::to_string(rank) + " 万";
        case 8:
            return std::to_string(rank) + " 筒";
        default:
            return "";
    }
}
