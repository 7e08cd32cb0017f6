/*
 * Turns the command line into ServerOptions in one pass from left to right. ParseOptions checks
 * each value with ReadNumber or ReadSeats where it has a range, and stops at the first bad
 * argument with a reason. Settings read before that point stay in the caller's struct, and options
 * not named keep the values they came with, so defaults must be set before the call.
 */
#include "options.h"

#include <charconv>

namespace practice {
namespace {

// The whole text as a number within [low, high].
template <class T>
bool ReadNumber(const std::string& text, T low, T high, T& out) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The end check refuses trailing text: "12x" parses as 12 but stops before the x. Empty text
    // fails in from_chars, and out is written only on success.
    if (ec != std::errc() || ptr != end || value < low || value > high) return false;
    out = value;
    return true;
}

// Seats 0-3 separated by commas.
bool ReadSeats(const std::string& text, std::vector<int>& out) {
    std::vector<int> seats;
    size_t from = 0;
    // The <= gives the piece after a last comma its own round, so "1," and an empty list are
    // refused as empty numbers. For "0,2" from goes 0, 2, 4 and the loop ends.
    while (from <= text.size()) {
        size_t comma = text.find(',', from);
        if (comma == std::string::npos) comma = text.size();
        int seat = 0;
        if (!ReadNumber(text.substr(from, comma - from), 0, 3, seat)) return false;
        seats.push_back(seat);
        from = comma + 1;
    }
    out = seats;
    return true;
}

}  // namespace

std::optional<std::string> ParseOptions(const std::vector<std::string>& args, ServerOptions& out) {
    // The client turns a turn time below 2 seconds into 8, and byte 100 holds at most 255.
    constexpr int kMinTurn = 2, kMaxTurn = 255;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option that needs a value but comes last matches no branch and is reported as an
        // unknown argument.
        const bool hasValue = i + 1 < args.size();
        if (a == "--help") {
            out.help = true;
        } else if (a == "--fast") {
            out.fast = true;
        } else if (a == "--login-only") {
            out.loginOnly = true;
        } else if (a == "--props") {
            out.props = true;
        } else if (a == "--chest-seats" && hasValue) {
            // The ++i steps onto the value, so args[i] in the message is the bad text and the loop
            // does not read it again as an option.
            if (!ReadSeats(args[++i], out.chestSeats)) return "bad chest seats " + args[i];
            out.props = true;
        } else if (a == "--bot-chat" && hasValue) {
            const std::string& how = args[++i];
            if (how == "never") {
                out.botChat = BotChatMode::Never;
            } else if (how == "sometimes") {
                out.botChat = BotChatMode::Sometimes;
            } else if (how == "always") {
                out.botChat = BotChatMode::Always;
            } else {
                return "the bots chat never, sometimes or always, not " + how;
            }
        } else if (a == "--no-video") {
            out.video = false;
        } else if (a == "--video-port" && hasValue) {
            if (!ReadNumber(args[++i], 0, 65535, out.videoPort)) return "bad video port " + args[i];
        } else if (a == "--port" && hasValue) {
            if (!ReadNumber(args[++i], 0, 65535, out.port)) return "bad port " + args[i];
        } else if (a == "--page-folder" && hasValue) {
            out.pageFolder = args[++i];
        } else if (a == "--address" && hasValue) {
            out.address = args[++i];
        } else if (a == "--seed" && hasValue) {
            uint64_t seed = 0;
            // The type is spelled out because the two bounds would otherwise deduce different
            // ones; the local is needed because out.seed is an optional, not a plain number.
            if (!ReadNumber<uint64_t>(args[++i], 0, UINT64_MAX, seed)) return "bad seed " + args[i];
            out.seed = seed;
        } else if (a == "--drop-at-discard" && hasValue) {
            if (!ReadNumber(args[++i], 1, 1000, out.dropAtDiscard))
                return "bad discard count " + args[i];
        } else if (a == "--turn-seconds" && hasValue) {
            if (!ReadNumber(args[++i], kMinTurn, kMaxTurn, out.turnSeconds))
                return "the turn time must be 2 to 255 seconds, not " + args[i];
        } else {
            return "unknown argument " + a;
        }
    }
    return std::nullopt;
}

}  // namespace practice
