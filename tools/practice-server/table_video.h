#pragma once
// The video of a practice table's bots: each bot is a user of the video relay that only the
// table's player sees. When the player binds a bot, the bot binds back at once and sends the
// player its test pattern (its own tint, its name on it) fifteen frames a second, the way the
// client sends its camera: the header, the setting and the last frame whenever the link comes up
// to 14 or 15; every frame at 15; below it the first three frames and then one in 21; nothing
// below 10.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/lifetime.h"
#include "platform/core/loop.h"
#include "relay.h"
#include "video/vcapshow/camera.h"

namespace practice {

class BotCamera {
  public:
    BotCamera(plat::EventLoop& loop, videorelay::VideoRelay& relay, const std::string& name,
              const std::string& partner, uint32_t tint);
    ~BotCamera();
    BotCamera(const BotCamera&) = delete;
    BotCamera& operator=(const BotCamera&) = delete;

    int16_t State() const { return state_; }
    uint64_t FramesSent() const { return sent_; }

  private:
    void StateChanged(int16_t state);
    void Arm();
    void Capture();
    void SendFrame();

    plat::EventLoop& loop_;
    videorelay::VideoRelay& relay_;
    videorelay::LocalUser& user_;
    vcapshow::PatternSource pattern_;
    std::vector<uint8_t> frame_;
    std::vector<uint8_t> last_;
    int16_t state_ = 0;
    int16_t counter_ = 0;  // thins the frames below full rate
    uint64_t sent_ = 0;
    plat::EventLoop::TimerId timer_ = 0;
    plat::Millis startedAt_ = 0;
    int64_t frames_ = 0;
    plat::Lifetime lifetime_;
};

// The three bots' cameras of one table.
class TableVideo {
  public:
    TableVideo(plat::EventLoop& loop, videorelay::VideoRelay& relay, const std::string& player,
               const std::array<std::string, 3>& bots);
    const BotCamera& Bot(int k) const { return *bots_.at(static_cast<size_t>(k)); }

  private:
    std::array<std::unique_ptr<BotCamera>, 3> bots_;
};

}  // namespace practice
