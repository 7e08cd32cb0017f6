/*
 * Paces the scheduler's slots with flags and counters kept in c.net. CountTick raises the
 * counters, SlotDue compares one with its slot's period, and RestartFinishedPeriods zeroes those
 * that got there. Due checks therefore belong between those two calls. Switching a slot off does
 * not stop its counter.
 */
#include "connection/tick_counts.h"

#include "client/client.h"
#include "connection/flags.h"
#include "connection/state.h"

namespace {

// How often each counted slot runs, in ticks of 50 ms.
constexpr int32_t kSendPeriod = 1;
constexpr int32_t kReceivePeriod = 2;
constexpr int32_t kConnectPeriod = 4;
constexpr int32_t kBlinkPeriod = 8;
constexpr int32_t kConnectionWatchPeriod = 1;
constexpr int32_t kClaimWordPeriod = 40;
struct CountedSlot {
    TickSlot slot;
    int32_t period;
};
// A slot listed here must also stand in kGrowingCounters, or its counter would never climb to its
// period.
constexpr CountedSlot kCountedSlots[] = {
    {SlotSend, kSendPeriod},
    {SlotReceive, kReceivePeriod},
    {SlotConnect, kConnectPeriod},
    {SlotBlink, kBlinkPeriod},
    {SlotConnectionWatch, kConnectionWatchPeriod},
    {SlotClaimWord, kClaimWordPeriod},
};
// Every slot's counter grows at each tick but slot 8's.
constexpr TickSlot kGrowingCounters[] = {
    SlotSend,      SlotReceive,         SlotConnect,         SlotBlink,
    SlotCountOnly, SlotConnectionWatch, SlotActionCountdown, SlotReadyCountdown,
    SlotClaimWord};

}  // namespace

int32_t SlotPeriod(int slot) {
    for (const CountedSlot& s : kCountedSlots)
        if (s.slot == slot) return s.period;
    return 0;
}

bool SlotDue(const NetState& n, int slot) {
    return IsOn(n.TickFlag[slot]) && n.TickCount[slot] >= SlotPeriod(slot);
}

void EnableSlot(Client& c, int slot) {
    c.net.TickFlag[slot] = On;
}

void DisableSlot(Client& c, int slot) {
    c.net.TickFlag[slot] = 0;
}

void RestartSlot(Client& c, int slot) {
    EnableSlot(c, slot);
    ResetTickCount(c, slot);
}

void ResetTickCount(Client& c, int slot) {
    NetState& n = c.net;
    if (slot < 0 || slot >= kTickSlots) return;
    n.TickCount[slot] = 0;
}

void DueAtNextTick(Client& c, int slot) {
    // For SlotClaimWord this stores 39, and the next CountTick makes it the 40 that SlotDue wants.
    // The enable flag is left alone.
    c.net.TickCount[slot] = SlotPeriod(slot) - 1;
}

void CountTick(Client& c) {
    for (TickSlot slot : kGrowingCounters)
        ++c.net.TickCount[slot];
}

void RestartFinishedPeriods(Client& c) {
    NetState& n = c.net;
    for (const CountedSlot& s : kCountedSlots) {
        // Flags are not looked at: a slot that is off keeps cycling, so EnableSlot may catch it
        // partway through a period.
        if (n.TickCount[s.slot] >= s.period) n.TickCount[s.slot] = 0;
    }
}
