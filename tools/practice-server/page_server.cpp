/*
 * Serves one folder's files to a browser, one request for each connection. Listen checks the
 * folder and opens the port; Accept then makes a Visit that collects bytes until the request's
 * headers are complete. Arrived picks the file or an error, Answer queues the reply, and
 * CloseWhenSent polls until it has left before Drop closes the stream. visits_ owns the visits
 * while callbacks and timers hold plain pointers to them, so a visit is destroyed only from a
 * posted task or with the server.
 */
#include "page_server.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

#include "platform/ui/picture.h"

namespace practice {
namespace {

// A request larger than this is refused; a reply waits this long to leave.
constexpr size_t kMostRequestBytes = 8192;
// 200 waits of 10 ms: a reply gets about two seconds to leave before the connection is closed
// regardless.
constexpr int kSendWaits = 200;
constexpr plat::Millis kSendWaitMs = 10;

std::string TypeOf(const std::string& name) {
    const std::string ext = std::filesystem::path(name).extension().string();
    if (ext == ".html") return "text/html; charset=utf-8";
    if (ext == ".gif") return "image/gif";
    if (ext == ".png") return "image/png";
    return "application/octet-stream";
}

// The file a request path names: one plain name in the folder, or nothing.
std::string FileOf(std::string path) {
    if (const size_t q = path.find_first_of("?#"); q != std::string::npos) path.resize(q);
    // The ending goes before the test for "/", so "/.gamead" becomes "/" and then "/index.html".
    constexpr std::string_view kSeatChange = ".gamead";
    if (path.size() > kSeatChange.size() && path.ends_with(kSeatChange))
        path.resize(path.size() - kSeatChange.size());
    if (path == "/") path = "/index.html";
    if (path.size() < 2 || path[0] != '/') return {};
    const std::string name = path.substr(1);
    // With no slash, backslash or percent sign allowed and no leading dot, a name cannot step into
    // another folder; escapes such as %20 are refused, not decoded.
    const bool plain = std::all_of(name.begin(), name.end(), [](char ch) {
        return std::isalnum(static_cast<unsigned char>(ch)) || ch == '.' || ch == '-' || ch == '_';
    });
    if (!plain || name[0] == '.') return {};
    return name;
}

}  // namespace

// One connection and its request so far. It lives on the heap, so its address stays fixed while
// visits_ grows; that address is also the owner key of its timers.
struct PageServer::Visit {
    Visit(plat::EventLoop& l, PageServer* owner) : loop(l), stream(l, owner) {}
    // The visit's own waits end with it.
    ~Visit() { loop.CancelOwner(this); }
    Visit(const Visit&) = delete;
    Visit& operator=(const Visit&) = delete;
    plat::EventLoop& loop;
    plat::TcpStream stream;
    std::string request;
    bool answered = false;
};

PageServer::PageServer(plat::EventLoop& loop, std::string folder, Log log)
    : loop_(loop), folder_(std::move(folder)), log_(std::move(log)), listener_(loop, this) {
    listener_.OnAccept = [this](int fd) { Accept(fd); };
}

PageServer::~PageServer() {
    loop_.CancelOwner(this);
    // The visits go while the server's other members still exist; each cancels its pending wait,
    // whose callback uses the server.
    visits_.clear();
}

bool PageServer::Listen(const std::string& address) {
    std::error_code ec;
    if (folder_.empty() ||
        !std::filesystem::is_regular_file(std::filesystem::path(folder_) / "index.html", ec)) {
        return false;
    }
    if (!listener_.Listen(0, address)) return false;
    // A server on every address is reached on the loopback from this machine.
    const std::string host = address == "0.0.0.0" ? "127.0.0.1" : address;
    url_ = "http://" + host + ":" + std::to_string(listener_.Port()) + "/index.html";
    log_("page " + url_);
    return true;
}

void PageServer::Accept(int fd) {
    auto v = std::make_unique<Visit>(loop_, this);
    Visit& visit = *v;
    visit.stream.OnData = [this, &visit](size_t) { Arrived(visit); };
    visit.stream.OnPeerClosed = [this, &visit] { Drop(visit); };
    visit.stream.OnError = [this, &visit](const std::string&) { Drop(visit); };
    visit.stream.Adopt(fd);
    visits_.push_back(std::move(v));
}

void PageServer::Arrived(Visit& v) {
    if (v.answered) return;
    std::vector<uint8_t> bytes = v.stream.TakeReceived();
    v.request.append(bytes.begin(), bytes.end());
    if (v.request.size() > kMostRequestBytes) {
        log_("refused page a request of more than " + std::to_string(kMostRequestBytes) + " bytes");
        Answer(v, "400 Bad Request", "text/plain", {});
        return;
    }
    // The headers may come in several pieces; the blank line that ends them marks the request as
    // complete.
    if (v.request.find("\r\n\r\n") == std::string::npos) return;
    const std::string line = v.request.substr(0, v.request.find("\r\n"));
    const size_t sp1 = line.find(' '), sp2 = line.find(' ', sp1 + 1);
    const std::string method = line.substr(0, sp1);
    // "GET /a.gif HTTP/1.0" has its spaces at 3 and 10, so the path is the 6 characters from 4.
    // Without a second space the path runs to the line's end.
    const std::string path =
        sp1 == std::string::npos
            ? ""
            : line.substr(sp1 + 1, sp2 == std::string::npos ? sp2 : sp2 - sp1 - 1);
    const std::string name = FileOf(path);
    std::optional<std::vector<uint8_t>> body;
    if (method == "GET" && !name.empty())
        body = plat::ReadFileBytes(std::filesystem::path(folder_) / name);
    if (!body) {
        log_("refused page " + line.substr(0, 200));
        Answer(v, "404 Not Found", "text/plain", {});
        return;
    }
    Answer(v, "200 OK", TypeOf(name), *body);
}

void PageServer::Answer(Visit& v, const std::string& status, const std::string& type,
                        const std::vector<uint8_t>& body) {
    v.answered = true;
    const std::string head = "HTTP/1.0 " + status + "\r\nContent-Type: " + type +
                             "\r\nContent-Length: " + std::to_string(body.size()) +
                             "\r\nConnection: close\r\n\r\n";
    v.stream.Send(std::vector<uint8_t>(head.begin(), head.end()));
    v.stream.Send(body);
    CloseWhenSent(v, kSendWaits);
}

void PageServer::CloseWhenSent(Visit& v, int waitsLeft) {
    if (v.stream.Flushed() || waitsLeft <= 0) {
        Drop(v);
        return;
    }
    Visit* visit = &v;
    // The visit owns this wait, so destroying it cancels the callback before the pointer goes
    // stale.
    loop_.ScheduleAt(
        loop_.Now() + kSendWaitMs,
        [this, visit, waitsLeft] { CloseWhenSent(*visit, waitsLeft - 1); }, visit);
}

void PageServer::Drop(Visit& v) {
    v.stream.Close();
    Visit* gone = &v;
    // The stream may be calling: it goes once the call has returned.
    loop_.Post(
        [this, gone] { std::erase_if(visits_, [gone](const auto& x) { return x.get() == gone; }); },
        this, lifetime_);
}

}  // namespace practice
