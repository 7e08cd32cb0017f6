// The cost of storing a hand in the result history and of showing one again, with 10 and with
// 1,000 hands in the file. Each stored hand is a full result board (about 40 lines a side).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "client/client.h"
#include "connection/roster_state.h"
#include "dispatch/state.h"
#include "platform/core/app.h"
#include "platform/core/window_registry.h"
#include "settlement/round_record.h"
#include "settlement/score_form.h"

namespace {

// A client whose program folder is a fresh temporary folder, with a full board on the window
// and a history of `hands` hands.
struct Bench {
    explicit Bench(int hands)
        : folder(std::filesystem::temp_directory_path() /
                 ("tc-history-bench-" + std::to_string(::getpid()) + "-" + std::to_string(hands))),
          registry(loop, folder / "runtime"),
          app(loop, registry, Config(folder)) {
        c = std::make_unique<Client>(app);
        ScoreForm& s = c->Score;
        s.Load();
        for (int i = 0; i < 4; ++i) {
            c->roster.RoundSeats[static_cast<size_t>(i)] = {"玩家" + std::to_string(i), "3"};
            s.State[i].AddItem("   初始：12000");
            s.State[i].AddItem(" -------------------  ");
            for (int j = 0; j < 36; ++j)
                s.State[i].AddItem(" 东风暗杠    -12花");
            s.State[i].AddItem("最终分：-1200金币");
            s.State[i + 4].AddItem("最终分：-1200金币");
        }
        // One hand stored by the program, then the file made of that hand's section `hands`
        // times over, as the program would have stored them one by one.
        const std::filesystem::path file = folder / "info.wq";
        std::filesystem::remove(file);
        SaveRoundRecord(*c, 1);
        std::string section = Read(file).substr(std::string("[juNum:1]").size());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        for (int n = 1; n <= hands; ++n)
            out << "[juNum:" << n << "]" << section;
    }
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ~Bench() {
        c.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    static plat::AppConfig Config(const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder);
        plat::AppConfig config;
        config.programFolder = folder;
        return config;
    }

    std::filesystem::path folder;
    plat::EventLoop loop{plat::EventLoop::ClockKind::Simulated};
    plat::WindowRegistry registry;
    plat::App app;
    std::unique_ptr<Client> c;
};

// Stores the latest hand again: the file keeps its number of hands.
void BM_SaveHand(benchmark::State& state) {
    auto hands = static_cast<int16_t>(state.range(0));
    Bench b(hands);
    for (auto _ : state)
        SaveRoundRecord(*b.c, hands);
    state.counters["file_kB"] =
        static_cast<double>(std::filesystem::file_size(b.folder / "info.wq")) / 1024;
}
BENCHMARK(BM_SaveHand)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_LoadHand(benchmark::State& state) {
    auto hands = static_cast<int16_t>(state.range(0));
    Bench b(hands);
    for (auto _ : state)
        LoadRoundRecord(*b.c, static_cast<int16_t>(hands / 2));
}
BENCHMARK(BM_LoadHand)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
