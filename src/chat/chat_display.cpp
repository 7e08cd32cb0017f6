#include "chat/chat_display.h"

#include "chat/bubbles.h"
#include "chat/chat_history.h"
#include "chat/chat_packet.h"
#include "chat/frm_speak_box.h"
#include "chat/phrases.h"
#include "chat/state.h"
#include "chat/talk_form.h"
#include "chat/word_filter.h"
#include "client/client.h"
#include "connection/codec.h"
#include "connection/roster_state.h"
#include "connection/seat_bits.h"
#include "connection/state.h"
#include "platform/core/text.h"
#include "props/prop_host.h"
#include "table/state.h"
#include "window/main_form.h"
#include "window/pictures.h"
#include "window/sound.h"
#include "window/state.h"

namespace {

// The history window's line width in display columns, and the panel's line length in characters.
constexpr int16_t kHistoryColumns = 46;
constexpr size_t kPanelChars = 45;
// Blink steps of the chat button for a line from another seat.
constexpr int16_t kChatBlinkSteps = 8;
// ButtonPictureIds entries: the chat button's plain and lit faces.
constexpr int kChatFacePlain = 2;
constexpr int kChatFaceLit = 3;
// The bubble of a quick phrase: its peak opacity, the fade-in and fade-out steps a tick, and the
// hold in fade-counter units.
constexpr int16_t kBubbleOpacity = 210;
constexpr int16_t kBubbleFadeIn = 8;
constexpr int16_t kBubbleFadeOut = 4;
constexpr int16_t kBubbleShowTime = 2000;

std::string UpToNul(const std::string& s) {
    return s.substr(0, s.find('\0'));
}

std::string ReplaceFirst(const std::string& s, const std::string& what, const std::string& with) {
    if (what.empty()) return s;
    size_t at = s.find(what);
    if (at == std::string::npos) return s;
    return s.substr(0, at) + with + s.substr(at + what.size());
}

void ShowQuickPhrase(Client& c, const MessageRecord& info, int side) {
    std::string phrase;
    bool voice = info.value[0] == kChatVoicePhrase;
    plat::SkipIfFails([&] { phrase = PhraseText(c, voice, info.value[3] - 1); });
    if (phrase.empty() || c.main.GetWindowState() != plat::WindowState::Normal ||
        c.roster.RosterComplete != -1) {
        return;
    }
    plat::SkipIfFails([&] { CreateSpeakBox(c, static_cast<int16_t>(side)); });
    plat::SkipIfFails([&] { c.main.Chat.SetFocus(); });
    plat::SkipIfFails([&] {
        FrmSpeakBox* box = FindSpeakBox(c, side);
        if (!box) return;
        frmSpeakBox::showMe(c, *box, static_cast<int16_t>(side), phrase, kBubbleOpacity,
                            kBubbleFadeIn, kBubbleFadeOut, kBubbleShowTime);
        box->Show();
    });
    plat::SkipIfFails([&] {
        if (c.win.ActionSoundOn != -1) return;
        std::string prefix = VoicePrefix(c, side);
        if (prefix.empty()) return;  // a voice name that would leave the sound folder
        int number = info.value[3];
        std::string file = prefix + (voice ? "0020" : "0010") + (number < 10 ? "0" : "") +
                           std::to_string(number) + ".wav";
        PlayVoiceChannel(c, file, static_cast<int16_t>(side));
    });
}

}  // namespace

void ReceiveChatPacket(Client& c, const MessageRecord& info, const Packet& msg) {
    if (IsPluginPacket(msg)) {
        c.props->Receive(msg);
    } else {
        ShowChatLine(c, info, msg);
    }
}

void ShowChatLine(Client& c, const MessageRecord& info, const Packet& msg) {
    std::string text = DecodeChatText(msg);
    uint8_t own = c.table.custom[0].SeatBit;
    // The sender: its view side once the own seat is known, else the seat byte as it came.
    uint8_t sender = info.seat;
    if (own != 0 && info.seat != 0) {
        int side = RelativeSide(own, info.seat);
        sender = static_cast<uint8_t>(side);
        if (info.value[0] == kChatTextPhrase || info.value[0] == kChatVoicePhrase) {
            ShowQuickPhrase(c, info, side);
        }
    }
    auto display = [&] {
        const std::string& ownName = c.roster.PlayerInfo[0].NickName;
        if (plat::LeftChars(text, 4) != "系统提示") text = ReplaceFirst(text, ownName, "你");
        size_t amp = text.find('&');
        if (amp != std::string::npos) {
            std::string namePart = text.substr(0, amp);
            if (namePart == ownName) namePart = "你";
            text = namePart + text.substr(amp + 1);
        }
        text = FilterChat(text);

        c.Talk.Load();
        AddToHistory(c.Talk, text, kHistoryColumns);

        std::string line = UpToNul(plat::LeftChars(text, kPanelChars));
        plat::ListBox& first = c.main.Sysmsg[0];
        plat::ListBox& second = c.main.Sysmsg[1];
        if (second.ListCount() > 0) {
            std::string previous = second.List(0);
            first.Clear();
            first.AddItem(previous);
            second.Clear();
            second.AddItem(line);
        } else if (first.ListCount() > 0) {
            second.Clear();
            second.AddItem(line);
        } else {
            first.Clear();
            first.AddItem(line);
        }
        if (sender > 0) c.chat.ChatBlinkCount = kChatBlinkSteps;
    };
    // A failure abandons the rest of the display; the packet is still consumed.
    plat::SkipIfFails(display);
}

void BlinkChatButton(Client& c) {
    MainForm& m = c.main;
    int face = kChatFacePlain;
    if (c.chat.ChatBlinkCount >= 1) {
        face = c.chat.ChatBlinkCount % 2 == 1 ? kChatFaceLit : kChatFacePlain;
        --c.chat.ChatBlinkCount;
    }
    if (m.AnNiu.Exists(1)) LoadGifResource(c, c.win.ButtonPictureIds[face], "GIF", m.AnNiu[1]);
}

void StopChatBlink(Client& c) {
    c.chat.ChatBlinkCount = 0;
}
