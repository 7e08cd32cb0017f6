#include "session/lifecycle.h"

#include "chat/bubbles.h"
#include "client/client.h"
#include "connection/flags.h"
#include "connection/lobby_link.h"
#include "platform/core/errors.h"
#include "props/prop_host.h"
#include "video/peer_video.h"
#include "window/sound.h"

namespace {

void Minimised(Client& c) {
    c.video->Minimised();
    if (c.win.ActionSoundOn == On) {
        c.win.ActionSoundOn = 0;
        c.net.MinimizeMutedSound = On;
    }
    c.main.bombPlayer.SetVisible(false);
    c.main.Img_bg.SetVisible(false);
    ForEachSpeechBubble(c, [](plat::Form& f) { f.Hide(); });
}

void Restored(Client& c) {
    MainForm& m = c.main;
    // To the front: topmost and at once not topmost again.
    m.SetTopmost(true);
    m.ZOrder(0);
    m.SetTopmost(false);
    if (c.win.BossKeyUsed != 0) {
        c.dispatch.CountdownDefault = 8;
        c.win.BossKeyUsed = 0;
    }
    plat::SkipIfFails([&] {
        if (c.net.MinimizeMutedSound == On) {
            c.win.ActionSoundOn = On;
            c.net.MinimizeMutedSound = 0;
        }
    });
    plat::SkipIfFails([&] { m.Chat.SetFocus(); });
    plat::SkipIfFails([&] { MinimizeLobbyWindow(c); });
    plat::SkipIfFails([&] { c.dispatch.TimeoutCount = 0; });
    plat::SkipIfFails([&] { c.props->WindowRestored(); });
    plat::SkipIfFails([&] {
        if (c.dispatch.juNum > 0) HushSpeechBubbles(c);
    });
}

}  // namespace

void Form_Resize(Client& c) {
    if (c.main.GetWindowState() == plat::WindowState::Minimized) {
        Minimised(c);
    } else {
        Restored(c);
    }
}

void Form_Unload(Client& c) {
    MainForm& m = c.main;
    // From here on the lobby's messages are no longer handled.
    if (c.net.OldWndProc) m.SetWndProc(c.net.OldWndProc);
    if (c.win.ActionSoundOn != 0) StopSound(c);
    c.props->ShutDown();
    c.video->ShutDown();
    for (plat::Form* f : std::initializer_list<plat::Form*>{
             &c.frmExit, &c.frmOtherExit, &c.frmReconnect, &c.Hero, &c.huifu, &c.Information,
             &c.Score, &c.Talk, &c.VosSet}) {
        f->Unload();
    }
    // The table window itself is being unloaded by the caller.
    EndProgram(c, "window closed", ExitStatus::Normal);
}
