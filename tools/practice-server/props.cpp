/*
 * Deals out treasure chests at a hand's end and answers the plug-in's later requests about them.
 * HandEnded draws the chests and books their gold at once, keeping the player's own chest in
 * unreported_ and its item in bank_; Answer then reads and changes those two. Messages are built
 * as the protocol's byte arrays and copied into packets at the end.
 */
#include "props.h"

#include <algorithm>

#include "table_host.h"

namespace practice {
namespace {

namespace pp = practice_props;

// A chest holds 100 to 2000 coins, and every other one an item.
constexpr uint32_t kGoldStep = 100;
constexpr uint32_t kGoldSteps = 20;

Packet ToPacket(const pp::Bytes& b) {
    Packet p;
    std::copy(b.begin(), b.end(), p.begin());
    return p;
}

pp::Bytes FromPacket(const Packet& p) {
    pp::Bytes b;
    std::copy(p.begin(), p.end(), b.begin());
    return b;
}

std::string ItemText(const pp::ChestRecord& r) {
    return r.item == 0 ? "" : std::string(" and ") + pp::ItemName(r.item);
}

}  // namespace

// With the seed altered, these draws differ from those of a generator started with the plain seed;
// the same seed still gives the same chests for the same sequence of calls.
TableProps::TableProps(uint64_t seed, std::vector<int> chestSeats)
    : rng_(seed ^ 0xC4E57ull), chestSeats_(std::move(chestSeats)) {}

std::vector<Packet> TableProps::HandEnded(const std::vector<int>& winners,
                                          std::array<Profile, kSeats>& profiles, const Log& note) {
    pp::Bytes chests = pp::Message(pp::kChestData, 0, {0, 0, 0, 0});
    for (int seat = 0; seat < kSeats; ++seat) {
        const bool chest = std::count(winners.begin(), winners.end(), seat) > 0 ||
                           std::count(chestSeats_.begin(), chestSeats_.end(), seat) > 0;
        if (!chest) continue;
        pp::ChestRecord r;
        r.won = true;
        // A draw of 0 gives 100 coins, a draw of 19 gives 2000.
        r.gold = kGoldStep * (1 + rng_.Below(kGoldSteps));
        if (rng_.Below(2) == 0) {
            r.item = static_cast<uint8_t>(1 + rng_.Below(pp::kItemCodes));
            r.count = 1;
        }
        pp::WriteChest(chests, seat, r);
        profiles[static_cast<size_t>(seat)].coins += r.gold;
        if (seat == kPlayerSeat) {
            // A new chest replaces one not yet reported; the old one's gold and item are already
            // booked.
            unreported_ = r;
            if (r.item != 0) ++bank_[r.item - 1];
        }
        note("seat " + std::to_string(seat) + " gets a chest of " + std::to_string(r.gold) +
             " coins" + ItemText(r));
    }
    return {ToPacket(chests), ToPacket(pp::Message(pp::kScoreReady, 0, {0, 0, 0, 0}))};
}

std::optional<Packet> TableProps::Answer(const Packet& packet, const Profile& player,
                                         std::string& refused, const Log& note) {
    const pp::Bytes p = FromPacket(packet);
    const int16_t kind = pp::Value(p, 0);
    const std::string what = "props " + std::to_string(kind);
    pp::Bytes answer;
    switch (kind) {
        case pp::kChestOpened: {
            if (!unreported_) {
                refused = what + ": no chest to report";
                return std::nullopt;
            }
            // Copied before the reset, which ends the stored record; a second report of the same
            // chest is then refused. The gold is not added here, since HandEnded has done that.
            const pp::ChestRecord r = *unreported_;
            unreported_.reset();
            answer = pp::Message(pp::kPropAction, 0,
                                 {pp::kChestBooked, static_cast<int16_t>(r.gold), r.item, r.count});
            note(what + ": the chest of " + std::to_string(r.gold) + " coins is booked");
            break;
        }
        case pp::kUseItem: {
            const int16_t code = pp::Value(p, 1);
            if (code < 1 || code > pp::kItemCodes) {
                refused = what + ": no item " + std::to_string(code);
                return std::nullopt;
            }
            int& left = bank_[static_cast<size_t>(code - 1)];
            // With none left the request is still answered, with 0 as the last value. Code 1
            // starts with 2 items: if no chest adds one, two uses report 1 and 0 left, and the
            // third reports 0 left and not used.
            const bool used = left > 0;
            if (used) --left;
            answer = pp::Message(pp::kPropAction, 0,
                                 {pp::kItemUsed, code, static_cast<int16_t>(left),
                                  static_cast<int16_t>(used ? 1 : 0)});
            note(what + ": " +
                 (used ? "item " + std::to_string(code) + " used, " + std::to_string(left) + " left"
                       : "no item " + std::to_string(code) + " left"));
            break;
        }
        case pp::kBankQuery:
            answer = pp::Message(pp::kPropAction, 0, {pp::kBankContents, 0, 0, 0});
            // One byte for each code, after the 8 bytes that the coins take below; a count over
            // 255 is sent as 255.
            for (int code = 1; code <= pp::kItemCodes; ++code)
                answer[pp::kBodyAt + 8 + code - 1] =
                    static_cast<uint8_t>(std::clamp(bank_[static_cast<size_t>(code - 1)], 0, 255));
            note(what + ": the bank");
            break;
        default:
            refused = what + ": not a props action";
            return std::nullopt;
    }
    if (kind != pp::kUseItem) {
        // Only the chest and bank answers get the coins here; a negative balance is sent as 0.
        pp::PutLittle(answer, pp::kBodyAt,
                      static_cast<uint64_t>(std::max<int64_t>(player.coins, 0)), 8);
    }
    return ToPacket(answer);
}

}  // namespace practice
