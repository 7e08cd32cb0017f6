/*
 * Wires control and window events to the chat handlers. Each binding is a small lambda that holds
 * the client by reference, so the Client must live as long as the events can fire.
 */
#include "chat/events.h"

#include "chat/chat_box.h"
#include "chat/chat_history.h"
#include "chat/huifu_form.h"
#include "chat/phrase_window.h"
#include "chat/talk_form.h"
#include "chat/whisper.h"
#include "client/client.h"
#include "window/main_form.h"

void BindChatEvents(Client& c) {
    MainForm& m = c.main;
    m.Chat.Events().KeyPress = [&c](int, int& key) { Chat_KeyPress(c, key); };
    m.Chat.Events().Change = [&c](int) { Chat_Change(c); };
    m.TimerChat.OnTimer = [&c] { TimerChat_Timer(c); };
    // The index of the clicked head is the view side that Tou_Click checks, narrowed to its 16-bit
    // parameter.
    m.Tou.Events().Click = [&c](int i) { Tou_Click(c, static_cast<int16_t>(i)); };
    m.Lbchat.Events().Click = [&c](int) { Lbchat_Click(c); };
    m.Sysmsg.Events().Click = [&c](int i) { Sysmsg_Click(c, static_cast<int16_t>(i)); };
    m.imgword1.Events().Click = [&c](int) { imgword1_Click(c); };
    m.imgword2.Events().Click = [&c](int) { imgword2_Click(c); };

    TalkForm& t = c.Talk;
    t.OnLoad = [&c] { Talk::Form_Load(c); };
    t.Label1.Events().Click = [&c](int) { Talk::Label1_Click(c); };
    t.Text1.Events().KeyDown = [&c](int, int& key, int shift) {
        Talk::Text1_KeyDown(c, key, shift);
    };

    HuifuForm& h = c.huifu;
    // Form_Load fills the phrase lists, so it has to be bound before the window is first loaded;
    // otherwise both lists stay empty.
    h.OnLoad = [&c] { huifu::Form_Load(c); };
    h.Label1.Events().Click = [&c](int) { huifu::Label1_Click(c); };
    h.List1.Events().DblClick = [&c](int) { huifu::List1_DblClick(c); };
    h.List2.Events().DblClick = [&c](int) { huifu::List2_DblClick(c); };
}
