/*
 * Builds an app and a form around a test's world, adds the controls to the form, and has their
 * handlers append what arrives to vectors. A test calls a control's members, lets the world's loop
 * or clock run, then reads those vectors. Call raises a flag around a member call, and the
 * handlers check it, so an event must come later from the loop.
 */
#pragma once
// A program with one form holding the three video controls, in a test world (simulated clock,
// scripted relay), recording every event the controls raise and whether one was raised inside a
// member call.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/app.h"
#include "platform/ui/form.h"
#include "support/scripted_relay.h"
#include "support/world.h"
#include "video/vcapshow/p2p_socket.h"
#include "video/vcapshow/vcap.h"
#include "video/vcapshow/vshow.h"

namespace test {

class VideoHost {
  public:
    // A negative videoPort selects the world's relay; 0 is passed on and means no relay. The
    // handlers capture this, so the host must stay where it was built.
    explicit VideoHost(World& w, std::string cameraName = "pattern", int videoPort = -1)
        : world(w),
          app(w.Loop(), w.Registry(), Config(w, std::move(cameraName), videoPort)),
          form(app, "frmVideo") {
        form.SetScaleMode(plat::ScaleMode::Pixels);
        form.Add(camera);
        form.Add(socket);
        form.Add(display);
        form.Show();
        camera.Move(0, 0, 80, 60);
        display.Move(100, 0, 80, 60);
        socket.ServerHost = "127.0.0.1";
        socket.ServerPort = 8888;
        socket.UserCount = 3;
        camera.OnCameraFrame = [this](std::vector<uint8_t>& f) {
            Check();
            cameraFrames.push_back(f);
        };
        socket.OnVideoLoginState = [this](int16_t s) {
            Check();
            loginStates.push_back(s);
        };
        socket.OnPeerRequest = [this](int16_t c, int16_t code) {
            Check();
            requests.emplace_back(c, code);
        };
        socket.OnPeerFrame = [this](int16_t c, std::vector<uint8_t>& f) {
            Check();
            peerFrames.emplace_back(c, f);
        };
    }

    // Runs a member call and fails the test when an event comes inside it.
    template <class F>
    void Call(F&& f) {
        // Only calls made through here are checked; on a direct call the flag stays down.
        inCall_ = true;
        f();
        inCall_ = false;
    }
    bool LogIn(const std::string& name) {
        // The flag is down again before the loop runs, so the log-in event may arrive while
        // waiting.
        Call([&] { socket.Login(name); });
        return world.RunUntil([&] { return socket.LoggedIn(); });
    }
    void Settle() { world.Loop().DoEvents(); }

    // Declaration order matters: app is built from world, and form from app.
    World& world;
    plat::App app;
    plat::Form form;
    vcapshow::vcap camera{"vcap1"};
    vcapshow::P2PSocket socket{"P2PSocket1"};
    vcapshow::vshow display{"vshow1"};

    std::vector<std::vector<uint8_t>> cameraFrames;
    std::vector<int16_t> loginStates;
    std::vector<std::pair<int16_t, int16_t>> requests;
    std::vector<std::pair<int16_t, std::vector<uint8_t>>> peerFrames;

  private:
    // A failed check does not stop the handler, so the event is still recorded.
    void Check() const { EXPECT_FALSE(inCall_) << "an event was raised inside a member call"; }
    static plat::AppConfig Config(World& w, std::string camera, int videoPort) {
        plat::AppConfig c;
        c.programFolder = w.RuntimeDir();
        c.headless = true;
        // The shared counter gives each host in the process its own lock name: video-1, then
        // video-2.
        c.instanceLockName = "video-" + std::to_string(++counter_);
        c.camera = std::move(camera);
        c.videoPort = videoPort < 0 ? w.Relay().Port() : videoPort;
        return c;
    }
    inline static int counter_ = 0;
    bool inCall_ = false;
};

}  // namespace test
