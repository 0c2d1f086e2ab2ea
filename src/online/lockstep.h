#pragma once

#include <cstdint>
#include <deque>
#include <map>

#include "game/pass_command.h"
#include "online/wire.h"

// Both captains' commands, pass by pass. Each side's command for a pass is
// taken delay passes before it is played, so it has that long to cross the
// network; a pass is played only once both commands for it are here. The
// first delay passes are played on empty commands by both.
class Lockstep {
  public:
    // localPlayer 0 plays player 1 (the host), 1 player 2 (the guest).
    Lockstep(int localPlayer, int delay);

    int delay() const { return delay_; }
    // The pass to be played next, from 1.
    std::uint32_t nextPass() const { return next_; }
    // Whether the local command for the pass delay passes after the next is
    // still to be taken.
    bool wantsLocal() const { return localTaken_ < next_ + static_cast<std::uint32_t>(delay_); }
    void takeLocal(const PlayerCommand& command);
    // Whether both commands of the next pass are here.
    bool canPlay() const;
    // Both commands of the next pass, which is then played; only after canPlay.
    PassCommand play();

    // What to send: every local command the peer has not confirmed.
    wire::Commands outgoing() const;
    // The peer's commands; any it sent before are ignored. False for commands
    // that cannot be the peer's (passes it cannot have reached yet).
    bool receive(const wire::Commands& message);

  private:
    void forgetDone();

    int player_;
    int delay_;
    std::uint32_t next_ = 1;
    // Local commands from pass firstLocal_ to localTaken_: those still to be
    // played or still unconfirmed by the peer.
    std::deque<PlayerCommand> local_;
    std::uint32_t firstLocal_;
    std::uint32_t localTaken_;
    // The last pass up to which the peer holds every local command.
    std::uint32_t confirmed_;
    // The peer's commands, from pass next_ on.
    std::map<std::uint32_t, PlayerCommand> remote_;
    // The last pass up to which every peer command has come.
    std::uint32_t remoteComplete_;
};
