// Packets per second through the codec and the rings: encode into the send ring, take it out,
// store it in the receive ring as an arrival would, decode it.
#include <benchmark/benchmark.h>

#include "client/client.h"
#include "connection/packet.h"
#include "platform/core/app.h"
#include "platform/core/window_registry.h"

namespace {

void BM_PacketRoundTrip(benchmark::State& state) {
    plat::EventLoop loop(plat::EventLoop::ClockKind::Simulated);
    plat::WindowRegistry registry(loop, std::filesystem::temp_directory_path() / "tc-bench");
    plat::App app(loop, registry, plat::AppConfig{});
    auto c = std::make_unique<Client>(app);
    MessageRecord rec;
    rec.cmd = 2;
    rec.seat = 4;
    rec.value = {1, -2, 3, 4};
    Packet p;
    for (auto _ : state) {
        SendCommand(*c, rec);
        TakeQueuedPacket(*c, p);
        NetState& n = c->net;
        for (int k = 0; k < kPacketSize; ++k) {
            n.ReceiveRing[n.ReceiveWriteIndex] = p[k];
            n.ReceiveWriteIndex = (n.ReceiveWriteIndex + 1) % RingSize;
        }
        benchmark::DoNotOptimize(ReadPacket(*c).info);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["packets/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PacketRoundTrip);

}  // namespace
