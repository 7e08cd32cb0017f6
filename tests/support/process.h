#pragma once
// A child process with pipes on stdin and stdout, for tests that run the real programs.
#include <sys/types.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "connection/packet_format.h"

namespace test {

class ChildProcess {
  public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts the program with its arguments and extra environment variables.
    bool Start(const std::vector<std::string>& argv,
               const std::vector<std::pair<std::string, std::string>>& env = {});
    void WriteLine(const std::string& line);
    void CloseInput();
    // The next line of output, waiting at most ms milliseconds.
    std::optional<std::string> ReadLine(int ms);
    // Reads lines until one contains fragment; every line read is kept in Lines().
    bool WaitFor(const std::string& fragment, int ms);
    const std::vector<std::string>& Lines() const { return lines_; }
    // Waits for the exit; the code, or nullopt when it did not exit in time.
    std::optional<int> Wait(int ms);
    void Kill();
    pid_t Pid() const { return pid_; }

  private:
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    std::string buffer_;
    std::vector<std::string> lines_;
    std::optional<int> exitCode_;
};

// The child of `parent` running the program `name` (any program when it is empty); -1 while
// there is none.
pid_t ChildNamed(pid_t parent, const std::string& name);

// Processor time a process has used, in seconds; -1 when it cannot be read.
double CpuSeconds(pid_t pid);

// Where the built programs are.
std::string BuiltProgram(const std::string& name);

// Bytes in lowercase hexadecimal, as the practice server logs packets.
std::string HexOf(const std::string& bytes);
// A packet from its hexadecimal text as the practice server logs it; nullopt when the text is
// not one whole packet.
std::optional<Packet> PacketOfHex(const std::string& hex);
// The log-in packet (command 18), or the reconnect request made of it (command 28), in hex.
std::string LoginHex(const std::string& account, const std::string& ticket, char command = 18);

}  // namespace test
