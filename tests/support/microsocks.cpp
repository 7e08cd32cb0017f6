/*
 * Runs the server as a child process and treats it as up once a TCP connection to its port
 * succeeds. Start() finds the program, picks a port, launches it there and then polls, because a
 * started process is not yet a listening one.
 */
#include "support/microsocks.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace test {
namespace {

std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    // An empty entry in PATH leaves the bare name, which is looked up in the current folder.
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        std::filesystem::path p = std::filesystem::path(dir) / name;
        if (::access(p.c_str(), X_OK) == 0) return p.string();
    }
    return "";
}

bool Accepts(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The connection is closed at once; that it was accepted is the whole answer.
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

// Binding to port 0 lets the system choose, and getsockname tells which it chose. The socket is
// closed before the return, so the port is not reserved; 0 means that none was found.
int FreePort() {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
        port = ntohs(addr.sin_port);
    }
    if (fd >= 0) ::close(fd);
    return port;
}

bool Microsocks::Available() {
    return !FindProgram("microsocks").empty();
}

bool Microsocks::Start(const std::string& user, const std::string& password) {
    std::string program = FindProgram("microsocks");
    if (program.empty()) return false;
    port_ = FreePort();
    std::vector<std::string> argv = {program, "-i", "127.0.0.1", "-p", std::to_string(port_)};
    // A password without a user is not passed on.
    if (!user.empty()) argv.insert(argv.end(), {"-u", user, "-P", password});
    if (!process_.Start(argv)) return false;
    // 200 tries with 10 ms between them give the server at least two seconds.
    for (int i = 0; i < 200; ++i) {
        if (Accepts(port_)) return true;
        ::usleep(10000);
    }
    return false;
}

}  // namespace test
