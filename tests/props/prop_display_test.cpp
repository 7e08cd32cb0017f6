// What the plug-in shows through the relay: system lines in the chat history and the two
// message lines, timed prop texts in the props label, the bank's click; the GBK byte count that
// sizes the labels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat/talk_form.h"
#include "platform/render/headless_presenter.h"
#include "props/prop_display.h"
#include "props/state.h"
#include "support/recording_plugin.h"
#include "support/table_client.h"
#include "window/main_form.h"

namespace {

using test::RecordingPlugin;
using test::TableClient;

std::vector<std::string> ItemsOf(const plat::ListBox& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.ListCount(); ++i)
        out.push_back(list.List(i));
    return out;
}

// A system line of 50 characters: wrapped at 44 columns in the history, cut to 45 characters in
// the message lines, which fill line 0, then line 1, then scroll.
TEST(PropDisplay, SystemLinesGoToTheHistoryAndTheTwoMessageLines) {
    TableClient t;
    ASSERT_TRUE(t.connected);
    Client& c = t.c();
    RecordingPlugin& plugin = test::InstallPlugin(c);
    const std::string longLine = std::string(40, 'a') + "宝箱宝箱宝箱宝箱宝箱";
    plugin.items = {{0, longLine}, {0, ""}, {0, "二"}, {0, "三"}};
    t.m().Sysmsg[0].Clear();
    t.m().Sysmsg[1].Clear();
    t.AdvanceTicks(1);
    EXPECT_EQ(ItemsOf(c.Talk.Text1), (std::vector<std::string>{" " + std::string(40, 'a') + "宝箱",
                                                               " 宝箱宝箱宝箱宝箱", " 二", " 三"}));
    EXPECT_EQ(ItemsOf(t.m().Sysmsg[0]), std::vector<std::string>{"二"});
    EXPECT_EQ(ItemsOf(t.m().Sysmsg[1]), std::vector<std::string>{"三"});

    TableClient fresh;
    ASSERT_TRUE(fresh.connected);
    fresh.m().Sysmsg[0].Clear();
    fresh.m().Sysmsg[1].Clear();
    std::string text = longLine;
    AddSystemMessage(fresh.c(), text);
    EXPECT_EQ(text, std::string(40, 'a') + "宝箱宝箱宝");
    EXPECT_EQ(ItemsOf(fresh.m().Sysmsg[0]), std::vector<std::string>{text});
    EXPECT_TRUE(ItemsOf(fresh.m().Sysmsg[1]).empty());
    std::string second = "二";
    AddSystemMessage(fresh.c(), second);
    EXPECT_EQ(ItemsOf(fresh.m().Sysmsg[1]), std::vector<std::string>{"二"});
}

// Kind 1 items: shown only with four geometry values, a width and height of 0 or more, and five
// style values; timed by the props timer only when both timing values are 1 or more.
TEST(PropDisplay, PropTextsNeedTheirGeometryAndStyleAndGoWhenTimed) {
    struct Case {
        std::vector<int32_t> geometry, style;
        bool shown;
        bool timed;
    };
    const Case cases[] = {
        {{200, 40, 100, 600}, {250, 4, 12, 0x0000FF, 2}, true, true},
        {{200, 40, 100}, {250, 4, 12, 0x0000FF, 2}, false, false},
        {{200, 40, 100, 600, 5}, {250, 4, 12, 0x0000FF, 2}, false, false},
        {{200, 40, 100, 600}, {250, 4, 12, 0x0000FF}, false, false},
        {{-200, 40, 100, 600}, {250, 4, 12, 0x0000FF, 2}, false, false},
        {{200, -1, 100, 600}, {250, 4, 12, 0x0000FF, 2}, false, false},
        {{200, 40, 100, 600}, {0, 4, 12, 0x0000FF, 1}, true, false},
        {{200, 40, 100, 600}, {250, 0, 12, 0x0000FF, 9}, true, false},
    };
    for (const Case& k : cases) {
        TableClient t;
        ASSERT_TRUE(t.connected);
        RecordingPlugin& plugin = test::InstallPlugin(t.c());
        plugin.items = {{1, "仓库：幸运符 2", {}, k.geometry, k.style}};
        t.AdvanceTicks(1);
        ASSERT_FALSE(t.Ended()) << k.geometry[0];
        const plat::Label& label = t.m().LbProp;
        ASSERT_EQ(label.Visible(), k.shown) << k.geometry.size() << " " << k.style.size();
        if (!k.shown) continue;
        EXPECT_EQ(label.Caption(), "仓库：幸运符 2");
        EXPECT_EQ(label.Left(), 100);
        EXPECT_EQ(label.Top(), 600);
        EXPECT_EQ(label.Width(), 200);
        EXPECT_EQ(label.Height(), 40);
        EXPECT_EQ(label.GetFont().size, 12);
        EXPECT_EQ(label.ForeColor(), 0x0000FFu);
        EXPECT_EQ(label.Alignment(), k.style[4] <= 2 ? k.style[4] : 0);
        // Four ticks of 250 ms: still there just before the fourth, gone after it.
        t.AdvanceSeconds(0.95);
        EXPECT_TRUE(label.Visible());
        t.AdvanceSeconds(0.1);
        EXPECT_EQ(label.Visible(), !k.timed);
        EXPECT_EQ(t.m().TimerProp.Enabled(), false);
        EXPECT_FALSE(PropsOf(t.c()).PropTextShowing);
    }
}

// Whatever font size the plug-in gives, the table is drawn: characters wider than the label
// take a line each.
TEST(PropDisplay, APropTextInAnyFontSizeIsDrawn) {
    for (int32_t size : {-5, 2000, 2147483647}) {
        TableClient t;
        ASSERT_TRUE(t.connected);
        ShowPropText(t.c(), "仓库", {200, 40, 100, 600}, {0, 0, size, 255, 0});
        plat::render::HeadlessPresenter presenter(*t.tc->app);
        plat::Bitmap frame;
        presenter.GetCompositor().ComposeForm(t.m(), frame);
        EXPECT_GT(frame.width, 0) << size;
    }
}

TEST(PropDisplay, AnsiByteLengthCountsGbkBytes) {
    const std::pair<const char*, int32_t> cases[] = {
        {"请选择一个宝箱打开", 18}, {"abc", 3}, {"", 0}, {"我：300金币", 11}};
    for (const auto& [text, bytes] : cases)
        EXPECT_EQ(AnsiByteLength(text), bytes) << text;
}

// The bank's click reaches a running plug-in only.
TEST(PropDisplay, TheBankOpensTheBankOfARunningPlugin) {
    for (int16_t state : {1, 2, 0, -1}) {
        TableClient t;
        ASSERT_TRUE(t.connected);
        RecordingPlugin& plugin = test::InstallPlugin(t.c(), state);
        t.m().Bank.FireClick();
        EXPECT_EQ(plugin.calls, state > 0 ? std::vector<std::string>{"setbankstate 0"}
                                          : std::vector<std::string>{})
            << state;
    }
}

}  // namespace
