// Two machines on this one: a host and a guest runner, each in a game folder
// of its own with the shipped stages, joined over the loopback or through a
// slow, lossy relay. A scripted runner waits for the other machine inside
// its pass, so each pass of its script is a pass of the game.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "scenario.h"

#if !defined(KEELAR_PILOT_PATH) || !defined(KEELAR_RELAY_PATH)
#error "the tests' build adds KEELAR_PILOT_PATH and KEELAR_RELAY_PATH to this target"
#endif

namespace {

namespace fs = std::filesystem;

void copyShippedStages(const GameFolder& folder) {
    const fs::path stages = fs::path(std::getenv("KEELAR_SOURCE_DIR")) / "data" / "World";
    for (const fs::directory_entry& stage : fs::directory_iterator(stages)) {
        fs::copy_file(stage.path(), fs::path(folder / "World") / stage.path().filename());
    }
}

// Waits, with a bound far beyond any sound run, until the program has printed
// the line's start; returns the rest of that line.
std::string awaitLine(const ChildProgram& program, const std::string& start) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(50);
    while (std::chrono::steady_clock::now() < giveUp) {
        std::istringstream out(program.outputSoFar());
        for (std::string line; std::getline(out, line);) {
            if (line.starts_with(start)) {
                return line.substr(start.size());
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ADD_FAILURE() << "never printed '" << start << "'";
    return "0";
}

std::string portOf(const std::string& address) {
    return address.substr(address.rfind(':') + 1);
}

bool isPlayer1Key(const std::string& name) {
    return name.size() == 1 || name == "ESCAPE";
}

// The first stage as the pilot plays it, both ships through the gate, recorded
// on the fixed step: each pass's keys, from the game's first pass.
const std::string& firstStageRecord() {
    static const std::string record = [] {
        GameFolder folder;
        copyShippedStages(folder);
        const ProcessResult pilot = runProgram(
            KEELAR_PILOT_PATH, {folder.path(), folder / "pilot.txt", "--stop-at", "stage2.map"},
            folder.path());
        EXPECT_EQ(pilot.exitCode, 0) << pilot.err;
        const ProcessResult single =
            runRunner({"pilot.txt", "--no-draw", "--record", "record.txt"}, folder.path());
        EXPECT_EQ(single.exitCode, 0) << single.err;
        EXPECT_EQ(folder.dump("record.json")["stage"].text, "stage2.map")
            << "the recorded game passes the gate on its own";
        return folder.read("record.txt");
    }();
    return record;
}

// One captain's half of the recorded game, as that captain's script: ready on
// the start screen at 0.5 s (the record's first passes hold the ready keys
// still), each key a delay before its pass (each side begins its game two
// passes after its captain's readiness), Escape at the end.
std::string captainScript(const std::string& record, int player, int delay) {
    const double offset = (32 - delay) / 60.0;
    std::ostringstream script;
    script << (player == 1 ? "0.50 key down U\n0.60 key up U\n"
                           : "0.50 key down NUMPAD3\n0.60 key up NUMPAD3\n");
    std::istringstream lines(record);
    double last = 0.0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        double time = 0.0;
        std::string event, action, name;
        if (!(words >> time >> event >> action >> name) || event != "key") {
            continue;
        }
        last = std::max(last, time);
        const bool readyKey = name == "U" || name == "NUMPAD3";
        if (isPlayer1Key(name) == (player == 1) && !(readyKey && time < 0.1)) {
            // The first delay passes are played on nothing: what fell in them
            // comes as soon as it can.
            char at[32];
            std::snprintf(at, sizeof at, "%.9f", std::max(time, (delay + 1) / 60.0) + offset);
            script << at << " key " << action << " " << name << "\n";
        }
    }
    if (player == 1) {
        script << last + offset + 1.0 << " key tap ESCAPE\n";
    }
    return script.str();
}

class OnlinePlay : public testing::Test {
  protected:
    void SetUp() override {
        copyShippedStages(host);
        copyShippedStages(guest);
    }

    // The host runner, once it says where it listens.
    std::unique_ptr<ChildProgram> startHost(const std::string& script,
                                            const std::vector<std::string>& args,
                                            std::string& port) {
        std::vector<std::string> all = {"--host", "0", "--no-draw"};
        all.insert(all.end(), args.begin(), args.end());
        auto program = startScript(host, script, all);
        port = portOf(awaitLine(*program, "hosting at "));
        return program;
    }

    // Both captains through the first stage; the guest joins at port.
    void playFirstStage(const std::string& joinPort, std::unique_ptr<ChildProgram> hostRun,
                        int delay) {
        // The captains' keys fall where they did in the recorded game only
        // for a delay the test knows.
        const std::string& record = firstStageRecord();
        const ProcessResult guestRun =
            runScript(guest, captainScript(record, 2, delay),
                      {"--join", "127.0.0.1:" + joinPort, "--no-draw", "--until", "120"});
        const ProcessResult hostEnd = hostRun->finish();
        ASSERT_EQ(hostEnd.exitCode, 0) << hostEnd.err;
        ASSERT_EQ(guestRun.exitCode, 0) << guestRun.err;

        const std::string hostDump = host.read("online-host.json");
        EXPECT_FALSE(hostDump.empty());
        EXPECT_EQ(hostDump, guest.read("online-guest.json")) << "both worlds end the same";
        EXPECT_EQ(host.read("online-host.txt"), guest.read("online-guest.txt"))
            << "both records hold the same game";
        const JsonValue end = host.dump("online-host.json");
        EXPECT_EQ(end["stage"].text, "stage2.map") << "through the first stage's gate";
        EXPECT_EQ(end["mode"].text, "ended") << "the host's Escape ends both";

        // Its record replays on one machine to the very same dump.
        const ProcessResult replay =
            runRunner({"online-host.txt", "--no-draw", "--dump", "replay.json"}, host.path());
        ASSERT_EQ(replay.exitCode, 0) << replay.err;
        EXPECT_EQ(host.read("replay.json"), hostDump);
    }

    GameFolder host;
    GameFolder guest;
};

TEST_F(OnlinePlay, TwoMachinesOnTheLoopbackPlayTheFirstStageInStep) {
    constexpr int delay = 2;
    std::string port;
    auto hostRun = startHost(captainScript(firstStageRecord(), 1, delay),
                             {"--delay", std::to_string(delay), "--until", "120"}, port);
    playFirstStage(port, std::move(hostRun), delay);
}

// 60 ms +- 20 ms each way and one datagram in twenty lost, both ways: the
// host chooses a delay for that round trip, and a short game of sailing,
// turning and firing ends the same on both machines.
TEST_F(OnlinePlay, ASlowLossyLinkStaysInStep) {
    std::string port;
    auto hostRun = startHost(
        "0.50 key down U\n0.60 key up U\n1 key down W\n2 key down A\n3 key up A\n"
        "3.5 key tap T\n4 key tap Y\n6 key up W\n8 key tap ESCAPE\n",
        {"--until", "60"}, port);
    ChildProgram relay(KEELAR_RELAY_PATH, {port, "60", "20", "5", "7"}, host.path());
    const std::string relayPort = awaitLine(relay, "relay at ");
    const ProcessResult guestRun =
        runScript(guest,
                  "0.50 key down NUMPAD3\n0.60 key up NUMPAD3\n1 key down UP\n2 key down RIGHT\n"
                  "4 key up RIGHT\n5 key tap NUMPAD1\n5.5 key tap NUMPAD2\n",
                  {"--join", "127.0.0.1:" + relayPort, "--no-draw", "--until", "60"});
    const ProcessResult hostEnd = hostRun->finish();
    relay.kill();
    relay.finish();
    ASSERT_EQ(hostEnd.exitCode, 0) << hostEnd.err;
    ASSERT_EQ(guestRun.exitCode, 0) << guestRun.err;
    EXPECT_NE(hostEnd.out.find("input delay "), std::string::npos);
    EXPECT_EQ(hostEnd.out.find("input delay 2 "), std::string::npos)
        << "a round trip of some 120 ms needs more than the least delay: " << hostEnd.out;
    const std::string hostDump = host.read("online-host.json");
    EXPECT_EQ(hostDump, guest.read("online-guest.json"));
    EXPECT_EQ(host.read("online-host.txt"), guest.read("online-guest.txt"));
    EXPECT_EQ(host.dump("online-host.json")["mode"].text, "ended");
    const ProcessResult replay =
        runRunner({"online-host.txt", "--no-draw", "--dump", "replay.json"}, host.path());
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    EXPECT_EQ(host.read("replay.json"), hostDump);
}

// Played as the game plays, each pass going on while it waits for the other
// machine, the two agree on a game that only the records can tell, and
// each record replays on one machine to the dump its game left.
TEST_F(OnlinePlay, AGameThatDoesNotWaitForThePeerReplaysToItsDump) {
    std::string port;
    auto hostRun = startHost(
        "0.50 key down U\n0.60 key up U\n1 key down W\n2 key down A\n3 key up A\n"
        "3.5 key tap T\n5 key tap ESCAPE\n",
        {"--until", "30", "--real-time"}, port);
    const ProcessResult guestRun = runScript(
        guest, "0.50 key down NUMPAD3\n0.60 key up NUMPAD3\n1 key down UP\n2 key tap NUMPAD1\n",
        {"--join", "127.0.0.1:" + port, "--no-draw", "--until", "30", "--real-time"});
    const ProcessResult hostEnd = hostRun->finish();
    ASSERT_EQ(hostEnd.exitCode, 0) << hostEnd.err;
    ASSERT_EQ(guestRun.exitCode, 0) << guestRun.err;
    EXPECT_EQ(host.read("online-host.json"), guest.read("online-guest.json"));
    for (const GameFolder* side : {&host, &guest}) {
        const std::string name = side == &host ? "online-host" : "online-guest";
        const ProcessResult replay =
            runRunner({name + ".txt", "--no-draw", "--dump", "replay.json"}, side->path());
        ASSERT_EQ(replay.exitCode, 0) << replay.err;
        EXPECT_EQ(side->read("replay.json"), side->read(name + ".json")) << name;
    }
}

// The guest's window losing the focus pauses both worlds in the same pass,
// and the host's pause key sets both going again: the two stay in step and
// the record replays, pause and all.
TEST_F(OnlinePlay, APauseOnOneMachineStopsBothWorlds) {
    std::string port;
    auto hostRun = startHost(
        "0.50 key down U\n0.60 key up U\n1 key down W\n3.5 key tap P\n5 key tap ESCAPE\n",
        {"--until", "30", "--dump-at", "3:paused.json", "--dump-at", "4:going.json"}, port);
    const ProcessResult guestRun = runScript(
        guest, "0.50 key down NUMPAD3\n0.60 key up NUMPAD3\n1 key down UP\n2 window deactivate\n",
        {"--join", "127.0.0.1:" + port, "--no-draw", "--until", "30", "--dump-at", "3:paused.json",
         "--dump-at", "4:going.json"});
    const ProcessResult hostEnd = hostRun->finish();
    ASSERT_EQ(hostEnd.exitCode, 0) << hostEnd.err;
    ASSERT_EQ(guestRun.exitCode, 0) << guestRun.err;
    for (const GameFolder* side : {&host, &guest}) {
        SCOPED_TRACE(side == &host ? "host" : "guest");
        EXPECT_TRUE(side->dump("paused.json")["paused"].boolean);
        EXPECT_FALSE(side->dump("going.json")["paused"].boolean);
    }
    const std::string hostDump = host.read("online-host.json");
    EXPECT_EQ(hostDump, guest.read("online-guest.json"));
    const ProcessResult replay =
        runRunner({"online-host.txt", "--no-draw", "--dump", "replay.json"}, host.path());
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    EXPECT_EQ(host.read("replay.json"), hostDump);
}

// The host chooses the input delay from the round trip it measures, and both
// sides show it; on the loopback the least there is.
TEST_F(OnlinePlay, TheHostChoosesTheDelayFromTheRoundTrip) {
    std::string port;
    auto hostRun =
        startHost("0.50 key down U\n0.60 key up U\n1 key tap ESCAPE\n", {"--until", "30"}, port);
    const ProcessResult guestRun =
        runScript(guest, "0.50 key down NUMPAD3\n0.60 key up NUMPAD3\n",
                  {"--join", "127.0.0.1:" + port, "--no-draw", "--until", "30"});
    const ProcessResult hostEnd = hostRun->finish();
    EXPECT_EQ(hostEnd.exitCode, 0) << hostEnd.err;
    EXPECT_EQ(guestRun.exitCode, 0) << guestRun.err;
    for (const ProcessResult* run : {&hostEnd, &guestRun}) {
        EXPECT_NE(run->out.find("input delay "), std::string::npos) << run->out;
    }
    EXPECT_EQ(host.read("online-host.json"), guest.read("online-guest.json"));
}

// A guest of another build or other game data is turned away at the door,
// with the reason on both sides.
TEST_F(OnlinePlay, AGuestOfAnotherBuildOrOtherDataIsRefused) {
    const fs::path otherBuild = fs::path(host.path()) / "other-keelar-run";
    fs::copy_file(KEELAR_RUN_PATH, otherBuild);
    fs::permissions(otherBuild, fs::perms::owner_exec, fs::perm_options::add);
    std::ofstream(otherBuild, std::ios::app | std::ios::binary) << "another build";

    const struct {
        const char* what;
        std::string program;
        bool otherData;
        const char* reason;
    } cases[] = {
        {"build", otherBuild.string(), false, "another build of the game"},
        {"data", KEELAR_RUN_PATH, true, "other data than this host's"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameFolder visitor;
        copyShippedStages(visitor);
        if (c.otherData) {
            visitor.write("World/stage1.map", visitor.read("World/stage1.map") + "\n");
        }
        std::string port;
        auto hostRun = startHost("", {"--until", "5"}, port);
        visitor.write("script.txt", "");
        const ProcessResult refused =
            runProgram(c.program,
                       {"script.txt", "--data", visitor.path(), "--no-draw", "--join",
                        "127.0.0.1:" + port, "--until", "5"},
                       visitor.path());
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_NE(refused.err.find("the host refused to play"), std::string::npos) << refused.err;
        EXPECT_NE(refused.err.find(c.reason), std::string::npos) << refused.err;
        EXPECT_FALSE(visitor.exists("online-guest.json")) << "no game was played";
        hostRun->kill();
        const ProcessResult hostEnd = hostRun->finish();
        EXPECT_NE(hostEnd.err.find("refused the guest"), std::string::npos) << hostEnd.err;
    }
}

// A guest gone mid-game (killed, as a crash or a pulled plug would) ends the
// host's game after ten quiet seconds: cleanly, exit 0, with a message, its
// log closed and its record left. How long it took is reported, not judged.
TEST_F(OnlinePlay, APeerKilledMidGameEndsTheOtherCleanly) {
    const std::string sail = "0.50 key down U\n0.60 key up U\n1 key down W\n";
    std::string port;
    auto hostRun = startHost(sail, {"--until", "100"}, port);
    auto guestRun =
        startScript(guest, "0.50 key down NUMPAD3\n0.60 key up NUMPAD3\n1 key down UP\n",
                    {"--join", "127.0.0.1:" + port, "--no-draw", "--until", "100", "--dump-at",
                     "3:underway.json"});
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(50);
    while (!guest.exists("underway.json") && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(guest.exists("underway.json")) << "the game got under way";
    guestRun->kill();
    const auto killed = std::chrono::steady_clock::now();
    guestRun->finish();
    const ProcessResult hostEnd = hostRun->finish();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - killed).count();
    RecordProperty("seconds_from_kill_to_end", std::to_string(seconds));
    std::cout << "the host ended " << seconds << " s after its guest was killed\n";

    EXPECT_EQ(hostEnd.exitCode, 0) << hostEnd.err;
    EXPECT_NE(hostEnd.err.find("no word from the other captain for 10 s"), std::string::npos)
        << hostEnd.err;
    EXPECT_NE(host.read("log.htm").find("</html>"), std::string::npos) << "the log is closed";
    const JsonValue end = host.dump("online-host.json");
    EXPECT_EQ(end["mode"].text, "game");
    EXPECT_GT(end["pass"].number, 100) << "it had played on before the silence";
}

}  // namespace
