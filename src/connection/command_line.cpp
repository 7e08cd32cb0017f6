#include "connection/command_line.h"

#include "client/client.h"
#include "connection/flags.h"
#include "connection/roster_state.h"
#include "connection/spectating.h"
#include "connection/state.h"
#include "platform/core/convert.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace {

// A port field: a whole number 0-65535 (a run-time error otherwise).
int32_t ToPort(const std::string& field) {
    double v = plat::ToDouble(field);
    double r = plat::RoundHalfEven(v);
    if (r < 0 || r > 65535) throw plat::RuntimeError(plat::RuntimeError::kOverflow, "port");
    return static_cast<int32_t>(r);
}

// A text field whose length in characters is kept in one byte.
uint8_t ByteLength(const std::string& field) {
    size_t n = plat::CharCount(field);
    if (n > 255) throw plat::RuntimeError(plat::RuntimeError::kOverflow, "text too long");
    return static_cast<uint8_t>(n);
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
    NetState& n = c.net;
    switch (k) {
        case 1:
            n.AccountName = field;
            break;
        case 3:
            n.ServerHost = field;
            break;
        case 4:
            n.ServerPort = ToPort(field);
            break;
        case 5:
            if (Spectating(c)) c.roster.PlayerInfo[0].UserId = plat::ToDouble(rest);
            break;
        case 6:
            n.ConnectMode = plat::ToInt16(field);
            break;
        case 7:
            n.ProxyHost = field;
            break;
        case 8:
            n.ProxyPort = ToPort(field);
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
