// The animated-GIF control's decoder against giflib on the same files, and the cost of playing a
// win-animation-sized GIF. After the runs it prints, for each file, this decoder's time divided
// by giflib's (at most 1.0 means no slower), and the share of one core that playback takes.
#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/app.h"
#include "platform/core/window_registry.h"
#include "platform/ui/form.h"
#include "window/anigif/frame_strip.h"
#include "window/anigif/gif_scan.h"
#include "window/anigif/uc_ani_gif.h"

namespace {

// A test picture: a smooth plasma with a moving ring, some grain and a changing band, so that the
// data has long and short strings as real artwork does.
uint8_t PlasmaIndex(int x, int y, int t, int colours) {
    double v = std::sin(x * 0.031 + t * 0.4) + std::sin(y * 0.027 - t * 0.3) +
               std::sin((x + y) * 0.019 + t * 0.2);
    double dx = x - (60 + 9 * t), dy = y - 70;
    if (std::abs(std::sqrt(dx * dx + dy * dy) - 30) < 6) v = -3;
    int grain = ((x * 7919 + y * 104729 + t * 31) >> 3) & 3;
    int i = static_cast<int>((v + 3) / 6 * (colours - 5)) + grain;
    return static_cast<uint8_t>(std::clamp(i, 0, colours - 1));
}

struct FramePlan {
    int left, top, width, height;
    bool interlace = false;
    int transparent = -1;
    int disposal = 1;
};

// Writes a GIF with giflib: the file both decoders read.
std::vector<uint8_t> WriteWithGiflib(int width, int height, int colours,
                                     const std::vector<FramePlan>& frames, int delayCs) {
    std::vector<uint8_t> out;
    auto write = [](GifFileType* gif, const GifByteType* buf, int n) -> int {
        auto* v = static_cast<std::vector<uint8_t>*>(gif->UserData);
        v->insert(v->end(), buf, buf + n);
        return n;
    };
    int error = 0;
    GifFileType* gif = EGifOpen(&out, write, &error);
    if (!gif) throw std::runtime_error("EGifOpen failed");
    ColorMapObject* map = GifMakeMapObject(colours, nullptr);
    for (int i = 0; i < colours; ++i) {
        map->Colors[i] = GifColorType{static_cast<GifByteType>(i * 255 / colours),
                                      static_cast<GifByteType>(255 - i * 200 / colours),
                                      static_cast<GifByteType>((i * 97) & 255)};
    }
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK;
    const unsigned char loop[] = {1, 0, 0};
    ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK &&
         EGifPutExtensionBlock(gif, 3, loop) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
    std::vector<GifPixelType> line;
    for (size_t t = 0; ok && t < frames.size(); ++t) {
        const FramePlan& f = frames[t];
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = f.disposal;
        gcb.DelayTime = delayCs;
        gcb.TransparentColor = f.transparent;
        GifByteType ext[4];
        size_t n = EGifGCBToExtension(&gcb, ext);
        ok =
            EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(n), ext) == GIF_OK &&
            EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlace, nullptr) == GIF_OK;
        // giflib writes the rows of an interlaced image in the order they are given.
        std::vector<int> order;
        if (f.interlace) {
            const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass) {
                for (int y = start[pass]; y < f.height; y += step[pass])
                    order.push_back(y);
            }
        } else {
            for (int y = 0; y < f.height; ++y)
                order.push_back(y);
        }
        line.resize(f.width);
        for (int y : order) {
            for (int x = 0; x < f.width; ++x) {
                uint8_t i = PlasmaIndex(f.left + x, f.top + y, static_cast<int>(t), colours);
                // A transparent frame leaves most of what lies under it.
                if (f.transparent >= 0 && ((x / 8 + y / 8 + static_cast<int>(t)) % 3) != 0) {
                    i = static_cast<uint8_t>(f.transparent);
                }
                line[x] = i;
            }
            ok = ok && EGifPutLine(gif, line.data(), f.width) == GIF_OK;
        }
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    if (!ok) throw std::runtime_error("writing the GIF failed");
    return out;
}

// A large animation: 640 x 480, 20 frames, full frames and sub-rectangles, one interlaced.
const std::vector<uint8_t>& LargeGif() {
    static const std::vector<uint8_t> bytes = [] {
        std::vector<FramePlan> frames;
        for (int t = 0; t < 20; ++t) {
            if (t % 4 == 0) {
                frames.push_back({0, 0, 640, 480, t == 8});
            } else {
                frames.push_back({(t * 37) % 200, (t * 23) % 150, 420, 300, false, 255});
            }
        }
        return WriteWithGiflib(640, 480, 256, frames, 8);
    }();
    return bytes;
}

// The size of the win animations: 150 x 143, 24 frames, a full first frame and transparent
// sub-rectangles after it, a frame every 50 ms (the control's minimum frame time).
const std::vector<uint8_t>& WinAnimationGif() {
    static const std::vector<uint8_t> bytes = [] {
        std::vector<FramePlan> frames{{0, 0, 150, 143}};
        for (int t = 1; t < 24; ++t) {
            frames.push_back({(t * 13) % 60, (t * 7) % 50, 90, 90, false, 63, t % 5 == 0 ? 2 : 1});
        }
        return WriteWithGiflib(150, 143, 64, frames, 5);
    }();
    return bytes;
}

const std::vector<uint8_t>& FileOf(int which) {
    return which == 0 ? LargeGif() : WinAnimationGif();
}

// This control's load in run mode: the block walk, the strip and every frame decoded into it.
void BM_DecodeThisDecoder(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = FileOf(static_cast<int>(state.range(0)));
    int frames = 0;
    for (auto _ : state) {
        anigif::GifScan scan;
        int n = anigif::ScanGifBlocks(bytes, scan);
        anigif::GifImage image;
        anigif::FrameStripBuilder builder;
        if (n == 0 ||
            !builder.Prepare(image, std::move(scan), n > 1, plat::raster::kDefaultMaxPixels)) {
            state.SkipWithError("the file did not load");
            return;
        }
        builder.DecodeFrames(image, bytes, 1, n);
        benchmark::DoNotOptimize(image.strip->IndexRow(0));
        frames = n;
    }
    state.counters["frames"] = frames;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

// giflib reading the same bytes from memory into its frame rasters.
void BM_DecodeGiflib(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = FileOf(static_cast<int>(state.range(0)));
    struct Reader {
        const std::vector<uint8_t>* bytes;
        size_t pos;
    };
    auto read = [](GifFileType* gif, GifByteType* buf, int n) -> int {
        auto* r = static_cast<Reader*>(gif->UserData);
        size_t take = std::min(static_cast<size_t>(n), r->bytes->size() - r->pos);
        std::memcpy(buf, r->bytes->data() + r->pos, take);
        r->pos += take;
        return static_cast<int>(take);
    };
    int frames = 0;
    for (auto _ : state) {
        Reader reader{&bytes, 0};
        int error = 0;
        GifFileType* gif = DGifOpen(&reader, read, &error);
        if (!gif || DGifSlurp(gif) != GIF_OK) {
            state.SkipWithError("giflib did not read the file");
            if (gif) DGifCloseFile(gif, &error);
            return;
        }
        benchmark::DoNotOptimize(gif->SavedImages[0].RasterBits);
        frames = gif->ImageCount;
        DGifCloseFile(gif, &error);
    }
    state.counters["frames"] = frames;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

BENCHMARK(BM_DecodeThisDecoder)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeGiflib)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One second of playback of the win-animation-sized GIF on the simulated clock: 20 frame ticks,
// each composing and painting a frame, in a control of the picture's size (argument 150) or
// enlarged to the table's 225 x 225 (argument 225). The time per iteration divided by one second
// is the share of a core that playing takes.
void BM_PlaybackOneSecond(benchmark::State& state) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "tc-gif-bench";
    plat::EventLoop loop(plat::EventLoop::ClockKind::Simulated);
    plat::WindowRegistry registry(loop, dir);
    plat::AppConfig config;
    config.programFolder = dir;
    plat::App app(loop, registry, config);
    plat::Form form(app, "frmBench");
    form.SetScaleMode(plat::ScaleMode::Pixels);
    anigif::ucAniGIF gif("bombPlayer");
    form.Add(gif);
    form.Show();
    int side = static_cast<int>(state.range(0));
    gif.Move(0, 0, static_cast<float>(side), static_cast<float>(side == 150 ? 143 : side));
    if (!gif.LoadAnimatedGIF_Array(WinAnimationGif())) {
        state.SkipWithError("the animation did not load");
        return;
    }
    int passes = 0;
    gif.OnReportOver = [&passes](int32_t) { ++passes; };
    loop.Advance(1000);  // past the delayed decoding
    for (auto _ : state) {
        loop.Advance(1000);
    }
    if (gif.Action() != 1) state.SkipWithError("the animation stopped");
    state.counters["frames_per_s"] = 20;
    state.counters["passes"] = passes;
}
BENCHMARK(BM_PlaybackOneSecond)->Arg(150)->Arg(225)->Unit(benchmark::kMicrosecond);

// Keeps what the console shows and remembers each run's time for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Iteration && !r.error_occurred) {
                cpuNs[r.benchmark_name()] = r.GetAdjustedCPUTime() * ToNs(r.time_unit);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> cpuNs;

  private:
    static double ToNs(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kSecond:
                return 1e9;
            case benchmark::kMillisecond:
                return 1e6;
            case benchmark::kMicrosecond:
                return 1e3;
            default:
                return 1.0;
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const char* names[] = {"640 x 480, 20 frames", "150 x 143, 24 frames"};
    for (int which = 0; which < 2; ++which) {
        std::string arg = "/" + std::to_string(which);
        auto ours = reporter.cpuNs.find("BM_DecodeThisDecoder" + arg);
        auto theirs = reporter.cpuNs.find("BM_DecodeGiflib" + arg);
        if (ours == reporter.cpuNs.end() || theirs == reporter.cpuNs.end()) continue;
        std::printf("decode %s: this decoder %.0f us, giflib %.0f us, ratio %.2f\n", names[which],
                    ours->second / 1e3, theirs->second / 1e3, ours->second / theirs->second);
    }
    for (const char* size : {"150", "225"}) {
        auto playback = reporter.cpuNs.find(std::string("BM_PlaybackOneSecond/") + size);
        if (playback == reporter.cpuNs.end()) continue;
        std::printf(
            "playback of 150 x 143 at 20 frames a second in a %s-pixel control: %.3f%% of "
            "a core\n",
            size, playback->second / 1e9 * 100.0);
    }
    return 0;
}
