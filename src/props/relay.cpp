// The scheduler's relay of the props plug-in: the plug-in's outgoing items carried out by kind,
// the end of a hand waiting for the plug-in's results, and the chest countdown.
#include <algorithm>
#include <optional>
#include <string>

#include "chat/whisper.h"
#include "client/client.h"
#include "commands/hotkeys.h"
#include "commands/player_card.h"
#include "connection/flags.h"
#include "connection/packet.h"
#include "platform/core/convert.h"
#include "props/chests.h"
#include "props/plugin_lifecycle.h"
#include "props/prop_display.h"
#include "props/prop_host.h"
#include "props/state.h"
#include "settlement/settlement.h"
#include "window/main_form.h"

namespace {

// What an outgoing item asks of the client.
constexpr int32_t kItemSystemMessage = 0;
constexpr int32_t kItemPropText = 1;
constexpr int32_t kItemPacket = 2;
constexpr int32_t kItemWhisper = 3;
constexpr int32_t kItemKey = 4;
constexpr int32_t kItemPlayerCard = 5;
constexpr int32_t kNoItem = -1;
// At most this many of the plug-in's items are carried out in one tick; the rest wait for the
// next one, so that no count the plug-in answers holds the window thread.
constexpr int32_t kItemsPerTick = 8;
// The plug-in's packets wait to be sent behind everything queued, one leaving a tick. While this
// many wait, far more than a plug-in's few packets a hand ever make, a further one of its packets
// is dropped: a plug-in that hands out more than leaves would otherwise fill the memory.
constexpr size_t kMostQueuedForPlugin = 256;
// The plug-in's results are ready.
constexpr int32_t kScoresReady = 1;

// A number read from an item's text: rounded to a whole number; a text that is no number reads
// as 0; a number outside the 16-bit range gives nothing.
std::optional<int16_t> ItemNumber(const std::string& text) {
    auto v = plat::ParseNumber(text);
    double r = v ? plat::RoundHalfEven(*v) : 0.0;
    if (!(r >= -32768.0 && r <= 32767.0)) return std::nullopt;
    return static_cast<int16_t>(r);
}

// Queues the plug-in's packet for the server, unless so many packets wait that it is dropped.
// The first drop of a run is traced, and the run's length once the queue has drained to half
// the bound (while the plug-in floods, the queue stays at the bound and the run goes on).
void RelayPacket(Client& c, PropsState& p) {
    const size_t queued = QueuedPackets(c);
    if (queued >= kMostQueuedForPlugin) {
        if (p.PropPacketsDropped++ == 0)
            c.app.Trace("props plug-in: " + std::to_string(kMostQueuedForPlugin) +
                        " packets wait to be sent; its packets are dropped");
        return;
    }
    if (p.PropPacketsDropped > 0 && queued <= kMostQueuedForPlugin / 2) {
        c.app.Trace("props plug-in: " + std::to_string(p.PropPacketsDropped) +
                    " of its packets dropped");
        p.PropPacketsDropped = 0;
    }
    Packet packet;
    std::copy(p.PropSendPacket.begin(), p.PropSendPacket.end(), packet.begin());
    QueuePacket(c, packet);
    std::copy(packet.begin(), packet.end(), p.PropSendPacket.begin());
}

void RelayItem(Client& c) {
    PropsState& p = PropsOf(c);
    switch (p.PropSendKind) {
        case kItemSystemMessage:
            if (!p.PropSendText.empty()) {
                AddSystemMessage(c, p.PropSendText);
                p.PropSendText.clear();
            }
            break;
        case kItemPropText:
            if (!p.PropSendText.empty() && p.PropTextGeometry.size() == kGeometryValues) {
                ShowPropText(c, p.PropSendText, p.PropTextGeometry, p.PropTextStyle);
                p.PropSendText.clear();
                p.PropTextGeometry.clear();
                p.PropTextStyle.clear();
            }
            break;
        case kItemPacket:
            if (p.PropSendPacket.size() == kPacketSize) RelayPacket(c, p);
            break;
        case kItemWhisper:
            if (auto n = ItemNumber(p.PropSendText); n && *n >= 1 && *n <= 3) Tou_Click(c, *n);
            break;
        case kItemKey:
            if (auto n = ItemNumber(p.PropSendText)) {
                int key = *n;
                Pic1_KeyDown(c, key, 0);
            }
            break;
        case kItemPlayerCard:
            if (auto n = ItemNumber(p.PropSendText); n && *n >= 0 && *n <= 3) {
                ShowCardForPlugin(c, *n);
            }
            break;
        default:
            break;
    }
}

}  // namespace

void PropHost::BindEvents() {
    MainForm& m = c_.main;
    Client& c = c_;
    m.Bank.Events().Click = [&c](int) { Bank_Click(c); };
    m.ImgProp.Events().Click = [&c](int index) { ImgProp_Click(c, index); };
    m.TimerProp.OnTimer = [&c] { TimerProp_Timer(c); };
}

// False when the rest of the tick is to be skipped: the plug-in went away during its items, or a
// hand ended with it gone.
bool PropHost::Tick() {
    Client& c = c_;
    PropsState& p = *state_;
    // A settlement that waited for a plug-in gone meanwhile is owed at once.
    if (IsOn(p.PropHandEnded) && p.Prop_GameDllState <= 0) {
        p.PropHandEnded = 0;
        ShowSettlement(c);
        return false;
    }
    if (!IsOn(p.PropPluginReady)) return true;
    if (PropPluginRuns(c)) {
        const int32_t count = std::min(p.PropPlugin->CheckSendBuff(), kItemsPerTick);
        for (int32_t i = 1; i <= count; ++i) {
            p.PropSendKind = kNoItem;
            if (!PropPluginRuns(c)) return false;
            p.PropPlugin->GetSendBuff(p.PropSendPicture, p.PropSendText, p.PropSendPacket,
                                      p.PropSendKind, p.PropTextGeometry, p.PropTextStyle);
            // An empty item: the plug-in has nothing more for now, whatever it counted.
            if (p.PropSendKind == kNoItem) break;
            RelayItem(c);
        }
    }
    if (IsOn(p.PropHandEnded)) {
        if (!IsOn(p.PropScoreWait)) {
            p.PropHandEnded = 0;
            ShowSettlementAndTellPlugin(c);
        } else if (p.PropPlugin && p.PropPlugin->GetScoreInfo(p.PropResultTexts, p.PropSeatGold,
                                                              p.PropPrizeTexts) == kScoresReady) {
            p.PropScoreWait = 0;
            p.PropHandEnded = 0;
            p.ChestPicked = 0;
            if (p.Prop_GameDllState == kPropsWithChests) {
                StartChestRound(c);
            } else {
                ShowSettlementAndTellPlugin(c);
            }
        }
    }
    ChestCountdown(c);
    return true;
}
