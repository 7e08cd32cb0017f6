#pragma once
// The socket control of the table window: one TCP connection with the properties, methods,
// states and events the program uses. A remote host given by name is looked up through the
// program's resolver without blocking; the control reports itself connecting meanwhile. No event
// reaches a control that has gone, and a handler may destroy the control that raised it.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/lifetime.h"
#include "platform/net/resolver.h"
#include "platform/net/tcp.h"

namespace plat {

class App;

class Winsock {
  public:
    // States as the control reports them.
    static constexpr int kClosed = 0;
    static constexpr int kConnecting = 6;
    static constexpr int kConnected = 7;
    static constexpr int kClosing = 8;  // the peer closed its side
    static constexpr int kError = 9;

    Winsock(App& app, std::string name);
    ~Winsock();
    Winsock(const Winsock&) = delete;
    Winsock& operator=(const Winsock&) = delete;

    const std::string& RemoteHost() const { return remoteHost_; }
    void SetRemoteHost(std::string h) { remoteHost_ = std::move(h); }
    int RemotePort() const { return remotePort_; }
    void SetRemotePort(int p) { remotePort_ = p; }

    // Starts connecting to RemoteHost:RemotePort. A run-time error unless the control is
    // closed; a host that cannot be found puts the control in the error state and raises
    // Error (11001), a connection refused raises Error (10061).
    void Connect();
    // Closes the connection; the state becomes closed at once.
    void Close();
    int State() const { return state_; }
    // Sends bytes; a run-time error unless connected.
    void SendData(std::span<const uint8_t> bytes);
    // Every byte that has arrived and not been taken yet.
    std::vector<uint8_t> GetData();
    size_t BytesReceived() const { return stream_.Available(); }

    std::function<void()> OnConnect;
    std::function<void(int32_t bytesTotal)> OnDataArrival;
    std::function<void()> OnClose;
    std::function<void(int32_t number, const std::string& description)> OnError;

    static constexpr int32_t kErrorHostNotFound = 11001;
    static constexpr int32_t kErrorRefused = 10061;

  private:
    // Connects the stream to an address found for RemoteHost.
    void ConnectTo(const std::string& address);

    App* app_;
    std::string name_;
    std::string remoteHost_;
    int remotePort_ = 0;
    int state_ = kClosed;
    TcpStream stream_;
    std::unique_ptr<NameResolver::Lookup> lookup_;
    Lifetime lifetime_;
};

}  // namespace plat
