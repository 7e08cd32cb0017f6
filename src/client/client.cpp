#include "client/client.h"

#include "connection/events.h"
#include "window/events.h"

Client::Client(plat::App& app)
    : app(app),
      main(app),
      Score(app),
      Talk(app),
      huifu(app),
      frmExit(app),
      frmOtherExit(app),
      frmReconnect(app) {
    BindConnectionEvents(*this);
    BindWindowEvents(*this);
}

Client::~Client() = default;

void EndProgram(Client& c, const std::string& reason, int code) {
    c.app.End(code, reason);
}
