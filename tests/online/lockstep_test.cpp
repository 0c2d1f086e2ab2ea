#include <gtest/gtest.h>

#include "online/lockstep.h"
#include "online/online_session.h"

namespace {

PlayerCommand keys(std::uint16_t bits) {
    PlayerCommand c;
    c.keys = bits;
    return c;
}

// Two sides in step: each takes its command for delay passes ahead, sends
// what the other lacks, and plays a pass once both commands are there.
class LockstepPair : public testing::Test {
  protected:
    static constexpr int delay = 3;
    Lockstep host{0, delay};
    Lockstep guest{1, delay};
};

TEST_F(LockstepPair, TheFirstPassesPlayOnNothingAndEachCommandLandsDelayPassesLater) {
    for (std::uint32_t pass = 1; pass <= 10; ++pass) {
        ASSERT_TRUE(host.wantsLocal());
        host.takeLocal(keys(static_cast<std::uint16_t>(pass)));
        guest.takeLocal(keys(static_cast<std::uint16_t>(100 + pass)));
        EXPECT_FALSE(host.wantsLocal()) << "one command a pass";
        host.receive(guest.outgoing());
        guest.receive(host.outgoing());
        ASSERT_TRUE(host.canPlay() && guest.canPlay()) << "pass " << pass;
        const PassCommand a = host.play();
        const PassCommand b = guest.play();
        EXPECT_EQ(a, b) << "both sides play the same commands";
        const std::uint16_t taken = pass > delay ? static_cast<std::uint16_t>(pass - delay) : 0;
        EXPECT_EQ(a.players[0].keys, taken) << "player 1 at pass " << pass;
        EXPECT_EQ(a.players[1].keys, taken ? taken + 100 : 0) << "player 2 at pass " << pass;
    }
}

// Lost datagrams cost nothing while a later one carries what they held.
TEST_F(LockstepPair, ALaterDatagramCarriesWhatALostOneHeld) {
    for (std::uint32_t pass = 1; pass <= 6; ++pass) {
        host.takeLocal(keys(1));
        guest.takeLocal(keys(2));
        if (pass % 3 != 0) {  // every third datagram from the guest is lost
            host.receive(guest.outgoing());
        }
        guest.receive(host.outgoing());
        ASSERT_TRUE(host.canPlay()) << pass;
        host.play();
        guest.play();
    }
    EXPECT_LE(host.outgoing().commands.size(), 2u) << "confirmed commands are not sent again";
}

TEST_F(LockstepPair, APassWaitsForTheOtherSidesCommand) {
    for (int pass = 1; pass <= delay; ++pass) {
        host.takeLocal(keys(1));
        host.play();
    }
    host.takeLocal(keys(1));
    EXPECT_FALSE(host.canPlay()) << "nothing from the guest for this pass yet";
    guest.takeLocal(keys(2));
    host.receive(guest.outgoing());
    EXPECT_TRUE(host.canPlay());
}

TEST_F(LockstepPair, CommandsTheOtherSideCannotHaveTakenAreRefused) {
    wire::Commands far{1000, {keys(1)}, 0};
    EXPECT_FALSE(host.receive(far)) << "passes far beyond what could be taken";
    wire::Commands confirmsTooMuch{delay + 1, {keys(1)}, 50};
    EXPECT_FALSE(host.receive(confirmsTooMuch)) << "confirms commands never sent";
    EXPECT_FALSE(host.receive(wire::Commands{0, {keys(1)}, 0})) << "there is no pass 0";
}

TEST(InputDelay, GrowsWithTheRoundTripWithinTwoToEight) {
    const struct {
        std::uint32_t roundTripMs;
        int delay;
    } cases[] = {{0, 2}, {5, 2}, {40, 3}, {100, 6}, {120, 7}, {160, 8}, {2000, 8}};
    for (const auto& c : cases) {
        EXPECT_EQ(chooseDelay(c.roundTripMs), c.delay) << c.roundTripMs << " ms";
    }
}

TEST(HostAndPort, ReadsTheFormsTheCommandLinesTake) {
    const struct {
        const char* text;
        bool ok;
        const char* host;
        std::uint16_t port;
    } cases[] = {
        {"example.org", true, "example.org", 27960},
        {"10.0.0.2:4000", true, "10.0.0.2", 4000},
        {":0", true, "", 0},
        {"h:65535", true, "h", 65535},
        {"h:65536", false, "", 0},
        {"h:", false, "", 0},
        {"h:12x", false, "", 0},
        {"", false, "", 0},
    };
    for (const auto& c : cases) {
        std::string host;
        std::uint16_t port = 27960;
        EXPECT_EQ(parseHostAndPort(c.text, host, port), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(host, c.host) << c.text;
            EXPECT_EQ(port, c.port) << c.text;
        }
    }
}

}  // namespace
