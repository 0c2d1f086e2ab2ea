#include <gtest/gtest.h>

#include <random>

#include "online/wire.h"

namespace {

PlayerCommand padCommand() {
    PlayerCommand c;
    c.keys = ThrustKey | QuitKey;
    c.padConnected = true;
    c.padButtons = gamepad::X | gamepad::Start;
    c.padLeftTrigger = 200;
    c.padStickX = -32768;
    return c;
}

// Every message comes back as it went.
TEST(Wire, EveryMessageReadsBackAsItWasWritten) {
    wire::Commands commands{7, {PlayerCommand{}, padCommand()}, 5};
    const wire::Message messages[] = {
        wire::Hello{wire::protocolVersion, "0.6b 0123456789abcdef", 0xFEDCBA9876543210ULL},
        wire::Welcome{4000000000u, 1767600000, 6, 121},
        wire::Refusal{"it runs another build of the game"},
        wire::Probe{3, true},
        wire::Ready{true},
        commands,
        wire::StateHash{120, 42},
    };
    for (const wire::Message& message : messages) {
        std::string reason;
        const auto back = wire::decodeMessage(wire::encode(message), reason);
        ASSERT_TRUE(back.has_value()) << reason;
        EXPECT_EQ(back->index(), message.index());
        EXPECT_EQ(wire::encode(*back), wire::encode(message));
    }
}

// What comes off the network is refused, never believed, whatever it holds.
TEST(Wire, MalformedDatagramsAreRefusedWithAReason) {
    const std::vector<std::uint8_t> commands =
        wire::encode(wire::Commands{1, {padCommand(), padCommand()}, 0});
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"unknown kind", {99, 0, 0}},
        {"truncated", std::vector<std::uint8_t>(commands.begin(), commands.end() - 1)},
        {"a byte too many",
         [&] {
             auto b = commands;
             b.push_back(0);
             return b;
         }()},
        {"more commands than a datagram carries", {6, 1, 0, 0, 0, 200}},
        {"a flag neither 0 nor 1", {5, 2}},
        {"a key bit the game has not",
         [&] {
             auto b = commands;
             b[7] = 0xFF;  // the high byte of the first command's keys
             return b;
         }()},
        {"pad values with no pad", {6, 1, 0, 0, 0, 1, 0, 0, 0, 0x10, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"a delay past 8", {2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0}},
        {"text with a control character", {3, 2, 'a', '\n'}},
        {"text longer than it says", {3, 10, 'a'}},
        {"too large", std::vector<std::uint8_t>(wire::maxMessageSize + 1, 5)},
    };
    for (const auto& c : cases) {
        std::string reason;
        EXPECT_FALSE(wire::decodeMessage(c.bytes, reason).has_value()) << c.what;
        EXPECT_FALSE(reason.empty()) << c.what;
    }
}

// Another version's greeting is understood only as far as its version, so
// the host can say why it refuses.
TEST(Wire, AnotherProtocolsHelloShowsItsVersion) {
    std::string reason;
    const auto hello = wire::decodeMessage(std::vector<std::uint8_t>{1, 9, 0, 0xFF, 0xFF}, reason);
    ASSERT_TRUE(hello.has_value()) << reason;
    EXPECT_EQ(std::get<wire::Hello>(*hello).protocol, 9);
}

TEST(Wire, RandomBytesNeverCrashTheReader) {
    std::mt19937 random(5);
    for (int i = 0; i < 20000; ++i) {
        std::vector<std::uint8_t> bytes(random() % 40);
        for (std::uint8_t& b : bytes) {
            b = static_cast<std::uint8_t>(random());
        }
        if (!bytes.empty()) {
            bytes[0] = static_cast<std::uint8_t>(1 + random() % 7);
        }
        std::string reason;
        if (const auto message = wire::decodeMessage(bytes, reason)) {
            EXPECT_EQ(wire::encode(*message).size() <= wire::maxMessageSize, true);
        }
    }
}

}  // namespace
