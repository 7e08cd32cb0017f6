#pragma once
// State of the table restore and the spectator mode.
struct RestoreState {};
