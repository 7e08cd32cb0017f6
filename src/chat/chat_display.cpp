#include "connection/chat_display.h"

#include "chat/bubbles.h"
#include "chat/phrases.h"
#include "chat/word_filter.h"
#include "client/client.h"
#include "connection/helpers.h"
#include "platform/text.h"
#include "window/sound.h"

namespace {

// Bytes 16-215 as GBK text; a lead byte in byte 215 takes byte 216. Zero bytes stay as zero
// characters.
std::string DecodeChatText(const Packet& m) {
    std::string text;
    int pos = 16;
    while (pos < 216) {
        uint8_t b = m[pos];
        if (b < 0x80) {
            text += static_cast<char>(b);
            pos += 1;
        } else {
            text += plat::CharFromGbkCode(b * 256 + m[pos + 1]);
            pos += 2;
        }
    }
    return text;
}

std::string UpToNul(const std::string& s) {
    return s.substr(0, s.find('\0'));
}

std::string ReplaceFirst(const std::string& s, const std::string& what, const std::string& with) {
    if (what.empty()) return s;
    size_t at = s.find(what);
    if (at == std::string::npos) return s;
    return s.substr(0, at) + with + s.substr(at + what.size());
}

template <class F>
void Try(F&& step) {
    try {
        step();
    } catch (const plat::RuntimeError&) {
        // A failing step of a quick phrase is skipped; the next one runs.
    }
}

void ShowQuickPhrase(Client& c, int side) {
    const MessageRecord& info = c.net.info;
    std::string phrase;
    Try([&] { phrase = PhraseText(c, info.value[0] == 2, info.value[3] - 1); });
    if (phrase.empty() || c.main.GetWindowState() != plat::WindowState::Normal ||
        c.dispatch.RosterComplete != -1) {
        return;
    }
    Try([&] { CreateSpeakBox(c, side); });
    Try([&] { c.main.Chat.SetFocus(); });
    Try([&] { ShowSpeakBubble(c, side, phrase, 210, 8, 4, 2000); });
    Try([&] {
        if (c.win.ActionSoundOn != -1) return;
        const PlayerRecord& p = c.dispatch.PlayerInfo[side];
        int number = info.value[3];
        std::string file = c.win.SoundFolder + "v" + p.VoiceSet + p.VoicePart +
                           std::to_string(p.Sex) + std::to_string(p.VoiceSexCode) +
                           (info.value[0] == 2 ? "0020" : "0010") + (number < 10 ? "0" : "") +
                           std::to_string(number) + ".wav";
        PlayVoiceChannel(c, file, static_cast<int16_t>(side));
    });
}

}  // namespace

void ShowChatLine(Client& c) {
    MessageRecord& info = c.net.info;
    std::string text = DecodeChatText(c.net.Msg);
    bool phraseLine = false;
    uint8_t own = c.table.custom[0].seat;
    if (own != 0 && info.seat != 0) {
        int side = RelativeSide(own, info.seat);
        info.seat = static_cast<uint8_t>(side);
        if (info.value[0] == 1 || info.value[0] == 2) {
            phraseLine = true;
            ShowQuickPhrase(c, side);
        }
    }
    auto display = [&] {
        const std::string& ownName = c.dispatch.PlayerInfo[0].name;
        if (plat::LeftChars(text, 4) != "系统提示") text = ReplaceFirst(text, ownName, "你");
        size_t amp = text.find('&');
        if (amp != std::string::npos) {
            std::string namePart = text.substr(0, amp);
            if (namePart == ownName) namePart = "你";
            text = namePart + text.substr(amp + 1);
        }
        text = FilterChat(c, text);

        plat::ListBox& history = c.Talk.Text1;
        AddWrappedText(history, text, 46);
        if (history.ListCount() > 0) history.SetTopIndex(history.ListCount() - 1);

        std::string line = UpToNul(plat::LeftChars(text, 45));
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
        if (info.seat > 0) c.net.ChatBlinkCount = 8;
    };
    if (phraseLine) {
        // From the phrase on, a failing step is skipped and the rest still runs.
        Try(display);
    } else {
        try {
            display();
        } catch (const plat::RuntimeError&) {
            // A failure abandons the rest of the display; the packet is still consumed.
        }
    }
}
