/*
 * Runs each bot's camera as a chain of timer ticks that the relay's state callback starts and
 * stops. A state of 10 or more arms the chain, and each tick arms its successor, then grabs a
 * pattern frame and sends or drops it by the current state. A state below 10 breaks the chain.
 */
#include "table_video.h"

#include "video/vcapshow/frame.h"

namespace practice {
namespace {

// The capture setting the bots tell, as the client tells its own.
constexpr int16_t kBotCaptureSetting = 2;
constexpr uint32_t kTints[] = {0xFF9090, 0x90FF90, 0x9090FF};

}  // namespace

BotCamera::BotCamera(plat::EventLoop& loop, videorelay::VideoRelay& relay, const std::string& name,
                     const std::string& partner, uint32_t tint)
    : loop_(loop),
      relay_(relay),
      user_(relay.AddLocalUser(name, partner)),
      pattern_(vcapshow::PatternLook{tint, name}),
      frame_(vcapshow::BlankFrame()) {
    user_.OnBound = [this] { user_.BindPartner(); };
    user_.OnPeerState = [this](int16_t state) { StateChanged(state); };
}

BotCamera::~BotCamera() {
    if (timer_ != 0) loop_.Cancel(timer_);
    relay_.RemoveLocalUser(user_);
}

void BotCamera::StateChanged(int16_t state) {
    state_ = state;
    if (state < 10) {
        if (timer_ != 0) loop_.Cancel(timer_);
        timer_ = 0;
        // The next link then begins with three frames in a row again.
        counter_ = 0;
        return;
    }
    if (state == 14 || state == 15) {
        user_.Send(vcapshow::HeaderMessage({}, vcapshow::FrameInfoHeader()));
        user_.Send(vcapshow::SettingMessage({}, kBotCaptureSetting));
        if (!last_.empty()) user_.Send(vcapshow::FrameMessage({}, last_));
    }
    if (timer_ == 0) {
        startedAt_ = loop_.Now();
        frames_ = 0;
        Arm();
    }
}

void BotCamera::Arm() {
    ++frames_;
    plat::Lifetime::Witness alive = lifetime_.Watch();
    // Each time is reckoned from the start, so late ticks do not add up: at 15 frames a second
    // they fall 66, 133 and 200 ms after it.
    timer_ = loop_.ScheduleAt(
        startedAt_ + frames_ * 1000 / vcapshow::kFramesPerSecond,
        [this, alive] {
            if (alive.Gone()) return;
            timer_ = 0;
            Arm();
            Capture();
        },
        this);
}

void BotCamera::Capture() {
    pattern_.Grab(frame_);
    last_ = frame_;
    if (state_ < 10) return;
    if (state_ == 15) {
        SendFrame();
        return;
    }
    // Counts 0 to 2 send, 3 to 22 skip twenty frames, and 23 sends and goes back to 3: below 15,
    // frames 1, 2, 3, 24 and 45 go out.
    if (counter_ < 3) {
        SendFrame();
        ++counter_;
    } else if (counter_ < 23) {
        ++counter_;
    } else {
        counter_ = 3;
        SendFrame();
    }
}

void BotCamera::SendFrame() {
    ++sent_;
    user_.Send(vcapshow::FrameMessage({}, frame_));
}

TableVideo::TableVideo(plat::EventLoop& loop, videorelay::VideoRelay& relay,
                       const std::string& player, const std::array<std::string, 3>& bots) {
    for (size_t k = 0; k < bots.size(); ++k)
        bots_[k] = std::make_unique<BotCamera>(loop, relay, bots[k], player, kTints[k]);
}

}  // namespace practice
