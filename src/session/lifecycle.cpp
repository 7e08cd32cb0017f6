/*
 * Reacts to the table window being minimised, restored or closed. A size change mutes and hides
 * things or brings the window back, depending on the state it finds, and the two paths share a
 * flag that remembers whether minimising switched the action sound off. Closing stops sound, props
 * and video before the other windows go, then ends the program.
 */
#include "session/lifecycle.h"

#include "chat/bubbles.h"
#include "chat/huifu_form.h"
#include "chat/talk_form.h"
#include "client/client.h"
#include "commands/info_popup.h"
#include "commands/settings_form.h"
#include "connection/flags.h"
#include "connection/lobby_link.h"
#include "connection/state.h"
#include "platform/core/errors.h"
#include "props/prop_host.h"
#include "session/frm_exit.h"
#include "session/frm_other_exit.h"
#include "session/frm_reconnect.h"
#include "session/state.h"
#include "settlement/hero_form.h"
#include "settlement/score_form.h"
#include "table/countdown.h"
#include "table/hand_state.h"
#include "video/peer_video.h"
#include "window/boss_key.h"
#include "window/main_form.h"
#include "window/sound.h"
#include "window/state.h"

namespace {

void Minimised(Client& c) {
    c.video->Minimised();
    // The flag is set only if the sound was on, so restoring never switches on a sound the player
    // had turned off.
    if (c.win.ActionSoundOn == On) {
        SwitchActionSound(c, false);
        c.session.MinimizeMutedSound = On;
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
        SetCountdownDefault(c, 8);
        MarkBossKeyUsed(c, false);
    }
    // Each step is wrapped on its own, so one that fails does not keep the later ones from
    // running.
    plat::SkipIfFails([&] {
        if (c.session.MinimizeMutedSound == On) {
            SwitchActionSound(c, true);
            c.session.MinimizeMutedSound = 0;
        }
    });
    plat::SkipIfFails([&] { m.Chat.SetFocus(); });
    plat::SkipIfFails([&] { MinimizeLobbyWindow(c); });
    plat::SkipIfFails([&] { ResetTimeoutCount(c); });
    plat::SkipIfFails([&] { c.props->WindowRestored(); });
    plat::SkipIfFails([&] {
        if (c.hand.juNum > 0) HushSpeechBubbles(c);
    });
}

}  // namespace

void Form_Resize(Client& c) {
    if (c.main.GetWindowState() == plat::WindowState::Minimized) {
        Minimised(c);
    } else {
        // Any state but minimised lands here, a plain resize included, so these steps must bear
        // being repeated.
        Restored(c);
    }
}

void Form_Unload(Client& c) {
    MainForm& m = c.main;
    // From here on the lobby's messages are no longer handled.
    if (c.session.OldWndProc) m.SetWndProc(c.session.OldWndProc);
    if (c.win.ActionSoundOn != 0) StopSound(c);
    c.props->ShutDown();
    c.video->ShutDown();
    // Unloading the reconnect window also stops its timers, so no new attempt starts during the
    // shutdown.
    for (plat::Form* f : std::initializer_list<plat::Form*>{
             &c.frmExit, &c.frmOtherExit, &c.frmReconnect, &c.Hero, &c.huifu, &c.Information,
             &c.Score, &c.Talk, &c.VosSet}) {
        f->Unload();
    }
    // The table window itself is being unloaded by the caller.
    EndProgram(c, "window closed", ExitStatus::Normal);
}
