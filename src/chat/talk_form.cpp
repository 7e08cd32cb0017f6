#include "chat/talk_form.h"

#include "client/client.h"

void ShowTalkOverTable(Client& c) {
    const MainForm& m = c.main;
    TalkForm& t = c.Talk;
    t.Show();
    t.SetTopmost(true);
    if (c.win.ScreenScaleY < 1.0f) {
        t.Move(m.Left() + m.Pic1.Left() + 0.22f * m.Width(),
               m.Top() + m.Pic1.Top() + 0.6f * m.Height());
    } else {
        t.Move(m.Left() + m.Pic1.Left() + 0.3f * m.Pic1.Width(),
               m.Top() + m.Pic1.Top() + 0.66f * m.Pic1.Height());
    }
}
