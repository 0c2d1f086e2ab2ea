#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "game/pass_command.h"

// The messages two machines playing one game send each other, and their bytes.
// Everything that comes off the network is read through decodeMessage, which
// checks the kind, every length and every value before anything believes it.
namespace wire {

// Raised whenever a message changes its meaning: machines of two versions
// refuse each other at the first word.
inline constexpr std::uint16_t protocolVersion = 1;
inline constexpr std::size_t maxTextLength = 200;
// Commands a datagram carries at most: those the peer has not yet confirmed.
inline constexpr std::size_t maxCommands = 64;
inline constexpr std::size_t maxMessageSize = 1024;
// The input delay, in passes, that a host may choose.
inline constexpr std::uint8_t minDelay = 2;
inline constexpr std::uint8_t maxDelay = 8;

// The guest's first word: who it is.
struct Hello {
    std::uint16_t protocol = protocolVersion;
    std::string build;
    std::uint64_t dataHash = 0;
};

// The host's answer when the two may play: what the game starts from, and
// the round trip it measured, which chose the delay.
struct Welcome {
    std::uint32_t seed = 1;
    std::int64_t startTime = 0;
    std::uint8_t delay = 2;
    std::uint16_t roundTripMs = 0;
};

// The host's answer when they may not, or either side's last word.
struct Refusal {
    std::string reason;
};

// A round-trip probe while joining; the other side sends it straight back.
struct Probe {
    std::uint32_t number = 0;
    bool echo = false;
};

// The sender's captain is (or is no longer) ready on the start screen.
struct Ready {
    bool ready = false;
};

// The sender's commands for passes first, first + 1, ...; and the last pass
// up to which it holds every command of ours.
struct Commands {
    std::uint32_t first = 0;
    std::vector<PlayerCommand> commands;
    std::uint32_t received = 0;
};

// The sender's world after a pass.
struct StateHash {
    std::uint32_t pass = 0;
    std::uint64_t hash = 0;
};

using Message = std::variant<Hello, Welcome, Refusal, Probe, Ready, Commands, StateHash>;

std::vector<std::uint8_t> encode(const Message& message);
// Empty when the bytes are not exactly one well-formed message; why, in reason.
std::optional<Message> decodeMessage(std::span<const std::uint8_t> bytes, std::string& reason);

}  // namespace wire
