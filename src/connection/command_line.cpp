#include "connection/command_line.h"

#include <array>

#include "client/client.h"
#include "connection/flags.h"
#include "connection/roster_state.h"
#include "connection/spectating.h"
#include "connection/state.h"
#include "platform/core/convert.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace {

// The fields by number, as the reasons for refusing a line name them.
constexpr std::array<const char*, 16> kFieldNames = {
    "",
    "the account",
    "the ticket",
    "the server's host",
    "the server's port",
    "the table's place",
    "the connection mode",
    "the proxy's host",
    "the proxy's port",
    "the proxy user",
    "the proxy password",
    "the caption switch",
    "the lobby's caption",
    "the window's caption",
    "the props switch",
    "the props parameter",
};

// The fields a line of each kind cannot do without.
constexpr int kPlayerFields = 4;     // the account, the ticket, the server's host and port
constexpr int kProxyFields = 8;      // and through the proxy, the proxy's host and port
constexpr int kSpectatorFields = 5;  // the watched player's number follows the fifth

std::string FieldName(int k) {
    plat::CheckIndex(k, 1, static_cast<long long>(kFieldNames.size()) - 1, "command line field");
    return "field " + std::to_string(k) + " (" + kFieldNames[static_cast<size_t>(k)] + ")";
}

// The proxy's credentials, which a refusal does not repeat.
constexpr int kProxyUserField = 9;
constexpr int kProxyPasswordField = 10;

// Field k refused: its name, what it holds (but for the credentials) and why.
plat::RuntimeError Refusal(int code, int k, const std::string& field, const std::string& why) {
    if (k == kProxyUserField || k == kProxyPasswordField) {
        return plat::RuntimeError(code, FieldName(k) + ": " + why);
    }
    return plat::RuntimeError(code, FieldName(k) + " is \"" + field + "\": " + why);
}

// A port field: a whole number from `lowest` to 65535 (a run-time error otherwise).
int32_t ToPort(const std::string& field, int32_t lowest) {
    double v = plat::ToDouble(field);
    double r = plat::RoundHalfEven(v);
    if (r < lowest || r > 65535) {
        throw plat::RuntimeError(plat::RuntimeError::kOverflow,
                                 "no port " + std::to_string(lowest) + " to 65535");
    }
    return static_cast<int32_t>(r);
}

// A host field that a connection goes to: not empty.
const std::string& Host(const std::string& field) {
    if (field.empty()) throw plat::RuntimeError(plat::RuntimeError::kInvalidCall, "no host");
    return field;
}

// A text field whose length in characters is kept in one byte.
uint8_t ByteLength(const std::string& field) {
    size_t n = plat::CharCount(field);
    if (n > 255) throw plat::RuntimeError(plat::RuntimeError::kOverflow, "text too long");
    return static_cast<uint8_t>(n);
}

// Keeps field k, whose run-time errors say only why.
void KeepField(Client& c, int k, const std::string& field) {
    NetState& n = c.net;
    const bool throughProxy = n.ConnectMode == ConnectThroughProxy;
    switch (k) {
        case 1:
            n.AccountName = field;
            break;
        case 3:
            n.ServerHost = Host(field);
            break;
        case 4:
            n.ServerPort = ToPort(field, 1);
            break;
        case 6:
            n.ConnectMode = plat::ToInt16(field);
            break;
        case 7:
            n.ProxyHost = throughProxy ? Host(field) : field;
            break;
        case 8:
            // Without the proxy the lobby sends 0 here.
            n.ProxyPort = ToPort(field, throughProxy ? 1 : 0);
            break;
        case 9:
            n.ProxyUserLength = ByteLength(field);
            n.ProxyUser = field;
            break;
        case 10:
            n.ProxyPasswordLength = ByteLength(field);
            n.ProxyPassword = field;
            break;
        case 11:
            n.CaptionMode = plat::LeadingNumber(field) == 1 ? On : 0;
            break;
        case 12:
            n.LobbyCaption = field;
            break;
        case 13:
            n.WindowCaption = field;
            break;
        default:
            break;
    }
}

}  // namespace

void ForgetCaptionSwitch(Client& c) {
    c.net.CaptionMode = 0;
}

void SetLobbyCaption(Client& c, const std::string& caption) {
    c.net.LobbyCaption = caption;
}

void KeepSpectatorSwitch(Client& c, const std::string& line) {
    c.net.Spectator.SpectatorMode = line.empty() || line.back() != '$' ? On : 0;
}

void KeepCommandLineField(Client& c, int k, const std::string& field, const std::string& rest) {
    // A spectator's line goes on after the table's place with the watched player's number.
    if (k == 5 && Spectating(c)) {
        try {
            c.roster.PlayerInfo[0].UserId = plat::ToDouble(rest);
        } catch (const plat::RuntimeError& e) {
            throw plat::RuntimeError(e.Code(), "the watched player's number after field 5 is \"" +
                                                   rest + "\": " + e.what());
        }
        return;
    }
    try {
        KeepField(c, k, field);
    } catch (const plat::RuntimeError& e) {
        throw Refusal(e.Code(), k, field, e.what());
    }
}

int16_t CommandLineNumber(int k, const std::string& field) {
    try {
        return plat::ToInt16(field);
    } catch (const plat::RuntimeError& e) {
        throw Refusal(e.Code(), k, field, e.what());
    }
}

void RequireFieldsOfItsKind(const Client& c, int fieldsRead) {
    const bool watching = Spectating(c);
    int needed = kPlayerFields;
    if (watching) {
        needed = kSpectatorFields;
    } else if (c.net.ConnectMode == ConnectThroughProxy) {
        needed = kProxyFields;
    }
    if (fieldsRead >= needed) return;
    const char* kind =
        watching ? "a spectator's line (one that does not end in \"$\")" : "a player's line";
    throw plat::RuntimeError(plat::RuntimeError::kInvalidCall,
                             std::string(kind) + " ends before " + FieldName(fieldsRead + 1));
}
