// The game stream from the server: any bytes, cut into packets by count, are decoded and
// dispatched by a logged-in client's scheduler. The client may end on one of its own failure
// paths (a refused log-in, a run-time error caught by the dispatcher, an overflowing ring), but
// no run-time error may escape the handlers and no sanitizer may complain.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "support/table_client.h"

namespace {

constexpr size_t kMaxPackets = 16;

std::unique_ptr<test::TableClient> client;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!client || client->Ended()) {
        client.reset();
        client =
            std::make_unique<test::TableClient>(test::TableOptions{.stage = test::Stage::Welcomed});
        if (!client->connected) {
            std::fprintf(stderr, "packet stream: the client did not log in\n");
            std::abort();
        }
    }
    size = std::min(size, kMaxPackets * kPacketSize);
    client->conn().Send(std::vector<uint8_t>(data, data + size));
    // Time enough for every whole packet to be taken, one a tick, and for a tick more.
    client->AdvanceTicks(2 * static_cast<int>(size / kPacketSize + 2));
    if (client->Ended()) {
        const std::string& reason = client->tc->app->EndReason();
        if (reason.rfind("unhandled run-time error", 0) == 0) {
            std::fprintf(stderr, "packet stream: %s\n", reason.c_str());
            std::abort();
        }
    }
    // Nothing reads what the world recorded of this input: a long run keeps its memory flat.
    client->Forget();
    return 0;
}
