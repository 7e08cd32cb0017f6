#pragma once
// The reconnect window. The connection watch loads it hidden after a lost connection; its two
// timers count down one second and then make an attempt every 3 s, up to 16. An attempt whose
// request the server leaves unanswered is given up 15 s after it went out, and the next starts.
#include <cstdint>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/timer.h"

class FrmReconnect : public plat::Form {
  public:
    explicit FrmReconnect(plat::App& app);

    plat::Label lbReconnect{"lbReconnect"};
    plat::Label lbTime{"lbTime"};
    plat::Image pbReconnect{"pbReconnect"};
    plat::Image pbCancel{"pbCancel"};
    plat::Timer TimerReconnect;
    plat::Timer TimerCount;

    // Seconds left before the attempts start, and the attempts made.
    int16_t ReconnectCountdown = 1;
    int16_t ReconnectAttempts = 0;
};
