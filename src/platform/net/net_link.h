#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

// One connection between two machines over UDP (ENet): a host that takes one
// guest, or a guest that joins a host. Datagrams go either reliably and in
// order, or unreliably. Nothing here reads what the datagrams say: whoever
// receives them checks every byte. Anyone else who knocks on a host that has
// its guest is turned away, and nothing they send gets through.
enum class NetChannel : std::uint8_t { Reliable = 0, Unreliable = 1 };

struct NetEvent {
    enum Kind { None, Connected, Received, Disconnected } kind = None;
    NetChannel channel = NetChannel::Reliable;
    std::vector<std::uint8_t> data;
};

class NetLink {
  public:
    // Port 0 lets the system choose. Null, with the reason, when the port
    // cannot be had or the name not found.
    static std::unique_ptr<NetLink> host(std::uint16_t port, std::string& error);
    static std::unique_ptr<NetLink> join(const std::string& hostName, std::uint16_t port,
                                         std::string& error);
    ~NetLink();
    NetLink(const NetLink&) = delete;
    NetLink& operator=(const NetLink&) = delete;

    std::uint16_t localPort() const;
    // Waits up to timeoutMs for the next event; None when there was none.
    NetEvent poll(std::uint32_t timeoutMs);
    // False when there is no peer or the datagram cannot be queued.
    bool send(NetChannel channel, std::span<const std::uint8_t> data);
    bool hasPeer() const;
    // The peer's address as "a.b.c.d:port"; empty without one.
    std::string peerName() const;
    // Sends what is queued, then says goodbye and waits up to timeoutMs for
    // the peer to take it.
    void close(std::uint32_t timeoutMs);

  private:
    struct Connection;
    explicit NetLink(std::unique_ptr<Connection> connection);

    std::unique_ptr<Connection> connection_;
};

// This machine's milliseconds, in scripted runs too: the network's time is
// the real one.
std::uint32_t netMilliseconds();

// The addresses of this machine a friend could reach, as "a.b.c.d", the
// loopback last.
std::vector<std::string> localAddresses();
