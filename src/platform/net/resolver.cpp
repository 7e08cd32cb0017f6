/*
 * Finds the IPv4 address of a host name, either through libcurl or from a table. CurlLookup starts
 * a transfer to the name and ends it as soon as libcurl offers an address to connect to.
 * TableLookup gets its answer from answers_ at once, or stays in waiting_ while its name is
 * silenced, until TableResolver::Answer releases it. Both kinds deliver through the loop, and move
 * the callback out of the look-up before calling it, since the callee may destroy the look-up.
 */
#include "platform/net/resolver.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/core/lifetime.h"
#include "platform/net/curl_transfer.h"

namespace plat {
namespace {

// Letters, digits, hyphens, underscores and dots: what a host name is made of. Anything else
// could change the meaning of the address the name is put into.
bool PlainHostName(const std::string& host) {
    // 253 characters is the longest a host name can be in dotted text. The cast matters because
    // isalnum is undefined for negative char values.
    return !host.empty() && host.size() <= 253 && std::all_of(host.begin(), host.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
    });
}

// A look-up through libcurl: libcurl resolves the name of an http address in its own thread
// and, when it would open a socket to the address found, the address is taken and the socket
// refused, so that nothing is ever connected.
class CurlLookup : public NameResolver::Lookup {
  public:
    CurlLookup(EventLoop& loop, EventLoop::Owner owner, const std::string& host,
               NameResolver::Done done)
        : loop_(&loop), transfer_(loop, owner), done_(std::move(done)) {
        if (!PlainHostName(host)) {
            // The caller does not hold the look-up yet, so even a refusal is posted. address_ is
            // still empty and the callee gets nullopt.
            loop.Post([this] { Finish(); }, owner, lifetime_);
            return;
        }
        url_ = "http://" + host + "/";
        transfer_.Set(CURLOPT_URL, url_.c_str());
        transfer_.Set(CURLOPT_IPRESOLVE, static_cast<long>(CURL_IPRESOLVE_V4));
        transfer_.Set(CURLOPT_OPENSOCKETFUNCTION, &CurlLookup::TakeAddress);
        transfer_.Set(CURLOPT_OPENSOCKETDATA, static_cast<void*>(this));
        // The wait begins only after the name is accepted; waiting_ pairs it with exactly one
        // EndOutsideWait, whether Finish or the destructor comes first.
        loop.BeginOutsideWait();
        waiting_ = true;
        // The result code is ignored, because refusing the socket makes the transfer fail even
        // when the name was found. Only address_ tells the two apart.
        transfer_.Start([this](CURLcode) { Finish(); });
    }
    ~CurlLookup() override { EndWait(); }

  private:
    static curl_socket_t TakeAddress(void* self, curlsocktype purpose, curl_sockaddr* address) {
        auto* l = static_cast<CurlLookup*>(self);
        if (purpose == CURLSOCKTYPE_IPCXN && address->family == AF_INET && !l->address_) {
            sockaddr_in in{};
            std::memcpy(&in, &address->addr, std::min<size_t>(sizeof in, address->addrlen));
            char text[INET_ADDRSTRLEN];
            if (inet_ntop(AF_INET, &in.sin_addr, text, sizeof text)) l->address_ = text;
        }
        return CURL_SOCKET_BAD;
    }

    void EndWait() {
        if (waiting_) loop_->EndOutsideWait();
        waiting_ = false;
    }

    void Finish() {
        EndWait();
        NameResolver::Done done = std::move(done_);
        done_ = nullptr;
        // The callee may destroy this look-up.
        if (done) done(address_);
    }

    EventLoop* loop_;
    CurlTransfer transfer_;
    NameResolver::Done done_;
    std::string url_;
    std::optional<std::string> address_;
    bool waiting_ = false;
    Lifetime lifetime_;
};

}  // namespace

std::unique_ptr<NameResolver::Lookup> SystemResolver::Resolve(const std::string& host, Done done) {
    return std::make_unique<CurlLookup>(*loop_, owner_, host, std::move(done));
}

class TableResolver::TableLookup : public NameResolver::Lookup {
  public:
    TableLookup(TableResolver& resolver, std::string host, Done done)
        : resolver_(&resolver), host_(std::move(host)), done_(std::move(done)) {}
    ~TableLookup() override {
        // Answer walks the raw pointers in waiting_, so a look-up destroyed early must leave the
        // list. Erasing one that is not on it does nothing.
        if (resolver_) std::erase(resolver_->waiting_, this);
    }

    const std::string& Host() const { return host_; }
    void Wait() { resolver_->waiting_.push_back(this); }
    void Detach() { resolver_ = nullptr; }
    // The answer arrives as an event of its own.
    void Answer(EventLoop& loop, EventLoop::Owner owner, std::optional<std::string> address) {
        // The event carries its own copy of the address, so later changes to the table do not
        // alter an answer already posted.
        loop.Post(
            [this, address] {
                Done done = std::move(done_);
                done_ = nullptr;
                if (done) done(address);
            },
            owner, lifetime_);
    }

  private:
    TableResolver* resolver_;
    std::string host_;
    Done done_;
    Lifetime lifetime_;
};

TableResolver::~TableResolver() {
    for (TableLookup* l : waiting_)
        l->Detach();
}

// Replaces an earlier entry but does not end a silence, because Resolve checks silent_ first.
void TableResolver::Add(const std::string& host, const std::string& address) {
    answers_[host] = address;
}

void TableResolver::Silence(const std::string& host) {
    answers_.erase(host);
    silent_.insert(host);
}

void TableResolver::Answer(const std::string& host, std::optional<std::string> address) {
    silent_.erase(host);
    if (address) {
        answers_[host] = *address;
    } else {
        answers_.erase(host);
    }
    // With look-ups of a, b and a waiting, answering a leaves only b in waiting_ and posts two
    // events in their old order. No callback runs inside this method, so the collected pointers
    // stay valid throughout.
    std::vector<TableLookup*> answered;
    std::erase_if(waiting_, [&](TableLookup* l) {
        if (l->Host() != host) return false;
        answered.push_back(l);
        return true;
    });
    for (TableLookup* l : answered)
        l->Answer(*loop_, owner_, address);
}

int TableResolver::LookupsOf(const std::string& host) const {
    auto it = lookups_.find(host);
    return it == lookups_.end() ? 0 : it->second;
}

std::unique_ptr<NameResolver::Lookup> TableResolver::Resolve(const std::string& host, Done done) {
    // Counted before the outcome is known, so silenced, unknown and later cancelled look-ups count
    // too.
    ++lookups_[host];
    auto lookup = std::make_unique<TableLookup>(*this, host, std::move(done));
    if (silent_.count(host) != 0) {
        lookup->Wait();
    } else {
        auto it = answers_.find(host);
        lookup->Answer(*loop_, owner_,
                       it == answers_.end() ? std::nullopt : std::optional(it->second));
    }
    return lookup;
}

}  // namespace plat
