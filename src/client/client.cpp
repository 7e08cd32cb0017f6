#include "client/client.h"

#include "chat/events.h"
#include "props/prop_host.h"
#include "session/events.h"
#include "video/peer_video.h"
#include "window/events.h"

Client::Client(plat::App& app)
    : app(app),
      props(std::make_unique<PropHost>(*this)),
      video(std::make_unique<VideoHost>(*this)),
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
    props->BindEvents();
}

Client::~Client() = default;

void EndProgram(Client& c, const std::string& reason, ExitStatus status) {
    c.app.End(static_cast<int>(status), reason);
}
