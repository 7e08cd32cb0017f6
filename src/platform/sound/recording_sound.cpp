/*
 * Stands in for a sound device by keeping the state of each buffer and a list of events, with an
 * optional text line for each event. A buffer operation first checks its buffer, and a refusal
 * there returns false with no event. After that it decides success, updates the state and records
 * the result either way.
 */
#include "platform/sound/recording_sound.h"

#include "platform/sound/wave.h"

namespace plat {
namespace {

std::string Line(const RecordingSound::Event& e) {
    using Op = RecordingSound::Op;
    // Indexed by Op, so the order must match the enum. A failed load of a.wav into buffer 2 reads
    // "sound load failed a.wav buffer=2".
    static constexpr const char* kNames[] = {"open", "load", "play", "stop", "release", "volume"};
    std::string line = std::string("sound ") + kNames[static_cast<size_t>(e.op)];
    if (!e.ok) line += " failed";
    if (e.op == Op::Open) return line;
    line += " " + e.file + " buffer=" + std::to_string(e.buffer);
    if (e.op == Op::Play) line += std::string(" loop=") + (e.looping ? "1" : "0");
    if (e.op == Op::Volume) line += " volume=" + std::to_string(e.volume);
    return line;
}

}  // namespace

RecordingSound::RecordingSound(std::function<void(const std::string&)> trace, Device device)
    : trace_(std::move(trace)), device_(device) {}

bool RecordingSound::TakeFailure(Op op) {
    // Reading the flag clears it, so FailNext affects one operation.
    bool& fail = failNext_[static_cast<size_t>(op)];
    bool failed = fail;
    fail = false;
    return failed;
}

void RecordingSound::Record(Event e) {
    if (trace_) trace_(Line(e));
    events_.push_back(std::move(e));
}

std::vector<RecordingSound::Event> RecordingSound::Succeeded(Op op) const {
    std::vector<Event> out;
    for (const Event& e : events_) {
        if (e.op == op && e.ok) out.push_back(e);
    }
    return out;
}

bool RecordingSound::OpenDevice() {
    if (open_) return true;
    if (device_ == Device::SwitchedOff) {
        // Silent on purpose: said as such, not as a device that failed.
        if (trace_) trace_("sound off");
        // Bypasses Record, which would also trace "sound open failed".
        events_.push_back(Event{Op::Open, false});
        return false;
    }
    // A missing device short-circuits TakeFailure, so a pending Open failure stays armed.
    open_ = device_ == Device::Present && !TakeFailure(Op::Open);
    Record(Event{Op::Open, open_});
    return open_;
}

bool RecordingSound::CreateBuffer(int buffer, const std::filesystem::path& file) {
    if (!ValidBuffer(buffer) || !open_) return false;
    bool ok = !TakeFailure(Op::Load) && ReadWaveFile(file).has_value();
    // Reset even on failure: the old sound, its play state and its volume are gone, and the empty
    // file name marks the buffer as empty.
    buffers_[buffer] = BufferState{};
    if (ok) buffers_[buffer].file = file.string();
    Record(Event{Op::Load, ok, buffer, file.string()});
    return ok;
}

bool RecordingSound::HasBuffer(int buffer) const {
    return ValidBuffer(buffer) && !buffers_[buffer].file.empty();
}

bool RecordingSound::Play(int buffer, bool looping) {
    if (!HasBuffer(buffer)) return false;
    BufferState& b = buffers_[buffer];
    bool ok = !TakeFailure(Op::Play);
    if (ok) {
        b.playing = true;
        b.looping = looping;
    }
    Record(Event{Op::Play, ok, buffer, b.file, looping});
    return ok;
}

bool RecordingSound::Stop(int buffer) {
    if (!HasBuffer(buffer)) return false;
    BufferState& b = buffers_[buffer];
    bool ok = !TakeFailure(Op::Stop);
    if (ok) b.playing = false;
    Record(Event{Op::Stop, ok, buffer, b.file});
    return ok;
}

bool RecordingSound::Release(int buffer) {
    if (!HasBuffer(buffer)) return false;
    // Copied, since the reset below clears the name the event needs.
    std::string file = buffers_[buffer].file;
    bool ok = !TakeFailure(Op::Release);
    if (ok) buffers_[buffer] = BufferState{};
    Record(Event{Op::Release, ok, buffer, file});
    return ok;
}

bool RecordingSound::SetVolume(int buffer, int32_t hundredthsOfDb) {
    if (!HasBuffer(buffer)) return false;
    BufferState& b = buffers_[buffer];
    // The range is checked first, so a value such as 1 fails without using up a pending failure;
    // it is still recorded, and the stored volume stays.
    bool ok = hundredthsOfDb >= kVolumeSilent && hundredthsOfDb <= kVolumeFull &&
              !TakeFailure(Op::Volume);
    if (ok) b.volume = hundredthsOfDb;
    Record(Event{Op::Volume, ok, buffer, b.file, false, hundredthsOfDb});
    return ok;
}

}  // namespace plat
