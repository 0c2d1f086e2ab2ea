#include "online/wire.h"

#include <type_traits>

namespace wire {

namespace {

enum Kind : std::uint8_t {
    HelloKind = 1,
    WelcomeKind,
    RefusalKind,
    ProbeKind,
    ReadyKind,
    CommandsKind,
    StateHashKind,
};

// Little-endian, whatever the machine.
class Writer {
  public:
    template <class T>
    void number(T value) {
        using U = std::make_unsigned_t<T>;
        auto bits = static_cast<U>(value);
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
        }
    }
    void text(const std::string& value) {
        const std::size_t length = value.size() < maxTextLength ? value.size() : maxTextLength;
        number(static_cast<std::uint8_t>(length));
        bytes.insert(bytes.end(), value.begin(), value.begin() + static_cast<long>(length));
    }
    std::vector<std::uint8_t> bytes;
};

// Every read is checked; once one fails the reader stays failed.
class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    template <class T>
    T number() {
        using U = std::make_unsigned_t<T>;
        if (failed_ || bytes_.size() - at_ < sizeof(T)) {
            failed_ = true;
            return T{};
        }
        U bits = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            bits =
                static_cast<U>(bits | static_cast<U>(static_cast<U>(bytes_[at_ + i]) << (8 * i)));
        }
        at_ += sizeof(T);
        return static_cast<T>(bits);
    }
    std::string text() {
        const std::size_t length = number<std::uint8_t>();
        if (failed_ || length > maxTextLength || bytes_.size() - at_ < length) {
            failed_ = true;
            return {};
        }
        std::string value(bytes_.begin() + static_cast<long>(at_),
                          bytes_.begin() + static_cast<long>(at_ + length));
        at_ += length;
        for (char c : value) {
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) {
                failed_ = true;
            }
        }
        return value;
    }
    bool flag() {
        const auto value = number<std::uint8_t>();
        if (value > 1) {
            failed_ = true;
        }
        return value == 1;
    }
    void fail() { failed_ = true; }
    // Every byte read, and nothing wrong.
    bool complete() const { return !failed_ && at_ == bytes_.size(); }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    bool failed_ = false;
};

void write(Writer& out, const PlayerCommand& c) {
    out.number(c.keys);
    out.number(static_cast<std::uint8_t>(c.padConnected ? 1 : 0));
    out.number(c.padButtons);
    out.number(c.padLeftTrigger);
    out.number(c.padStickX);
}

PlayerCommand readCommand(Reader& in) {
    PlayerCommand c;
    c.keys = in.number<std::uint16_t>();
    if ((c.keys & ~allControlKeys) != 0) {
        in.fail();
    }
    c.padConnected = in.flag();
    c.padButtons = in.number<std::uint16_t>();
    c.padLeftTrigger = in.number<std::uint8_t>();
    c.padStickX = in.number<std::int16_t>();
    if (!c.padConnected && (c.padButtons != 0 || c.padLeftTrigger != 0 || c.padStickX != 0)) {
        in.fail();
    }
    return c;
}

struct Encoder {
    Writer& out;
    void operator()(const Hello& m) {
        out.number(HelloKind);
        out.number(m.protocol);
        out.text(m.build);
        out.number(m.dataHash);
    }
    void operator()(const Welcome& m) {
        out.number(WelcomeKind);
        out.number(m.seed);
        out.number(m.startTime);
        out.number(m.delay);
        out.number(m.roundTripMs);
    }
    void operator()(const Refusal& m) {
        out.number(RefusalKind);
        out.text(m.reason);
    }
    void operator()(const Probe& m) {
        out.number(ProbeKind);
        out.number(m.number);
        out.number(static_cast<std::uint8_t>(m.echo ? 1 : 0));
    }
    void operator()(const Ready& m) {
        out.number(ReadyKind);
        out.number(static_cast<std::uint8_t>(m.ready ? 1 : 0));
    }
    void operator()(const Commands& m) {
        out.number(CommandsKind);
        out.number(m.first);
        const std::size_t count = m.commands.size() < maxCommands ? m.commands.size() : maxCommands;
        out.number(static_cast<std::uint8_t>(count));
        for (std::size_t i = 0; i < count; ++i) {
            write(out, m.commands[i]);
        }
        out.number(m.received);
    }
    void operator()(const StateHash& m) {
        out.number(StateHashKind);
        out.number(m.pass);
        out.number(m.hash);
    }
};

}  // namespace

std::vector<std::uint8_t> encode(const Message& message) {
    Writer out;
    std::visit(Encoder{out}, message);
    return std::move(out.bytes);
}

std::optional<Message> decodeMessage(std::span<const std::uint8_t> bytes, std::string& reason) {
    if (bytes.empty() || bytes.size() > maxMessageSize) {
        reason = "a message of " + std::to_string(bytes.size()) + " bytes";
        return std::nullopt;
    }
    Reader in(bytes);
    std::optional<Message> message;
    switch (in.number<std::uint8_t>()) {
        case HelloKind: {
            Hello m;
            m.protocol = in.number<std::uint16_t>();
            if (m.protocol != protocolVersion && bytes.size() >= 3) {
                // Another version's greeting: the rest may mean anything.
                return m;
            }
            m.build = in.text();
            m.dataHash = in.number<std::uint64_t>();
            message = m;
            break;
        }
        case WelcomeKind: {
            Welcome m;
            m.seed = in.number<std::uint32_t>();
            m.startTime = in.number<std::int64_t>();
            m.delay = in.number<std::uint8_t>();
            m.roundTripMs = in.number<std::uint16_t>();
            if (m.delay < minDelay || m.delay > maxDelay) {
                in.fail();
            }
            message = m;
            break;
        }
        case RefusalKind:
            message = Refusal{in.text()};
            break;
        case ProbeKind: {
            Probe m;
            m.number = in.number<std::uint32_t>();
            m.echo = in.flag();
            message = m;
            break;
        }
        case ReadyKind:
            message = Ready{in.flag()};
            break;
        case CommandsKind: {
            Commands m;
            m.first = in.number<std::uint32_t>();
            const std::size_t count = in.number<std::uint8_t>();
            if (count > maxCommands) {
                in.fail();
            }
            for (std::size_t i = 0; i < count; ++i) {
                m.commands.push_back(readCommand(in));
            }
            m.received = in.number<std::uint32_t>();
            message = m;
            break;
        }
        case StateHashKind: {
            StateHash m;
            m.pass = in.number<std::uint32_t>();
            m.hash = in.number<std::uint64_t>();
            message = m;
            break;
        }
        default:
            reason = "a message of unknown kind " + std::to_string(bytes[0]);
            return std::nullopt;
    }
    if (!in.complete()) {
        reason = "a malformed message of kind " + std::to_string(bytes[0]) + " (" +
                 std::to_string(bytes.size()) + " bytes)";
        return std::nullopt;
    }
    return message;
}

}  // namespace wire
