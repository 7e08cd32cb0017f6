#pragma once
// The scene of the table picture read back from its controls: for each control its name and
// index, position and size, picture, visibility and place in the stacking order.
#include <ostream>
#include <string>
#include <vector>

#include "client/client.h"
#include "platform/ui/controls.h"

namespace test {

struct SceneItem {
    std::string name;
    int index = -1;  // member index, -1 for a control outside an array
    float left = 0, top = 0, width = 0, height = 0;
    std::string picture;  // where the picture came from ("GIF/301"); empty without one
    bool visible = false;
    int place = -1;  // stacking place among the table's children, 0 the backmost
};

// Every control on the table picture, back to front.
std::vector<SceneItem> DumpScene(const plat::PictureBox& table);
// The 144 tile images, by image index.
std::vector<SceneItem> TileScene(const Client& c);
// The picture label of tile picture p once a tile image shows it.
std::string TilePictureLabel(const Client& c, int p);

std::ostream& operator<<(std::ostream& out, const SceneItem& item);

}  // namespace test
