#pragma once
// A client at a table of four (bob left, alice top, carol right) with video on and its transport
// at the world's scripted relay: the video calls it traces, the relay's side of its connection,
// and frames arriving from the other players.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "support/scripted_relay.h"
#include "support/staging.h"
#include "support/table_client.h"
#include "video/state.h"
#include "video/vcapshow/protocol.h"
#include "window/main_form.h"

namespace peer_video {

inline const std::string kOwn = "player1";
inline const std::array<std::string, 3> kPeers = {"bob", "alice", "carol"};

class PeerVideoTest : public test::TableTest {
  protected:
    void SetUp() override {
        TableTest::SetUp();
        test::SetVideoOn(c(), true);
        m().P2PSocket1.UserCount = 3;
        test::NameSeats(c(), {kOwn, kPeers[0], kPeers[1], kPeers[2]});
    }
    VideoState& v() { return VideoOf(c()); }

    // Logs in and binds channels 1-3 to bob, alice and carol at these states.
    void Link(int16_t bob, int16_t alice, int16_t carol) {
        ASSERT_TRUE(
            test::LinkVideoPeers(world, m().P2PSocket1, kOwn,
                                 {{kPeers[0], bob}, {kPeers[1], alice}, {kPeers[2], carol}}));
    }
    test::RelayConnection& Relay() {
        test::RelayConnection* r = world.Relay().Of(kOwn);
        EXPECT_NE(r, nullptr);
        return *r;
    }
    // The frames the relay received for one user.
    std::vector<std::vector<uint8_t>> FramesFor(const std::string& user) {
        std::vector<std::vector<uint8_t>> out;
        for (const vcapshow::Message& msg : Relay().Received(vcapshow::MessageType::Frame))
            if (msg.name == user) out.push_back(msg.bytes);
        return out;
    }
    // A frame from a user arrives and its event has run.
    void FrameFrom(const std::string& user, std::vector<uint8_t> bytes) {
        const uint64_t before = m().P2PSocket1.Stats().framesReceived;
        Relay().Send(vcapshow::FrameMessage(user, std::move(bytes)));
        ASSERT_TRUE(world.RunUntil([&] { return m().P2PSocket1.Stats().framesReceived > before; }));
    }
    // Lets the client's messages reach the relay.
    void Settle() { world.Advance(20); }
    // The video and camera calls traced since the mark.
    size_t Mark() { return tc->app->TraceLines().size(); }
    // The trace of the own log-in to the relay: the game's host and the port the log-in goes
    // to, the world's scripted relay in place of the 8888 the client sets.
    std::string OwnLogin() {
        return "video login 127.0.0.1:" + std::to_string(world.Relay().Port()) + " peers=3 player1";
    }
    std::vector<std::string> Calls(size_t from) {
        std::vector<std::string> out;
        const auto& lines = tc->app->TraceLines();
        for (size_t i = from; i < lines.size(); ++i)
            if (lines[i].rfind("video", 0) == 0 || lines[i].rfind("camera", 0) == 0)
                out.push_back(lines[i]);
        return out;
    }
};

}  // namespace peer_video
