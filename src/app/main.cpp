#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/build_facts.h"
#include "app/command_line.h"
#include "app/game_folders.h"
#include "app/program_objects.h"
#include "app/settings_file.h"
#include "game/fixed_step.h"
#include "online/online_game.h"
#include "platform/files/report.h"
#include "platform/win32/clock.h"
#include "platform/win32/display.h"
#include "platform/win32/input_script_file.h"
#include "platform/win32/scripted_platform.h"
#include "platform/win32/window.h"
#include "render/screenshot.h"

namespace {

// A record named relative to where keelar was started, which it leaves.
std::string fromStartFolder(const std::string& path) {
    return path.empty() ? path : std::filesystem::absolute(path).string();
}

// Takes each screenshot asked for once its pass is on the screen: the frame
// drawn after that many passes of the game.
class PassShots : public PassObserver {
  public:
    PassShots(Application& application, std::vector<GameCommandLine::PassShot> shots)
        : application_(application), shots_(std::move(shots)) {}
    void framePresenting() override {
        const std::uint32_t played = application_.fixedStepPasses();
        std::erase_if(shots_, [&](const GameCommandLine::PassShot& shot) {
            if (shot.pass != played) {
                return false;
            }
            writeScreenshot(application_.device(), shot.path);
            return true;
        });
    }

  private:
    Application& application_;
    std::vector<GameCommandLine::PassShot> shots_;
};

int play(Application& application, const std::vector<GameCommandLine::PassShot>& shots) {
    PassShots observer(application, shots);
    application.setPassObserver(&observer);
    application.run();
    application.setPassObserver(nullptr);
    const int exitCode = application.exitCode();
    application.shutdown();
    return exitCode;
}

// Shows a record in the window at real speed: its script drives the game
// from the game's start, as keelar-run replays it.
int replay(const std::string& path, const std::vector<GameCommandLine::PassShot>& shots) {
    InputScript script;
    ScriptError error;
    if (!loadInputScript(path, script, error)) {
        reportFault(path, error.line > 0 ? error.message() : error.reason);
        return 1;
    }
    const ScriptOptions& options = script.options;
    enterScriptedMode(script, fixedStepSeconds, options.until.value_or(-1.0), true);
    Application application(MenuInputSource::platform(), Presenting::OnRetrace,
                            options.startInGame ? Opening::Game : Opening::Intro);
    application.setSeed(options.seed.value_or(1));
    application.setStartTime(static_cast<std::time_t>(options.startTime.value_or(calendarTime())));
    return play(application, shots);
}

}  // namespace

// The game's entry point. The display mode is chosen in the menu and kept
// with the player's other settings in the XDG config folder; the command
// line says which game folder to play, and whether to play online, record
// the game or show a record.
int main(int argc, char** argv) {
    GameCommandLine line = parseGameCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!line.error.empty()) {
        reportFault("keelar", line.error + " (see --help)");
        return 2;
    }
    if (line.help) {
        std::cout << gameUsage();
        return 0;
    }
    if (line.version) {
        std::cout << "keelar " << keelarVersion() << "\n";
        return 0;
    }
    if (line.dataDirectory && !checkGivenGameFolder(*line.dataDirectory)) {
        return 2;
    }
    setWindowAppId(keelarAppId());
    // A game nobody can see would run until it is killed.
    if (const std::string missing = missingDisplay(); !missing.empty()) {
        reportFault("keelar", "no display to open", missing);
        return 1;
    }
    line.recordPath = fromStartFolder(line.recordPath);
    line.replayPath = fromStartFolder(line.replayPath);
    for (GameCommandLine::PassShot& shot : line.passShots) {
        shot.path = fromStartFolder(shot.path);
    }
    const GameFolders folders = chooseGameFolders(folderFactsOfThisProcess(line.dataDirectory));
    if (!enterGameFolders(folders)) {
        return 1;
    }
    constructProgramObjects(folders.log);
    if (!line.replayPath.empty()) {
        return replay(line.replayPath, line.passShots);
    }
    std::unique_ptr<OnlineGame> online;
    if (line.hostPort || !line.joinAddress.empty()) {
        OnlineOptions options = onlineOptionsFor(line.hostPort, line.joinAddress);
        const std::time_t now = calendarTime();
        options.seed = GameSeed{static_cast<unsigned>(now), now};
        std::string error;
        online = startOnlineGame(options, folders.log, error);
        if (!online) {
            reportFault("keelar", error);
            return 1;
        }
        if (online->session().isHost()) {
            std::cout << "keelar: hosting a game at " << online->session().hostAddress()
                      << std::endl;
        }
    }
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    Application application(MenuInputSource::platform(), Presenting::OnRetrace, Opening::Intro,
                            userSettingsPath(configHome ? configHome : "", home ? home : ""));
    if (!line.recordPath.empty()) {
        application.recordTo(line.recordPath);
    }
    if (online) {
        application.playOnline(std::move(online));
    }
    return play(application, line.passShots);
}
