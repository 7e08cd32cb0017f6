#include "props/chests.h"

#include <algorithm>
#include <string>

#include "client/client.h"
#include "connection/flags.h"
#include "platform/core/convert.h"
#include "props/plugin_lifecycle.h"
#include "props/state.h"
#include "settlement/settlement.h"

namespace {

constexpr int16_t kChestSeconds = 5;
constexpr int16_t kTicksPerSecond = 20;
// Without anything to win the others' chests open while this many seconds are left.
constexpr int16_t kOthersOpenAt = 2;
constexpr int kChests = 5;

// The own seat wins gold, or a prize: the second of the two texts each seat has.
bool OwnSeatHasSomethingToWin(const PropsState& p) {
    if (!p.PropSeatGold.empty() && p.PropSeatGold[0] > 0) return true;
    return p.PropPrizeTexts.size() > 1 && !p.PropPrizeTexts[1].empty();
}

// Some seat has a prize to open a chest for.
bool SomeSeatHasAPrize(const PropsState& p) {
    return std::any_of(p.PropPrizeTexts.begin(), p.PropPrizeTexts.end(),
                       [](const std::string& prize) { return !prize.empty(); });
}

}  // namespace

void StartChestRound(Client& c) {
    // Without a prize there are no chests to open: the settlement follows at once.
    PropsState& p = PropsOf(c);
    if (!SomeSeatHasAPrize(p)) {
        ShowSettlementAndTellPlugin(c);
        return;
    }
    p.ChestCountdownOn = On;
    p.ChestTick = 0;
    p.ChestCountdown = kChestSeconds;
}

void ShowSettlementAndTellPlugin(Client& c) {
    ShowSettlement(c);
    if (PropPluginRuns(c)) PropsOf(c).PropPlugin->InitShowNext(false);
}

// The chests' pictures come with the props subsystem.
void OpenChest(Client&, int16_t) {}

void ChestCountdown(Client& c) {
    PropsState& p = PropsOf(c);
    if (!IsOn(p.ChestCountdownOn)) return;
    if (++p.ChestTick >= kTicksPerSecond) {
        p.ChestTick = 0;
        --p.ChestCountdown;
    }
    if (IsOn(p.ChestPicked)) {
        p.ChestCountdownOn = 0;
    } else if (OwnSeatHasSomethingToWin(p)) {
        c.main.LbProp.SetCaption("请选择一个宝箱打开\n" + std::to_string(p.ChestCountdown));
        if (p.ChestCountdown <= 0) {
            p.ChestCountdownOn = 0;
            // A uniform choice rounded half to even: 0 to 4.
            double pick = plat::RoundHalfEven(c.app.Loop().Random() * (kChests - 1));
            OpenChest(c, static_cast<int16_t>(pick));
        }
    } else {
        c.main.LbProp.SetCaption("请等待玩家打开宝箱\n" + std::to_string(p.ChestCountdown));
        if (p.ChestCountdown <= kOthersOpenAt) {
            p.ChestCountdownOn = 0;
            OpenChest(c, -1);
        }
    }
}
