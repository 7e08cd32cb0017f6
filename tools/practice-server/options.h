#pragma once
// The practice server's command line.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bot_chat.h"

namespace practice {

struct ServerOptions {
    int port = 0;  // 0 picks a free port
    std::string address = "127.0.0.1";
    std::optional<uint64_t> seed;  // the walls and dice of the first table; none: from the clock
    int turnSeconds = 15;          // the time of each turn, told to the client in each command 6
    bool fast = false;             // bots move at once instead of at a human pace
    bool loginOnly = false;        // answer the log-in and reconnect requests and nothing more
    // Props for the practice plug-in: chests for the winners and for the seats named (0-3).
    bool props = false;
    std::vector<int> chestSeats;
    int videoPort = 8888;  // the video relay's port; 0 picks a free one
    bool video = true;     // run the video relay (the bots' video with it)
    // The folder of the small web page the welcome names for the client's browser; empty: none.
    std::string pageFolder;
    // How often the bots chat, and the file of the quick phrases they say (none: they keep
    // quiet); the program takes the chat.ini beside it.
    BotChatMode botChat = BotChatMode::Sometimes;
    std::filesystem::path chatIni;
    // A test hook: drop the player's connection at this discard of the first hand (0: never).
    int dropAtDiscard = 0;
};

constexpr const char* kUsage =
    "usage: practice-server [--port N] [--address A] [--seed S] [--turn-seconds N] [--fast] "
    "[--login-only] [--props] [--chest-seats S,S,...] [--video-port N] [--no-video] "
    "[--page-folder DIR] [--bot-chat never|sometimes|always] [--drop-at-discard N]";

// Reads the arguments (without the program name) into `out`; the reason when one is bad.
std::optional<std::string> ParseOptions(const std::vector<std::string>& args, ServerOptions& out);

}  // namespace practice
