/*
 * Answers test clients with canned responses, without a thread of its own: the event loop calls
 * back when the listening socket or a connection is ready. A connection goes from Accept through
 * Serve to Close, and Serve is entered again for the handshake, the request and the answer as the
 * socket allows. Its progress is kept per descriptor in clients_, so Serve can return wherever the
 * socket would block and go on later. The response is picked when the request is complete, so a
 * test sets it before letting the loop run. TestCertificate supplies the files the TLS form needs.
 */
#pragma once
// A one-response-per-connection HTTP server on 127.0.0.1, driven by the event loop, for tests
// of downloads; plain, or over TLS with a self-signed certificate made for the test.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/core/loop.h"

namespace anigif::testing {

// A self-signed certificate for 127.0.0.1, made by the openssl program in a folder of its own,
// removed again with the object.
class TestCertificate {
  public:
    TestCertificate() {
        static std::atomic<int> counter{0};
        // The process id keeps test programs running side by side apart, and the counter keeps
        // apart several certificates within one program.
        dir_ = std::filesystem::temp_directory_path() /
               ("tc-cert-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(dir_);
        std::string command =
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1"
            " -nodes -days 2 -subj /CN=127.0.0.1"
            " -addext subjectAltName=IP:127.0.0.1 -keyout '" +
            Key().string() + "' -out '" + Cert().string() + "' >/dev/null 2>&1";
        // Success needs both a zero exit status and the file. Without a usable openssl program
        // nothing is thrown: Made() stays false, and a test asks it before starting a TLS server.
        made_ = std::system(command.c_str()) == 0 && std::filesystem::exists(Cert());
    }
    ~TestCertificate() {
        // The form of remove_all that takes an error code reports failure there instead of
        // throwing out of a destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    TestCertificate(const TestCertificate&) = delete;
    TestCertificate& operator=(const TestCertificate&) = delete;

    bool Made() const { return made_; }
    std::filesystem::path Cert() const { return dir_ / "cert.pem"; }
    std::filesystem::path Key() const { return dir_ / "key.pem"; }

  private:
    std::filesystem::path dir_;
    bool made_ = false;
};

class TestHttpServer {
  public:
    // A plain server, or one speaking TLS with the given certificate.
    explicit TestHttpServer(plat::EventLoop& loop, const TestCertificate* tls = nullptr)
        : loop_(loop) {
        // Both files are read into the context here, so the certificate object is not needed once
        // the constructor has returned.
        if (tls) {
            tls_ = SSL_CTX_new(TLS_server_method());
            SSL_CTX_use_certificate_file(tls_, tls->Cert().c_str(), SSL_FILETYPE_PEM);
            SSL_CTX_use_PrivateKey_file(tls_, tls->Key().c_str(), SSL_FILETYPE_PEM);
        }
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listen_, 8);
        // The port was zero at bind, which lets the system choose a free one; the chosen number
        // has to be read back for Url().
        socklen_t len = sizeof a;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        // Registered with this object as owner, as the client watches are, so the destructor can
        // drop them together.
        loop_.WatchFd(
            listen_, true, false, [this](bool, bool, bool) { Accept(); }, this);
    }
    ~TestHttpServer() {
        // The callbacks hold `this`, so they are cancelled before the descriptors are closed and
        // the members go.
        loop_.CancelOwner(this);
        for (auto& [fd, c] : clients_) {
            if (c.ssl) SSL_free(c.ssl);
            ::close(fd);
        }
        ::close(listen_);
        if (tls_) SSL_CTX_free(tls_);
    }
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    std::string Url(const std::string& path) const {
        return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) +
               path;
    }
    int Port() const { return port_; }
    // The raw response for every request; `hold` keeps the connection open without answering.
    void SetResponse(std::string raw) { response_ = std::move(raw); }
    // The raw response for requests of one path, ahead of the one for every request.
    void SetResponse(const std::string& path, std::string raw) { byPath_[path] = std::move(raw); }
    void SetHold(bool hold) { hold_ = hold; }
    static std::string Ok(const std::vector<uint8_t>& body) {
        // The body is copied by range, not as a C string, so zero bytes in a picture survive and
        // the length matches.
        return "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nContent-Type: image/gif\r\n\r\n" + std::string(body.begin(), body.end());
    }
    // A response that sends the client on to another address.
    static std::string Redirect(const std::string& location) {
        return "HTTP/1.1 302 Found\r\nLocation: " + location +
               "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    }
    // A body sent in chunks of the given size.
    static std::string Chunked(const std::vector<uint8_t>& body, size_t chunk) {
        std::string raw =
            "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
        char size[16];
        // A body of 10 bytes in chunks of 4 goes out as 4, 4 and 2, then the closing zero chunk.
        // The chunk size must be at least 1, or `at` would not move.
        for (size_t at = 0; at < body.size(); at += chunk) {
            size_t n = std::min(chunk, body.size() - at);
            // Chunk sizes are written in hexadecimal: 26 bytes are announced as "1a".
            std::snprintf(size, sizeof size, "%zx\r\n", n);
            raw += size;
            raw.append(body.begin() + static_cast<std::ptrdiff_t>(at),
                       body.begin() + static_cast<std::ptrdiff_t>(at + n));
            raw += "\r\n";
        }
        return raw + "0\r\n\r\n";
    }
    const std::vector<std::string>& Requests() const { return requests_; }
    // The path of each request, in order.
    std::vector<std::string> Paths() const {
        std::vector<std::string> paths;
        for (const std::string& r : requests_) {
            size_t a = r.find(' ');
            size_t b = r.find(' ', a + 1);
            // In "GET /ad HTTP/1.1" the spaces are at 3 and 7, so 3 characters from 4 give "/ad".
            // A request without a space adds an empty path, which keeps the list in step with
            // requests_.
            paths.push_back(a == std::string::npos ? "" : r.substr(a + 1, b - a - 1));
        }
        return paths;
    }

  private:
    // Progress of one connection. `ssl` stays null on a plain server, `got` gathers the request
    // until its blank line, and `sent` counts the bytes of `out` already written.
    struct Client {
        SSL* ssl = nullptr;
        bool handshaken = false;
        std::string got;
        std::string out;
        size_t sent = 0;
        // Once set, Serve skips reading, so a later wake-up goes straight on with the rest of
        // `out`.
        bool answering = false;
    };

    void Accept() {
        int fd = ::accept4(listen_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        Client& c = clients_[fd];
        if (tls_) {
            c.ssl = SSL_new(tls_);
            SSL_set_fd(c.ssl, fd);
        }
        Watch(fd, true, false);
    }
    // Also called for a descriptor already watched, to change what it waits for. The callback
    // captures the number, not the Client, and ignores the readiness flags because Serve goes by
    // the stored state.
    void Watch(int fd, bool read, bool write) {
        loop_.WatchFd(
            fd, read, write, [this, fd](bool, bool, bool) { Serve(fd); }, this);
    }
    // Whether a TLS call that did not finish may go on later; watches for what it waits on.
    bool WaitFor(int fd, Client& c, int r) {
        // The direction comes from the error, not from the call that was made: a TLS read may have
        // to wait for writing, and a write for reading.
        int e = SSL_get_error(c.ssl, r);
        if (e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE) {
            Watch(fd, e == SSL_ERROR_WANT_READ, e == SSL_ERROR_WANT_WRITE);
            return true;
        }
        return false;
    }
    void Serve(int fd) {
        Client& c = clients_[fd];
        if (c.ssl && !c.handshaken) {
            int r = SSL_accept(c.ssl);
            if (r != 1) {
                if (!WaitFor(fd, c, r)) Close(fd);
                return;
            }
            c.handshaken = true;
            // The handshake may have ended while waiting to write, so reading is asked for again.
            // Control then falls through, as the request may already be there.
            Watch(fd, true, false);
        }
        if (!c.answering) {
            char buf[4096];
            int n = c.ssl ? SSL_read(c.ssl, buf, sizeof buf)
                          : static_cast<int>(::recv(fd, buf, sizeof buf, 0));
            if (n <= 0) {
                // Zero bytes on a plain socket means the client has closed, which ends the
                // connection; only EAGAIN waits for more.
                bool later = c.ssl ? WaitFor(fd, c, n) : n < 0 && errno == EAGAIN;
                if (!later) Close(fd);
                return;
            }
            c.got.append(buf, static_cast<size_t>(n));
            // A request may come in pieces; the blank line marks the end of its headers. A request
            // body is not waited for.
            if (c.got.find("\r\n\r\n") == std::string::npos) return;
            // Recorded before the hold is looked at, so a held request still shows in Requests().
            requests_.push_back(c.got);
            if (hold_) return;
            auto path = Paths().back();
            auto it = byPath_.find(path);
            // A copy, so a SetResponse made while this answer is being sent does not alter it.
            c.out = it != byPath_.end() ? it->second : response_;
            c.answering = true;
        }
        // Goes on from `sent` after a partial write. With an empty response the loop does not run,
        // and the client sees the connection close without a byte.
        while (c.sent < c.out.size()) {
            const char* at = c.out.data() + c.sent;
            int left = static_cast<int>(c.out.size() - c.sent);
            int w = c.ssl
                        ? SSL_write(c.ssl, at, left)
                        : static_cast<int>(::send(fd, at, static_cast<size_t>(left), MSG_NOSIGNAL));
            if (w <= 0) {
                if (c.ssl && WaitFor(fd, c, w)) return;
                if (!c.ssl && w < 0 && errno == EAGAIN) {
                    Watch(fd, false, true);
                    return;
                }
                break;
            }
            c.sent += static_cast<size_t>(w);
        }
        // Tells the client that the TLS stream ended on purpose and was not cut off.
        if (c.ssl) SSL_shutdown(c.ssl);
        Close(fd);
    }
    void Close(int fd) {
        // Unwatched before closing, because the system may give the same number to the next
        // connection. Erasing the entry ends any reference to the Client, so Serve returns
        // straight after calling this.
        loop_.UnwatchFd(fd);
        auto it = clients_.find(fd);
        if (it != clients_.end() && it->second.ssl) SSL_free(it->second.ssl);
        ::close(fd);
        clients_.erase(fd);
    }

    plat::EventLoop& loop_;
    SSL_CTX* tls_ = nullptr;
    int listen_ = -1;
    int port_ = 0;
    std::string response_;
    std::map<std::string, std::string> byPath_;
    bool hold_ = false;
    std::map<int, Client> clients_;
    std::vector<std::string> requests_;
};

}  // namespace anigif::testing
