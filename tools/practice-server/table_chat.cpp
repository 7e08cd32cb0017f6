// The chat at a practice table: the player's lines go back to the table from the player's seat
// (refused while the client falls behind), and the bots chat (bot_chat.h).
#include "connection/codec.h"
#include "table_host.h"

namespace practice {
namespace {

// A chat line is refused while this many packets wait for the client.
constexpr size_t kChatQueueLimit = 32;

// What the log says of a line: the text of a typed line, the number of a phrase.
std::string LineText(const Packet& p, const MessageRecord& rec) {
    if (rec.value[0] == 1 || rec.value[0] == 2)
        return std::string(rec.value[0] == 2 ? "voice" : "text") + " phrase " +
               std::to_string(rec.value[3]);
    return ReadMixedText(p, kChatTextAt, kChatTextEnd);
}

}  // namespace

void TableHost::AttachBotChat(BotChatMode mode, PhraseLists phrases) {
    std::array<std::string, kSeats> names;
    for (int seat = 0; seat < kSeats; ++seat)
        names[static_cast<size_t>(seat)] = profiles_[static_cast<size_t>(seat)].nickname;
    BotChat::Hooks hooks;
    hooks.mayTalk = [this] { return player_ && player_->Waiting() <= kChatQueueLimit; };
    hooks.send = [this](const Packet& p) { Send(p); };
    hooks.note = [this](const std::string& line) { Note(line); };
    // A generator of its own, so that the table's own draws stay as they were.
    botChat_ = std::make_unique<BotChat>(loop_, Rng(rng_).Next(), mode, std::move(phrases), names,
                                         std::move(hooks));
}

void TableHost::Chat(const Packet& p) {
    if (player_ && player_->Waiting() > kChatQueueLimit) {
        Refuse("chat: too many packets wait for the client");
        return;
    }
    const MessageRecord rec = DecodeMessage(p);
    Note("seat " + std::to_string(kPlayerSeat) + " says " + LineText(p, rec));
    Send(ChatRelay(p, kPlayerSeat));
    if (botChat_) botChat_->PlayerSaid(rec);
}

}  // namespace practice
