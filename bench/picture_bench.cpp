// The cost of loading every numbered picture of the program into a control, as the table does
// through LoadGifResource: once from the linked bytes with nothing decoded yet (cold), and again
// once every picture has been decoded (from the cache). Each iteration loads all of them.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "client/client.h"
#include "platform/core/app.h"
#include "platform/core/window_registry.h"
#include "window/anigif/first_frame.h"
#include "window/pictures.h"
#include "window/resource_pack.h"
#include "window/resources.h"
#include "window/state.h"

namespace {

// A client on the simulated clock with the program's GIF loader, and the numbers of every
// picture it has.
struct Bench {
    Bench()
        : registry(loop, std::filesystem::temp_directory_path() / "tc-picture-bench"),
          app(loop, registry, plat::AppConfig{}) {
        app.SetGifDecoder(
            [](std::span<const uint8_t> bytes) { return anigif::DecodeGifFirstFrame(bytes); });
        c = std::make_unique<Client>(app);
        for (int32_t id = 0; id <= respack::Index::kMaxNumber; ++id)
            if (FindResource("GIF", id)) ids.push_back(id);
    }
    // Loads every picture into the probe; false when one did not load.
    bool LoadAll() {
        for (int32_t id : ids)
            if (LoadGifResource(*c, id, "GIF", probe) != 1) return false;
        return true;
    }
    void Report(benchmark::State& state) const {
        state.counters["pictures"] = static_cast<double>(ids.size());
        state.counters["per_picture"] =
            benchmark::Counter(static_cast<double>(state.iterations() * ids.size()),
                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    plat::EventLoop loop{plat::EventLoop::ClockKind::Simulated};
    plat::WindowRegistry registry;
    plat::App app;
    std::unique_ptr<Client> c;
    plat::Image probe{"probe"};
    std::vector<int32_t> ids;
};

void BM_LoadEveryPictureCold(benchmark::State& state) {
    Bench b;
    for (auto _ : state) {
        b.c->win.DecodedPictures.clear();
        if (!b.LoadAll()) state.SkipWithError("a picture did not load");
    }
    b.Report(state);
}
BENCHMARK(BM_LoadEveryPictureCold)->Unit(benchmark::kMillisecond);

void BM_LoadEveryPictureCached(benchmark::State& state) {
    Bench b;
    if (!b.LoadAll()) state.SkipWithError("a picture did not load");
    for (auto _ : state) {
        if (!b.LoadAll()) state.SkipWithError("a picture did not load");
    }
    b.Report(state);
}
BENCHMARK(BM_LoadEveryPictureCached)->Unit(benchmark::kMillisecond);

}  // namespace
