#pragma once
// The two ways a procedure leaves the normal path: a run-time error that a guarded handler frame
// may catch, and the end of the program, which unwinds to the event loop and is never caught by
// handler frames.
#include <stdexcept>
#include <string>

namespace plat {

// A fault that the program treats as a run-time error: a failed conversion, an index out of
// range, an arithmetic overflow, a call on a control in the wrong state.
class RuntimeError : public std::runtime_error {
  public:
    RuntimeError(int code, const std::string& what) : std::runtime_error(what), code_(code) {}
    explicit RuntimeError(const std::string& what) : RuntimeError(5, what) {}
    int Code() const { return code_; }

    // Error numbers the client relies on.
    static constexpr int kInvalidCall = 5;
    static constexpr int kOverflow = 6;
    static constexpr int kSubscriptOutOfRange = 9;
    static constexpr int kTypeMismatch = 13;
    static constexpr int kFileNotFound = 53;
    static constexpr int kPathNotFound = 76;
    static constexpr int kResourceNotFound = 326;
    static constexpr int kWrongSocketState = 40006;

  private:
    int code_;
};

// Thrown to end the program at once. Deliberately not a std::exception: no handler frame that
// guards against run-time errors may swallow it. The event loop catches it at the dispatch
// boundary.
struct ProgramEnded {
    int code = 0;
};

// Runs one step of a procedure that skips its failing steps: a run-time error ends that step
// only, and the caller goes on with its next one.
template <class Step>
void SkipIfFails(Step&& step) {
    try {
        step();
    } catch (const RuntimeError&) {
    }
}

// Range check for an index that came from outside (packet, file, command line).
inline void CheckIndex(long long index, long long lower, long long upper, const char* what) {
    if (index < lower || index > upper) {
        throw RuntimeError(RuntimeError::kSubscriptOutOfRange,
                           std::string("subscript out of range: ") + what);
    }
}

}  // namespace plat
