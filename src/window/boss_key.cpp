/*
 * Records in the window state whether the boss key was used.
 */
#include "window/boss_key.h"

#include "client/client.h"
#include "connection/flags.h"
#include "window/state.h"

void MarkBossKeyUsed(Client& c, bool used) {
    c.win.BossKeyUsed = used ? On : 0;
}
