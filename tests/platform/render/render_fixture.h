#pragma once
// A program on the simulated clock with a compositor, and small helpers to build forms and
// pictures and to read pixels back.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/app.h"
#include "platform/core/loop.h"
#include "platform/core/window_registry.h"
#include "platform/render/color.h"
#include "platform/render/compositor.h"
#include "platform/render/text_painter.h"
#include "platform/ui/form.h"
#include "support/files.h"

namespace render_test {

using test::TempDir;

// A solid picture, optionally with a transparent (alpha 0) block.
inline plat::Picture Solid(int w, int h, uint32_t argb) {
    auto b = std::make_shared<plat::Bitmap>(w, h, argb);
    return plat::Picture(b, "solid");
}

inline plat::Picture WithHole(int w, int h, uint32_t argb, int hx, int hy, int hw, int hh) {
    auto b = std::make_shared<plat::Bitmap>(w, h, argb);
    for (int y = hy; y < hy + hh; ++y)
        for (int x = hx; x < hx + hw; ++x)
            b->At(x, y) = 0x00000000u;
    return plat::Picture(b, "hole");
}

// 0xAARRGGBB of an OLE colour, for comparing pixels.
inline uint32_t Px(plat::OleColor c) {
    return plat::render::ToArgb(c);
}

class RenderTest : public ::testing::Test {
  protected:
    RenderTest()
        : loop_(plat::EventLoop::ClockKind::Simulated),
          registry_(loop_, dir_.Path() / "runtime"),
          app_(loop_, registry_, Config()),
          compositor_(text_) {}

    plat::AppConfig Config() const {
        plat::AppConfig c;
        c.programFolder = dir_.Path();
        c.headless = true;
        c.screenWidthPx = 320;
        c.screenHeightPx = 240;
        return c;
    }

    // A shown, borderless window of w x h pixels at (x, y) pixels with a plain background.
    std::unique_ptr<plat::Form> MakeForm(int w, int h, int x = 0, int y = 0,
                                         plat::OleColor back = plat::Rgb(0, 0, 0)) {
        auto f = std::make_unique<plat::Form>(app_, "frm" + std::to_string(++formCount_));
        f->SetBorderless(true);
        f->Move(static_cast<float>(x * 15), static_cast<float>(y * 15), static_cast<float>(w * 15),
                static_cast<float>(h * 15));
        f->SetBackColor(back);
        f->Show();
        return f;
    }

    plat::Bitmap Compose(const plat::Form& f) { return compositor_.ComposeForm(f); }

    // Rows of a frame where at least one pixel differs from the background colour.
    static int CountPixels(const plat::Bitmap& b, uint32_t argb) {
        int n = 0;
        for (uint32_t p : b.pixels)
            n += (p | 0xFF000000u) == argb ? 1 : 0;
        return n;
    }

    TempDir dir_;
    plat::EventLoop loop_;
    plat::WindowRegistry registry_;
    plat::App app_;
    plat::render::TextPainter text_;
    plat::render::Compositor compositor_;
    int formCount_ = 0;
};

}  // namespace render_test
