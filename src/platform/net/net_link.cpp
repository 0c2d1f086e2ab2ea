#include "platform/net/net_link.h"

#include <arpa/inet.h>
#include <enet/enet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <cstdlib>
#include <mutex>

struct NetLink::Connection {
    ENetHost* host = nullptr;
    // The one machine this link talks to; until the host answers, a guest's
    // peer is only pending.
    ENetPeer* peer = nullptr;
    ENetPeer* pending = nullptr;
    bool hosting = false;

    ~Connection() {
        if (host != nullptr) {
            enet_host_destroy(host);
        }
    }
};

namespace {

constexpr std::size_t channels = 2;
// Far above any message the game sends; ENet drops anything larger unread.
constexpr std::size_t largestDatagram = 4096;
// The game decides when a quiet peer is gone; ENet must not decide sooner.
constexpr enet_uint32 quietLimitMs = 15000;

bool startEnet() {
    static std::once_flag once;
    static bool started = false;
    std::call_once(once, [] {
        started = enet_initialize() == 0;
        if (started) {
            std::atexit(enet_deinitialize);
        }
    });
    return started;
}

std::string addressText(const ENetAddress& address) {
    char name[64] = {};
    if (enet_address_get_host_ip(&address, name, sizeof name) != 0) {
        return "?";
    }
    return std::string(name) + ":" + std::to_string(address.port);
}

void limitHost(ENetHost* host) {
    host->maximumPacketSize = largestDatagram;
    host->maximumWaitingData = 16 * largestDatagram;
}

}  // namespace

std::unique_ptr<NetLink> NetLink::host(std::uint16_t port, std::string& error) {
    if (!startEnet()) {
        error = "the network library cannot start";
        return nullptr;
    }
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = port;
    // Room for one knock beyond the guest, so it can be turned away.
    ENetHost* host = enet_host_create(&address, 2, channels, 0, 0);
    if (host == nullptr) {
        error = "cannot take UDP port " + std::to_string(port);
        return nullptr;
    }
    limitHost(host);
    auto connection = std::make_unique<Connection>();
    connection->host = host;
    connection->hosting = true;
    return std::unique_ptr<NetLink>(new NetLink(std::move(connection)));
}

std::unique_ptr<NetLink> NetLink::join(const std::string& hostName, std::uint16_t port,
                                       std::string& error) {
    if (!startEnet()) {
        error = "the network library cannot start";
        return nullptr;
    }
    ENetAddress address{};
    if (enet_address_set_host(&address, hostName.c_str()) != 0) {
        error = "no machine called '" + hostName + "'";
        return nullptr;
    }
    address.port = port;
    ENetHost* host = enet_host_create(nullptr, 1, channels, 0, 0);
    if (host == nullptr) {
        error = "cannot open a UDP socket";
        return nullptr;
    }
    limitHost(host);
    ENetPeer* peer = enet_host_connect(host, &address, channels, 0);
    if (peer == nullptr) {
        enet_host_destroy(host);
        error = "cannot reach " + hostName;
        return nullptr;
    }
    enet_peer_timeout(peer, 0, quietLimitMs, quietLimitMs);
    auto connection = std::make_unique<Connection>();
    connection->host = host;
    connection->pending = peer;
    return std::unique_ptr<NetLink>(new NetLink(std::move(connection)));
}

NetLink::NetLink(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}

NetLink::~NetLink() = default;

bool NetLink::hasPeer() const {
    return connection_->peer != nullptr;
}

std::uint16_t NetLink::localPort() const {
    ENetAddress address{};
    if (enet_socket_get_address(connection_->host->socket, &address) != 0) {
        return 0;
    }
    return address.port;
}

NetEvent NetLink::poll(std::uint32_t timeoutMs) {
    NetEvent result;
    ENetEvent event;
    const enet_uint32 start = enet_time_get();
    for (;;) {
        const enet_uint32 spent = enet_time_get() - start;
        const int got =
            enet_host_service(connection_->host, &event, spent < timeoutMs ? timeoutMs - spent : 0);
        if (got <= 0) {
            return result;
        }
        Connection& c = *connection_;
        ENetPeer* from = event.peer;
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                if (c.peer == nullptr && (c.hosting || from == c.pending)) {
                    c.peer = from;
                    c.pending = nullptr;
                    enet_peer_timeout(c.peer, 0, quietLimitMs, quietLimitMs);
                    result.kind = NetEvent::Connected;
                    return result;
                }
                // A second machine knocking: turned away at once.
                enet_peer_disconnect_now(event.peer, 0);
                break;
            case ENET_EVENT_TYPE_RECEIVE:
                if (from == c.peer && event.channelID < channels) {
                    result.kind = NetEvent::Received;
                    result.channel = static_cast<NetChannel>(event.channelID);
                    result.data.assign(event.packet->data,
                                       event.packet->data + event.packet->dataLength);
                }
                enet_packet_destroy(event.packet);
                if (result.kind == NetEvent::Received) {
                    return result;
                }
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                if (from == c.peer || from == c.pending) {
                    c.peer = nullptr;
                    c.pending = nullptr;
                    result.kind = NetEvent::Disconnected;
                    return result;
                }
                break;
            case ENET_EVENT_TYPE_NONE:
                break;
        }
        if (spent >= timeoutMs) {
            return result;
        }
    }
}

bool NetLink::send(NetChannel channel, std::span<const std::uint8_t> data) {
    ENetPeer* peer = connection_->peer;
    if (peer == nullptr) {
        return false;
    }
    const enet_uint32 flags =
        channel == NetChannel::Reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED;
    ENetPacket* packet = enet_packet_create(data.data(), data.size(), flags);
    if (packet == nullptr) {
        return false;
    }
    if (enet_peer_send(peer, static_cast<enet_uint8>(channel), packet) != 0) {
        enet_packet_destroy(packet);
        return false;
    }
    enet_host_flush(connection_->host);
    return true;
}

std::string NetLink::peerName() const {
    const ENetPeer* peer = connection_->peer;
    return peer != nullptr ? addressText(peer->address) : std::string();
}

void NetLink::close(std::uint32_t timeoutMs) {
    ENetPeer*& peer = connection_->peer;
    if (peer == nullptr) {
        return;
    }
    enet_peer_disconnect_later(peer, 0);
    const enet_uint32 start = enet_time_get();
    ENetEvent event;
    while (enet_time_get() - start < timeoutMs &&
           enet_host_service(connection_->host, &event, 20) >= 0) {
        if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            enet_packet_destroy(event.packet);
        } else if (event.type == ENET_EVENT_TYPE_DISCONNECT && event.peer == peer) {
            peer = nullptr;
            return;
        }
    }
    enet_peer_reset(peer);
    peer = nullptr;
}

std::uint32_t netMilliseconds() {
    startEnet();
    return enet_time_get();
}

std::vector<std::string> localAddresses() {
    std::vector<std::string> found;
    bool loopback = false;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return {"127.0.0.1"};
    }
    for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) {
            continue;
        }
        char text[INET_ADDRSTRLEN] = {};
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        inet_ntop(AF_INET, &address->sin_addr, text, sizeof text);
        if (std::string(text).starts_with("127.")) {
            loopback = true;
        } else {
            found.emplace_back(text);
        }
    }
    freeifaddrs(list);
    if (loopback || found.empty()) {
        found.emplace_back("127.0.0.1");
    }
    return found;
}
