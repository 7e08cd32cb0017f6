#pragma once
// The props of a practice table, for a client that runs the practice props plug-in: at each hand
// end a treasure chest for every winner and for the seats the server's options name, told as
// command 44 and then 46 (the chest gold booked into the seat's coins); and the answers to the
// plug-in's command 45: the report of an opened chest, an item used, the bank's contents. The
// packets' layout is tools/practice-plugin/props_protocol.h.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "connection/packet_format.h"
#include "engine/rng.h"
#include "packets.h"
#include "practice-plugin/props_protocol.h"
#include "session.h"

namespace practice {

// What the chest stage adds to the time between the hand end and the client's answer: the
// countdown, the chests' moves, the count-up and the pauses around the settlement.
constexpr plat::Millis kChestStageMs = 15000;

class TableProps {
  public:
    // `chestSeats`: the seats (0-3) that get a chest in every hand besides the winners.
    TableProps(uint64_t seed, std::vector<int> chestSeats);

    // The hand end's commands 44 and 46; each chest's gold is added to its seat's coins. `note`
    // gets one line per chest.
    std::vector<Packet> HandEnded(const std::vector<int>& winners,
                                  std::array<Profile, kSeats>& profiles, const Log& note);
    // The answer to a command 45 of the player's; nothing when it is refused, and `refused` says
    // why. `note` gets a line for each answer.
    std::optional<Packet> Answer(const Packet& p, const Profile& player, std::string& refused,
                                 const Log& note);

  private:
    Rng rng_;
    std::vector<int> chestSeats_;
    // The player's last chest, until its opening is reported.
    std::optional<practice_props::ChestRecord> unreported_;
    // Items in the player's bank by code 1-3.
    std::array<int, practice_props::kItemCodes> bank_{2, 1, 0};
};

}  // namespace practice
