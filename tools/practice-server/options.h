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
    // Print the usage and end.
    bool help = false;
};

constexpr const char* kUsage =
    "usage: practice-server [OPTION]...\n"
    "A game server for the table client: a table with three bots for every player who logs in.\n"
    "  --seed S              the walls and dice of a reproducible table\n"
    "  --fast                bots that move at once instead of at a human pace\n"
    "  --turn-seconds N      the time of each turn, 2 to 255 seconds (15)\n"
    "  --port N              the port it listens on (a free one)\n"
    "  --address A           the address it listens on (127.0.0.1)\n"
    "  --login-only          answer the log-in and the reconnect and nothing more\n"
    "  --video-port N        the port of its video relay (8888; 0 a free one)\n"
    "  --no-video            no video relay\n"
    "  --props               a table with props: a chest for each winner at every hand end\n"
    "  --chest-seats S,S     further seats (0 the player's) with a chest at every hand end\n"
    "  --page-folder DIR     the folder of the web page the welcome names\n"
    "  --bot-chat never|sometimes|always\n"
    "                        how the bots chat (sometimes)\n"
    "  --drop-at-discard N   drop the player's connection at the N-th discard of the first hand\n"
    "  --help                this text";

// Reads the arguments (without the program name) into `out`; the reason when one is bad.
std::optional<std::string> ParseOptions(const std::vector<std::string>& args, ServerOptions& out);

}  // namespace practice
