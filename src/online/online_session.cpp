#include "online/online_session.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/files/report.h"
#include "platform/net/net_link.h"

namespace {

constexpr std::uint32_t probesWanted = 5;
constexpr std::uint32_t probeIntervalMs = 20;
constexpr std::uint32_t stallWaitMs = 4;
// In a scripted run, how long a host waits for its guest at most.
constexpr std::uint32_t guestWaitMs = 60000;
constexpr std::uint32_t goodbyeMs = 1000;
constexpr int faultsReported = 5;
constexpr double passMs = 1000.0 / 60.0;

}  // namespace

bool parseHostAndPort(const std::string& text, std::string& host, std::uint16_t& port) {
    const std::size_t colon = text.rfind(':');
    const std::string portText =
        colon == std::string::npos ? std::string() : text.substr(colon + 1);
    host = colon == std::string::npos ? text : text.substr(0, colon);
    if (colon == std::string::npos) {
        return !host.empty() && host.find_first_of(" \t") == std::string::npos;
    }
    unsigned value = 0;
    const char* end = portText.data() + portText.size();
    const auto [last, ec] = std::from_chars(portText.data(), end, value);
    if (ec != std::errc() || last != end || portText.empty() || value > 65535) {
        return false;
    }
    port = static_cast<std::uint16_t>(value);
    return host.find_first_of(" \t") == std::string::npos;
}

OnlineOptions onlineOptionsFor(std::optional<std::uint16_t> hostPort,
                               const std::string& joinAddress) {
    OnlineOptions options;
    options.role = hostPort ? OnlineOptions::Host : OnlineOptions::Guest;
    if (hostPort) {
        options.port = *hostPort;
    } else {
        parseHostAndPort(joinAddress, options.hostName, options.port);
    }
    return options;
}

std::string joinAddressFault(const std::string& value) {
    std::string host;
    std::uint16_t port = OnlineOptions::defaultPort;
    if (!parseHostAndPort(value, host, port) || host.empty() || port == 0) {
        return "--join wants HOST[:PORT], not '" + value + "'";
    }
    return {};
}

int chooseDelay(std::uint32_t roundTripMs) {
    const double oneWay = roundTripMs / 2.0;
    const double jitter = std::max(10.0, roundTripMs / 4.0);
    const int delay = static_cast<int>(std::ceil((oneWay + jitter) / passMs)) + 1;
    return std::clamp(delay, static_cast<int>(wire::minDelay), static_cast<int>(wire::maxDelay));
}

std::unique_ptr<OnlineSession> OnlineSession::start(const OnlineOptions& options,
                                                    std::string& error) {
    std::unique_ptr<NetLink> link = options.role == OnlineOptions::Host
                                        ? NetLink::host(options.port, error)
                                        : NetLink::join(options.hostName, options.port, error);
    if (!link) {
        return nullptr;
    }
    return std::unique_ptr<OnlineSession>(new OnlineSession(options, std::move(link)));
}

OnlineSession::OnlineSession(const OnlineOptions& options, std::unique_ptr<NetLink> link)
    : options_(options), link_(std::move(link)), seed_(options.seed) {
    lastHeard_ = netMilliseconds();
}

OnlineSession::~OnlineSession() {
    if (lockstep_ && link_->hasPeer()) {
        // The last commands must reach the peer, so it can play to where we stopped.
        send(lockstep_->outgoing(), true);
    }
    link_->close(goodbyeMs);
}

std::string OnlineSession::hostAddress() const {
    return localAddresses().front() + ":" + std::to_string(link_->localPort());
}

void OnlineSession::send(const wire::Message& message, bool reliable) {
    const std::vector<std::uint8_t> bytes = wire::encode(message);
    link_->send(reliable ? NetChannel::Reliable : NetChannel::Unreliable, bytes);
}

bool OnlineSession::waitingForPeer() const {
    switch (phase_) {
        case Phase::Connecting:
        case Phase::Joining:
            return true;
        case Phase::StartScreen:
            return localReady_ && !remoteReady_;
        case Phase::Playing:
            return options_.blockingInGame && !lockstep_->canPlay();
        case Phase::Ended:
            break;
    }
    return false;
}

void OnlineSession::poll() {
    const std::uint32_t began = netMilliseconds();
    do {
        // A game that cannot play on waits a moment for the peer's word rather
        // than spin until the next pass.
        const bool waiting =
            waitingForPeer() || (phase_ == Phase::Playing && !lockstep_->canPlay());
        service(waiting ? (options_.blocking ? probeIntervalMs : stallWaitMs) : 0);
        if (phase_ == Phase::Joining && isHost() && roundTrips_.size() < probesWanted &&
            netMilliseconds() - lastProbeAt_ >= probeIntervalMs) {
            sendProbe();
        }
        if (phase_ == Phase::Playing) {
            send(lockstep_->outgoing(), false);
            if (peerLeft_ && !lockstep_->canPlay()) {
                end("the other captain has left the game");
            }
        }
        const std::uint32_t now = netMilliseconds();
        const bool knownPeer = phase_ != Phase::Connecting || !isHost();
        if (knownPeer && phase_ != Phase::Ended && now - lastHeard_ > quietLimitMs) {
            end("no word from the other captain for " + std::to_string(quietLimitMs / 1000) +
                " s: the game ends");
        }
        if (options_.blocking && isHost() && phase_ == Phase::Connecting &&
            now - began > guestWaitMs) {
            end("no guest came within " + std::to_string(guestWaitMs / 1000) + " s");
        }
    } while (options_.blocking && waitingForPeer());

    const bool stalled = phase_ == Phase::Playing && !lockstep_->canPlay();
    if (stalled && !stalled_) {
        stallStart_ = netMilliseconds();
    }
    stalled_ = stalled;
}

std::uint32_t OnlineSession::stalledMs() const {
    return stalled_ ? netMilliseconds() - stallStart_ : 0;
}

void OnlineSession::service(std::uint32_t timeoutMs) {
    static int faults = 0;
    for (NetEvent event = link_->poll(timeoutMs); event.kind != NetEvent::None;
         event = link_->poll(0)) {
        switch (event.kind) {
            case NetEvent::Connected:
                lastHeard_ = netMilliseconds();
                if (phase_ == Phase::Connecting) {
                    phase_ = Phase::Joining;
                    if (!isHost()) {
                        send(wire::Hello{wire::protocolVersion, options_.build, options_.dataHash},
                             true);
                    }
                }
                break;
            case NetEvent::Received: {
                lastHeard_ = netMilliseconds();
                std::string reason;
                if (const auto message = wire::decodeMessage(event.data, reason)) {
                    handle(*message);
                } else if (++faults <= faultsReported) {
                    reportFault("online", link_->peerName() + " sent " + reason + ": ignored");
                }
                break;
            }
            case NetEvent::Disconnected:
                if (phase_ == Phase::Playing) {
                    peerLeft_ = true;
                } else if (isHost() && phase_ != Phase::Ended && !gameBegun_ &&
                           phase_ == Phase::Joining) {
                    phase_ = Phase::Connecting;
                } else if (phase_ == Phase::Connecting) {
                    end("cannot reach " + options_.hostName + ":" + std::to_string(options_.port));
                } else {
                    end("the other captain has left the game");
                }
                break;
            case NetEvent::None:
                break;
        }
        if (phase_ == Phase::Ended) {
            return;
        }
    }
}

void OnlineSession::handle(const wire::Message& message) {
    if (const auto* hello = std::get_if<wire::Hello>(&message)) {
        if (isHost() && phase_ == Phase::Joining && roundTrips_.empty() && probesSent_.empty()) {
            handleHello(*hello);
        }
    } else if (const auto* welcome = std::get_if<wire::Welcome>(&message)) {
        if (!isHost() && phase_ == Phase::Joining) {
            handleWelcome(*welcome);
        }
    } else if (const auto* refusal = std::get_if<wire::Refusal>(&message)) {
        end(isHost() || gameBegun_ ? "the other captain's game ended: " + refusal->reason
                                   : "the host refused to play: " + refusal->reason);
    } else if (const auto* probe = std::get_if<wire::Probe>(&message)) {
        if (!probe->echo) {
            send(wire::Probe{probe->number, true}, false);
        } else if (isHost()) {
            handleProbeEcho(probe->number);
        }
    } else if (const auto* ready = std::get_if<wire::Ready>(&message)) {
        if (phase_ == Phase::StartScreen) {
            remoteReady_ = ready->ready;
        }
    } else if (const auto* commands = std::get_if<wire::Commands>(&message)) {
        if (lockstep_ && !lockstep_->receive(*commands)) {
            reportFault("online", link_->peerName() + " sent commands out of step: ignored");
        }
    } else if (const auto* hash = std::get_if<wire::StateHash>(&message)) {
        if (gameBegun_ && hash->pass % hashInterval == 0) {
            remoteHashes_[hash->pass] = hash->hash;
            compareHashes();
        }
    }
}

void OnlineSession::handleHello(const wire::Hello& hello) {
    std::string refusal;
    if (hello.protocol != wire::protocolVersion) {
        refusal = "it speaks version " + std::to_string(hello.protocol) +
                  " of the game's protocol, this host " + std::to_string(wire::protocolVersion);
    } else if (hello.build != options_.build) {
        refusal = "it runs another build of the game (" + hello.build + ", this host " +
                  options_.build + ")";
    } else if (hello.dataHash != options_.dataHash) {
        refusal = "its game folder holds other data than this host's";
    }
    if (refusal.empty()) {
        sendProbe();
        return;
    }
    reportFault("online", "refused the guest at " + link_->peerName() + ": " + refusal);
    send(wire::Refusal{refusal}, true);
    link_->close(goodbyeMs);
    phase_ = Phase::Connecting;
}

void OnlineSession::sendProbe() {
    const auto number = static_cast<std::uint32_t>(probesSent_.size());
    lastProbeAt_ = netMilliseconds();
    probesSent_[number] = lastProbeAt_;
    send(wire::Probe{number, false}, false);
}

void OnlineSession::handleProbeEcho(std::uint32_t number) {
    const auto sent = probesSent_.find(number);
    if (phase_ != Phase::Joining || sent == probesSent_.end()) {
        return;
    }
    roundTrips_.push_back(netMilliseconds() - sent->second);
    probesSent_.erase(sent);
    if (roundTrips_.size() < probesWanted) {
        return;
    }
    std::sort(roundTrips_.begin(), roundTrips_.end());
    roundTrip_ = roundTrips_[roundTrips_.size() / 2];
    const int delay = options_.delay.value_or(chooseDelay(roundTrip_));
    send(wire::Welcome{seed_.seed, static_cast<std::int64_t>(seed_.startTime),
                       static_cast<std::uint8_t>(delay),
                       static_cast<std::uint16_t>(std::min<std::uint32_t>(roundTrip_, 65535))},
         true);
    lockstep_.emplace(localPlayer(), delay);
    phase_ = Phase::StartScreen;
}

void OnlineSession::handleWelcome(const wire::Welcome& welcome) {
    seed_ = GameSeed{welcome.seed, static_cast<std::time_t>(welcome.startTime)};
    roundTrip_ = welcome.roundTripMs;
    lockstep_.emplace(localPlayer(), welcome.delay);
    phase_ = Phase::StartScreen;
}

void OnlineSession::setLocalReady() {
    if (phase_ == Phase::StartScreen && !localReady_) {
        localReady_ = true;
        send(wire::Ready{true}, true);
    }
}

void OnlineSession::beginGame() {
    if (phase_ == Phase::StartScreen && localReady_ && remoteReady_) {
        phase_ = Phase::Playing;
        gameBegun_ = true;
    }
}

void OnlineSession::offerLocal(const PlayerCommand& command) {
    if (phase_ == Phase::Playing && lockstep_->wantsLocal()) {
        lockstep_->takeLocal(command);
        send(lockstep_->outgoing(), false);
    }
}

PassCommand OnlineSession::play() {
    return lockstep_->play();
}

void OnlineSession::playedHash(std::uint32_t pass, std::uint64_t hash) {
    if (phase_ != Phase::Playing || pass % hashInterval != 0) {
        return;
    }
    localHashes_[pass] = hash;
    send(wire::StateHash{pass, hash}, true);
    compareHashes();
}

void OnlineSession::compareHashes() {
    for (auto local = localHashes_.begin(); local != localHashes_.end();) {
        const auto remote = remoteHashes_.find(local->first);
        if (remote == remoteHashes_.end()) {
            ++local;
            continue;
        }
        if (remote->second != local->second) {
            end("the two machines' games went apart by pass " + std::to_string(local->first), true);
            return;
        }
        remoteHashes_.erase(remote);
        local = localHashes_.erase(local);
    }
}

void OnlineSession::end(const std::string& message, bool mismatch) {
    if (phase_ == Phase::Ended) {
        return;
    }
    phase_ = Phase::Ended;
    endMessage_ = message;
    mismatch_ = mismatch;
    if (link_->hasPeer()) {
        send(wire::Refusal{message}, true);
    }
}
