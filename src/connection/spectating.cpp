/*
 * Answers whether this client is a spectator, and ends it when a watched player leaves.
 */
#include "connection/spectating.h"

#include "client/client.h"
#include "connection/app_title.h"
#include "connection/flags.h"
#include "connection/state.h"

bool Spectating(const Client& c) {
    return IsOn(c.net.Spectator.SpectatorMode);
}

void EndWatchedTable(Client& c) {
    c.app.MessageBox("有用户退出，旁观结束！", kAppTitle);
    // Does not return, so the message has to come first.
    EndProgram(c, "a player left the watched table", ExitStatus::Normal);
}
