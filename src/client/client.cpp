#include "client/client.h"

#include "chat/events.h"
#include "session/events.h"
#include "window/events.h"

Client::Client(plat::App& app)
    : app(app),
      main(app),
      Score(app),
      Hero(app),
      VosSet(app),
      Information(app),
      Talk(app),
      huifu(app),
      frmExit(app),
      frmOtherExit(app),
      frmReconnect(app) {
    BindSessionEvents(*this);
    BindWindowEvents(*this);
    BindChatEvents(*this);
}

Client::~Client() = default;

void StandIn(Client& c, const char* procedure) {
    c.app.Trace(std::string("stand-in ") + procedure);
}

void EndProgram(Client& c, const std::string& reason, int code) {
    c.app.End(code, reason);
}
