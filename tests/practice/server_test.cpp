// The practice server's side of the protocol, against a peer that reads it the way the client
// does: the seating, a whole hand packet by packet, the pace of the stream, bad packets, and a
// player who vanishes and comes back.
#include <map>
#include <set>

#include "options.h"
#include "platform/net/http_fetch.h"
#include "server_fixture.h"
#include "support/process.h"
#include "table/hand_state.h"

namespace practice_test {
namespace {

using practice::ServerOptions;

// --- The command line -------------------------------------------------------------------------

TEST(PracticeOptions, TheCommandLineIsReadOrRefused) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        int port, turnSeconds;
        bool fast, loginOnly;
    };
    const Case cases[] = {
        {{}, true, 0, 15, false, false},
        {{"--port", "4321", "--fast", "--turn-seconds", "3"}, true, 4321, 3, true, false},
        {{"--login-only", "--seed", "99"}, true, 0, 15, false, true},
        {{"--port", "70000"}, false, 0, 0, false, false},
        {{"--port", "12x"}, false, 0, 0, false, false},
        {{"--turn-seconds", "1"}, false, 0, 0, false, false},
        {{"--turn-seconds", "256"}, false, 0, 0, false, false},
        {{"--seed"}, false, 0, 0, false, false},
        {{"--slow"}, false, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        ServerOptions o;
        const auto error = practice::ParseOptions(c.args, o);
        EXPECT_EQ(!error.has_value(), c.ok) << (c.args.empty() ? "" : c.args[0]);
        if (error || !c.ok) continue;
        EXPECT_EQ(o.port, c.port);
        EXPECT_EQ(o.turnSeconds, c.turnSeconds);
        EXPECT_EQ(o.fast, c.fast);
        EXPECT_EQ(o.loginOnly, c.loginOnly);
    }
    ServerOptions o;
    ASSERT_FALSE(practice::ParseOptions({"--seed", "99"}, o));
    EXPECT_EQ(o.seed, 99u);
    EXPECT_FALSE(o.help);
    ASSERT_FALSE(practice::ParseOptions({"--fast", "--help"}, o));
    EXPECT_TRUE(o.help);
}

// The program asked for help prints its usage, every option in it, and ends at once.
TEST(PracticeOptions, HelpPrintsTheUsageWithEveryOptionAndEnds) {
    test::ChildProcess server;
    ASSERT_TRUE(server.Start({test::BuiltProgram("practice-server"), "--help"}));
    EXPECT_EQ(server.Wait(10000), 0);
    std::string usage;
    while (const std::optional<std::string> line = server.ReadLine(1000))
        usage += *line + "\n";
    EXPECT_EQ(usage.rfind("usage: practice-server", 0), 0u) << usage;
    for (const char* option :
         {"--seed S", "--fast", "--turn-seconds N", "--port N", "--address A", "--login-only",
          "--video-port N", "--no-video", "--props", "--chest-seats", "--page-folder DIR",
          "--bot-chat never|sometimes|always", "--drop-at-discard N", "--help"})
        EXPECT_NE(usage.find(std::string("  ") + option), std::string::npos) << option;
    EXPECT_EQ(usage.find("listening"), std::string::npos) << "it does not listen";
}

// --- The log-in and the seating ---------------------------------------------------------------

// Single-byte text from `at` up to a zero byte.
std::string Text(const Packet& p, int at, int end) {
    return ReadByteText(p, at, end);
}

TEST(PracticeSeating, TheWelcomeTheReadyRoundAndTheSeatingAreTheSeriesTheClientExpects) {
    ServerWorld w(Fast());
    ASSERT_TRUE(w.listening);
    Peer peer(w, "alice");
    peer.LogIn();
    ASSERT_TRUE(w.RunUntil([&] { return peer.packets.size() >= 6; }));

    const Packet& welcome = peer.packets[0];
    EXPECT_EQ(Command(welcome), CmdLogin);
    EXPECT_EQ(welcome[15], 1) << "welcome";
    EXPECT_EQ(welcome[11] & 15, 2) << "the countdown of a turn";
    EXPECT_EQ(welcome[9], 0) << "no time-out limit";
    EXPECT_EQ(welcome[16], 0) << "no advertisement page";

    // The ready round: the own information, the bots sitting down ready before the seats are
    // known, and the ready countdown (a departure that names nobody). Nothing more until the
    // player is ready.
    struct Expect {
        int cmd, seat;
        std::string account;
        bool ready = false;
    };
    const Expect round[] = {{CmdPlayerInfo, 15, "alice"},
                            {CmdPlayerInfo, 0, "bot3", true},
                            {CmdPlayerInfo, 0, "bot2", true},
                            {CmdPlayerInfo, 0, "bot1", true},
                            {CmdPlayerLeft, 0, ""}};
    // The ready answer, then the roster, every seat's information (the player ready from its
    // answer, as the bots), the dealer and the hand.
    const Expect seating[] = {
        {CmdSeatName, 1, "alice"},
        {CmdSeatName, 2, "bot1"},
        {CmdSeatName, 4, "bot2"},
        {CmdSeatName, 8, "bot3"},
        {CmdPlayerInfo, 1, "alice", true},
        {CmdPlayerInfo, 2, "bot1", true},
        {CmdPlayerInfo, 4, "bot2", true},
        {CmdPlayerInfo, 8, "bot3", true},
        {CmdContinue, 1, ""},
        {CmdHandStart, 1, ""},
    };
    auto check = [](const Packet& p, const Expect& e) {
        EXPECT_EQ(Command(p), e.cmd);
        EXPECT_EQ(SeatByte(p), e.seat);
        if (e.cmd == CmdPlayerLeft) {
            EXPECT_EQ(p[16], 0) << "names nobody";
            EXPECT_NE(p[11], 1) << "the long countdown";
        }
        if (e.cmd == CmdSeatName) {
            EXPECT_EQ(Text(p, 16, 32), e.account);
        }
        if (e.cmd != CmdPlayerInfo) return;
        EXPECT_EQ(Text(p, 168, 184), e.account);
        const bool bot = e.account != "alice";
        EXPECT_EQ(p[208], e.ready ? 1 : 0) << "ready";
        EXPECT_EQ(p[255], 1) << "no props plug-in at this table";
        EXPECT_GT(LittleEndian(p, 96, 8), 0u) << "coins";
        EXPECT_FALSE(Text(p, 48, 64).empty()) << "a head picture";
        EXPECT_EQ(Text(p, 210, 218), "27");
        EXPECT_EQ(LittleEndian(p, 234, 4), 0u) << "no wealth doubling";
        if (!bot) {
            EXPECT_EQ(Text(p, 16, 48), "alice") << "the nickname";
        }
        // Title and level are GBK pairs: two bytes per character, lead byte first.
        EXPECT_GE(p[112], 0x80);
        EXPECT_GE(p[184], 0x80);
    };
    for (size_t i = 0; i < std::size(round); ++i) {
        SCOPED_TRACE(i);
        check(peer.packets[i + 1], round[i]);
    }
    w.Run(5000);
    ASSERT_EQ(peer.packets.size(), 6u) << "the table waits for the player";

    peer.Send(Message(CmdContinue, {0, 0, 0, 1}));
    ASSERT_TRUE(w.RunUntil([&] { return peer.CountOf(CmdHandStart) == 1; }));
    ASSERT_GE(peer.packets.size(), 7 + std::size(seating));
    EXPECT_EQ(Command(peer.packets[6]), CmdPlayerReady) << "the player's own ready mark";
    for (size_t i = 0; i < std::size(seating); ++i) {
        SCOPED_TRACE(i);
        check(peer.packets[i + 7], seating[i]);
    }
    EXPECT_TRUE(w.LinesOf("refused").empty());
}

// The longest a busy client may count before its answer is in: a countdown of n seconds is
// n + 1 steps of its tick (the first within a second of the start), its seconds run long on a
// busy machine (here by a twentieth), and its answer takes up to a second to leave and arrive.
plat::Millis BusyClientAnswersWithin(int steps) {
    return steps * 1050 + 1000;
}

// Without an answer the table starts once the client's countdown of 15 seconds would have
// answered.
TEST(PracticeSeating, APlayerWhoDoesNotAnswerTheReadyRoundIsSeatedAfterTheCountdown) {
    ServerWorld w(Fast());
    Peer peer(w, "alice");
    peer.LogIn();
    ASSERT_TRUE(w.RunUntil([&] { return peer.CountOf(CmdPlayerLeft) == 1; }));
    const plat::Millis asked = w.loop.Now();
    ASSERT_TRUE(w.RunUntil([&] { return peer.CountOf(CmdSeatName) == 4; }));
    EXPECT_GE(w.loop.Now() - asked, BusyClientAnswersWithin(15 + 1));
    EXPECT_LT(w.loop.Now() - asked, 25000);
    EXPECT_TRUE(w.Logged("table 1: the player did not answer in time"));
}

// The server's small web page: its address in the welcome, its files served over HTTP, the page
// of the seat change under its name, and nothing outside the folder.
TEST(PracticeSeating, TheWelcomeNamesTheServersPageWhichItServes) {
    ServerOptions o = Fast();
    o.pageFolder = PRACTICE_PAGE_FOLDER;
    ServerWorld w(o);
    ASSERT_TRUE(w.listening);
    Peer peer(w, "alice");
    peer.LogIn();
    ASSERT_TRUE(w.RunUntil([&] { return !peer.packets.empty(); }));
    const std::string url = Text(peer.packets[0], 16, 116);
    ASSERT_EQ(url.rfind("http://127.0.0.1:", 0), 0u) << url;
    EXPECT_TRUE(w.Logged("page " + url));

    auto get = [&](const std::string& address) {
        std::optional<plat::HttpResponse> got;
        auto fetch = plat::HttpFetch::Start(w.loop, &w, address,
                                            [&](plat::HttpResponse r) { got = std::move(r); });
        EXPECT_TRUE(w.RunUntil([&] { return got.has_value(); }, 10000));
        return got.value_or(plat::HttpResponse{});
    };
    const plat::HttpResponse page = get(url);
    ASSERT_TRUE(page.ok);
    const std::string html(page.body.begin(), page.body.end());
    EXPECT_NE(html.find("<img src=\"table.gif\""), std::string::npos);
    EXPECT_NE(html.find("练习桌"), std::string::npos);
    const std::string base = url.substr(0, url.rfind('/'));
    const plat::HttpResponse picture = get(base + "/table.gif");
    ASSERT_TRUE(picture.ok);
    EXPECT_EQ(std::string(picture.body.begin(), picture.body.begin() + 3), "GIF");
    EXPECT_EQ(get(url + ".gamead").body, page.body);
    EXPECT_EQ(get(base + "/../server_test.cpp").status, 404);
    EXPECT_EQ(get(base + "/missing.gif").status, 404);
    EXPECT_EQ(w.LinesOf("refused").size(), 2u);
}

TEST(PracticeSeating, ALogInWithoutAnAccountIsRefused) {
    ServerWorld w(Fast());
    Peer peer(w, "");
    peer.LogIn();
    ASSERT_TRUE(w.RunUntil([&] { return !peer.packets.empty(); }));
    w.Run(3000);
    ASSERT_EQ(peer.packets.size(), 1u) << "no seating";
    EXPECT_EQ(peer.packets[0][15], 3) << "bad credentials";
    EXPECT_EQ(w.LinesOf("refused"),
              std::vector<std::string>{"refused 1 log-in without an account"});
}

TEST(PracticeSeating, AServerThatOnlyLogsInAnswersWithPlainReplies) {
    ServerOptions o = Fast();
    o.loginOnly = true;
    ServerWorld w(o);
    Peer peer(w, "bob");
    peer.LogIn();
    peer.LogIn(CmdReconnect);
    peer.Send(Message(CmdDiscard, {0, 0, 0, 0x4011}));
    w.Run(5000);
    ASSERT_EQ(peer.packets.size(), 2u);
    EXPECT_EQ(Command(peer.packets[0]), CmdLogin);
    EXPECT_EQ(peer.packets[0][15], 1);
    EXPECT_EQ(Command(peer.packets[1]), CmdReconnectResult);
    EXPECT_EQ(peer.packets[1][15], 1);
    for (const Packet& p : peer.packets)
        EXPECT_EQ(Echo(p), 0) << "no echo token";
    EXPECT_TRUE(w.LinesOf("refused").empty());
}

// --- A whole hand ------------------------------------------------------------------------------

// Runs a table until the second hand has started.
void PlayFirstHand(ServerWorld& w, Peer& peer) {
    peer.answers = true;
    peer.LogIn();
    ASSERT_TRUE(w.RunUntil([&] { return peer.CountOf(CmdHandStart) == 2; })) << "no second hand";
}

// The packets of the first hand, from its start to the next one's.
std::vector<Packet> FirstHand(const Peer& peer) {
    std::vector<Packet> out;
    int starts = 0;
    for (const Packet& p : peer.packets) {
        if (Command(p) == CmdHandStart) ++starts;
        if (starts == 1) out.push_back(p);
    }
    return out;
}

int SeatIndex(int bit) {
    for (int i = 0; i < 4; ++i)
        if (bit == 1 << i) return i;
    return -1;
}

class PracticeHand : public ::testing::TestWithParam<uint64_t> {};

TEST_P(PracticeHand, TheHandReadsAsTheClientReadsIt) {
    ServerWorld w(Fast(GetParam()));
    Peer peer(w);
    PlayFirstHand(w, peer);
    const std::vector<Packet> hand = FirstHand(peer);
    ASSERT_GT(hand.size(), 40u);
    EXPECT_TRUE(w.LinesOf("refused").empty()) << "every countdown move is legal";
    EXPECT_FALSE(w.Logged("seat 0 did not answer in time"));

    // The start: the dealer and four dice.
    const Packet& start = hand[0];
    const int dealer = SeatIndex(SeatByte(start));
    ASSERT_GE(dealer, 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_GE(Value(start, i), 1);
        EXPECT_LE(Value(start, i), 6);
    }
    EXPECT_EQ(start[18], 0) << "no dice doubling";

    // The deal: three rounds of four tiles from the dealer on, then a tile each and the
    // dealer's fourteenth, then the word that no special tile applies.
    size_t i = 1;
    for (int round = 0; round < 3; ++round)
        for (int k = 0; k < 4; ++k, ++i) {
            ASSERT_EQ(Command(hand[i]), CmdDealTiles) << i;
            EXPECT_EQ(SeatByte(hand[i]), 1 << ((dealer + k) % 4));
        }
    for (int k = 0; k < 5; ++k, ++i) {
        ASSERT_EQ(Command(hand[i]), CmdDrawTile) << i;
        EXPECT_EQ(SeatByte(hand[i]), 1 << ((dealer + k) % 4));
    }
    ASSERT_EQ(Command(hand[i]), CmdSpecialTile);
    EXPECT_EQ(Value(hand[i], 2), 0);

    // Tiles travel only to their own seat; every turn gives the turn time.
    for (const Packet& p : hand) {
        const bool own = SeatByte(p) == 1;
        switch (Command(p)) {
            case CmdDealTiles:
                for (int v = 0; v < 4; ++v)
                    EXPECT_EQ(Value(p, v) != 0, own);
                break;
            case CmdDrawTile:
                EXPECT_EQ(Value(p, 3) != 0, own);
                break;
            case CmdFlowerReplaced:
                EXPECT_EQ(p[8], SeatByte(p)) << "the seat again in byte 8";
                EXPECT_TRUE(practice::IsFlower(p[13]));
                EXPECT_EQ(p[15] != 0, own);
                break;
            case CmdTurn:
                EXPECT_EQ(p[100], 2);
                if (!own) {
                    EXPECT_EQ(Value(p, 0), 0) << "another seat's claims are its own";
                }
                break;
        }
    }

    // The end: one hu per winner, the reveals, four amounts, four settlement records, the
    // question, the bots' ready marks, then the next dealer.
    std::vector<int> winners;
    for (const Packet& p : hand)
        if (Command(p) == CmdClaim && Value(p, 0) == 128) winners.push_back(SeatIndex(SeatByte(p)));
    std::vector<int> tail;
    for (auto it = std::find_if(hand.begin(), hand.end(),
                                [](const Packet& p) { return Command(p) == CmdRevealTiles; });
         it != hand.end(); ++it)
        tail.push_back(Command(*it));
    ASSERT_FALSE(tail.empty());
    auto skip = [&tail](size_t& at, int cmd) {
        size_t n = 0;
        while (at < tail.size() && tail[at] == cmd)
            ++at, ++n;
        return n;
    };
    size_t at = 0;
    EXPECT_GE(skip(at, CmdRevealTiles), 4u * 1);
    EXPECT_EQ(skip(at, CmdHandEnd), 4u);
    EXPECT_EQ(skip(at, CmdSettlement), 4u);
    EXPECT_EQ(skip(at, CmdContinue), 1u);
    EXPECT_EQ(skip(at, CmdPlayerReady), 3u);
    EXPECT_EQ(skip(at, CmdContinue), 1u);
    EXPECT_EQ(at, tail.size());

    // The own hand as the client kept it is the hand revealed.
    std::vector<Tile> kept = peer.hand, shown = peer.revealed;
    std::sort(kept.begin(), kept.end());
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(kept, shown);

    // Amounts and records agree and add up to nothing; the winners' records show a win.
    std::map<int, int64_t> amounts;
    for (const Packet& p : hand)
        if (Command(p) == CmdHandEnd) {
            ASSERT_NE(Value(p, 1), 0) << "value 1 of 0 would negate the amount";
            amounts[SeatIndex(SeatByte(p))] = static_cast<int64_t>(LittleEndian(p, 16, 8));
        }
    ASSERT_EQ(amounts.size(), 4u);
    int64_t sum = 0;
    for (auto [seat, amount] : amounts)
        sum += amount;
    EXPECT_EQ(sum, 0);
    std::set<int> recordWinners;
    std::array<uint8_t, 5> peek{};
    for (const Packet& p : hand) {
        if (Command(p) == CmdRevealTiles) {
            if (peek == std::array<uint8_t, 5>{}) std::copy(&p[16], &p[16] + 5, peek.begin());
            EXPECT_TRUE(std::equal(peek.begin(), peek.end(), &p[16])) << "one wall peek";
        }
        if (Command(p) != CmdSettlement) continue;
        const int seat = SeatIndex(SeatByte(p));
        const int64_t score = static_cast<int64_t>(LittleEndian(p, 36, 8)) * (p[44] == 2 ? -1 : 1);
        EXPECT_EQ(score, amounts[seat]) << "seat " << seat;
        EXPECT_EQ(Value(p, 0) * 256 + Value(p, 1), 1) << "base stake";
        EXPECT_EQ(Value(p, 3), 1) << "amounts in coins";
        EXPECT_EQ((p[31] & 1) != 0, seat == dealer) << "the dealer's mark";
        EXPECT_GE(p[45], 0x80) << "a level title";
        if (p[17] > 0) recordWinners.insert(seat);
    }
    EXPECT_EQ(recordWinners, std::set<int>(winners.begin(), winners.end()));

    // The next dealer is the next hand's dealer, and a reconnect number comes with it.
    const Packet& dealerWord = hand.back();
    ASSERT_EQ(Command(dealerWord), CmdContinue);
    EXPECT_EQ(Value(dealerWord, 3), 2);
    EXPECT_NE(LittleEndian(dealerWord, kReconnectIdAt, 4), 0u);
    const Packet next = peer.Of(CmdHandStart)[1];
    EXPECT_EQ(SeatByte(dealerWord), SeatByte(next));
    const bool dealerKeeps =
        winners.empty() || std::find(winners.begin(), winners.end(), dealer) != winners.end();
    EXPECT_EQ(SeatIndex(SeatByte(next)), dealerKeeps ? dealer : (dealer + 1) % 4);
}

INSTANTIATE_TEST_SUITE_P(Seeds, PracticeHand, ::testing::Range<uint64_t>(1, 13));

TEST(PracticeHandStream, OneSeedGivesOneStreamAndAnotherSeedAnother) {
    auto stream = [](uint64_t seed) {
        practice::ServerOptions o = Fast(seed);
        o.fast = false;
        ServerWorld w(o);
        Peer peer(w);
        PlayFirstHand(w, peer);
        return peer.packets;
    };
    const std::vector<Packet> a = stream(5), b = stream(5), c = stream(6);
    EXPECT_EQ(a, b);
    auto firstDeal = [](const std::vector<Packet>& s) {
        return *std::find_if(s.begin(), s.end(),
                             [](const Packet& p) { return Command(p) == CmdDealTiles; });
    };
    EXPECT_NE(firstDeal(a), firstDeal(c));
}

// Every table of a run deals a wall of its own, also after the table before has closed; a run
// with a seed deals its tables as every other run with that seed.
TEST(PracticeHandStream, EachTableOfARunDealsItsOwnWall) {
    // The own tiles dealt at the first and the second table of a run, the player leaving the
    // first before sitting down at the second.
    auto twoTables = [](std::optional<uint64_t> seed) {
        ServerOptions o = Fast();
        o.seed = seed;
        ServerWorld w(o);
        std::array<std::vector<Tile>, 2> deals;
        for (std::vector<Tile>& deal : deals) {
            Peer peer(w);
            peer.LogIn();
            EXPECT_TRUE(w.RunUntil([&] { return peer.CountOf(CmdSpecialTile) > 0; }));
            deal = peer.hand;
            Packet leave{};
            leave[kCommandAt] = CmdContinue;
            leave[kSeatAt] = 1;
            peer.SendRaw(leave);
            EXPECT_TRUE(w.RunUntil([&] { return w.server->TableOf("alice") == nullptr; }));
            w.Run(1000);  // the closed table is dropped
        }
        EXPECT_EQ(w.Count("closes, the player leaves"), 2);
        return deals;
    };
    const auto unseeded = twoTables(std::nullopt);
    EXPECT_NE(unseeded[0], unseeded[1]) << "the second table deals the first one's wall again";
    const auto seeded = twoTables(5);
    EXPECT_NE(seeded[0], seeded[1]);
    EXPECT_EQ(twoTables(5), seeded);
}

// The server moves for a player who never answers, each time only once the client's countdown
// would have answered: an own turn and a claim offer count the turn's seconds, an offer with a
// gang also half the countdown default of the welcome (the gang button that finds no single gang
// restarts the countdown there), the ready round and the question after a hand 15 seconds.
TEST(PracticeHandStream, APlayerWhoNeverAnswersIsMovedForAtEachDeadline) {
    // A seed whose first hand offers the player each kind of turn; its countdown default is 6.
    practice::ServerOptions o = Fast(42);
    o.turnSeconds = 6;
    ServerWorld w(o);
    Peer peer(w);
    peer.LogIn();
    ASSERT_TRUE(w.RunUntil(w.LoggedFn("hand 2 starts"), 3600000));
    EXPECT_TRUE(w.LinesOf("refused").empty());
    const int countdownDefault = peer.packets.at(0)[11] & 15;
    std::set<std::string> kinds;
    for (size_t i = 0; i < w.lines.size(); ++i) {
        const bool turn = w.lines[i].find("table 1: seat 0 did not answer in time") == 0;
        const bool ready = w.lines[i] == "table 1: the player did not answer in time";
        if (!turn && !ready) continue;
        // What went unanswered: the last own turn, or the last ready question, before the line.
        auto asks = [turn](const Packet& p) {
            if (turn) return Command(p) == CmdTurn && SeatByte(p) == 1;
            return Command(p) == CmdPlayerLeft || (Command(p) == CmdContinue && Value(p, 3) == 0);
        };
        size_t asked = peer.packets.size();
        for (size_t k = 0; k < peer.packets.size() && peer.times[k] <= w.lineTimes[i]; ++k)
            if (asks(peer.packets[k])) asked = k;
        ASSERT_LT(asked, peer.packets.size()) << w.lines[i];
        const Packet& p = peer.packets[asked];
        std::string kind = Command(p) == CmdPlayerLeft ? "the ready round" : "the question";
        int steps = 15 + 1;
        if (turn) {
            const int offered = Value(p, 0);
            const bool gang = (offered & (16 | 32 | 64)) != 0;
            kind = gang ? "an offer with a gang" : offered != 0 ? "a claim offer" : "a turn";
            steps = (p[100] < 2 ? 8 : p[100]) + (gang ? countdownDefault / 2 : 0) + 1;
        }
        const plat::Millis waited = w.lineTimes[i] - peer.times[asked];
        EXPECT_GE(waited, BusyClientAnswersWithin(steps)) << kind;
        kinds.insert(kind);
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"a turn", "a claim offer", "an offer with a gang",
                                            "the ready round", "the question"}));
}

// The bots think a human moment over their turns by default, and move at once under --fast.
TEST(PracticeHandStream, BotsTakeAMomentOverTheirTurnsUnlessFast) {
    // The times from each bot's turn to its discard that follows it in the stream.
    auto thinking = [](bool fast) {
        practice::ServerOptions o = Fast();
        o.fast = fast;
        ServerWorld w(o);
        Peer peer(w);
        PlayFirstHand(w, peer);
        std::vector<plat::Millis> gaps;
        for (size_t i = 0; i + 1 < peer.packets.size(); ++i) {
            const Packet &turn = peer.packets[i], &next = peer.packets[i + 1];
            if (Command(turn) == CmdTurn && SeatByte(turn) != 1 && Command(next) == CmdDiscard &&
                SeatByte(next) == SeatByte(turn))
                gaps.push_back(peer.times[i + 1] - peer.times[i]);
        }
        std::sort(gaps.begin(), gaps.end());
        return gaps;
    };
    const std::vector<plat::Millis> fast = thinking(true), human = thinking(false);
    ASSERT_FALSE(fast.empty());
    ASSERT_FALSE(human.empty());
    EXPECT_LE(fast.back(), 100) << "only the pace of the stream";
    EXPECT_GE(human[human.size() / 2], 1000) << "a moment of thought";
}

// Hands chosen for what happens in them (the player passing every offer and letting its drawn
// tile go): several winners on one discard, a robbed gang, a flower gang and every kind of gang.
TEST(PracticeAnnouncements, ChosenHandsCarryEveryKindOfClaimAsTheClientReadsIt) {
    struct Case {
        uint64_t seed;
        int winners;          // hu announcements
        int huKind;           // byte 15 of each
        bool flowerGang;      // a flower packet with byte 16 = 1
        std::set<int> gangs;  // the gang actions announced
    };
    const Case cases[] = {
        {10, 2, 6, false, {16}},
        {485, 3, 7, false, {}},
        {751, 1, 8, false, {16, 64}},
        {981, -1, -1, true, {16, 32, 64}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        ServerWorld w(Fast(c.seed));
        Peer peer(w);
        PlayFirstHand(w, peer);
        const std::vector<Packet> hand = FirstHand(peer);
        std::vector<Packet> hus;
        std::set<int> gangs;
        bool flowerGang = false;
        for (size_t i = 0; i < hand.size(); ++i) {
            const Packet& p = hand[i];
            if (Command(p) == CmdFlowerReplaced && p[16] == 1) flowerGang = true;
            if (Command(p) != CmdClaim) continue;
            const int action = Value(p, 0);
            if (action == 128) hus.push_back(p);
            if (action != 16 && action != 32 && action != 64) continue;
            gangs.insert(action);
            EXPECT_EQ(Value(p, 1), Value(p, 2));
            EXPECT_EQ(Value(p, 2), Value(p, 3));
            EXPECT_EQ(p[17], 0) << "no flagged tiles";
            // Unless the gang is robbed, its maker draws next (from the back, which the client
            // knows from the gang).
            ASSERT_LT(i + 1, hand.size());
            const Packet& next = hand[i + 1];
            const bool robbed = Command(next) == CmdClaim && Value(next, 0) == 128 && next[15] == 8;
            if (!robbed) {
                EXPECT_TRUE(Command(next) == CmdDrawTile && SeatByte(next) == SeatByte(p))
                    << "after gang " << action;
            }
        }
        EXPECT_EQ(flowerGang, c.flowerGang);
        EXPECT_EQ(gangs, c.gangs);
        if (c.winners < 0) continue;
        ASSERT_EQ(static_cast<int>(hus.size()), c.winners);
        for (const Packet& p : hus)
            EXPECT_EQ(p[15], c.huKind);
        if (c.huKind != 8) continue;
        // The robbed gang: the hu takes the added gang's tile, and the settlement says who
        // robbed and who pays for all.
        const auto added = std::find_if(hand.begin(), hand.end(), [](const Packet& p) {
            return Command(p) == CmdClaim && Value(p, 0) == 64;
        });
        ASSERT_NE(added, hand.end());
        EXPECT_EQ(Value(hus[0], 1), Value(*added, 1));
        for (const Packet& p : hand) {
            if (Command(p) != CmdSettlement) continue;
            if (SeatByte(p) == SeatByte(hus[0])) {
                EXPECT_EQ(p[24], 1) << "robbed the gang";
            }
            if (SeatByte(p) == SeatByte(*added)) {
                EXPECT_EQ(p[23], 2) << "pays for the robbed gang";
            }
        }
    }
}

// --- The pace of the stream ------------------------------------------------------------------

TEST(PracticePace, PacketsLeaveNoFasterThanTheClientTakesThem) {
    ServerWorld w(Fast());
    Peer peer(w);
    PlayFirstHand(w, peer);
    for (size_t i = 1; i < peer.times.size(); ++i)
        EXPECT_GE(peer.times[i] - peer.times[i - 1], 100) << "packet " << i;
}

TEST(PracticePace, AClientThatTakesNothingIsNeverSentMoreThanItsRingHolds) {
    ServerWorld w(Fast());
    Peer peer(w);
    peer.keepsAlive = false;
    peer.LogIn();
    w.Run(60000);
    const size_t held = peer.packets.size();
    EXPECT_LT(held, 128u) << "the client's ring holds 127 unread packets";
    EXPECT_GT(held, 50u);
    // Once it reports what it has taken the stream goes on.
    peer.Send(Message(CmdKeepAlive));
    w.Run(20000);
    EXPECT_GT(peer.packets.size(), held + 10);
}

TEST(PracticePace, AClientThatNeverTakesItsPacketsIsLetGoAndABotTakesTheSeat) {
    ServerWorld w(Fast());
    Peer peer(w);
    peer.keepsAlive = false;
    peer.LogIn();
    ASSERT_TRUE(w.RunUntil(w.LoggedFn("error 1 the client takes no packets")));
    EXPECT_TRUE(w.Logged("table 1: a bot plays seat 0"));
    EXPECT_LT(peer.packets.size(), 128u);
    EXPECT_TRUE(w.RunUntil(w.LoggedFn("table 1: closes, the player stayed away")));
}

// --- Bad input ---------------------------------------------------------------------------------

using Packets = std::vector<Packet>;

struct BadCase {
    const char* name;
    // When to send it: after the peer has seen a packet that this accepts.
    std::function<bool(const Peer&)> when;
    std::function<std::vector<Packet>(const Peer&)> packets;
    const char* refused;
};

// Packets to send whatever the peer holds.
std::function<Packets(const Peer&)> Fixed(const Packets& packets) {
    return [packets](const Peer&) { return packets; };
}

bool OwnTurn(const Peer& p) {
    return !p.packets.empty() && Command(p.packets.back()) == CmdTurn &&
           SeatByte(p.packets.back()) == 1 && p.hand.size() % 3 == 2;
}
bool Dealt(const Peer& p) {
    return p.CountOf(CmdSpecialTile) > 0;
}

TEST(PracticeBadInput, EachRefusedPacketIsLoggedOnceAndTheTablePlaysOn) {
    const BadCase cases[] = {
        {"a command no player sends", Dealt, Fixed({Message(40)}),
         "refused 1 command 40: not a command a player sends"},
        {"a claim that names no action", Dealt, Fixed({Message(CmdClaim, {3})}),
         "refused 1 claim 3: no such claim"},
        {"a claim not offered", OwnTurn,
         [](const Peer& p) {
             return Packets{Message(CmdClaim, {8, p.hand[0], p.hand[0], p.hand[0]})};
         },
         "refused 1 claim 8: peng is not offered to seat 0"},
        {"a discard of a tile not held", OwnTurn, Fixed({Message(CmdDiscard, {0, 0, 0, 0x4001})}),
         "refused 1 discard 0x01: seat 0 does not hold 0x01"},
        {"a second discard in one turn", OwnTurn,
         [](const Peer& p) {
             return Packets{
                 Message(CmdDiscard, {0, 0, 0, static_cast<int16_t>(0x4000 | p.hand[0])}),
                 Message(CmdDiscard, {0, 0, 0, static_cast<int16_t>(0x4000 | p.hand[1])})};
         },
         "seat 0 has no discard due"},
        {"an answer of no kind", Dealt, Fixed({Message(CmdContinue, {0, 0, 0, 7})}),
         "refused 1 answer 7: no such answer"},
        {"ready in the middle of a hand", Dealt, Fixed({Message(CmdContinue, {0, 0, 0, 1})}),
         "refused 1 answer ready: no hand has ended"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        ServerWorld w(Fast());
        Peer peer(w);
        peer.LogIn();
        ASSERT_TRUE(w.RunUntil([&] { return c.when(peer); }));
        for (const Packet& p : c.packets(peer))
            peer.Send(p);
        peer.answers = true;
        ASSERT_TRUE(w.RunUntil(w.LoggedFn("hand 1 ends")));
        const std::vector<std::string> refused = w.LinesOf("refused");
        ASSERT_EQ(refused.size(), 1u);
        EXPECT_NE(refused[0].find(c.refused), std::string::npos) << refused[0];
    }
}

TEST(PracticeBadInput, PacketsBeforeTheLogInAreRefused) {
    ServerWorld w(Fast());
    Peer peer(w);
    peer.Send(Message(CmdDiscard, {0, 0, 0, 0x4011}));
    peer.Send(Message(CmdKeepAlive));
    w.Run(1000);
    EXPECT_EQ(w.LinesOf("refused"),
              std::vector<std::string>{"refused 1 command 2: the connection has not logged in"});
    EXPECT_TRUE(peer.packets.empty());
}

TEST(PracticeBadInput, AFloodOfJunkIsRefusedPacketByPacketAndTheHandGoesOn) {
    ServerWorld w(Fast());
    Peer peer(w);
    peer.LogIn();
    ASSERT_TRUE(w.RunUntil([&] { return Dealt(peer); }));
    std::vector<uint8_t> junk;
    constexpr int kPackets = 2000;
    for (int i = 0; i < kPackets; ++i) {
        Packet p = Message(static_cast<int16_t>(60 + i % 100));
        for (int b = 16; b < kPacketSize; ++b)
            p[b] = static_cast<uint8_t>(i * 31 + b);
        junk.insert(junk.end(), p.begin(), p.end());
    }
    peer.SendBytes(junk);
    peer.answers = true;
    ASSERT_TRUE(w.RunUntil(w.LoggedFn("hand 1 ends")));
    EXPECT_EQ(w.LinesOf("refused").size(), static_cast<size_t>(kPackets));
}

TEST(PracticeBadInput, AFloodOfChatIsRefusedOnceTheClientFallsBehind) {
    ServerWorld w(Fast());
    Peer peer(w);
    peer.LogIn();
    ASSERT_TRUE(w.RunUntil([&] { return Dealt(peer); }));
    Packet line = Message(CmdChat, {1, 0, 0, 3});
    line[16] = 'h';
    std::vector<uint8_t> flood;
    constexpr int kLines = 1000;
    for (int i = 0; i < kLines; ++i)
        flood.insert(flood.end(), line.begin(), line.end());
    peer.SendBytes(flood);
    peer.answers = true;
    ASSERT_TRUE(w.RunUntil(w.LoggedFn("hand 1 ends")));
    const int refused = w.Count("refused 1 chat: too many packets wait for the client");
    EXPECT_GT(refused, kLines / 2);
    EXPECT_EQ(peer.CountOf(CmdChat), kLines - refused) << "the rest came back";
    EXPECT_TRUE(w.LinesOf("error").empty()) << "the player keeps the connection";
}

TEST(PracticeBadInput, ABrokenPacketAtTheEndOfTheStreamIsRefused) {
    ServerWorld w(Fast());
    Peer peer(w);
    peer.LogIn();
    ASSERT_TRUE(w.RunUntil([&] { return Dealt(peer); }));
    peer.SendBytes(std::vector<uint8_t>(100, 7));
    peer.Close();
    ASSERT_TRUE(w.RunUntil(w.LoggedFn("closed 1")));
    EXPECT_EQ(w.LinesOf("refused"),
              std::vector<std::string>{"refused 1 100 bytes that make no whole packet"});
}

// --- A player who goes and comes back -----------------------------------------------------------

TEST(PracticeAbsence, ABotPlaysForAVanishedPlayerAndAReconnectGivesTheSeatBack) {
    ServerWorld w(Fast());
    auto peer = std::make_unique<Peer>(w);
    peer->LogIn();
    ASSERT_TRUE(w.RunUntil([&] { return OwnTurn(*peer); }));
    peer->Close();
    ASSERT_TRUE(w.RunUntil(w.LoggedFn("hand 1 ends")));
    EXPECT_TRUE(w.Logged("closed 1"));
    EXPECT_TRUE(w.Logged("table 1: a bot plays seat 0"));
    EXPECT_FALSE(w.Logged("seat 0 did not answer in time")) << "the bot moves, not the deadline";

    Peer back(w);
    back.LogIn(CmdReconnect);
    ASSERT_TRUE(w.RunUntil([&] { return back.CountOf(CmdHandStart) > 0; }));
    EXPECT_EQ(Command(back.packets[0]), CmdReconnectResult);
    EXPECT_EQ(back.packets[0][15], 1);
    EXPECT_TRUE(w.Logged("table 1: the player is back"));
    // The numbers of the stream go on from the old connection's.
    EXPECT_GT(Echo(back.packets[0]), Echo(peer->packets.back()));
    EXPECT_TRUE(w.LinesOf("refused").empty());
}

// A player who logs in again in the middle of a hand (the lobby asks the client to after a
// drop) is back at the same table: the bots finish the hand, and the player sits down at the
// next one's ready round.
TEST(PracticeAbsence, APlayerWhoLogsInAgainMidHandIsBackAtTheSameTable) {
    ServerWorld w(Fast());
    auto peer = std::make_unique<Peer>(w);
    peer->LogIn();
    ASSERT_TRUE(w.RunUntil([&] { return OwnTurn(*peer); }));
    practice::TableHost* table = w.server->TableOf("alice");
    ASSERT_NE(table, nullptr);

    Peer back(w);
    back.answers = true;
    back.LogIn();
    ASSERT_TRUE(w.RunUntil(w.LoggedFn("table 1: hand 1 ends")));
    EXPECT_TRUE(w.Logged("table 1: the player logs in again at seat 0"));
    EXPECT_EQ(w.server->TableOf("alice"), table) << "no new table";
    EXPECT_EQ(back.CountOf(CmdDiscard), 0) << "nothing of the hand in play";
    // The next hand's ready round, then the seating and hand 2 of the same table.
    ASSERT_TRUE(w.RunUntil([&] { return back.CountOf(CmdPlayerLeft) == 1; }));
    back.Send(Message(CmdContinue, {0, 0, 0, 1}));
    ASSERT_TRUE(w.RunUntil([&] { return back.CountOf(CmdHandStart) == 1; }));
    EXPECT_TRUE(w.Logged("table 1: hand 2 starts"));
    EXPECT_EQ(back.CountOf(CmdSeatName), 4);
    ASSERT_TRUE(w.RunUntil([&] { return back.CountOf(CmdDiscard) > 4; }));
    EXPECT_EQ(w.server->TableOf("alice"), table);
    EXPECT_TRUE(w.LinesOf("refused").empty());
}

TEST(PracticeAbsence, ATableWaitsAMinuteForItsPlayerAndThenCloses) {
    ServerWorld w(Fast());
    Peer peer(w);
    peer.LogIn();
    ASSERT_TRUE(w.RunUntil([&] { return Dealt(peer); }));
    peer.Close();
    ASSERT_TRUE(w.RunUntil(w.LoggedFn("table 1: closes, the player stayed away")));
    EXPECT_EQ(w.server->TableOf("alice"), nullptr);
    // A reconnect now finds a new table.
    Peer back(w);
    back.LogIn(CmdReconnect);
    ASSERT_TRUE(w.RunUntil([&] { return back.CountOf(CmdSeatName) == 4; }));
    EXPECT_EQ(back.packets[0][15], 1);
}

TEST(PracticeAbsence, APlayerWhoLeavesClosesTheTable) {
    ServerWorld w(Fast());
    Peer peer(w);
    peer.LogIn();
    ASSERT_TRUE(w.RunUntil([&] { return Dealt(peer); }));
    Packet leave{};
    leave[kCommandAt] = CmdContinue;
    leave[kSeatAt] = 1;
    peer.SendRaw(leave);
    ASSERT_TRUE(w.RunUntil(w.LoggedFn("table 1: closes, the player leaves")));
    w.Run(15000);  // what was already on its way
    const size_t before = peer.packets.size();
    w.Run(15000);
    EXPECT_EQ(peer.packets.size(), before) << "the table is silent";
}

// --- Chat --------------------------------------------------------------------------------------

TEST(PracticeChat, AChatLineComesBackFromTheSpeakersSeat) {
    ServerWorld w(Fast());
    Peer peer(w);
    peer.LogIn();
    ASSERT_TRUE(w.RunUntil([&] { return peer.CountOf(CmdPlayerInfo) == 5; }));
    Packet line = Message(CmdChat, {1, 0, 0, 3}, 4);
    line[16] = 'h';
    line[17] = 'i';
    peer.Send(line);
    ASSERT_TRUE(w.RunUntil([&] { return peer.CountOf(CmdChat) == 1; }));
    const Packet back = peer.Of(CmdChat)[0];
    EXPECT_EQ(SeatByte(back), 1);
    EXPECT_EQ(Value(back, 0), 1) << "a text phrase";
    EXPECT_EQ(Value(back, 3), 3) << "its number";
    EXPECT_EQ(Text(back, 16, 216), "hi");
}

}  // namespace
}  // namespace practice_test

namespace practice_test {
namespace {

// The words of a snapshot from byte 16: the tag and the tile of each.
struct SnapshotWords {
    int open = 0, concealed = 0, knownConcealed = 0;
};
SnapshotWords WordsOf(const Packet& p) {
    SnapshotWords w;
    for (int i = 0; i < 24; ++i) {
        const uint8_t tag = p[16 + 2 * i], tile = p[17 + 2 * i];
        if (tag == 0x20) ++w.open;
        if (tag == 0x10) {
            ++w.concealed;
            if (tile != 0) ++w.knownConcealed;
        }
    }
    return w;
}

// A reconnect in the middle of a hand: the result and every seat's information at once, then the
// table reset and the four snapshots, at once when a seat is on its turn (the turn offered again
// right after them) and at the next turn while a claim is open; nothing of the hand before them.
// Then the hand goes on live.
TEST(PracticeAbsence, AReconnectMidHandGetsThePlayersAndTheTable) {
    struct Case {
        const char* name;
        practice::Phase phase;  // the table's at the reconnect
        bool atOnce;
    };
    for (const Case k : {Case{"at a turn", practice::Phase::Turn, true},
                         Case{"with a claim open", practice::Phase::Claims, false}}) {
        SCOPED_TRACE(k.name);
        ServerWorld w(Fast());
        auto peer = std::make_unique<Peer>(w);
        peer->answers = true;
        peer->LogIn();
        ASSERT_TRUE(w.RunUntil([&] { return peer->CountOf(CmdDiscard) >= 6; }));
        peer->Close();
        ASSERT_TRUE(w.RunUntil(w.LoggedFn("table 1: a bot plays seat 0")));
        const practice::TableHost& table = *w.server->TableOf("alice");
        ASSERT_TRUE(w.RunUntil([&] { return table.Game().CurrentPhase() == k.phase; }));
        Peer back(w);
        back.answers = true;
        back.LogIn(CmdReconnect);
        const plat::Millis asked = w.loop.Now();
        // A move for a turn of the connection before, which the table does not take.
        if (!k.atOnce) back.Send(Message(CmdClaim, {1, 0, 0, 0}));
        // The restore, and the packet after it.
        ASSERT_TRUE(w.RunUntil([&] {
            return back.CountOf(CmdTableSnapshot) == 4 &&
                   Command(back.packets.back()) != CmdTableSnapshot;
        }));
        const auto restored =
            std::find_if(w.lines.begin(), w.lines.end(), [](const std::string& l) {
                return l.rfind("table 1: the player's table is restored", 0) == 0;
            });
        ASSERT_NE(restored, w.lines.end());
        const plat::Millis at = w.lineTimes[static_cast<size_t>(restored - w.lines.begin())];
        EXPECT_EQ(at == asked, k.atOnce) << "restored " << at - asked << " ms after the reconnect";

        ASSERT_GE(back.packets.size(), 11u);
        EXPECT_EQ(Command(back.packets[0]), CmdReconnectResult);
        EXPECT_EQ(back.packets[0][15], 1);
        // Every seat as the seating tells it: the own information, the others by seat bit.
        const std::pair<int, std::string> players[] = {
            {15, "alice"}, {2, "bot1"}, {4, "bot2"}, {8, "bot3"}};
        for (int i = 0; i < 4; ++i) {
            const Packet& info = back.packets[static_cast<size_t>(1 + i)];
            ASSERT_EQ(Command(info), CmdPlayerInfo);
            EXPECT_EQ(SeatByte(info), players[i].first);
            EXPECT_EQ(Text(info, 168, 184), players[i].second);
            EXPECT_EQ(LittleEndian(info, 96, 8), 20000u) << "the coins before any hand's end";
            EXPECT_EQ(info[kInfoReadyAt], 0) << "nobody is ready during a hand";
        }
        const Packet& reset = back.packets[5];
        ASSERT_EQ(Command(reset), CmdTableReset);
        EXPECT_EQ(SeatByte(reset), 1) << "the dealer, seat 0";
        EXPECT_EQ(reset[13], 0) << "no special tile";
        EXPECT_EQ(reset[15], 0) << "no tile shown on the wall";
        ASSERT_EQ(peer->CountOf(CmdHandStart), 1);
        const Packet start = peer->Of(CmdHandStart).front();
        EXPECT_EQ(Value(reset, 0), Value(start, 0) + Value(start, 1)) << "the first throw's sum";
        EXPECT_EQ(Value(reset, 1), Value(start, 2) + Value(start, 3)) << "the second throw's sum";
        int drawn = -1, tiles = 0;
        for (int i = 0; i < 4; ++i) {
            const Packet& s = back.packets[static_cast<size_t>(6 + i)];
            ASSERT_EQ(Command(s), CmdTableSnapshot);
            EXPECT_EQ(SeatByte(s), 1 << i);
            EXPECT_EQ(s[15], 141);
            if (drawn < 0) drawn = s[11];
            EXPECT_EQ(s[11], drawn) << "the same drawn count in all four";
            const SnapshotWords words = WordsOf(s);
            EXPECT_EQ(words.knownConcealed, i == 0 ? words.concealed : 0)
                << "codes for the own seat";
            EXPECT_TRUE(words.concealed % 3 == 1 || words.concealed % 3 == 2) << words.concealed;
            tiles += words.open + words.concealed + s[7];
        }
        EXPECT_LE(tiles, drawn) << "the tiles laid have all left the wall";
        // The turn the table is at comes next, over the restored table.
        const Packet& turn = back.packets[10];
        EXPECT_EQ(Command(turn), CmdTurn);
        if (k.atOnce) {
            EXPECT_EQ(SeatByte(turn), 1 << table.Game().Active());
        }
        // The hand goes on live, and the player's turns are the player's again.
        ASSERT_TRUE(w.RunUntil(w.LoggedFn("table 1: hand 2 starts")));
        EXPECT_GT(back.CountOf(CmdDiscard), 0);
        EXPECT_FALSE(w.Logged("seat 0 did not answer in time"));
        std::vector<std::string> refused;
        if (!k.atOnce) refused = {"refused 2 claim 1: the player's table is not restored yet"};
        EXPECT_EQ(w.LinesOf("refused"), refused);
    }
}

// With fewer than two tiles left in the wall the reconnect result waits for the next hand.
TEST(PracticeAbsence, AReconnectAtTheWallsEndComesBackWithTheNextHand) {
    // A first hand that runs to the wall's end, at a human pace so that its last turns are seen.
    practice::ServerOptions o = Fast(18);
    o.fast = false;
    ServerWorld w(o);
    auto peer = std::make_unique<Peer>(w);
    peer->answers = true;
    peer->LogIn();
    ASSERT_TRUE(w.RunUntil([&] {
        const practice::TableHost* table = w.server->TableOf("alice");
        return table && table->HandNumber() == 1 &&
               table->Game().CurrentPhase() == practice::Phase::Turn &&
               table->Game().TheWall().Remaining() < 2;
    }));
    peer->Close();
    ASSERT_TRUE(w.RunUntil(w.LoggedFn("table 1: a bot plays seat 0")));
    Peer back(w);
    back.LogIn(CmdReconnect);
    ASSERT_TRUE(w.RunUntil(w.LoggedFn("table 1: hand 2 starts")));
    ASSERT_TRUE(w.RunUntil([&] { return back.CountOf(CmdHandStart) == 1; }));
    EXPECT_TRUE(w.Logged("table 1: the player comes back with the next hand"));
    EXPECT_EQ(Command(back.packets[0]), CmdReconnectResult);
    EXPECT_EQ(back.CountOf(CmdTableSnapshot), 0);
    EXPECT_EQ(back.CountOf(CmdSettlement), 0) << "nothing of the hand that ended";
}

}  // namespace
}  // namespace practice_test

namespace practice_test {
namespace {

Packet WatchLogIn(const std::string& account, const std::string& ticket, int16_t cmd = CmdLogin) {
    return test::Cmd(cmd)
        .Byte(kLoginFlagAt, 1)
        .Bytes(kLoginAccountAt, std::vector<uint8_t>(account.begin(), account.end()))
        .Bytes(kLoginTicketAt, std::vector<uint8_t>(ticket.begin(), ticket.end()));
}

// A spectator of a player's table: seated at a turn with the table reset, the four players (none
// of them ready in the middle of the hand) and the four snapshots (no tiles of any seat), then
// the hand without the turns; what it sends
// beyond keep-alives is refused; the player's leave closes the table and quits the spectator. A
// ticket without a table number, or with one that names no table, watches the newest table.
TEST(PracticeSpectators, ASpectatorFollowsThePlayersTableUntilItCloses) {
    for (const std::string ticket : {"watch:1", "watch", "watch:9"}) {
        SCOPED_TRACE(ticket);
        ServerWorld w(Fast());
        Peer player(w);
        player.answers = true;
        player.LogIn();
        ASSERT_TRUE(w.RunUntil([&] { return Dealt(player); }));
        Peer spectator(w, "watcher");
        spectator.holdsSeat = false;
        spectator.SendRaw(WatchLogIn("watcher", ticket));
        ASSERT_TRUE(w.RunUntil([&] { return spectator.CountOf(CmdTableSnapshot) == 4; }));
        EXPECT_TRUE(w.Logged("table 1: a spectator joins"));
        EXPECT_FALSE(w.Logged("a table of four bots"));
        ASSERT_GE(spectator.packets.size(), 10u);
        EXPECT_EQ(Command(spectator.packets[0]), CmdLogin);
        EXPECT_EQ(Command(spectator.packets[1]), CmdTableReset);
        for (int i = 0; i < 4; ++i) {
            const Packet& info = spectator.packets[static_cast<size_t>(2 + i)];
            EXPECT_EQ(Command(info), CmdPlayerInfo);
            EXPECT_EQ(SeatByte(info), 1 << i);
            EXPECT_EQ(info[210], '2');
            EXPECT_EQ(info[211], '7');
            EXPECT_EQ(info[kInfoReadyAt], 0) << "no seat is ready during the hand";
            const Packet& snapshot = spectator.packets[static_cast<size_t>(6 + i)];
            EXPECT_EQ(Command(snapshot), CmdTableSnapshot);
            EXPECT_EQ(snapshot[15], 143);
            for (int k = 0; k < 24; ++k) {
                if (snapshot[16 + 2 * k] != 0x10) continue;
                EXPECT_EQ(snapshot[17 + 2 * k], 0) << "no tiles";
            }
        }
        ASSERT_TRUE(w.RunUntil([&] { return spectator.CountOf(CmdDiscard) > 3; }));
        EXPECT_EQ(spectator.CountOf(CmdTurn), 0);
        for (const Packet& p : spectator.Of(CmdDrawTile))
            EXPECT_EQ(p[15], 0) << "no drawn tile";

        spectator.Send(Message(CmdDiscard, {0, 0, 0, 0x11}));
        ASSERT_TRUE(w.RunUntil(w.LoggedFn("refused 2 discard: a spectator only watches")));
        player.Send(Message(CmdContinue, {0, 0, 0, 0}));
        ASSERT_TRUE(w.RunUntil(w.LoggedFn("table 1: closes, the player leaves")));
        ASSERT_TRUE(w.RunUntil([&] {
            return !spectator.packets.empty() && Command(spectator.packets.back()) == CmdContinue &&
                   spectator.packets.back()[15] == 1;
        }));
        EXPECT_EQ(SeatByte(spectator.packets.back()), 14) << "seat 0's quit";
    }
}

// A spectator at a server without tables gets a table of four bots, which closes when its last
// spectator leaves. A spectator seated in the first hand or in a later one (the bots readied
// after the hand before) sees no seat ready.
TEST(PracticeSpectators, AFourBotTableForASpectatorClosesWhenItLeaves) {
    ServerWorld w(Fast());
    Peer first(w, "watcher");
    first.holdsSeat = false;
    first.SendRaw(WatchLogIn("watcher", "watch"));
    ASSERT_TRUE(w.RunUntil(w.LoggedFn("table 1: a table of four bots")));
    ASSERT_TRUE(w.RunUntil([&] { return first.CountOf(CmdTableSnapshot) == 4; }));
    ASSERT_TRUE(w.RunUntil(w.LoggedFn("table 1: hand 2 starts")));
    Peer second(w, "watcher2");
    second.holdsSeat = false;
    second.SendRaw(WatchLogIn("watcher2", "watch"));
    ASSERT_TRUE(w.RunUntil([&] { return second.CountOf(CmdTableSnapshot) == 4; }));
    for (const Peer* spectator : {&first, &second}) {
        const std::vector<Packet> infos = spectator->Of(CmdPlayerInfo);
        ASSERT_EQ(infos.size(), 4u);
        for (const Packet& info : infos)
            EXPECT_EQ(info[kInfoReadyAt], 0) << "seat bit " << SeatByte(info);
    }
    ASSERT_TRUE(w.RunUntil([&] { return second.CountOf(CmdDiscard) > 2; }));
    for (Peer* spectator : {&first, &second})
        spectator->Send(Message(CmdContinue, {0, 0, 0, 0}));
    ASSERT_TRUE(w.RunUntil(w.LoggedFn("table 1: closes, its last spectator has gone")));
    EXPECT_TRUE(w.LinesOf("refused").empty());
}

// A spectator whose connection drops is waited for as a player who is away: its reconnect (with
// its watch ticket) is answered as a spectator's, its stream goes on, and it is seated again at
// the next turn as a spectator who joins, drop after drop, at the one table of bots. Away for
// good, it closes that table once the wait is over, and a reconnect after that is refused.
TEST(PracticeSpectators, ASpectatorWhoseConnectionDropsIsWaitedForAndSeatedAgain) {
    ServerWorld w(Fast());
    auto watcher = std::make_unique<Peer>(w, "watcher");
    watcher->holdsSeat = false;
    watcher->SendRaw(WatchLogIn("watcher", "watch"));
    ASSERT_TRUE(w.RunUntil([&] { return watcher->CountOf(CmdTableSnapshot) == 4; }));
    for (int drop = 1; drop <= 3; ++drop) {
        SCOPED_TRACE("drop " + std::to_string(drop));
        const uint16_t taken = Echo(watcher->packets.back());
        watcher->Close();
        ASSERT_TRUE(w.RunUntil(
            [&] { return w.Count("table 1: a spectator's connection is gone") == drop; }));
        w.Run(5000);  // about as long as the client takes to reconnect
        EXPECT_FALSE(w.Logged("closes"));
        watcher = std::make_unique<Peer>(w, "watcher");
        watcher->holdsSeat = false;
        watcher->SendRaw(WatchLogIn("watcher", "watch", CmdReconnect));
        ASSERT_TRUE(w.RunUntil([&] { return watcher->CountOf(CmdTableSnapshot) == 4; }));
        EXPECT_EQ(w.Count("table 1: a spectator is seated"), drop + 1);
        const std::vector<Packet>& got = watcher->packets;
        ASSERT_GE(got.size(), 10u);
        EXPECT_EQ(Command(got[0]), CmdReconnectResult);
        EXPECT_EQ(got[0][15], 1) << "accepted";
        EXPECT_GT(Echo(got[0]), taken) << "the numbers go on from the dropped stream";
        // Seated as a spectator who joins: the table reset, the players, the snapshots.
        const int seating[] = {CmdTableReset,    CmdPlayerInfo,    CmdPlayerInfo,
                               CmdPlayerInfo,    CmdPlayerInfo,    CmdTableSnapshot,
                               CmdTableSnapshot, CmdTableSnapshot, CmdTableSnapshot};
        for (size_t i = 0; i < std::size(seating); ++i)
            EXPECT_EQ(Command(got[1 + i]), seating[i]) << i;
        const int discards = watcher->CountOf(CmdDiscard);
        ASSERT_TRUE(w.RunUntil([&] { return watcher->CountOf(CmdDiscard) > discards + 2; }))
            << "it watches on";
    }
    EXPECT_EQ(w.Count("a table of four bots"), 1) << "no other table";
    EXPECT_EQ(w.Count("table 2"), 0);

    watcher->Close();
    ASSERT_TRUE(w.RunUntil(w.LoggedFn("table 1: a spectator stayed away")));
    const auto at = [&](const std::string& line) {
        const auto it = std::find_if(w.lines.rbegin(), w.lines.rend(), [&](const std::string& l) {
            return l.find(line) != std::string::npos;
        });
        return it == w.lines.rend() ? -1 : w.lineTimes[w.lines.rend() - it - 1];
    };
    EXPECT_EQ(at("a spectator stayed away") - at("a spectator's connection is gone"),
              practice::kAwayMs);
    EXPECT_TRUE(w.Logged("table 1: closes, its last spectator has gone"));
    Peer late(w, "watcher");
    late.holdsSeat = false;
    late.SendRaw(WatchLogIn("watcher", "watch", CmdReconnect));
    ASSERT_TRUE(w.RunUntil([&] { return !late.packets.empty(); }));
    EXPECT_EQ(Command(late.packets[0]), CmdReconnectResult);
    EXPECT_NE(late.packets[0][15], 1) << "refused";
    EXPECT_EQ(
        w.LinesOf("refused"),
        std::vector<std::string>{"refused 5 reconnect of a spectator: the watched table is gone"});
    EXPECT_EQ(w.Count("a table of four bots"), 1);
}

}  // namespace
}  // namespace practice_test
