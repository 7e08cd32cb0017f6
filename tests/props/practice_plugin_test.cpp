// The practice plug-in, loaded from the build folder as the client loads it, at both layouts:
// its start and its chests, and a hand of the practice server's chest packets through it, with
// the packets it sends, the server's answers and the texts it hands to the client.
#include <gtest/gtest.h>

#include <fstream>

#include "practice-plugin/props_protocol.h"
#include "props.h"
#include "props/plugin_library.h"
#include "support/world.h"
#include "window/anigif/first_frame.h"

namespace {

namespace pp = practice_props;
using test::TempDir;

// One outgoing item as the client takes it.
struct Item {
    int32_t kind = -1;
    std::string text;
    std::vector<uint8_t> packet;
    std::vector<int32_t> geometry, style;
};

class PracticePlugin : public ::testing::Test {
  protected:
    void Start(int16_t layout) {
        load_ = LoadPropPlugin(TC_BINARY_DIR);
        ASSERT_NE(load_.plugin, nullptr) << load_.reason;
        plugin().SetFailureHandler([](const std::string& why) { ADD_FAILURE() << why; });
        ASSERT_TRUE(plugin().Initdll(layout, 0, home.Path().string(), "newwqp"));
    }
    PropPluginApi& plugin() { return *load_.plugin; }

    std::vector<Item> Items() {
        std::vector<Item> out;
        for (int32_t n = plugin().CheckSendBuff(); n > 0; --n) {
            Item i;
            std::string picture;
            plugin().GetSendBuff(picture, i.text, i.packet, i.kind, i.geometry, i.style);
            out.push_back(i);
        }
        return out;
    }
    void Receive(const Packet& p) {
        Packet copy = p;
        plugin().Rec_MSG(copy);
    }
    // The member named first on each line of the plug-in's log.
    std::vector<std::string> LoggedMembers() {
        std::ifstream in(home.Path() / "practice-plugin.log");
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);)
            out.push_back(line.substr(0, line.find(' ')));
        return out;
    }
    std::vector<std::string> LogLines() {
        std::ifstream in(home.Path() / "practice-plugin.log");
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }

    TempDir home;
    PluginLoad load_;
};

Packet ToPacket(const std::vector<uint8_t>& bytes) {
    Packet p{};
    EXPECT_EQ(bytes.size(), 272u);
    std::copy(bytes.begin(), bytes.begin() + std::min<size_t>(bytes.size(), 272), p.begin());
    return p;
}

int16_t Kind(const std::vector<uint8_t>& packet) {
    return static_cast<int16_t>((packet[8] << 8) | packet[9]);
}

TEST_F(PracticePlugin, ItStartsWithChestsDrawnForEachLayout) {
    struct Case {
        int16_t layout;
        int32_t closedW, closedH, openedW, lastLeft, lastTop;
    };
    for (const Case& c : {Case{1, 64, 56, 72, 648, 280}, Case{2, 50, 44, 56, 506, 219}}) {
        SCOPED_TRACE(c.layout);
        Start(c.layout);
        ChestLayout chests;
        EXPECT_TRUE(plugin().GetBaoInfo(chests));
        EXPECT_EQ(chests.ChestClosedSize[0], c.closedW);
        EXPECT_EQ(chests.ChestClosedSize[1], c.closedH);
        EXPECT_EQ(chests.ChestOpenedSize[0], c.openedW);
        EXPECT_EQ(chests.ChestPositions[14][0], c.lastLeft);
        EXPECT_EQ(chests.ChestPositions[14][1], c.lastTop);
        EXPECT_GT(chests.ChestResultTiming[0], 0);
        EXPECT_GT(chests.ChestResultTiming[1], 0);
        for (const auto& [bytes, w, h] :
             {std::tuple{chests.ChestClosedPicture, chests.ChestClosedSize[0],
                         chests.ChestClosedSize[1]},
              std::tuple{chests.ChestOpenedPicture, chests.ChestOpenedSize[0],
                         chests.ChestOpenedSize[1]}}) {
            auto picture = anigif::DecodeGifFirstFrame(bytes);
            ASSERT_TRUE(picture.has_value());
            EXPECT_EQ(picture->width, w);
            EXPECT_EQ(picture->height, h);
            EXPECT_EQ(picture->At(0, 0) >> 24, 0u) << "transparent around the chest";
            EXPECT_EQ(picture->At(w / 2, h * 3 / 4) >> 24, 255u) << "the chest itself";
        }
        const std::vector<Item> items = Items();
        ASSERT_EQ(items.size(), 2u);
        EXPECT_EQ(items[0].kind, 0);
        EXPECT_EQ(items[1].kind, 0);
        load_ = {};
    }
    const std::string bank = "GetSendBuff 0 道具已就绪：点击仓库查看道具，F2 打开聊天记录";
    const std::string keys = "GetSendBuff 0 F3/F4/F5 对上家/对家/下家说悄悄话，F6 依次看玩家资料";
    EXPECT_EQ(LogLines(),
              (std::vector<std::string>{"Initdll 1 0 newwqp", "GetBaoInfo 1", "CheckSendBuff 2",
                                        bank, keys, "Initdll 2 0 newwqp", "GetBaoInfo 1",
                                        "CheckSendBuff 2", bank, keys}));
}

// The practice server's player sits at seat index 0; seats 0 and 2 win chests, seat 2 is view
// side 2.
TEST_F(PracticePlugin, AHandOfThePracticeServersChestsGoesThroughIt) {
    Start(1);
    Items();
    const char* const names[] = {"me", "老周", "阿梅", "小林"};
    const int16_t seats[] = {1, 8, 4, 2};
    for (int16_t side = 0; side < 4; ++side)
        ASSERT_TRUE(
            plugin().SetUserinfo(names[side], "acct", seats[side], side, false, 1, "电脑", "m1"));
    practice::TableProps props(5, {0, 2});
    std::array<practice::Profile, 4> profiles{};
    const std::vector<Packet> handEnd = props.HandEnded({}, profiles, [](const std::string&) {});
    ASSERT_EQ(handEnd.size(), 2u);
    pp::Bytes chestData;
    std::copy(handEnd[0].begin(), handEnd[0].end(), chestData.begin());
    const pp::ChestRecord own = pp::ReadChest(chestData, 0), other = pp::ReadChest(chestData, 2);

    std::vector<std::string> texts;
    PrizeTexts prizes;
    std::vector<double> gold;
    Receive(handEnd[0]);
    EXPECT_EQ(plugin().GetScoreInfo(texts, gold, prizes), 0) << "not before the word";
    Receive(handEnd[1]);
    plugin().InitShowEnd();
    ASSERT_EQ(plugin().GetScoreInfo(texts, gold, prizes), 1);
    EXPECT_EQ(gold, (std::vector<double>{double(own.gold), 0, double(other.gold), 0}));
    EXPECT_EQ(prizes[0][0], "me：");
    EXPECT_EQ(prizes[0][2], "阿梅：");
    EXPECT_EQ(prizes[0][1] + prizes[1][1] + prizes[0][3] + prizes[1][3], "");
    EXPECT_EQ(prizes[1][0].empty(), own.item == 0);
    // Result lines end in their colours: the gold red, an item blue.
    EXPECT_EQ(texts[0].substr(0, texts[0].find('|')),
              "宝箱：" + std::to_string(own.gold) + "金币00000255");
    EXPECT_EQ(texts[0].find("16711680") != std::string::npos, own.item != 0);
    EXPECT_EQ(texts[1] + texts[3], "");

    // The chests open: the own chest is reported (the client holds that packet back).
    plugin().ShowGif(1, true);
    std::vector<Item> items = Items();
    ASSERT_EQ(items.size(), 1u);
    ASSERT_EQ(items[0].kind, 2);
    EXPECT_EQ(Kind(items[0].packet), pp::kChestOpened);
    EXPECT_EQ(items[0].packet[3], 45);
    EXPECT_EQ(items[0].packet[6], 1) << "the own seat bit";
    EXPECT_FALSE(plugin().ShowWqVideo(2, true, 0)) << "no pop-up over the chests";
    // Their result ends: no whisper to the other winner unless the player asks for one.
    plugin().ShowGif(1, false);
    EXPECT_TRUE(Items().empty());
    // The settlement was shown: a lucky charm used between hands.
    plugin().InitShowNext(false);
    items = Items();
    ASSERT_EQ(items.size(), 1u);
    ASSERT_EQ(items[0].kind, 2);
    EXPECT_EQ(Kind(items[0].packet), pp::kUseItem);

    // The server's answers become system messages.
    std::string refused;
    const practice::Profile player;
    for (int16_t kind : {pp::kChestOpened, pp::kUseItem}) {
        pp::Bytes request = pp::Message(pp::kPropAction, 2, {kind, 1, 0, 0});
        Packet p{};
        std::copy(request.begin(), request.end(), p.begin());
        auto answer = props.Answer(p, player, refused, [](const std::string&) {});
        ASSERT_TRUE(answer.has_value()) << refused;
        Receive(*answer);
    }
    items = Items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].kind, 0);
    EXPECT_EQ(items[0].text.rfind("宝箱已入账：" + std::to_string(own.gold) + "金币", 0), 0u)
        << items[0].text;
    EXPECT_EQ(items[1].kind, 0);
    EXPECT_EQ(items[1].text.rfind("使用了一个幸运符", 0), 0u) << items[1].text;

    // The bank: its query, then the answer as a prop text of four places and five styles.
    plugin().setbankstate(0);
    items = Items();
    ASSERT_EQ(items.size(), 1u);
    ASSERT_EQ(Kind(items[0].packet), pp::kBankQuery);
    auto bank = props.Answer(ToPacket(items[0].packet), player, refused, [](const std::string&) {});
    ASSERT_TRUE(bank.has_value());
    Receive(*bank);
    items = Items();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, 1);
    EXPECT_EQ(items[0].text.rfind("仓库：", 0), 0u) << items[0].text;
    EXPECT_EQ(items[0].geometry.size(), 4u);
    EXPECT_EQ(items[0].style.size(), 5u);
    EXPECT_GE(items[0].style[0], 1) << "a timed text";
    EXPECT_GE(items[0].style[1], 1);

    // A new hand: the pop-up over a player opens again.
    plugin().InitShowNext(true);
    EXPECT_TRUE(plugin().ShowWqVideo(2, true, 0));
    items = Items();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, 1);
    EXPECT_EQ(items[0].text, "阿梅 · 电脑");

    const std::vector<std::string> members = LoggedMembers();
    const std::vector<std::string> order = {
        "Initdll",      "SetUserinfo",  "Rec_MSG", "GetScoreInfo", "Rec_MSG",
        "InitShowEnd",  "GetScoreInfo", "ShowGif", "ShowWqVideo",  "ShowGif",
        "InitShowNext", "Rec_MSG",      "Rec_MSG", "setbankstate", "Rec_MSG",
        "InitShowNext", "ShowWqVideo"};
    std::vector<std::string> calls;
    for (const std::string& m : members)
        if (m != "CheckSendBuff" && m != "GetSendBuff" &&
            (calls.empty() || m != "SetUserinfo" || calls.back() != "SetUserinfo"))
            calls.push_back(m);
    EXPECT_EQ(calls, order);
}

// Here the own seat is seat index 1: seat index 3 sits across, at view side 2. Another
// player's chest asks nothing of the client: no card, no whisper.
TEST_F(PracticePlugin, AnotherPlayersChestAsksForNoCardAndNoWhisper) {
    Start(2);
    Items();
    for (int16_t side = 0; side < 4; ++side)
        ASSERT_TRUE(plugin().SetUserinfo("p", "a", static_cast<int16_t>(1 << ((5 - side) % 4)),
                                         side, false, 1, "", "m1"));
    practice::TableProps props(5, {3});
    std::array<practice::Profile, 4> profiles{};
    for (const Packet& p : props.HandEnded({}, profiles, [](const std::string&) {}))
        Receive(p);
    std::vector<std::string> texts;
    PrizeTexts prizes;
    std::vector<double> gold;
    ASSERT_EQ(plugin().GetScoreInfo(texts, gold, prizes), 1);
    EXPECT_GT(gold[2], 0);
    EXPECT_EQ(gold[0] + gold[1] + gold[3], 0);
    plugin().ShowGif(1, true);
    plugin().ShowGif(1, false);
    EXPECT_TRUE(Items().empty());
}

// The keys the client passes on: F2 asks for Alt, then C; F3-F5 a whisper to view side 1-3; F6
// the cards in turn, left, across, right, the own and round again, from the left after the
// table is left. No key code is changed; F1 asks nothing.
TEST_F(PracticePlugin, ItsKeysAskForTheChatHistoryAWhisperOrACard) {
    Start(1);
    Items();
    struct Case {
        std::vector<int16_t> keys;
        std::vector<std::pair<int32_t, std::string>> items;  // kind, text
    };
    const Case cases[] = {
        {{113}, {{4, "18"}, {4, "67"}}},
        {{114, 115, 116}, {{3, "1"}, {3, "2"}, {3, "3"}}},
        {{117, 117, 117, 117, 117}, {{5, "1"}, {5, "2"}, {5, "3"}, {5, "0"}, {5, "1"}}},
        {{112}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::PrintToString(k.keys));
        for (int16_t key : k.keys) {
            int16_t code = key;
            plugin().SetKeyDown(code);
            EXPECT_EQ(code, key);
        }
        std::vector<std::pair<int32_t, std::string>> asked;
        for (const Item& i : Items())
            asked.emplace_back(i.kind, i.text);
        EXPECT_EQ(asked, k.items);
    }
    int16_t exitFlag = 0;
    plugin().InitExit(exitFlag);
    int16_t f6 = 117;
    plugin().SetKeyDown(f6);
    const std::vector<Item> items = Items();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].text, "1");
}

}  // namespace
