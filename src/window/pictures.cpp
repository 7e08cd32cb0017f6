#include "window/pictures.h"

#include "client/client.h"

// The picture resources come with the artwork; until then no picture loads.
void BuildPictureTables(Client&) {}
int16_t LoadGifResource(Client&, int32_t, const std::string&, plat::Image&) {
    return 0;
}
int16_t LoadGifResource(Client&, int32_t, const std::string&, plat::PictureBox&) {
    return 0;
}
