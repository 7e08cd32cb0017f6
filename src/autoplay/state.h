#pragma once
// State of the automatic move and the spectator mode.
struct AutoplayState {};
