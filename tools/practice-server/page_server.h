#pragma once
// The practice server's small web site: the files of one folder over HTTP/1.0, one request per
// connection, for the client's browser in the bird's corner. Its address goes into the welcome.
// Only GET of a file directly in the folder is answered; a path ending in ".gamead" (the page of
// the seat change, which the client asks for by that name) is the file without the ending.
//
// Log lines: "page ADDRESS" when it listens, "refused page WHAT" for a request it does not serve.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/lifetime.h"
#include "platform/core/loop.h"
#include "platform/net/tcp.h"
#include "session.h"

namespace practice {

class PageServer {
  public:
    PageServer(plat::EventLoop& loop, std::string folder, Log log);
    ~PageServer();
    PageServer(const PageServer&) = delete;
    PageServer& operator=(const PageServer&) = delete;

    // Listens on a free port of the address; false when the folder has no index.html or the
    // port cannot be opened.
    bool Listen(const std::string& address);
    // The page's address: http://ADDRESS:PORT/index.html.
    const std::string& Url() const { return url_; }

  private:
    struct Visit;
    void Accept(int fd);
    void Arrived(Visit& v);
    void Answer(Visit& v, const std::string& status, const std::string& type,
                const std::vector<uint8_t>& body);
    void CloseWhenSent(Visit& v, int waitsLeft);
    void Drop(Visit& v);

    plat::EventLoop& loop_;
    std::string folder_;
    Log log_;
    plat::TcpListener listener_;
    std::string url_;
    std::vector<std::unique_ptr<Visit>> visits_;
    plat::Lifetime lifetime_;
};

}  // namespace practice
