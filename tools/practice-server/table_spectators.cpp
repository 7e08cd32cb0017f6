// The spectators of a practice table: they join, are seated at a turn with the table restored
// for them, follow the hand, and leave; a spectator whose connection goes is waited for and
// seated again when it reconnects.
#include <algorithm>

#include "table_host.h"

namespace practice {

// Only the entry is made here, with `seated` false: nothing is sent until SeatSpectators runs, so
// a spectator who joins in mid-hand gets the whole table first.
void TableHost::Watch(Session& spectator, const std::string& account) {
    spectators_.push_back({&spectator, account, false});
    Note("a spectator joins, " + std::to_string(spectators_.size()) + " watching");
}

void TableHost::Unwatch(const Session& spectator) {
    std::erase_if(spectators_, [&](const Spectator& w) { return w.session == &spectator; });
    CloseIfUnwatched();
}

// The entry moves from the watching list to the waited-for list, so CloseIfUnwatched still finds
// the table occupied. A session that is not listed, such as one Unwatch removed earlier, starts no
// wait.
void TableHost::SpectatorGone(const Session& spectator) {
    const auto it = std::find_if(spectators_.begin(), spectators_.end(),
                                 [&](const Spectator& w) { return w.session == &spectator; });
    if (it == spectators_.end()) return;
    // The wait is told by its number, not by the account: if wait 1 ends in a return and the same
    // account drops again as wait 2, the timer of 1 finds nothing and wait 2 keeps its full 60
    // seconds.
    const uint64_t number = ++awayNumbers_;
    awaySpectators_.push_back({it->account, spectator.GetFlow(), number});
    spectators_.erase(it);
    Note("a spectator's connection is gone, the table waits for it");
    After(kAwayMs, [this, number] {
        const size_t before = awaySpectators_.size();
        std::erase_if(awaySpectators_, [&](const AwaySpectator& a) { return a.number == number; });
        if (awaySpectators_.size() == before) return;
        Note("a spectator stayed away");
        CloseIfUnwatched();
    });
}

// The account counts even while its older connection is still listed, as a reconnect can arrive
// before that connection's loss is noticed.
bool TableHost::AwaitsSpectator(const std::string& account) const {
    return std::any_of(awaySpectators_.begin(), awaySpectators_.end(),
                       [&](const AwaySpectator& a) { return a.account == account; }) ||
           std::any_of(spectators_.begin(), spectators_.end(),
                       [&](const Spectator& w) { return w.account == account; });
}

void TableHost::SpectatorBack(Session& spectator, const std::string& account) {
    // The numbers go on from the older connection's, as a returning player's do.
    Flow flow;
    const auto away = std::find_if(awaySpectators_.begin(), awaySpectators_.end(),
                                   [&](const AwaySpectator& a) { return a.account == account; });
    if (away != awaySpectators_.end()) {
        flow = away->flow;
        // With the entry gone, the wait's timer removes nothing and returns early.
        awaySpectators_.erase(away);
    } else {
        const auto older = std::find_if(spectators_.begin(), spectators_.end(),
                                        [&](const Spectator& w) { return w.account == account; });
        if (older != spectators_.end()) {
            flow = older->session->GetFlow();
            // A later SpectatorGone for the older session then finds no entry, so it starts no
            // wait for an account that is already back.
            spectators_.erase(older);
        }
    }
    spectator.SetFlow({flow.sent, flow.sent});
    spectator.Queue(ReconnectResult(true));
    spectators_.push_back({&spectator, account, false});
    Note("a spectator is back, " + std::to_string(spectators_.size()) + " watching");
}

bool TableHost::Watches(const Session& spectator) const {
    return std::any_of(spectators_.begin(), spectators_.end(),
                       [&](const Spectator& w) { return w.session == &spectator; });
}

void TableHost::CloseIfUnwatched() {
    if (botsOnly_ && spectators_.empty() && awaySpectators_.empty())
        Close("its last spectator has gone");
}

// The longest queue decides, not the sum: with 2 and 5 packets waiting the result is 5 * kPaceMs,
// and with no spectators it is 0.
plat::Millis TableHost::SpectatorLag() const {
    plat::Millis lag = 0;
    for (const Spectator& w : spectators_)
        lag = std::max(lag, static_cast<plat::Millis>(w.session->Waiting()) * kPaceMs);
    return lag;
}

void TableHost::SeatSpectators() {
    const int drawn = kWallSize - game_.TheWall().Remaining();
    for (Spectator& w : spectators_) {
        // Those seated earlier already follow the hand and must not have their table reset under
        // them.
        if (w.seated) continue;
        w.seated = true;
        Session& s = *w.session;
        s.Queue(TableReset(game_.Dealer(), dice_));
        for (int seat = 0; seat < kSeats; ++seat)
            s.Queue(WatchedPlayerInfo(profiles_[seat], seat));
        for (int seat = 0; seat < kSeats; ++seat)
            s.Queue(TableSnapshot(seat, game_.Seat(seat), false, drawn, kSpectatorBack));
        Note("a spectator is seated");
    }
}

}  // namespace practice
