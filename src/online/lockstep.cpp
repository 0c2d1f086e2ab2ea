#include "online/lockstep.h"

#include <algorithm>

Lockstep::Lockstep(int localPlayer, int delay)
    : player_(localPlayer),
      delay_(delay),
      firstLocal_(static_cast<std::uint32_t>(delay) + 1),
      localTaken_(static_cast<std::uint32_t>(delay)),
      confirmed_(static_cast<std::uint32_t>(delay)),
      remoteComplete_(static_cast<std::uint32_t>(delay)) {}

void Lockstep::takeLocal(const PlayerCommand& command) {
    local_.push_back(command);
    ++localTaken_;
}

bool Lockstep::canPlay() const {
    return localTaken_ >= next_ && remoteComplete_ >= next_;
}

PassCommand Lockstep::play() {
    PassCommand command;
    const std::uint32_t pass = next_++;
    if (pass > static_cast<std::uint32_t>(delay_)) {
        command.players[static_cast<std::size_t>(player_)] = local_.at(pass - firstLocal_);
        command.players[static_cast<std::size_t>(1 - player_)] = remote_.at(pass);
        remote_.erase(pass);
    }
    forgetDone();
    return command;
}

void Lockstep::forgetDone() {
    while (!local_.empty() && firstLocal_ <= confirmed_ && firstLocal_ < next_) {
        local_.pop_front();
        ++firstLocal_;
    }
}

wire::Commands Lockstep::outgoing() const {
    wire::Commands message;
    message.first = std::max(firstLocal_, confirmed_ + 1);
    const std::size_t skip = message.first - firstLocal_;
    const std::size_t count =
        std::min(local_.size() - std::min(skip, local_.size()), wire::maxCommands);
    message.commands.assign(local_.begin() + static_cast<long>(skip),
                            local_.begin() + static_cast<long>(skip + count));
    message.received = remoteComplete_;
    return message;
}

bool Lockstep::receive(const wire::Commands& message) {
    // The peer takes its commands as we take ours: it cannot be more than a
    // window of commands ahead of what we have played, nor confirm commands
    // we never took.
    const std::uint64_t last = static_cast<std::uint64_t>(message.first) + message.commands.size();
    const std::uint64_t reach = static_cast<std::uint64_t>(next_) +
                                static_cast<std::uint64_t>(delay_) + 2 * wire::maxCommands;
    if (message.first == 0 || last > reach || message.received > localTaken_) {
        return false;
    }
    for (std::size_t i = 0; i < message.commands.size(); ++i) {
        const std::uint32_t pass = message.first + static_cast<std::uint32_t>(i);
        if (pass > remoteComplete_) {
            remote_.emplace(pass, message.commands[i]);
        }
    }
    while (remote_.contains(remoteComplete_ + 1)) {
        ++remoteComplete_;
    }
    confirmed_ = std::max(confirmed_, message.received);
    forgetDone();
    return true;
}
