/*
 * Fetches one http address over a non-blocking IPv4 socket. Start parses the address and Begin
 * connects; from then on the loop calls OnSocket, which moves from connecting to sending the
 * request to receiving. After each batch of bytes CheckComplete parses the collected response
 * again and decides whether to wait, fail or deliver. Success and failure both end in Finish,
 * which frees the socket and timer before it calls the callback. That callback may destroy the
 * object, so callers return at once after Fail, Finish or CheckComplete.
 */
#include "platform/http_fetch.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

namespace plat {
namespace {

std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Splits the head of a response into its status and headers (lower-case names).
struct Head {
    // Stays 0 for a head that is malformed, which CheckComplete reports as no HTTP response.
    int status = 0;
    std::optional<size_t> contentLength;
    bool chunked = false;
    size_t bodyStart = 0;
};

// Gives nullopt while the blank line that ends the head has not arrived, so the caller can wait
// for more; a complete but malformed head gives status 0 instead.
std::optional<Head> ParseHead(const std::vector<uint8_t>& data) {
    static const char kEnd[] = "\r\n\r\n";
    auto end = std::search(data.begin(), data.end(), kEnd, kEnd + 4);
    if (end == data.end()) return std::nullopt;
    std::string head(data.begin(), end);
    Head h;
    // For "HTTP/1.0 200 OK" and a blank line, the end is found at 15 and the body starts at 19.
    h.bodyStart = static_cast<size_t>(end - data.begin()) + 4;
    size_t lineEnd = head.find("\r\n");
    std::string status = head.substr(0, lineEnd);
    if (status.rfind("HTTP/", 0) != 0) return Head{};  // not HTTP: status 0
    size_t space = status.find(' ');
    // Three digits must follow the space: in "HTTP/1.1 200" the space is at 8 and the size is 12,
    // which just passes.
    if (space == std::string::npos || space + 4 > status.size()) return Head{};
    for (size_t i = space + 1; i < space + 4; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(status[i]))) return Head{};
        h.status = h.status * 10 + (status[i] - '0');
    }
    size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
    while (pos < head.size()) {
        size_t next = head.find("\r\n", pos);
        if (next == std::string::npos) next = head.size();
        std::string line = head.substr(pos, next - pos);
        pos = next + 2;
        size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string name = Lower(line.substr(0, colon));
        std::string value = line.substr(colon + 1);
        // A value of blanks only becomes empty here; the next line then adds 1 to npos, which
        // wraps to 0 and erases nothing more.
        value.erase(0, value.find_first_not_of(" \t"));
        value.erase(value.find_last_not_of(" \t") + 1);
        if (name == "content-length") {
            // Eighteen digits always fit in 64 bits, so stoull cannot throw. If the header is
            // repeated, the last value counts.
            if (value.empty() || value.size() > 18 ||
                !std::all_of(value.begin(), value.end(),
                             [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
                return Head{};
            }
            h.contentLength = std::stoull(value);
        } else if (name == "transfer-encoding" && Lower(value) != "identity") {
            h.chunked = true;
        }
    }
    return h;
}

}  // namespace

std::optional<HttpUrl> ParseHttpUrl(const std::string& url) {
    if (url.size() < 7 || Lower(url.substr(0, 7)) != "http://") return std::nullopt;
    std::string rest = url.substr(7);
    size_t slash = rest.find('/');
    std::string authority = rest.substr(0, slash);
    HttpUrl out;
    if (slash != std::string::npos) out.path = rest.substr(slash);
    size_t hash = out.path.find('#');
    if (hash != std::string::npos) out.path.erase(hash);
    if (authority.find('@') != std::string::npos) return std::nullopt;
    size_t colon = authority.rfind(':');
    if (colon != std::string::npos) {
        std::string port = authority.substr(colon + 1);
        authority.erase(colon);
        // Five digits at most keep stoi in range; 99999 gets through here and is refused by the
        // range check below.
        if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), [](char c) {
                return std::isdigit(static_cast<unsigned char>(c));
            })) {
            return std::nullopt;
        }
        int p = std::stoi(port);
        if (p < 1 || p > 65535) return std::nullopt;
        out.port = static_cast<uint16_t>(p);
    }
    if (authority.empty()) return std::nullopt;
    for (char c : authority) {
        // Brackets mark an IPv6 address, which the IPv4 socket in Begin could not reach.
        if (std::isspace(static_cast<unsigned char>(c)) || c == '[' || c == ']') {
            return std::nullopt;
        }
    }
    out.host = authority;
    // The path goes into the request line as it stands, where a space or line break would end it
    // early.
    for (char c : out.path) {
        if (c == ' ' || c == '\r' || c == '\n') return std::nullopt;
    }
    return out;
}

std::unique_ptr<HttpFetch> HttpFetch::Start(EventLoop& loop, const std::string& url, Callback done,
                                            HttpFetchOptions options) {
    std::optional<HttpUrl> parsed = ParseHttpUrl(url);
    if (!parsed) return nullptr;
    auto fetch =
        std::make_unique<HttpFetch>(Key{}, loop, std::move(*parsed), std::move(done), options);
    fetch->Begin();
    return fetch;
}

HttpFetch::HttpFetch(Key, EventLoop& loop, HttpUrl url, Callback done, HttpFetchOptions options)
    : loop_(&loop), url_(std::move(url)), done_(std::move(done)), options_(options) {}

HttpFetch::~HttpFetch() {
    Cancel();
}

// Finished() is true after this as well, though no result was delivered.
void HttpFetch::Cancel() {
    Release();
    finished_ = true;
    done_ = nullptr;
}

void HttpFetch::Release() {
    if (fd_ >= 0) {
        // The watch goes before the close, because the system may give the same number to the next
        // descriptor opened.
        loop_->UnwatchFd(fd_);
        ::close(fd_);
        fd_ = -1;
    }
    // The timeout and the failures posted by Begin have this object as owner and hold a bare
    // pointer to it.
    loop_->CancelOwner(this);
    timer_ = 0;
}

void HttpFetch::Begin() {
    // HTTP/1.0 with "Connection: close" asks for a body that ends with the connection. The port is
    // named only when it is not 80.
    request_ = "GET " + url_.path + " HTTP/1.0\r\nHost: " + url_.host +
               (url_.port != 80 ? ":" + std::to_string(url_.port) : std::string()) +
               "\r\nAccept: */*\r\nConnection: close\r\n\r\n";
    // The deadline is set once and never moved, so a slow but steady download fails too.
    timer_ = loop_->ScheduleAt(
        loop_->Now() + options_.timeout, [this] { Fail("timed out"); }, this);

    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    std::string port = std::to_string(url_.port);
    if (::getaddrinfo(url_.host.c_str(), port.c_str(), &hints, &found) != 0 || !found) {
        // Posted, not called, because Start has not yet returned the object and promises no
        // callback from inside.
        loop_->Post([this] { Fail("cannot resolve " + url_.host); }, this);
        return;
    }
    sockaddr_in address{};
    // Only the first address found is tried.
    std::memcpy(&address, found->ai_addr, std::min<size_t>(sizeof address, found->ai_addrlen));
    ::freeaddrinfo(found);

    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
        loop_->Post([this] { Fail("no socket"); }, this);
        return;
    }
    int r = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // EINPROGRESS is the normal answer of a non-blocking connect; the outcome is read in OnSocket.
    if (r != 0 && errno != EINPROGRESS) {
        std::string why = std::strerror(errno);
        loop_->Post([this, why] { Fail("cannot connect: " + why); }, this);
        return;
    }
    // A socket becomes writable when its connect has ended, so only that is watched at first.
    loop_->WatchFd(
        fd_, false, true, [this](bool rd, bool wr, bool failed) { OnSocket(rd, wr, failed); },
        this);
}

void HttpFetch::OnSocket(bool readable, bool writable, bool failed) {
    if (finished_) return;
    if (!connected_) {
        int error = 0;
        socklen_t len = sizeof error;
        ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &len);
        // SO_ERROR holds the outcome of the connect. If the loop reports a failure without an
        // error there, the text for ECONNREFUSED is used.
        if (error != 0 || (failed && !writable)) {
            Fail(std::string("cannot connect: ") + std::strerror(error ? error : ECONNREFUSED));
            return;
        }
        if (!writable) return;
        // No return here: the same event goes on to send the first bytes.
        connected_ = true;
    }
    if (sent_ < request_.size()) {
        if (writable) SendSome();
        return;
    }
    // A failed socket is read as well, so that bytes still waiting are taken and recv names the
    // error.
    if (readable || failed) ReceiveSome();
}

void HttpFetch::SendSome() {
    ssize_t n = ::send(fd_, request_.data() + sent_, request_.size() - sent_, MSG_NOSIGNAL);
    if (n < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return;
        Fail(std::string("send failed: ") + std::strerror(errno));
        return;
    }
    sent_ += static_cast<size_t>(n);
    // Once all is sent, write interest ends; an idle socket is nearly always writable and would
    // keep waking the loop.
    if (sent_ == request_.size()) loop_->UpdateFd(fd_, true, false);
}

void HttpFetch::ReceiveSome() {
    uint8_t buffer[16384];
    for (;;) {
        ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n > 0) {
            received_.insert(received_.end(), buffer, buffer + n);
            // The extra 65536 bytes leave room for the head: with the default limit of 67108864,
            // reading fails above 67174400. CheckComplete holds the body to the exact limit.
            if (received_.size() > options_.maxBytes + 65536) {
                Fail("response too large");
                return;
            }
            continue;
        }
        if (n == 0) {
            CheckComplete(true);
            return;
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            CheckComplete(false);
            return;
        }
        Fail(std::string("receive failed: ") + std::strerror(errno));
        return;
    }
}

void HttpFetch::CheckComplete(bool closed) {
    std::optional<Head> head = ParseHead(received_);
    if (!head) {
        if (closed) Fail("connection closed before the response head");
        return;
    }
    if (head->status == 0) {
        Fail("not an HTTP response");
        return;
    }
    if (head->chunked) {
        Fail("chunked responses are not read");
        return;
    }
    size_t have = received_.size() - head->bodyStart;
    if (head->contentLength) {
        // Refused by the announced length, before the body has to arrive.
        if (*head->contentLength > options_.maxBytes) {
            Fail("response too large");
            return;
        }
        if (have < *head->contentLength) {
            if (closed) Fail("connection closed inside the body");
            return;
        }
        // Bytes past the announced length are cut off: with length 5 and 8 bytes received, the
        // body gets 5.
        have = *head->contentLength;
    } else if (!closed) {
        return;  // the body runs until the server closes
    } else if (have > options_.maxBytes) {
        Fail("response too large");
        return;
    }
    HttpResponse response;
    response.status = head->status;
    response.ok = head->status >= 200 && head->status < 300;
    if (!response.ok) response.error = "status " + std::to_string(head->status);
    // The body is delivered for a status outside 2xx too, with ok false.
    response.body.assign(received_.begin() + static_cast<std::ptrdiff_t>(head->bodyStart),
                         received_.begin() + static_cast<std::ptrdiff_t>(head->bodyStart + have));
    Finish(std::move(response));
}

void HttpFetch::Fail(const std::string& why) {
    HttpResponse response;
    response.error = why;
    // A timeout in the middle of a 200 response thus reports status 200 with ok false.
    if (std::optional<Head> head = ParseHead(received_)) response.status = head->status;
    Finish(std::move(response));
}

void HttpFetch::Finish(HttpResponse response) {
    if (finished_) return;
    finished_ = true;
    // Releasing first means no timeout or socket event can follow the result.
    Release();
    Callback done = std::move(done_);
    done_ = nullptr;
    // The callback may destroy this object: nothing of it is touched afterwards.
    if (done) done(std::move(response));
}

}  // namespace plat
