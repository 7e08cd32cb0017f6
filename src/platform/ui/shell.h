#pragma once
// Opening a web address or a document the way the desktop opens it (the shell's "open" verb):
// the desktop's opener program is started on it and left to run on its own.
//
// Every request is written to the trace as "start <opener> <target>", or "start failed ..." when
// the opener could not be started. A headless program has no desktop: the trace line is all
// that happens.
#include <string>

#include "platform/core/app.h"

namespace plat {

// Starts the desktop's opener (App::DesktopOpener, xdg-open unless set) on target, detached;
// false when there is none, it is not installed or it does not start.
bool ShellOpen(App& app, const std::string& target);

}  // namespace plat
