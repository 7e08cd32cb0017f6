/*
 * Hides one seat's panel control by control, passing over each that does not exist at that index.
 */
#include "video/peer_panels.h"

#include "window/main_form.h"

void HidePeerPanel(MainForm& m, int side) {
    if (m.PicLocal.Exists(side)) m.PicLocal[side].SetVisible(false);
    if (m.ImgShow.Exists(side)) m.ImgShow[side].SetVisible(false);
    if (m.ImgKuang.Exists(side)) m.ImgKuang[side].SetVisible(false);
    if (m.vshow1.Exists(side)) m.vshow1[side].SetVisible(false);
}
