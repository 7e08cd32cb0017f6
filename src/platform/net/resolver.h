#pragma once
// Host names looked up without blocking the loop. The system's resolver goes through libcurl,
// whose helper thread waits for the name server and wakes the loop through a descriptor; the
// table resolver of the tests answers from a list and can leave a name unanswered.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/loop.h"

namespace plat {

class NameResolver {
  public:
    // The name's IPv4 address in dotted form; nullopt when the name does not resolve.
    using Done = std::function<void(std::optional<std::string> address)>;

    // One look-up under way; destroying it cancels the look-up without waiting.
    class Lookup {
      public:
        virtual ~Lookup() = default;
    };

    virtual ~NameResolver() = default;
    // Starts looking host up. `done` runs once, from the loop and never inside Resolve, unless
    // the look-up is destroyed first; it may destroy the look-up.
    virtual std::unique_ptr<Lookup> Resolve(const std::string& host, Done done) = 0;
};

// The system's resolver: the hosts file and the name servers, as every program here sees them.
class SystemResolver : public NameResolver {
  public:
    SystemResolver(EventLoop& loop, EventLoop::Owner owner) : loop_(&loop), owner_(owner) {}
    std::unique_ptr<Lookup> Resolve(const std::string& host, Done done) override;

  private:
    EventLoop* loop_;
    EventLoop::Owner owner_;
};

// The test backend: answers from a table, each answer an event of the loop. A name without an
// entry does not resolve; a silenced name is not answered until the test answers it.
class TableResolver : public NameResolver {
  public:
    TableResolver(EventLoop& loop, EventLoop::Owner owner) : loop_(&loop), owner_(owner) {}
    ~TableResolver() override;

    void Add(const std::string& host, const std::string& address);
    void Silence(const std::string& host);
    // Ends the silence of a name: the look-ups waiting for it get the answer (nullopt: the
    // name does not resolve), and so do later ones.
    void Answer(const std::string& host, std::optional<std::string> address);
    // How many look-ups of a name were started.
    int LookupsOf(const std::string& host) const;

    std::unique_ptr<Lookup> Resolve(const std::string& host, Done done) override;

  private:
    class TableLookup;

    EventLoop* loop_;
    EventLoop::Owner owner_;
    std::map<std::string, std::string> answers_;
    std::set<std::string> silent_;
    std::map<std::string, int> lookups_;
    std::vector<TableLookup*> waiting_;  // look-ups of silenced names
};

}  // namespace plat
