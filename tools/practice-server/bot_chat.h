#pragma once
// The bots' chat at a practice table: now and then a bot answers the player's line with one of
// the quick phrases, or says one at a hand's start or after a win, and a whisper to a bot is
// answered with a whisper. The phrases are the client's own (chat.ini), sent as the client sends
// them: command 19 from the bot's seat, value(0) 1 (text) or 2 (voice, with 97 in value(2)),
// value(3) the phrase's number, the text name & "说道: " & phrase in GBK.
//
// Log lines (through the table's): "seat S says text phrase N" or "seat S says voice phrase N".
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "connection/packet_format.h"
#include "engine/rng.h"
#include "platform/core/loop.h"

namespace practice {

// never: the bots keep quiet; sometimes: now and then, at most one phrase every few seconds;
// always: every line of the player's is answered at once, by the bots in turn.
enum class BotChatMode { Never, Sometimes, Always };

// The quick phrases, numbered from 1 by their place.
struct PhraseLists {
    std::vector<std::string> text;   // section Phrase1
    std::vector<std::string> voice;  // section Phrase2
};

// The lists of a chat.ini (GBK, the client's rules for num and the keys); empty lists when the
// file cannot be read.
PhraseLists ReadPhraseLists(const std::filesystem::path& file);

class BotChat {
  public:
    struct Hooks {
        // A player is at the table and the table's chat lines are not refused.
        std::function<bool()> mayTalk;
        std::function<void(const Packet&)> send;
        std::function<void(const std::string&)> note;
    };

    // `names`: the players' nicknames by seat, the player's at seat 0.
    BotChat(plat::EventLoop& loop, uint64_t seed, BotChatMode mode, PhraseLists phrases,
            std::array<std::string, 4> names, Hooks hooks);
    ~BotChat();
    BotChat(const BotChat&) = delete;
    BotChat& operator=(const BotChat&) = delete;

    // The player said something (the record of the line): a bot may answer; a whisper to a bot
    // is answered by that bot with a whisper.
    void PlayerSaid(const MessageRecord& line);
    void HandStarted();
    // The hand was won by these seats (none: drawn).
    void HandEnded(const std::vector<int>& winners);

    // The phrase packet of a bot (seat 1-3): to the whole table, or whispered to the player.
    Packet PhrasePacket(int seat, int16_t kind, int number, bool whisper) const;

  private:
    void Later(plat::Millis ms, int seat, bool whisper);
    void Say(int seat, bool whisper);
    int NextSeat();

    plat::EventLoop& loop_;
    Rng rng_;
    BotChatMode mode_;
    PhraseLists phrases_;
    std::array<std::string, 4> names_;
    Hooks hooks_;
    plat::Millis lastSpoken_ = -1;
    plat::EventLoop::TimerId pending_ = 0;
    int turn_ = 0;  // the last bot that answered in turn
};

}  // namespace practice
