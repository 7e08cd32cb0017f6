#pragma once
// The command bar's click, which the title bar's buttons also use (8 the exit command, 4 the
// minimise command).
#include <cstdint>

struct Client;

void AnNiu_Click(Client& c, int16_t index);
