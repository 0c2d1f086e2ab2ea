#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "online/online_session.h"
#include "platform/net/net_link.h"

namespace {

// A host and a guest on this machine's loopback, driven pass by pass as two
// games would drive them, each wait bounded far beyond a sound run.
class TwoSessions : public testing::Test {
  protected:
    void SetUp() override {
        OnlineOptions options;
        options.port = 0;
        options.build = "test build";
        options.dataHash = 42;
        options.seed = GameSeed{77, 1700000000};
        options.delay = 2;
        std::string error;
        host = OnlineSession::start(options, error);
        ASSERT_TRUE(host) << error;
        const std::string address = host->hostAddress();
        options.role = OnlineOptions::Guest;
        options.hostName = "127.0.0.1";
        options.port =
            static_cast<std::uint16_t>(std::stoi(address.substr(address.rfind(':') + 1)));
        options.seed = GameSeed{};
        guest = OnlineSession::start(options, error);
        ASSERT_TRUE(guest) << error;
    }

    // Polls both until the condition holds; false if it never does.
    bool until(const std::function<bool()>& condition) {
        const std::uint32_t start = netMilliseconds();
        while (!condition()) {
            if (netMilliseconds() - start > 30000) {
                return false;
            }
            host->poll();
            guest->poll();
        }
        return true;
    }

    void bothPlaying() {
        ASSERT_TRUE(until([&] {
            return host->phase() == OnlineSession::Phase::StartScreen &&
                   guest->phase() == OnlineSession::Phase::StartScreen;
        }));
        host->setLocalReady();
        guest->setLocalReady();
        ASSERT_TRUE(until([&] { return host->isRemoteReady() && guest->isRemoteReady(); }));
        host->beginGame();
        guest->beginGame();
        ASSERT_EQ(host->phase(), OnlineSession::Phase::Playing);
    }

    std::unique_ptr<OnlineSession> host;
    std::unique_ptr<OnlineSession> guest;
};

TEST_F(TwoSessions, TheGuestLearnsTheHostsSeedAndDelay) {
    bothPlaying();
    EXPECT_EQ(guest->seed().seed, 77u);
    EXPECT_EQ(guest->seed().startTime, 1700000000);
    EXPECT_EQ(guest->delay(), 2);
    EXPECT_EQ(guest->roundTripMs(), host->roundTripMs()) << "both show the host's measure";
    EXPECT_EQ(guest->localPlayer(), 1);
}

// The worlds' hashes of a pass differ: both machines stop, both say why.
TEST_F(TwoSessions, WorldsThatGoApartStopBothMachines) {
    bothPlaying();
    for (std::uint32_t pass = 1; pass <= OnlineSession::hashInterval; ++pass) {
        host->offerLocal({});
        guest->offerLocal({});
        ASSERT_TRUE(until([&] { return host->canPlay() && guest->canPlay(); })) << pass;
        host->play();
        guest->play();
    }
    host->playedHash(OnlineSession::hashInterval, 1);
    guest->playedHash(OnlineSession::hashInterval, 2);
    ASSERT_TRUE(until([&] {
        return host->phase() == OnlineSession::Phase::Ended &&
               guest->phase() == OnlineSession::Phase::Ended;
    }));
    EXPECT_TRUE(host->endedByMismatch());
    EXPECT_NE(host->endMessage().find("went apart by pass 60"), std::string::npos)
        << host->endMessage();
    EXPECT_NE(guest->endMessage().find("went apart"), std::string::npos) << guest->endMessage();
}

TEST_F(TwoSessions, EqualHashesPlayOn) {
    bothPlaying();
    host->playedHash(OnlineSession::hashInterval, 5);
    guest->playedHash(OnlineSession::hashInterval, 5);
    for (int i = 0; i < 50; ++i) {
        host->poll();
        guest->poll();
    }
    EXPECT_EQ(host->phase(), OnlineSession::Phase::Playing);
    EXPECT_EQ(guest->phase(), OnlineSession::Phase::Playing);
}

// Anything but the game's own words from the peer is dropped with one line,
// and the game goes on.
TEST_F(TwoSessions, GarbageFromThePeerIsIgnored) {
    bothPlaying();
    std::string error;
    const std::string address = host->hostAddress();
    testing::internal::CaptureStderr();
    auto stranger = NetLink::join(
        "127.0.0.1", static_cast<std::uint16_t>(std::stoi(address.substr(address.rfind(':') + 1))),
        error);
    ASSERT_TRUE(stranger) << error;
    for (int i = 0; i < 100; ++i) {
        stranger->poll(5);
        const std::uint8_t junk[] = {6, 0xFF, 0xFF, 0xFF, 0xFF, 99};
        stranger->send(NetChannel::Unreliable, junk);
        host->poll();
        guest->poll();
    }
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(host->phase(), OnlineSession::Phase::Playing) << "a stranger changes nothing";
    EXPECT_FALSE(stranger->hasPeer()) << "the host, which has its guest, turns it away";
}

}  // namespace
