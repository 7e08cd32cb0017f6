// ReadPacket and SendCommand work on fixed buffers: no heap allocation per packet.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "connection/packet.h"
#include "support/staging.h"
#include "support/world.h"
#include "table/claim_count.h"

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t n) {
    ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

// The plain path, the claim (which carries the flagged count), the signed values of the scores
// and the keep-alive: none of them allocates once the client runs.
TEST(NoAllocation, SendCommandAndReadPacket) {
    test::World w;
    auto& tc = w.Start({"", 1280, 1024, false});
    Client& c = *tc;
    for (int16_t cmd : {2, 7, 15, 24}) {
        MessageRecord rec;
        rec.cmd = cmd;
        rec.seat = 4;
        rec.value = {1, -2, 3, 4};
        Packet p;
        // Warm up once, then count.
        SendCommand(c, rec);
        TakeQueuedPacket(c, p);
        long before = allocations.load();
        int16_t read = 0;
        for (int i = 0; i < 1000; ++i) {
            test::SetClaimFlaggedCount(c, 2);
            if (cmd == CmdClaim) {
                SendClaimCommand(c, rec);
            } else {
                SendCommand(c, rec);
            }
            TakeQueuedPacket(c, p);
            for (int k = 0; k < kPacketSize; ++k) {
                c.net.ReceiveRing[c.net.ReceiveWriteIndex] = p[k];
                c.net.ReceiveWriteIndex = (c.net.ReceiveWriteIndex + 1) % RingSize;
            }
            read = ReadPacket(c).info.cmd;
        }
        EXPECT_EQ(allocations.load() - before, 0) << "command " << cmd;
        EXPECT_EQ(read, cmd);
    }
}

}  // namespace
