// The practice server's props for the practice plug-in: the switch in the player information,
// the chests of each hand end told before the settlement, the gold booked, and the answers to
// the plug-in's command 45.
#include "options.h"
#include "practice-plugin/props_protocol.h"
#include "server_fixture.h"

namespace practice_test {
namespace {

namespace pp = practice_props;

// Builds on the fixture's fast options. Props go on even with an empty list; the seats named get a
// chest at a hand's end in addition to its winners.
practice::ServerOptions WithProps(std::vector<int> chestSeats) {
    practice::ServerOptions o = Fast();
    o.props = true;
    o.chestSeats = std::move(chestSeats);
    return o;
}

// The copy checks no bounds, so a default-made pp::Bytes must already be at least as long as a
// Packet.
pp::Bytes Bytes(const Packet& p) {
    pp::Bytes b;
    std::copy(p.begin(), p.end(), b.begin());
    return b;
}

// The first value is the kind of action, such as kUseItem; the other three are its arguments, 0
// where unused.
Packet PropAction(std::array<int16_t, 4> values) {
    return Message(CmdPropAction, values);
}

// Plays until the first hand's chests have reached the peer; the peer does not answer the
// continue question.
void UntilTheChests(ServerWorld& w, Peer& peer) {
    // The peer has to answer while the hand is played, or it would not get to its end by the
    // peer's own moves. The wait is for a count of exactly 1, so this works only for a world's
    // first hand.
    peer.answers = true;
    peer.LogIn();
    ASSERT_TRUE(w.RunUntil([&] { return peer.CountOf(pp::kScoreReady) == 1; }));
    peer.answers = false;
}

// The commands of the first hand from its first command 9 to the continue question.
std::vector<int> HandEndCommands(const Peer& peer) {
    // The flag is set at the first CmdHandEnd and stays set, so the CmdContinue that names the
    // dealer earlier is skipped and only the next one ends the list. Without a later CmdContinue
    // the list runs to the last packet received.
    std::vector<int> out;
    bool in = false;
    for (const Packet& p : peer.packets) {
        if (Command(p) == CmdHandEnd) in = true;
        if (!in) continue;
        if (Command(p) == CmdContinue) break;
        out.push_back(Command(p));
    }
    return out;
}

TEST(PracticeProps, TheOptionsTurnPropsOnAndNameTheChestSeats) {
    struct Case {
        std::vector<std::string> args;
        bool ok, props;
        std::vector<int> seats;
    };
    // Naming chest seats turns props on by itself. Seats run from 0 to 3; an empty entry, an empty
    // list and a missing value are errors.
    const Case cases[] = {
        {{}, true, false, {}},
        {{"--props"}, true, true, {}},
        {{"--chest-seats", "0"}, true, true, {0}},
        {{"--chest-seats", "1,2,3"}, true, true, {1, 2, 3}},
        {{"--chest-seats", "4"}, false, false, {}},
        {{"--chest-seats", "1,,2"}, false, false, {}},
        {{"--chest-seats", ""}, false, false, {}},
        {{"--chest-seats"}, false, false, {}},
    };
    for (const Case& c : cases) {
        practice::ServerOptions o;
        const auto error = practice::ParseOptions(c.args, o);
        EXPECT_EQ(!error.has_value(), c.ok) << (c.args.size() > 1 ? c.args[1] : "");
        // After an error the options are not compared, so the parser may leave them partly filled.
        if (error) continue;
        EXPECT_EQ(o.props, c.props);
        EXPECT_EQ(o.chestSeats, c.seats);
    }
}

TEST(PracticeProps, ThePlayerInformationOffersThePluginOnlyWithProps) {
    for (bool props : {false, true}) {
        ServerWorld w(props ? WithProps({}) : Fast());
        Peer peer(w);
        peer.LogIn();
        ASSERT_TRUE(w.RunUntil([&] { return peer.CountOf(CmdPlayerInfo) == 5; }));
        // The flag is inverted: 0 offers the plug-in, 1 withholds it.
        for (const Packet& p : peer.Of(CmdPlayerInfo))
            EXPECT_EQ(p[kInfoNoPropsAt], props ? 0 : 1);
    }
}

// The client polls the plug-in in the tick of the fourth settlement record: the chests and the
// word that they are complete come before the first.
TEST(PracticeProps, EachHandEndTellsTheChestsBeforeTheSettlement) {
    ServerWorld w(WithProps({0, 2}));
    Peer peer(w);
    UntilTheChests(w, peer);
    // The first command 16 names the dealer of the first hand; the second asks to continue.
    ASSERT_TRUE(w.RunUntil([&] { return peer.CountOf(CmdContinue) == 2; }));
    EXPECT_EQ(HandEndCommands(peer),
              (std::vector<int>{CmdHandEnd, CmdHandEnd, CmdHandEnd, CmdHandEnd, pp::kChestData,
                                pp::kScoreReady, CmdSettlement, CmdSettlement, CmdSettlement,
                                CmdSettlement}));

    // The seat byte is a bit mask, so seat 2 is matched as 4. The winners are needed because they
    // get chests without being named in the options.
    std::set<int> winners;
    for (const Packet& p : peer.packets)
        if (Command(p) == CmdClaim && Value(p, 0) == 128)
            for (int i = 0; i < 4; ++i)
                if (SeatByte(p) == 1 << i) winners.insert(i);
    const pp::Bytes chests = Bytes(peer.Of(pp::kChestData)[0]);
    for (int seat = 0; seat < 4; ++seat) {
        SCOPED_TRACE(seat);
        const pp::ChestRecord r = pp::ReadChest(chests, seat);
        const bool chest = seat == 0 || seat == 2 || winners.count(seat) > 0;
        EXPECT_EQ(r.won, chest);
        EXPECT_EQ(w.Logged("seat " + std::to_string(seat) + " gets a chest of "), chest);
        if (!chest) continue;
        // Gold comes in whole hundreds from 100 to 2000. Item 0 means no item and goes with a
        // count of 0; any other item comes once.
        EXPECT_GE(r.gold, 100u);
        EXPECT_LE(r.gold, 2000u);
        EXPECT_EQ(r.gold % 100, 0u);
        EXPECT_LE(r.item, pp::kItemCodes);
        EXPECT_EQ(r.count, r.item == 0 ? 0 : 1);
    }
    EXPECT_TRUE(w.LinesOf("refused").empty());
}

TEST(PracticeProps, ThePluginsPacketsAreAnsweredAndTheGoldIsBooked) {
    ServerWorld w(WithProps({0}));
    Peer peer(w);
    UntilTheChests(w, peer);
    // The chest packet precedes the kScoreReady that the helper waited for, so the first element
    // exists.
    const pp::ChestRecord chest = pp::ReadChest(Bytes(peer.Of(pp::kChestData)[0]), 0);
    ASSERT_TRUE(chest.won);
    // Seat 0 has seat byte 1. The eight bytes are read as signed, so a lost hand gives a negative
    // amount.
    int64_t amount = 0;
    for (const Packet& p : peer.Of(CmdHandEnd))
        if (SeatByte(p) == 1) amount = static_cast<int64_t>(LittleEndian(p, 16, 8));
    // The balance starts at 20000: a hand of -300 and a chest of 500 would give 20200.
    const uint64_t coins = static_cast<uint64_t>(20000 + amount + chest.gold);
    // The player starts with two of item 1, and a chest holding that item makes three.
    const int luckyCharms = 2 + (chest.item == 1 ? 1 : 0);

    // Each request with its answer (kind, values 1-3), or the refusal.
    struct Case {
        std::array<int16_t, 4> request;
        std::array<int16_t, 4> answer;
        const char* refused;
    };
    const int16_t gold = static_cast<int16_t>(chest.gold);
    // The cases share one server and their order matters: the first report uses up the chest, so
    // the same report is then refused, and the bank is queried before an item is spent. With three
    // of item 1, using one answers with 2 left.
    const Case cases[] = {
        {{pp::kChestOpened, 0, 0, 0}, {pp::kChestBooked, gold, chest.item, chest.count}, ""},
        {{pp::kChestOpened, 0, 0, 0}, {}, "props 1032: no chest to report"},
        {{pp::kBankQuery, 0, 0, 0}, {pp::kBankContents, 0, 0, 0}, ""},
        {{pp::kUseItem, 1, 0, 0}, {pp::kItemUsed, 1, static_cast<int16_t>(luckyCharms - 1), 1}, ""},
        {{pp::kUseItem, 9, 0, 0}, {}, "props 3088: no item 9"},
        {{7, 0, 0, 0}, {}, "props 7: not a props action"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request[0]);
        const size_t before = peer.Of(CmdPropAction).size();
        const size_t refusedBefore = w.LinesOf("refused").size();
        peer.Send(PropAction(c.request));
        w.Run(1000);
        const std::vector<Packet> answers = peer.Of(CmdPropAction);
        // An empty text marks a request that is answered. A refused one must add a log line and
        // send no answer.
        if (*c.refused) {
            EXPECT_EQ(answers.size(), before);
            // This has to be an ASSERT, since the next line takes the last element of the list.
            ASSERT_EQ(w.LinesOf("refused").size(), refusedBefore + 1);
            EXPECT_NE(w.LinesOf("refused").back().find(c.refused), std::string::npos);
            continue;
        }
        ASSERT_EQ(answers.size(), before + 1);
        const pp::Bytes a = Bytes(answers.back());
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(pp::Value(a, i), c.answer[i]) << i;
        // The answer to a used item is not checked for a balance; the other two carry it in the
        // first eight bytes of the body.
        if (c.request[0] != pp::kUseItem) {
            EXPECT_EQ(pp::Little(a, pp::kBodyAt, 8), coins);
        }
        if (c.request[0] == pp::kBankQuery) {
            // The item counts follow the balance, one byte each: item 1 starts at two, item 2 at
            // one, plus what the chest held.
            EXPECT_EQ(a[pp::kBodyAt + 8], luckyCharms);
            EXPECT_EQ(a[pp::kBodyAt + 9], 1 + (chest.item == 2 ? 1 : 0));
        }
    }
}

// Here the whole command is refused, whatever its kind, while with props on only an unknown kind
// or an impossible request is.
TEST(PracticeProps, WithoutPropsThePluginsPacketIsRefused) {
    ServerWorld w(Fast());
    Peer peer(w);
    peer.LogIn();
    ASSERT_TRUE(w.RunUntil([&] { return peer.CountOf(CmdHandStart) == 1; }));
    peer.Send(PropAction({pp::kBankQuery, 0, 0, 0}));
    w.Run(1000);
    EXPECT_EQ(peer.CountOf(CmdPropAction), 0);
    ASSERT_EQ(w.LinesOf("refused").size(), 1u);
    EXPECT_NE(w.LinesOf("refused")[0].find("command 45: not a command a player sends"),
              std::string::npos);
}

}  // namespace
}  // namespace practice_test
