#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "game/game_random.h"
#include "game/pass_command.h"
#include "online/lockstep.h"
#include "online/wire.h"

class NetLink;

// How a machine takes part in an online game.
struct OnlineOptions {
    enum Role { Host, Guest } role = Host;
    // The host to join; unused when hosting.
    std::string hostName;
    // 0 when hosting lets the system choose.
    std::uint16_t port = defaultPort;
    // The input delay in passes; unset: chosen from the round trip at join.
    std::optional<int> delay;
    // Each network wait waits until what it waits for is there (or the peer
    // has gone quiet), instead of letting the pass go on: for scripted runs,
    // whose clock must not run on while the other machine catches up. The
    // waits of the game's passes may let them go on nonetheless.
    bool blocking = false;
    bool blockingInGame = false;
    // What the host's game starts from; the guest is told.
    GameSeed seed;
    // What must agree between the two machines.
    std::string build;
    std::uint64_t dataHash = 0;

    static constexpr std::uint16_t defaultPort = 27960;
};

// "HOST[:PORT]" or, with host empty, "PORT"; false for anything else (a port
// must be 1 to 65535, or 0 for a host to let the system choose).
bool parseHostAndPort(const std::string& text, std::string& host, std::uint16_t& port);

// How a command line's --host PORT or --join HOST[:PORT] takes part: the
// role, the port and the host to join (joinAddress as parseHostAndPort reads it).
OnlineOptions onlineOptionsFor(std::optional<std::uint16_t> hostPort,
                               const std::string& joinAddress);
// Why a --join value is not HOST[:PORT], or empty when it is.
std::string joinAddressFault(const std::string& value);

// What a host measures of a round trip chooses the input delay: enough passes
// for a command to cross, with room for jitter and for one lost datagram.
int chooseDelay(std::uint32_t roundTripMs);

// One online game between two machines, from the knock at the door to the
// last word: joining (the same build and game data, the round trip and the
// delay), the start screen's readiness, the passes in lockstep, the world
// hashes compared every second, and how it ends.
class OnlineSession {
  public:
    enum class Phase { Connecting, Joining, StartScreen, Playing, Ended };

    // Null, with the reason, when the network cannot be had.
    static std::unique_ptr<OnlineSession> start(const OnlineOptions& options, std::string& error);
    ~OnlineSession();
    OnlineSession(const OnlineSession&) = delete;
    OnlineSession& operator=(const OnlineSession&) = delete;

    Phase phase() const { return phase_; }
    bool isHost() const { return options_.role == OnlineOptions::Host; }
    // 0 for the host's player 1, 1 for the guest's player 2.
    int localPlayer() const { return isHost() ? 0 : 1; }
    // Where a host can be reached, as "address:port".
    std::string hostAddress() const;
    // The network's work for one pass of the main loop.
    void poll();

    // Known from the start screen on.
    const GameSeed& seed() const { return seed_; }
    int delay() const { return lockstep_ ? lockstep_->delay() : 0; }
    std::uint32_t roundTripMs() const { return roundTrip_; }

    void setLocalReady();
    bool isLocalReady() const { return localReady_; }
    bool isRemoteReady() const { return remoteReady_; }
    // Both ready: the game begins.
    void beginGame();

    // The pass to play next, from 1.
    std::uint32_t nextPass() const { return lockstep_ ? lockstep_->nextPass() : 1; }
    // Takes the local captain's command for a pass delay passes on, once per
    // pass played, and sends what the peer still lacks.
    void offerLocal(const PlayerCommand& command);
    bool canPlay() const { return phase_ == Phase::Playing && lockstep_->canPlay(); }
    // Both commands of the next pass, which counts as played.
    PassCommand play();
    // The world's hash after a pass; every hashInterval-th is compared.
    void playedHash(std::uint32_t pass, std::uint64_t hash);
    static constexpr std::uint32_t hashInterval = 60;
    // How long the game has waited for the peer, in milliseconds; 0 while not.
    std::uint32_t stalledMs() const;

    // Ends the game with a message, telling the peer; a second call does nothing.
    void end(const std::string& message, bool mismatch = false);
    const std::string& endMessage() const { return endMessage_; }
    bool endedByMismatch() const { return mismatch_; }
    // Ended before the game began, as when a guest was refused.
    bool endedBeforeGame() const { return !gameBegun_; }

    static constexpr std::uint32_t quietLimitMs = 10000;

  private:
    OnlineSession(const OnlineOptions& options, std::unique_ptr<NetLink> link);
    void service(std::uint32_t timeoutMs);
    void handle(const wire::Message& message);
    void handleHello(const wire::Hello& hello);
    void handleWelcome(const wire::Welcome& welcome);
    void handleProbeEcho(std::uint32_t number);
    void sendProbe();
    void compareHashes();
    bool waitingForPeer() const;
    void send(const wire::Message& message, bool reliable);

    OnlineOptions options_;
    std::unique_ptr<NetLink> link_;
    Phase phase_ = Phase::Connecting;
    GameSeed seed_;
    std::optional<Lockstep> lockstep_;
    std::uint32_t lastHeard_ = 0;
    bool heardOnce_ = false;
    // Round-trip probes: when each was sent, and what came back.
    std::map<std::uint32_t, std::uint32_t> probesSent_;
    std::vector<std::uint32_t> roundTrips_;
    std::uint32_t lastProbeAt_ = 0;
    std::uint32_t roundTrip_ = 0;
    bool localReady_ = false;
    bool remoteReady_ = false;
    bool gameBegun_ = false;
    bool peerLeft_ = false;
    std::uint32_t stallStart_ = 0;
    bool stalled_ = false;
    std::map<std::uint32_t, std::uint64_t> localHashes_;
    std::map<std::uint32_t, std::uint64_t> remoteHashes_;
    std::string endMessage_;
    bool mismatch_ = false;
};
