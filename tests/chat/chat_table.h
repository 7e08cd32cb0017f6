#pragma once
// A seated table for the chat's tests: the own player 我自己 on seat bit 4, bob (鲍勃) on the
// left (bit 2), alice (爱丽丝) across (bit 1), carol (卡萝) on the right (bit 8), with the
// built quick phrases in the program folder. Keys go to the chat box as a person types them.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "connection/codec.h"
#include "platform/core/text.h"
#include "support/seating.h"
#include "support/staging.h"
#include "support/table_client.h"

namespace chat_test {

using test::Cmd;

// The echo token of the last packet the table sent before the test's own.
constexpr uint8_t kEcho[2] = {0xAB, 0xCD};

class ChatTable : public ::testing::Test, public test::TableClient {
  protected:
    explicit ChatTable(test::TableOptions options = {.stage = test::Stage::Welcomed})
        : TableClient(options) {}
    void SetUp() override {
        ASSERT_TRUE(connected);
        test::seated::SeatTable(*this);
        // A line from the left whose echo token every later packet of the client carries.
        Dispatch(Cmd(CmdChat).Seat(2).ChatText("鲍勃&说道: 你好").Echo(kEcho[0], kEcho[1]));
        c().main.Chat.SetFocus();
    }

    plat::TextBox& Box() { return m().Chat; }
    // Characters typed into the chat box, each through its key press.
    void Type(const std::string& text) { Box().TypeText(text); }
    void Enter() { Type("\r"); }
    void Backspace() { Type("\b"); }
    // A key that the box's window takes down (the caret keys: 35 End, 36 Home, 37 Left,
    // 39 Right).
    void Key(int keyCode) { m().DispatchKeyDown(keyCode, 0); }
    // The chat packets the server has once the send slot has had its ticks.
    std::vector<test::SentPacket> Flushed() {
        AdvanceTicks(6);
        return Sent(CmdChat);
    }
    // The 272 bytes of a chat message as the client sends it: the record, the text in GBK from
    // byte 16, zeros, the echo token.
    static Packet Expected(std::array<int16_t, 4> values, const std::string& text,
                           uint8_t seat = test::seated::kOwnSeat) {
        MessageRecord rec;
        rec.cmd = CmdChat;
        rec.seat = seat;
        for (int i = 0; i < 4; ++i)
            rec.value[i] = values[static_cast<size_t>(i)];
        Packet p = EncodeMessage(rec);
        std::vector<uint8_t> gbk = plat::Utf8ToGbk(text);
        for (size_t i = 0; i < gbk.size(); ++i)
            p[kChatTextAt + static_cast<int>(i)] = gbk[i];
        p[kEchoTokenAt] = kEcho[0];
        p[kEchoTokenAt + 1] = kEcho[1];
        return p;
    }
};

}  // namespace chat_test
