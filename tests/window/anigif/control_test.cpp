// The control's interface: its setters and what they report, the settings kept in a property
// bag, fitting the picture to the control, the loading entry points (array, file, picture,
// download) and the mouse events.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "ani_gif_host.h"
#include "image_support.h"
#include "platform/render/mouse_router.h"
#include "platform/render/text_painter.h"
#include "support/real_clock.h"
#include "test_http_server.h"
#include "window/anigif/fitting.h"
#include "window/anigif/gif_encoder.h"

namespace anigif {
namespace {

using testing::AniGifHost;

// Four frames on a 12 x 10 logical screen, all at (9, 7); loop count 0.
std::vector<uint8_t> FourFrames() {
    return testing::ReadFixture("disposals.gif");
}

TEST(Control, SettersClampAndReportWhatChanged) {
    AniGifHost h;
    ucAniGIF& g = h.gif;
    // At creation.
    EXPECT_EQ(g.MinFrameDelay(), 50);
    EXPECT_EQ(g.Stretch(), 1);
    EXPECT_EQ(g.DelayAnimation(), 1);
    EXPECT_EQ(g.Mirrored(), 0);
    EXPECT_EQ(g.loops(), 0);
    EXPECT_EQ(g.Action(), 0);
    EXPECT_EQ(g.FrameCount(), 0);
    EXPECT_EQ(g.LoopsRemaining(), -1);

    struct Case {
        std::function<void()> set;
        std::function<int32_t()> get;
        int32_t want;
        const char* reported;  // nullptr: nothing reported
    };
    const Case cases[] = {
        {[&] { g.SetMinFrameDelay(5); }, [&] { return g.MinFrameDelay(); }, 10, "Delay"},
        {[&] { g.SetMinFrameDelay(40000); }, [&] { return g.MinFrameDelay(); }, 32700, "Delay"},
        {[&] { g.SetMinFrameDelay(32700); }, [&] { return g.MinFrameDelay(); }, 32700, nullptr},
        {[&] { g.SetLoops(-3); }, [&] { return g.loops(); }, 3, "Loops"},
        {[&] { g.SetLoops(3); }, [&] { return g.loops(); }, 3, nullptr},
        {[&] { g.SetStretch(5); }, [&] { return g.Stretch(); }, 1, nullptr},
        {[&] { g.SetStretch(-1); }, [&] { return g.Stretch(); }, 1, nullptr},
        {[&] { g.SetStretch(2); }, [&] { return g.Stretch(); }, 2, "Stretch"},
        {[&] { g.SetDelayAnimation(4); }, [&] { return g.DelayAnimation(); }, 1, nullptr},
        {[&] { g.SetDelayAnimation(1); }, [&] { return g.DelayAnimation(); }, 1, nullptr},
        {[&] { g.SetDelayAnimation(0); }, [&] { return g.DelayAnimation(); }, 0, "DelayAnimation"},
        {[&] { g.SetMirrored(4); }, [&] { return g.Mirrored(); }, 0, nullptr},
        {[&] { g.SetMirrored(3); }, [&] { return g.Mirrored(); }, 3, "Mirrored"},
        {[&] { g.SetEnabled(false); }, [&] { return int32_t{g.Enabled()}; }, 0, "Enabled"},
        {[&] { g.SetFrameCount(7); }, [&] { return g.FrameCount(); }, 0, nullptr},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        h.changed.clear();
        cases[i].set();
        EXPECT_EQ(cases[i].get(), cases[i].want);
        if (cases[i].reported) {
            EXPECT_EQ(h.changed, std::vector<std::string>{cases[i].reported});
        } else {
            EXPECT_TRUE(h.changed.empty());
        }
    }
    // A mouse icon of none also puts the default pointer back.
    h.gif.SetMousePointer(99);
    h.changed.clear();
    h.gif.SetMouseIcon(plat::Picture());
    EXPECT_EQ(h.gif.MousePointer(), 0);
    EXPECT_EQ(h.changed, std::vector<std::string>{"MouseIcon"});
}

TEST(Control, FittingModes) {
    struct Case {
        int mode, width, height;  // the control, for a 40 x 20 canvas
        Fit want;
    };
    const Case cases[] = {
        {0, 100, 100, {40, 20, 1.0f, 1.0f}},  // never larger than the picture
        {0, 30, 10, {30, 10, 1.0f, 1.0f}},
        {1, 100, 100, {100, 50, 2.5f, 2.5f}},  // proportional, larger
        {1, 20, 100, {20, 10, 0.5f, 0.5f}},    // proportional, smaller
        {1, 30, 100, {30, 15, 0.75f, 0.75f}},
        {2, 80, 10, {80, 10, 2.0f, 0.5f}},    // stretched each way
        {3, 100, 100, {40, 20, 1.0f, 1.0f}},  // shrink only: drawn at its own size
        {3, 20, 100, {20, 10, 0.5f, 0.5f}},
        {3, 100, 10, {20, 10, 0.5f, 0.5f}},  // one side smaller shrinks it
        {4, 7, 9, {40, 20, 1.0f, 1.0f}},     // the control takes the picture's size
        {9, 20, 100, {20, 10, 0.5f, 0.5f}},  // a stored mode out of range fits like 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "mode " << c.mode << " " << c.width << "x" << c.height);
        Fit fit = FitPicture(c.mode, c.width, c.height, 40, 20);
        EXPECT_EQ(fit.width, c.want.width);
        EXPECT_EQ(fit.height, c.want.height);
        EXPECT_FLOAT_EQ(fit.sx, c.want.sx);
        EXPECT_FLOAT_EQ(fit.sy, c.want.sy);
    }
    // Halves round to even: 45 x 0.3 = 13.5 becomes 14, 15 x 0.5 = 7.5 becomes 8 and 25 x 0.5 =
    // 12.5 becomes 12.
    EXPECT_EQ(FitPicture(1, 27, 90, 90, 45).height, 14);
    EXPECT_EQ(FitPicture(1, 10, 100, 20, 15).height, 8);
    EXPECT_EQ(FitPicture(1, 10, 100, 20, 25).height, 12);
}

TEST(Control, LoadFitsTheControlAndShrinksWithMode3) {
    AniGifHost h;
    h.gif.SetStretch(3);
    h.gif.Move(5, 6, 400, 400);
    ASSERT_TRUE(h.gif.LoadAnimatedGIF_Array(testing::ReadFixture("many_frames.gif")));
    EXPECT_EQ(h.gif.Width(), 150);
    EXPECT_EQ(h.gif.Height(), 143);
    EXPECT_EQ(h.gif.ScaleX(), 1.0f);
    EXPECT_EQ(h.gif.ActualWidth(), 150);
    // Resizing the control fits the picture again: proportional shrink, 71.5 rounded to even.
    h.gif.SetWidth(75);
    EXPECT_EQ(h.gif.Width(), 75);
    EXPECT_EQ(h.gif.Height(), 72);
    EXPECT_FLOAT_EQ(h.gif.ScaleY(), 0.5f);
    ASSERT_NE(h.gif.CustomSurface(), nullptr);
    EXPECT_EQ(h.gif.CustomSurface()->width, 75);
    EXPECT_EQ(h.gif.CustomSurface()->height, 72);

    // Mode 2 leaves the control's size and stretches the picture.
    h.gif.SetStretch(2);
    h.gif.Move(5, 6, 300, 143);
    EXPECT_EQ(h.gif.Width(), 300);
    EXPECT_FLOAT_EQ(h.gif.ScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(h.gif.ScaleY(), 1.0f);
}

TEST(Control, StretchChangedOnAStoppedImageStopsIt) {
    AniGifHost h;
    ASSERT_TRUE(h.gif.LoadAnimatedGIF_Array(testing::ReadFixture("interlaced.gif")));
    ASSERT_EQ(h.gif.Action(), 0);
    ASSERT_EQ(h.gif.CurrentFrame(), 1);
    h.gif.SetStretch(0);
    EXPECT_EQ(h.gif.CurrentFrame(), 0);
    EXPECT_EQ(h.gif.FrameCount(), 0);

    // A running animation keeps running.
    ASSERT_TRUE(h.gif.LoadAnimatedGIF_Array(FourFrames()));
    h.AdvanceTo(50);
    h.gif.SetStretch(2);
    EXPECT_EQ(h.gif.Action(), 1);
    EXPECT_EQ(h.gif.CurrentFrame(), 1);
    h.AdvanceTo(200);
    EXPECT_EQ(h.gif.CurrentFrame(), 2);
}

// The strip and the frame places of the control equal those of a reference image.
void ExpectSameFrames(const GifImage& got, const GifImage& want) {
    ASSERT_EQ(got.FrameCount(), want.FrameCount());
    for (int k = 1; k <= got.FrameCount(); ++k) {
        EXPECT_EQ(got.Frame(k).left, want.Frame(k).left) << "frame " << k;
        EXPECT_EQ(got.Frame(k).top, want.Frame(k).top) << "frame " << k;
    }
    const raster::Surface& a = *got.strip;
    const raster::Surface& b = *want.strip;
    ASSERT_EQ(a.Width(), b.Width());
    for (int y = 0; y < a.Height(); ++y)
        ASSERT_TRUE(std::equal(a.IndexRow(y), a.IndexRow(y) + a.Width(), b.IndexRow(y))) << y;
}

// A mirror mode set before the load: frame 1 is mirrored before the others are decoded, the
// others once they are; setting another mode later re-mirrors every frame.
TEST(Control, MirrorModeAcrossTheDelayedDecoding) {
    std::vector<uint8_t> bytes = testing::ReadFixture("many_frames.gif");
    GifImage plain, mirrored;
    ASSERT_TRUE(testing::LoadImage(bytes, plain));
    ASSERT_TRUE(testing::LoadImage(bytes, mirrored));
    MirrorFrames(mirrored, 0, 1, 1, mirrored.FrameCount(), false);

    AniGifHost h;
    h.gif.SetMirrored(1);
    ASSERT_TRUE(h.gif.LoadAnimatedGIF_Array(bytes));
    EXPECT_EQ(h.gif.Mirrored(), 1 + 32);  // frames 2..N wait
    h.AdvanceTo(30);
    EXPECT_EQ(h.gif.Mirrored(), 1);
    ExpectSameFrames(h.gif.Image(), mirrored);

    h.changed.clear();
    h.gif.SetMirrored(1);
    EXPECT_TRUE(h.changed.empty());
    h.gif.SetMirrored(0);
    EXPECT_EQ(h.changed, std::vector<std::string>{"Mirrored"});
    EXPECT_EQ(h.gif.Action(), 1);  // still running
    ExpectSameFrames(h.gif.Image(), plain);

    // Changed while frames 2..N still wait: they are decoded first, then all are mirrored.
    ASSERT_TRUE(h.gif.LoadAnimatedGIF_Array(bytes));
    h.gif.SetMirrored(1);
    EXPECT_EQ(h.gif.Mirrored(), 1);
    ExpectSameFrames(h.gif.Image(), mirrored);
}

TEST(Control, SettingsGoThroughThePropertyBag) {
    // Two frames; the file's loop count is 2.
    std::vector<uint8_t> bytes = testing::ReadFixture("local_palettes.gif");
    plat::PropertyBag bag;
    {
        // In a designer the GIF bytes stay and are stored with the other settings.
        AniGifHost h;
        h.gif.SetUserMode(false);
        ASSERT_TRUE(h.gif.LoadAnimatedGIF_Array(bytes));
        EXPECT_EQ(h.gif.loops(), 2);  // the GIF's own loop count
        h.gif.SetMinFrameDelay(70);
        h.gif.SetStretch(2);
        h.gif.SetLoops(5);
        h.gif.SetDelayAnimation(2);
        h.gif.SetMirrored(1);
        h.gif.SetEnabled(false);
        h.gif.SetMousePointer(3);
        h.gif.WriteProperties(bag);
    }
    EXPECT_EQ(bag.Names(),
              (std::vector<std::string>{"GIF", "Delay", "Stretch", "Loops", "DelayLoad", "Mirror",
                                        "MousePointer", "Enabled"}));
    EXPECT_EQ(bag.ReadProperty<plat::PropertyBag::Bytes>("GIF", {}), bytes);

    AniGifHost h;
    h.gif.ReadProperties(bag);
    EXPECT_EQ(h.gif.MinFrameDelay(), 70);
    EXPECT_EQ(h.gif.Stretch(), 2);
    EXPECT_EQ(h.gif.loops(), 5);
    EXPECT_EQ(h.gif.DelayAnimation(), 2);
    EXPECT_FALSE(h.gif.Enabled());
    EXPECT_EQ(h.gif.MousePointer(), 3);
    EXPECT_EQ(h.gif.FrameCount(), 2);
    // Bit 1 of the flags holds the animation back after the load.
    h.AdvanceTo(1000);
    EXPECT_EQ(h.gif.Action(), 0);
    EXPECT_EQ(h.gif.CurrentFrame(), 1);
    EXPECT_EQ(h.gif.Mirrored(), 1);

    // Defaults are not stored; at run time the decoded GIF's bytes are gone.
    plat::PropertyBag defaults;
    AniGifHost fresh;
    ASSERT_TRUE(fresh.gif.LoadAnimatedGIF_Array(bytes));
    fresh.gif.SetLoops(0);
    fresh.AdvanceTo(100);
    fresh.gif.WriteProperties(defaults);
    EXPECT_EQ(defaults.Names(), std::vector<std::string>{"GIF"});
    EXPECT_TRUE(defaults.ReadProperty<plat::PropertyBag::Bytes>("GIF", {1}).empty());

    // Read back: "Loops" missing gives the GIF's own count; a stored -1 of "DelayLoad" reads 1.
    plat::PropertyBag stored;
    stored.WriteProperty<plat::PropertyBag::Bytes>("GIF", bytes);
    stored.WriteProperty<int32_t>("DelayLoad", -1);
    AniGifHost again;
    again.gif.ReadProperties(stored);
    EXPECT_EQ(again.gif.loops(), 2);
    EXPECT_EQ(again.gif.DelayAnimation(), 1);
    // No usable GIF: the stored loop limit is not read.
    stored.WriteProperty<plat::PropertyBag::Bytes>("GIF", {'G', 'I', 'F'});
    stored.WriteProperty<int32_t>("Loops", 9);
    again.gif.ReadProperties(stored);
    EXPECT_EQ(again.gif.loops(), 0);
    EXPECT_EQ(again.gif.FrameCount(), 0);
}

TEST(Control, LoadingEntryPoints) {
    AniGifHost h;
    std::filesystem::path file = h.Dir() / "four.gif";
    {
        std::vector<uint8_t> bytes = FourFrames();
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    EXPECT_TRUE(h.gif.LoadAnimatedGIF_File(file));
    EXPECT_EQ(h.gif.FrameCount(), 4);

    // An empty array fails and leaves the image as it was.
    EXPECT_FALSE(h.gif.LoadAnimatedGIF_Array({}));
    EXPECT_EQ(h.gif.FrameCount(), 4);
    // Bytes that are no GIF fail and clear the control.
    const uint8_t junk[] = {'G', 'I', 'F', '8', '9', 'b', 0, 0, 0, 0, 0, 0, 0};
    EXPECT_FALSE(h.gif.LoadAnimatedGIF_Array(junk));
    EXPECT_EQ(h.gif.FrameCount(), 0);
    EXPECT_EQ(h.loop.PendingTimers(), 0u);

    // A missing file fails and clears a decoded image.
    ASSERT_TRUE(h.gif.LoadAnimatedGIF_File(file));
    h.AdvanceTo(100);
    EXPECT_FALSE(h.gif.LoadAnimatedGIF_File(h.Dir() / "missing.gif"));
    EXPECT_EQ(h.gif.FrameCount(), 0);
    EXPECT_EQ(h.gif.Action(), 0);
    EXPECT_EQ(h.loop.PendingTimers(), 0u);
    EXPECT_FALSE(h.gif.LoadAnimatedGIF_File(h.Dir()));  // a folder is no file

    // A picture: its pixels become a one-frame GIF.
    ASSERT_TRUE(h.gif.LoadAnimatedGIF_File(file));
    plat::Bitmap bitmap(3, 2, 0xFF102030u);
    bitmap.At(1, 1) = 0;  // see-through
    h.changed.clear();
    h.gif.SetAnimatedGIF(plat::Picture(std::make_shared<const plat::Bitmap>(bitmap)));
    EXPECT_EQ(h.changed, std::vector<std::string>{"AnimatedGIF"});
    EXPECT_EQ(h.gif.FrameCount(), 1);
    plat::Picture back = h.gif.AnimatedGIF();
    ASSERT_FALSE(back.Empty());
    EXPECT_EQ(back.Get()->pixels, bitmap.pixels);

    // None clears the control and stops every timer.
    ASSERT_TRUE(h.gif.LoadAnimatedGIF_File(file));
    h.AdvanceTo(300);
    h.gif.SetAnimatedGIF(plat::Picture());
    EXPECT_EQ(h.gif.FrameCount(), 0);
    EXPECT_EQ(h.gif.Action(), 0);
    EXPECT_TRUE(h.gif.AnimatedGIF().Empty());
    EXPECT_EQ(h.loop.PendingTimers(), 0u);
}

// Mouse events from the platform's mouse router, on a window that measures in twips: positions
// come in twips from the control's corner, rounded down; transparent pixels take the mouse too.
TEST(Control, MouseEventsInTheContainersUnits) {
    AniGifHost h;
    h.form.SetScaleMode(plat::ScaleMode::Twips);
    h.form.Move(0, 0, 6000, 6000);
    h.gif.Move(150, 300, 1500, 1500);
    // 8 x 6 fitted into 100 x 100 pixels: the control becomes 100 x 75 pixels at (10, 20).
    ASSERT_TRUE(h.gif.LoadAnimatedGIF_Array(testing::ReadFixture("all_restore.gif")));
    ASSERT_EQ(h.gif.Height(), 1125);
    using T = std::tuple<int, int, float, float>;
    std::vector<T> downs, ups, moves;
    auto record = [](std::vector<T>& list) {
        return
            [&list](int16_t& b, int16_t& s, float& x, float& y) { list.emplace_back(b, s, x, y); };
    };
    h.gif.OnMouseDown = record(downs);
    h.gif.OnMouseUp = record(ups);
    h.gif.OnMouseMove = record(moves);
    int clicks = 0;
    h.gif.OnClick = [&] { ++clicks; };

    plat::render::TextPainter text;
    plat::render::MouseRouter mouse(h.app, text);
    mouse.Motion(h.form, 13, 27, 0);
    mouse.Press(h.form, 13, 27, plat::kLeftButton, 2, 1000);
    mouse.Release(h.form, 108, 94, plat::kLeftButton, 2);  // still over the control: a click
    mouse.Press(h.form, 109, 21, plat::kRightButton, 0, 3000);
    mouse.Release(h.form, 109, 21, plat::kRightButton, 0);
    EXPECT_EQ(moves, std::vector<T>{T(0, 0, 45.0f, 105.0f)});
    EXPECT_EQ(downs, (std::vector<T>{T(1, 2, 45.0f, 105.0f), T(2, 0, 1485.0f, 15.0f)}));
    EXPECT_EQ(ups, (std::vector<T>{T(1, 2, 1470.0f, 1110.0f), T(2, 0, 1485.0f, 15.0f)}));
    EXPECT_EQ(clicks, 1);
    // Released below the control (the press holds the mouse): up, but no click.
    mouse.Press(h.form, 13, 27, plat::kLeftButton, 0, 5000);
    mouse.Release(h.form, 13, 100, plat::kLeftButton, 0);
    EXPECT_EQ(std::get<3>(ups.back()), 1200.0f);
    EXPECT_EQ(clicks, 1);
}

// Runs the loop until `done` holds, for events of real sockets.
bool PumpUntil(AniGifHost& h, const std::function<bool()>& done) {
    return test::WaitUntil(
        done, test::kRealWaitMs, [&] { h.loop.DoEvents(); }, 1);
}

TEST(Control, Downloads) {
    AniGifHost h;
    testing::TestHttpServer web(h.loop);
    std::vector<uint8_t> bytes = FourFrames();

    // Fourteen bytes are too few.
    web.SetResponse(
        testing::TestHttpServer::Ok(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 14)));
    h.gif.LoadAnimatedGIF_Remote(web.Url("/short.gif"));
    EXPECT_TRUE(PumpUntil(h, [&] { return h.remoteFailures == 1; }));
    // Bytes that are no GIF.
    web.SetResponse(testing::TestHttpServer::Ok(std::vector<uint8_t>(40, 'x')));
    h.gif.LoadAnimatedGIF_Remote(web.Url("/page.html"));
    EXPECT_TRUE(PumpUntil(h, [&] { return h.remoteFailures == 2; }));
    // An error status.
    web.SetResponse("HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n");
    h.gif.LoadAnimatedGIF_Remote(web.Url("/gone.gif"));
    EXPECT_TRUE(PumpUntil(h, [&] { return h.remoteFailures == 3; }));
    EXPECT_TRUE(h.remoteComplete.empty());
    // An address that cannot be asked; an empty one does nothing.
    h.gif.LoadAnimatedGIF_Remote("ftp://example/x.gif");
    EXPECT_EQ(h.remoteFailures, 4);
    h.gif.LoadAnimatedGIF_Remote("");
    EXPECT_EQ(h.remoteFailures, 4);

    // A GIF: the logical screen size in the container's units, then the load.
    h.form.SetScaleMode(plat::ScaleMode::Twips);
    h.gif.Move(0, 0, 3000, 3000);
    web.SetResponse(testing::TestHttpServer::Ok(bytes));
    h.gif.LoadAnimatedGIF_Remote(web.Url("/win.gif"));
    EXPECT_TRUE(PumpUntil(h, [&] { return !h.remoteComplete.empty(); }));
    EXPECT_EQ(h.remoteComplete.back(), (std::pair<float, float>(180.0f, 150.0f)));
    EXPECT_EQ(h.gif.FrameCount(), 4);
    EXPECT_EQ(h.remoteFailures, 4);

    // Refused by the handler: the image shown stays.
    ASSERT_TRUE(h.gif.LoadAnimatedGIF_Array(testing::ReadFixture("interlaced.gif")));
    h.cancelDownload = true;
    h.gif.LoadAnimatedGIF_Remote(web.Url("/win.gif"));
    EXPECT_TRUE(PumpUntil(h, [&] { return h.remoteComplete.size() == 2; }));
    EXPECT_EQ(h.gif.FrameCount(), 1);
    EXPECT_EQ(h.gif.Image().canvasWidth, 37);
}

// The same load from an https server the program trusts, reached through a redirect and
// answered in chunks.
TEST(Control, DownloadsFollowRedirectsToHttpsAndReadChunks) {
    AniGifHost h;
    testing::TestCertificate cert;
    ASSERT_TRUE(cert.Made());
    testing::TestHttpServer web(h.loop);
    testing::TestHttpServer secure(h.loop, &cert);
    plat::HttpFetchOptions trust;
    trust.trustedCertificates = cert.Cert();
    h.app.SetDownloadOptions(trust);
    std::vector<uint8_t> bytes = FourFrames();
    web.SetResponse("/win.gif", testing::TestHttpServer::Redirect(secure.Url("/gifs/win.gif")));
    secure.SetResponse("/gifs/win.gif", testing::TestHttpServer::Chunked(bytes, 100));
    h.form.SetScaleMode(plat::ScaleMode::Twips);
    h.gif.Move(0, 0, 3000, 3000);
    h.gif.LoadAnimatedGIF_Remote(web.Url("/win.gif"));
    EXPECT_TRUE(PumpUntil(h, [&] { return !h.remoteComplete.empty() || h.remoteFailures; }));
    EXPECT_EQ(h.remoteFailures, 0);
    ASSERT_EQ(h.remoteComplete.size(), 1u);
    EXPECT_EQ(h.remoteComplete.back(), (std::pair<float, float>(180.0f, 150.0f)));
    EXPECT_EQ(h.gif.FrameCount(), 4);
    EXPECT_EQ(secure.Paths(), (std::vector<std::string>{"/gifs/win.gif"}));
}

// The win animation as the table's code drives it: loaded from bytes while hidden, one pass,
// shown; the scheduler watches Action until it reads 0; the table reset hides the control and
// sets AnimatedGIF to nothing.
TEST(Control, WinAnimationEndsAtActionZeroAndTheResetClearsIt) {
    AniGifHost h;
    h.gif.SetVisible(false);
    ASSERT_TRUE(h.gif.LoadAnimatedGIF_Array(testing::ReadFixture("many_frames.gif")));
    h.gif.SetLoops(1);
    h.gif.SetVisible(true);
    h.loop.WaitYielding(100);  // the claim code's wait, in which frames 2..N are decoded
    EXPECT_EQ(h.gif.FrameCount(), 24);
    plat::Millis ended = 0;
    while (h.gif.Action() != 0 && h.loop.Now() < 10000) {
        h.AdvanceTo(h.loop.Now() + 50);  // the scheduler's tick
        if (h.gif.Action() == 0) ended = h.loop.Now();
    }
    // 20 ms of delayed decoding and 24 frames of 80 ms end at 1940 ms, seen at the next tick.
    EXPECT_EQ(ended, 1950);
    EXPECT_EQ(h.loopsEnded, 1);
    EXPECT_EQ(h.gif.CurrentFrame(), 0);

    // A second win plays again; the reset in the middle of it stops it at once.
    ASSERT_TRUE(h.gif.LoadAnimatedGIF_Array(testing::ReadFixture("many_frames.gif")));
    h.gif.SetLoops(1);
    h.AdvanceTo(h.loop.Now() + 500);
    EXPECT_EQ(h.gif.Action(), 1);
    h.gif.SetVisible(false);
    h.gif.SetAnimatedGIF(plat::Picture());
    EXPECT_EQ(h.gif.Action(), 0);
    EXPECT_EQ(h.gif.FrameCount(), 0);
    EXPECT_EQ(h.loop.PendingTimers(), 0u);
    EXPECT_EQ(h.loopsEnded, 1);
}

// A control destroyed with a timer pending leaves no timer behind, also after the run-mode
// flag was turned off.
TEST(Control, DestructionKillsThePendingTimer) {
    AniGifHost h;
    {
        ucAniGIF other("other");
        h.form.Add(other);
        ASSERT_TRUE(other.LoadAnimatedGIF_Array(FourFrames()));
        h.AdvanceTo(50);
        other.SetUserMode(false);
        h.form.Remove(other);
    }
    EXPECT_EQ(h.loop.PendingTimers(), 0u);
    h.AdvanceTo(1000);
}

}  // namespace
}  // namespace anigif
