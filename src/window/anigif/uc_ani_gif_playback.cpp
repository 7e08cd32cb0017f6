// ucAniGIF: the playback state machine and its one-shot timer.
#include <algorithm>
#include <climits>

#include "platform/core/app.h"
#include "platform/ui/form.h"
#include "platform/ui/timer.h"
#include "window/anigif/control_frames.h"
#include "window/anigif/uc_ani_gif.h"

namespace anigif {

bool ucAniGIF::SetTimer(int ms) {
    // The timer lives on the loop of the form the control sits on; without one there is none.
    plat::Form* form = OwnerForm();
    if (!form) return false;
    KillTimer();
    timerLoop_ = &form->GetApp().Loop();
    // Like a system timer, no interval is shorter than the timers' floor.
    ms = std::max(ms, plat::kTimerFloorMs);
    TimerAim aim = aim_;
    timer_ = timerLoop_->ScheduleAt(
        timerLoop_->Now() + ms,
        [this, aim] {
            timer_ = 0;
            if (aim == TimerAim::FrameTick) {
                FrameTick();
            } else {
                DelayedDecodingTick();
            }
        },
        this);
    return true;
}

void ucAniGIF::KillTimer() {
    if (timer_ != 0 && timerLoop_) timerLoop_->Cancel(timer_);
    timer_ = 0;
}

int ucAniGIF::FrameInterval() const {
    int delay = frames_->image.HasFrame(frame_) ? frames_->image.Frame(frame_).delay : 0;
    return std::max<int>(delay, minFrameDelay_);
}

void ucAniGIF::StartStep() {
    if (state_ == 1) return;
    state_ = 0;
    if (frame_ == 0 || !userMode_ || frames_->image.FrameCount() <= 1) return;
    aim_ = TimerAim::FrameTick;
    if (!SetTimer(FrameInterval())) return;
    state_ = 1;
}

void ucAniGIF::DelayedDecodingStart() {
    if (state_ == 1) return;
    state_ = 0;
    if (frame_ == 0 || !userMode_) return;
    aim_ = TimerAim::DelayedDecoding;
    if (!SetTimer(20)) return;
    state_ = 1;
}

void ucAniGIF::StopStep() {
    // Only a running program sets timers, but the run-mode flag may have changed since one was
    // set: a timer is killed whenever there is one, so none outlives the control.
    KillTimer();
    state_ = 0;
}

void ucAniGIF::FrameTick() {
    KillTimer();
    int n = frames_->image.FrameCount();
    bool wrapped = false;
    if (++frame_ > n) {
        frame_ = 1;
        wrapped = true;
    }
    bool timerFollows = true;
    if (n == 1) {
        loopCounter_ = 1;
        state_ = 0;
        timerFollows = false;
    } else if (wrapped && loopLimit_ != 0) {
        if (++loopCounter_ == loopLimit_) {
            state_ = 0;
            SetAction(0);
            loopCounter_ = 0;
            timerFollows = false;
        }
    }
    Repaint();
    if (timerFollows) {
        aim_ = TimerAim::FrameTick;
        SetTimer(FrameInterval());
    } else if (OnLoopsEnded) {
        OnLoopsEnded();
    }
}

void ucAniGIF::DelayedDecodingTick() {
    StopStep();
    DecodePendingFrames(true);
}

void ucAniGIF::SetAction(int32_t Act) {
    if (frame_ == 0 || !userMode_) return;
    if (Act == 2 || Act == 3 || Act == 4) {
        // Frames still waiting for their decoding are decoded now, so that stopping the timer
        // does not leave them undecoded.
        DecodePendingFrames(false);
    }
    switch (Act) {
        case 0:
            StopStep();
            loopCounter_ = 0;
            frame_ = 0;
            Repaint();
            break;
        case 1:
            StartStep();
            break;
        case 2:
            if (state_ != 0) {
                StopStep();
                state_ = 2;
            }
            break;
        case 3:
            StopStep();
            if (++frame_ > frames_->image.FrameCount()) frame_ = 1;
            state_ = 2;
            Repaint();
            break;
        case 4:
            StopStep();
            loopCounter_ = 0;
            frame_ = 1;
            Repaint();
            StartStep();
            break;
        default:
            break;
    }
}

}  // namespace anigif
