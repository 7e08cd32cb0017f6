#include "props/held_packets.h"

#include "client/client.h"
#include "connection/codec.h"
#include "connection/flags.h"
#include "connection/packet.h"
#include "props/state.h"
#include "table/hand_state.h"
#include "table/state.h"

namespace {

// Command 45 whose first value, divided by 8, names one of the two groups.
constexpr int kHoldGroupDivisor = 8;
constexpr int kHoldGroupA = 129;
constexpr int kHoldGroupB = 386;

// Queues a packet held back since the last hand end, once its hold has ended; the packet goes
// out with the own seat bit.
void ReleaseHeldPacket(Client& c, Packet& held, int16_t hold) {
    if (held[kCommandAt] == 0 || hold != 0) return;
    held[kSeatAt] = c.table.custom[0].SeatBit;
    QueuePacket(c, held);
    held[kCommandAt] = 0;
}

}  // namespace

bool HoldBack(Client& c, const Packet& p) {
    if (p[kCommandAt] != CmdPropAction) return false;
    int group = ReadWord(p, ValueAt(0)) / kHoldGroupDivisor;
    PropsState& props = PropsOf(c);
    if (IsOn(props.HoldPropPacketA) && group == kHoldGroupA) {
        props.HeldPropPacketA = p;
        props.HoldPropPacketA = 0;
        return true;
    }
    if (c.hand.GameRunning == 0 && IsOn(props.HoldPropPacketB) && group == kHoldGroupB) {
        props.HeldPropPacketB = p;
        props.HoldPropPacketB = 0;
        return true;
    }
    return false;
}

void HoldUntilNextHand(Client& c) {
    PropsState& p = PropsOf(c);
    p.HoldPropPacketA = On;
    p.HoldPropPacketB = On;
    p.HeldPropPacketA.fill(0);
    p.HeldPropPacketB.fill(0);
}

void ReleaseHeldPackets(Client& c) {
    PropsState& p = PropsOf(c);
    ReleaseHeldPacket(c, p.HeldPropPacketA, p.HoldPropPacketA);
    ReleaseHeldPacket(c, p.HeldPropPacketB, p.HoldPropPacketB);
    p.HoldPropPacketA = 0;
}

void ForgetHeldPackets(Client& c) {
    PropsState& p = PropsOf(c);
    p.HoldPropPacketA = 0;
    p.HoldPropPacketB = 0;
    p.HeldPropPacketA.fill(0);
    p.HeldPropPacketB.fill(0);
}
