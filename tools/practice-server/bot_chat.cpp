#include "bot_chat.h"

#include "connection/codec.h"
#include "engine/tiles.h"
#include "platform/core/convert.h"
#include "platform/core/profile.h"
#include "platform/core/text.h"

namespace practice {
namespace {

constexpr int kBots = 3;
// Under "sometimes": a bot answers one line in two, remarks on one hand start in three and on
// one win in two, a second or two later, and keeps quiet for a while after a phrase.
constexpr uint32_t kAnswerOdds = 2, kHandStartOdds = 3, kWinOdds = 2;
constexpr plat::Millis kAnswerMs = 1000, kHandStartMs = 1500, kSpreadMs = 1000;
constexpr plat::Millis kQuietMs = 5000;
// value(0) of a phrase, and the mark of a voice phrase.
constexpr int16_t kTextPhrase = 1, kVoicePhrase = 2, kVoiceMark = 97;
// The client sends at most this many characters of a line.
constexpr size_t kLineChars = 100;

// The count of a section as the client takes it: the leading number of num, rounded half to
// even; nothing when it is no 16-bit number.
int Count(const std::string& num) {
    const double n = plat::RoundHalfEven(plat::LeadingNumber(num));
    return n < 0 || n > 32767 ? 0 : static_cast<int>(n);
}

std::vector<std::string> Section(const std::filesystem::path& file, const std::string& name) {
    std::vector<std::pair<std::string, std::string>> keys =
        plat::GetPrivateProfileSection(name, file);
    auto value = [&keys](const std::string& key) {
        for (const auto& [k, v] : keys)
            if (plat::FoldCase(k) == key) return v;
        return std::string();
    };
    std::vector<std::string> out;
    const int count = Count(value("num"));
    for (int i = 1; i <= count; ++i)
        out.push_back(value(std::to_string(i)));
    return out;
}

// The seat (1-3) of a bot's seat bit, or -1.
int BotOfBit(int16_t bit) {
    for (int seat = 1; seat <= kBots; ++seat)
        if (bit == SeatBit(seat)) return seat;
    return -1;
}

}  // namespace

PhraseLists ReadPhraseLists(const std::filesystem::path& file) {
    if (file.empty()) return {};
    return {Section(file, "Phrase1"), Section(file, "Phrase2")};
}

BotChat::BotChat(plat::EventLoop& loop, uint64_t seed, BotChatMode mode, PhraseLists phrases,
                 std::array<std::string, 4> names, Hooks hooks)
    : loop_(loop),
      rng_(seed ^ 0xC4A7ull),
      mode_(mode),
      phrases_(std::move(phrases)),
      names_(std::move(names)),
      hooks_(std::move(hooks)) {}

BotChat::~BotChat() {
    loop_.CancelOwner(this);
}

Packet BotChat::PhrasePacket(int seat, int16_t kind, int number, bool whisper) const {
    const std::vector<std::string>& list = kind == kVoicePhrase ? phrases_.voice : phrases_.text;
    MessageRecord rec;
    rec.cmd = CmdChat;
    rec.seat = SeatBit(seat);
    rec.value[0] = kind;
    rec.value[1] = whisper ? SeatBit(0) : 0;
    rec.value[2] = kind == kVoicePhrase ? kVoiceMark : 0;
    rec.value[3] = static_cast<int16_t>(number);
    Packet p = EncodeMessage(rec);
    const std::string& phrase = list.at(static_cast<size_t>(number - 1));
    const std::string text = names_[static_cast<size_t>(seat)] +
                             (whisper ? "对" + names_[0] + "说 ：" : std::string("说道: ")) +
                             phrase;
    const std::vector<uint8_t> gbk = plat::Utf8ToGbk(plat::LeftChars(text, kLineChars));
    for (size_t i = 0; i < gbk.size() && kChatTextAt + i < kChatTextEnd; ++i)
        p[kChatTextAt + static_cast<int>(i)] = gbk[i];
    return p;
}

void BotChat::PlayerSaid(const MessageRecord& line) {
    const int whispered = BotOfBit(line.value[1]);
    switch (mode_) {
        case BotChatMode::Never:
            return;
        case BotChatMode::Always:
            Say(whispered > 0 ? whispered : NextSeat(), whispered > 0);
            return;
        case BotChatMode::Sometimes:
            if (whispered > 0) {
                // A question to a bot goes before whatever a bot was about to remark.
                if (pending_ != 0) loop_.Cancel(pending_);
                pending_ = 0;
                Later(kAnswerMs + rng_.Below(kSpreadMs), whispered, true);
            } else if (rng_.Below(kAnswerOdds) == 0) {
                Later(kAnswerMs + rng_.Below(kSpreadMs), 1 + static_cast<int>(rng_.Below(kBots)),
                      false);
            }
            return;
    }
}

void BotChat::HandStarted() {
    if (mode_ != BotChatMode::Sometimes || rng_.Below(kHandStartOdds) != 0) return;
    Later(kHandStartMs + rng_.Below(kSpreadMs), 1 + static_cast<int>(rng_.Below(kBots)), false);
}

void BotChat::HandEnded(const std::vector<int>& winners) {
    if (mode_ != BotChatMode::Sometimes || winners.empty() || rng_.Below(kWinOdds) != 0) return;
    // A winning bot is pleased; after the player's win one of the bots says something.
    int seat = 1 + static_cast<int>(rng_.Below(kBots));
    for (int w : winners)
        if (w >= 1 && w <= kBots) seat = w;
    Later(kAnswerMs + rng_.Below(kSpreadMs), seat, false);
}

void BotChat::Later(plat::Millis ms, int seat, bool whisper) {
    if (pending_ != 0) return;  // one remark at a time
    pending_ = loop_.ScheduleAt(
        loop_.Now() + ms,
        [this, seat, whisper] {
            pending_ = 0;
            if (lastSpoken_ >= 0 && loop_.Now() - lastSpoken_ < kQuietMs) return;
            Say(seat, whisper);
        },
        this);
}

void BotChat::Say(int seat, bool whisper) {
    if (!hooks_.mayTalk || !hooks_.mayTalk()) return;
    // The phrases that say something, of both kinds.
    std::vector<std::pair<int16_t, int>> choices;
    for (size_t i = 0; i < phrases_.text.size(); ++i)
        if (!phrases_.text[i].empty()) choices.emplace_back(kTextPhrase, static_cast<int>(i + 1));
    for (size_t i = 0; i < phrases_.voice.size(); ++i)
        if (!phrases_.voice[i].empty()) choices.emplace_back(kVoicePhrase, static_cast<int>(i + 1));
    if (choices.empty()) return;
    const auto [kind, number] = choices[rng_.Below(static_cast<uint32_t>(choices.size()))];
    hooks_.send(PhrasePacket(seat, kind, number, whisper));
    lastSpoken_ = loop_.Now();
    hooks_.note("seat " + std::to_string(seat) + " says " +
                (kind == kVoicePhrase ? "voice" : "text") + " phrase " + std::to_string(number));
}

int BotChat::NextSeat() {
    turn_ = turn_ % kBots + 1;
    return turn_;
}

}  // namespace practice
