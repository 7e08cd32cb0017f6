// The bots' chat at a practice table: their phrases as the client's own packets, a whisper
// answered with a whisper, the pace of "sometimes", and silence while the table's chat lines are
// refused.
#include <algorithm>

#include "bot_chat.h"
#include "options.h"
#include "platform/core/text.h"
#include "server_fixture.h"

namespace practice_test {
namespace {

using practice::BotChatMode;

// One CmdSpecialTile packet is enough to count as dealt. The tests wait on this to get past the
// ready round before they look at chat.
bool Dealt(const Peer& p) {
    return p.CountOf(CmdSpecialTile) > 0;
}

// The bots' names by seat, and the player's.
const char* const kBotNames[] = {"", "小林", "阿梅", "老周"};
// The player sits at seat 0, which is why that entry of kBotNames is empty.
constexpr const char* kPlayer = "alice";

// The phrase lists come from the same text that ExpectPhrase reads, so the phrase numbers in the
// packets can be checked against its lists.
practice::ServerOptions Chatty(BotChatMode mode) {
    practice::ServerOptions o = Fast();
    o.botChat = mode;
    o.chatIni = test::BuiltChatIni();
    return o;
}

// A line of the player's (seat bit 1): a typed line, or a whisper to a seat bit.
Packet Line(const std::string& text, int16_t whisperTo = 0) {
    // The second value carries the whisper's target as a seat bit, 0 for a line to the whole
    // table. The last argument is the sender's seat bit, 1 for seat 0.
    Packet p = Message(CmdChat, {0, whisperTo, 0, 0}, 1);
    // The wire text is GBK, two bytes for a Chinese character. The copy below goes by the text's
    // length alone, so a line must fit between kChatTextAt and the packet's end.
    std::vector<uint8_t> gbk = plat::Utf8ToGbk(text);
    std::copy(gbk.begin(), gbk.end(), p.begin() + kChatTextAt);
    return p;
}

std::string ChatText(const Packet& p) {
    return ReadMixedText(p, kChatTextAt, kChatTextEnd);
}

// The chat packets that came from a bot's seat.
std::vector<Packet> BotLines(const Peer& peer) {
    std::vector<Packet> out;
    for (const Packet& p : peer.Of(CmdChat))
        if (SeatByte(p) != 1) out.push_back(p);
    return out;
}

// Only a single seat bit matches: 4 gives seat 2. Zero or several bits together give -1, which
// ExpectPhrase turns into a failure by asking for seat 1 or higher.
int SeatOfBit(int bit) {
    for (int seat = 0; seat < 4; ++seat)
        if (bit == (1 << seat)) return seat;
    return -1;
}

// A bot's phrase as the client sends its own: the kind with its mark, a number of the lists, the
// text, zeros after it; and the line the table logged for it.
void ExpectPhrase(const ServerWorld& w, const Packet& p, bool whisper) {
    // Static, so the lists are parsed once for all the phrases checked in a run.
    static const practice::PhraseLists lists = practice::ReadPhraseLists(test::BuiltChatIni());
    const int seat = SeatOfBit(SeatByte(p));
    ASSERT_GE(seat, 1);
    // Value 0 is the kind, 1 for text and 2 for voice, and picks the list below; value 3 is the
    // phrase's number in that list, counted from one.
    const int kind = Value(p, 0), number = Value(p, 3);
    ASSERT_TRUE(kind == 1 || kind == 2) << kind;
    EXPECT_EQ(Value(p, 2), kind == 2 ? 97 : 0);
    // In an answer to a whisper this is the player's own seat bit, 1, since the whisper goes back
    // to seat 0.
    EXPECT_EQ(Value(p, 1), whisper ? 1 : 0);
    EXPECT_EQ(p[kParam1At], 0);
    EXPECT_EQ(p[kParam2At], 0);
    EXPECT_EQ(p[kCommandHighAt], 0);
    const std::vector<std::string>& list = kind == 2 ? lists.voice : lists.text;
    ASSERT_GE(number, 1);
    ASSERT_LE(number, static_cast<int>(list.size()));
    // The whole line is rebuilt from seat, kind and number. A whisper from seat 2 starts
    // "阿梅对alice说 ：", a line to the table "阿梅说道: ". The number counts from one, hence the index one
    // lower.
    const std::string said = std::string(kBotNames[seat]) +
                             (whisper ? std::string("对") + kPlayer + "说 ：" : "说道: ") +
                             list[static_cast<size_t>(number - 1)];
    EXPECT_EQ(ChatText(p), said);
    // The end is measured in GBK bytes, as the packet holds them; the UTF-8 length would be larger
    // and would skip bytes that have to be zero. The check stops at kEchoTokenAt, so what lies
    // from there on may hold anything.
    const size_t end = kChatTextAt + plat::Utf8ToGbk(said).size();
    for (size_t i = end; i < kEchoTokenAt; ++i)
        ASSERT_EQ(p[static_cast<int>(i)], 0) << i;
    // For seat 2 and the third voice phrase the log has to hold "table 1: seat 2 says voice phrase
    // 3".
    EXPECT_TRUE(w.Logged("table 1: seat " + std::to_string(seat) + " says " +
                         (kind == 2 ? "voice" : "text") + " phrase " + std::to_string(number)));
}

TEST(PracticeBotChat, TheListsAreTheClientsQuickPhrases) {
    const practice::PhraseLists lists = practice::ReadPhraseLists(test::BuiltChatIni());
    ASSERT_EQ(lists.text.size(), 8u);
    ASSERT_EQ(lists.voice.size(), 6u);
    EXPECT_EQ(lists.text[0], "大家好，祝各位好运！");
    EXPECT_EQ(lists.voice[1], "该你出牌了");
    // An empty text is no error: it gives an empty list.
    EXPECT_TRUE(practice::ReadPhraseLists("").text.empty());
}

TEST(PracticeBotChat, TheOptionSaysHowOften) {
    const std::pair<std::string, BotChatMode> good[] = {{"never", BotChatMode::Never},
                                                        {"sometimes", BotChatMode::Sometimes},
                                                        {"always", BotChatMode::Always}};
    for (const auto& [word, mode] : good) {
        practice::ServerOptions o;
        // ParseOptions returns something that tests true when it refuses the arguments, so false
        // means the word was taken.
        EXPECT_FALSE(practice::ParseOptions({"--bot-chat", word}, o));
        EXPECT_EQ(o.botChat, mode);
    }
    // Fresh options, untouched by the parsing above, show the default.
    practice::ServerOptions o;
    EXPECT_EQ(o.botChat, BotChatMode::Sometimes);
    // An unknown word is refused, and so, below, is the option with no word after it.
    EXPECT_TRUE(practice::ParseOptions({"--bot-chat", "loud"}, o));
    EXPECT_TRUE(practice::ParseOptions({"--bot-chat"}, o));
}

TEST(PracticeBotChat, AlwaysEachLineIsAnsweredAtOnceByTheBotsInTurn) {
    ServerWorld w(Chatty(BotChatMode::Always));
    Peer peer(w, kPlayer);
    peer.LogIn();
    ASSERT_TRUE(w.RunUntil([&] { return peer.CountOf(CmdPlayerInfo) == 5; }));
    // Past the ready round and the deal, whose packets would hold the bots' answers back.
    ASSERT_TRUE(w.RunUntil([&] { return Dealt(peer); }));
    w.Run(3000);
    // Four lines for three bots, so that the turn has to come round to the first bot again.
    for (const char* text : {"one", "two", "three", "four"})
        peer.Send(Line(std::string(kPlayer) + "&说道: " + text));
    // Four lines of the player's sent back to him, and one answer to each.
    ASSERT_TRUE(w.RunUntil([&] { return peer.CountOf(CmdChat) == 8; }));
    const std::vector<Packet> lines = peer.Of(CmdChat);
    std::vector<int> speakers;
    for (const Packet& p : lines)
        speakers.push_back(SeatOfBit(SeatByte(p)));
    // Seat 0 is the player's own line coming back; between those lines the bots go 1, 2, 3 and
    // then 1 again. An answer held back would put two zeros side by side.
    EXPECT_EQ(speakers, (std::vector<int>{0, 1, 0, 2, 0, 3, 0, 1})) << "each answer at once";
    for (const Packet& p : BotLines(peer))
        ExpectPhrase(w, p, false);
    EXPECT_TRUE(w.Logged("table 1: seat 0 says alice&说道: one"));
}

TEST(PracticeBotChat, AWhisperToABotIsAnsweredWithAWhisper) {
    // A whisper is answered in both modes; "sometimes" changes only when the answer comes, not
    // whether.
    for (BotChatMode mode : {BotChatMode::Always, BotChatMode::Sometimes}) {
        SCOPED_TRACE(mode == BotChatMode::Always ? "always" : "sometimes");
        ServerWorld w(Chatty(mode));
        Peer peer(w, kPlayer);
        peer.LogIn();
        ASSERT_TRUE(w.RunUntil([&] { return peer.CountOf(CmdPlayerInfo) == 5; }));
        w.Run(10000);  // past the hand start's remarks
        const plat::Millis sent = w.loop.Now();
        // The target is a seat bit, 1 << 2 = 4, and not the seat's number.
        peer.Send(Line(std::string(kPlayer) + "对阿梅说 ：在吗", 4));  // seat 2
        // The bots may already have spoken at the start of the hand. Counting those lines makes
        // the packet at this index the first one after them.
        const size_t before = BotLines(peer).size();
        ASSERT_TRUE(w.RunUntil([&] { return BotLines(peer).size() > before; }, 10000));
        const Packet answer = BotLines(peer)[before];
        EXPECT_EQ(SeatByte(answer), 4) << "from the bot whispered to";
        ExpectPhrase(w, answer, true);
        // The peer's times run parallel to its packets, so the packet's position gives the moment
        // it arrived.
        const auto at = std::find(peer.packets.begin(), peer.packets.end(), answer);
        const plat::Millis when = peer.times[static_cast<size_t>(at - peer.packets.begin())];
        if (mode == BotChatMode::Sometimes) {
            EXPECT_GE(when - sent, 1000) << "a second or two later";
            EXPECT_LE(when - sent, 2500);
        }
    }
}

TEST(PracticeBotChat, SometimesTheBotsSpeakNowAndThenAndNeverTwiceWithinFiveSeconds) {
    ServerWorld w(Chatty(BotChatMode::Sometimes));
    Peer peer(w, kPlayer);
    peer.answers = true;
    peer.LogIn();
    ASSERT_TRUE(w.RunUntil([&] { return Dealt(peer); }));
    // Ninety seconds with a line every 700 ms make about 129 lines, plenty of chances for the bots
    // to speak too often.
    const plat::Millis end = w.loop.Now() + 90000;
    int lines = 0;
    while (w.loop.Now() < end) {
        peer.Send(Line(std::string(kPlayer) + "&说道: 嗨"));
        ++lines;
        w.Run(700);
    }
    // When the table said its bots' phrases.
    std::vector<plat::Millis> times;
    // The times come from the table's log, where a phrase is said, and not from the packets, which
    // may arrive later. Lines of "seat 0 says" are the player's and are left out.
    for (size_t i = 0; i < w.lines.size(); ++i) {
        const std::string& l = w.lines[i];
        if (l.find(" says ") != std::string::npos && l.find("seat 0 says") == std::string::npos)
            times.push_back(w.lineTimes[i]);
    }
    ASSERT_GE(times.size(), 3u) << "now and then";
    EXPECT_LT(static_cast<int>(times.size()), lines / 2) << "not every line";
    // The gap holds between any two phrases, whichever bots said them, and not for each bot alone.
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_GE(times[i] - times[i - 1], 5000) << i;
    // Packets may trail the log, so the peer is given time to receive every phrase logged before
    // the texts are checked.
    ASSERT_TRUE(w.RunUntil([&] { return BotLines(peer).size() == times.size(); }));
    for (const Packet& p : BotLines(peer))
        ExpectPhrase(w, p, false);
}

TEST(PracticeBotChat, AFloodIsAnsweredOnlyWhereItsLinesWereTaken) {
    // In this mode each line taken gets exactly one answer, which lets the counts below be
    // compared.
    ServerWorld w(Chatty(BotChatMode::Always));
    Peer peer(w, kPlayer);
    peer.LogIn();
    ASSERT_TRUE(w.RunUntil([&] { return peer.CountOf(CmdPlayerInfo) == 5; }));
    w.Run(3000);  // the seating has gone out
    // All 200 packets go out in one piece, so the lines arrive faster than the table can pass them
    // on.
    std::vector<uint8_t> bytes;
    const Packet line = Line(std::string(kPlayer) + "&说道: x");
    constexpr int kLines = 200;
    for (int i = 0; i < kLines; ++i)
        bytes.insert(bytes.end(), line.begin(), line.end());
    peer.SendBytes(bytes);
    // The first refusal shows that the limit was reached; the ten seconds after it let the
    // remaining lines and answers through before anything is counted.
    ASSERT_TRUE(w.RunUntil(w.LoggedFn("refused 1 chat: too many packets wait for the client")));
    w.Run(10000);
    const int refused = w.Count("refused 1 chat: too many packets wait for the client");
    // Chat packets that are not from a bot are the player's own lines, sent back to him because
    // they were taken.
    const int relayed = peer.CountOf(CmdChat) - static_cast<int>(BotLines(peer).size());
    EXPECT_GT(refused, kLines / 2);
    // Each line is either relayed or refused with a log entry; none is lost in silence or counted
    // twice.
    EXPECT_EQ(relayed + refused, kLines);
    EXPECT_EQ(static_cast<int>(BotLines(peer).size()), relayed) << "refused lines get no answer";
    for (const Packet& p : BotLines(peer))
        ExpectPhrase(w, p, false);
}

// The bots keep quiet while the table's chat lines are refused (the client falls behind) and
// while no player sits there; what they would have said is not said later.
TEST(PracticeBotChat, NoBotPhraseWhileTheTableMayNotTalk) {
    test::World world;
    bool mayTalk = false;
    std::vector<Packet> sent;
    std::vector<std::string> notes;
    // The chat is driven here without a server. Its three callbacks ask whether the table may
    // talk, take the packets and take the log lines, so the test can switch talking on and off by
    // itself.
    practice::BotChat chat(world.Loop(), 1, BotChatMode::Sometimes,
                           practice::ReadPhraseLists(test::BuiltChatIni()),
                           {kPlayer, kBotNames[1], kBotNames[2], kBotNames[3]},
                           {[&] { return mayTalk; }, [&](const Packet& p) { sent.push_back(p); },
                            [&](const std::string& l) { notes.push_back(l); }});
    MessageRecord whisper;
    whisper.cmd = CmdChat;
    // Seat bit 1 << 3 = 8, so the answer at the end must carry 8 as its seat byte.
    whisper.value[1] = 8;  // to seat 3
    chat.PlayerSaid(whisper);
    for (int i = 0; i < 3; ++i)
        chat.HandStarted();
    chat.HandEnded({2});
    // Time enough for delayed remarks to fall due while talking is still refused.
    world.Advance(10000);
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(notes.empty());
    mayTalk = true;
    // Had the earlier whisper or remarks been queued, they would come out in these ten seconds.
    world.Advance(10000);
    EXPECT_TRUE(sent.empty()) << "nothing said later";
    chat.PlayerSaid(whisper);
    // A whisper's answer takes up to two and a half seconds in this mode, so three are enough.
    world.Advance(3000);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(SeatByte(sent[0]), 8);
    EXPECT_EQ(Value(sent[0], 1), 1);
}

TEST(PracticeBotChat, NeverTheBotsKeepQuiet) {
    ServerWorld w(Chatty(BotChatMode::Never));
    Peer peer(w, kPlayer);
    peer.answers = true;
    peer.LogIn();
    ASSERT_TRUE(w.RunUntil([&] { return Dealt(peer); }));
    for (int i = 0; i < 10; ++i) {
        // Odd rounds whisper to seat 1 (bit 2), even ones speak to the whole table, so neither
        // kind of line may draw an answer.
        peer.Send(Line("hi", i % 2 ? 2 : 0));
        w.Run(1000);
    }
    // The end of a hand is another occasion for a remark, so the test runs past it before it looks
    // for bot lines.
    ASSERT_TRUE(w.RunUntil(w.LoggedFn("hand 1 ends")));
    w.Run(5000);
    EXPECT_TRUE(BotLines(peer).empty());
}

}  // namespace
}  // namespace practice_test
