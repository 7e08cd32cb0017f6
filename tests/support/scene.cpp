/*
 * Flattens the controls on the table picture into plain values that a test can compare and print.
 * DumpScene copies each child in order, and TileScene sorts the tile images out of that dump by
 * index.
 */
#include "support/scene.h"

#include "table/state.h"
#include "window/main_form.h"
#include "window/pictures.h"
#include "window/state.h"

namespace test {
namespace {

// Only images and picture boxes have a picture here; another kind of control gives null, and its
// item keeps an empty label. The pointer refers into the control itself.
const plat::Picture* PictureOf(const plat::Control& control) {
    if (auto* image = dynamic_cast<const plat::Image*>(&control)) return &image->GetPicture();
    if (auto* box = dynamic_cast<const plat::PictureBox*>(&control)) return &box->GetPicture();
    return nullptr;
}

}  // namespace

std::vector<SceneItem> DumpScene(const plat::PictureBox& table) {
    std::vector<SceneItem> scene;
    const auto& children = table.Children();
    for (size_t i = 0; i < children.size(); ++i) {
        const plat::Control& c = *children[i];
        SceneItem item;
        item.name = c.Name();
        item.index = c.Index();
        item.left = c.Left();
        item.top = c.Top();
        item.width = c.Width();
        item.height = c.Height();
        const plat::Picture* picture = PictureOf(c);
        if (picture && !picture->Empty()) item.picture = picture->Source();
        item.visible = c.Visible();
        // The position in the child list is the stacking place, 0 being the backmost.
        item.place = static_cast<int>(i);
        scene.push_back(item);
    }
    return scene;
}

std::vector<SceneItem> TileScene(const Client& c) {
    // Slots start as default items, so a tile without a control keeps an empty name and index -1.
    std::vector<SceneItem> tiles(kTileImages);
    for (const SceneItem& item : DumpScene(c.main.Pic1))
        if (item.name == "MJ_Image" && item.index >= 0 && item.index < kTileImages)
            tiles[static_cast<size_t>(item.index)] = item;
    return tiles;
}

std::string TilePictureLabel(const Client& c, int p) {
    // The table maps p to a resource number; at() throws when p is out of range, a negative p
    // included.
    return ResourceLabel("GIF", c.win.TilePictureTable.at(static_cast<size_t>(p)));
}

std::ostream& operator<<(std::ostream& out, const SceneItem& item) {
    return out << item.name << "(" << item.index << ") at " << item.left << "," << item.top
               << " size " << item.width << "x" << item.height << " picture "
               << (item.picture.empty() ? "none" : item.picture)
               << (item.visible ? " shown" : " hidden") << " place " << item.place;
}

}  // namespace test
