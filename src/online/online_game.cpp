#include "online/online_game.h"

#include <filesystem>
#include <iostream>
#include <sstream>

#include "app/key_input.h"
#include "app/program_objects.h"
#include "debug/debug_manager.h"
#include "debug/state_dump.h"
#include "game/fixed_step.h"
#include "game/game_world.h"
#include "game/local_controls.h"
#include "online/fingerprint.h"
#include "platform/files/game_files.h"
#include "platform/files/report.h"
#include "platform/net/net_link.h"
#include "render/d3d_font.h"
#include "ui/menu.h"

namespace {

// Brief stalls pass unseen; a longer one shows the waiting picture.
constexpr std::uint32_t showWaitAfterMs = 300;

}  // namespace

std::unique_ptr<OnlineGame> startOnlineGame(OnlineOptions options, const std::string& logPath,
                                            std::string& error) {
    options.build = buildIdentity();
    options.dataHash = gameDataHash(gameRoots());
    std::unique_ptr<OnlineSession> session = OnlineSession::start(options, error);
    if (!session) {
        return nullptr;
    }
    const std::string folder = std::filesystem::path(logPath).parent_path().string();
    return std::make_unique<OnlineGame>(std::move(session), folder.empty() ? "." : folder);
}

PlayerCommand localCaptainCommand(const KeyBindings& keys, KeyPresses& presses) {
    const PassCommand both = readLocalCommand(keys, presses);
    PlayerCommand captain;
    captain.keys = static_cast<std::uint16_t>(both.players[0].keys | both.players[1].keys);
    const PlayerCommand& pad = both.players[0].padConnected ? both.players[0] : both.players[1];
    captain.padConnected = pad.padConnected;
    captain.padButtons = pad.padButtons;
    captain.padLeftTrigger = pad.padLeftTrigger;
    captain.padStickX = pad.padStickX;
    return captain;
}

std::string gameDump(GameWorld& world, std::uint32_t passes, bool quitByWorld, bool withConsole) {
    DumpSource source;
    source.clock = static_cast<double>(fixedStepTicks(passes)) /
                   static_cast<double>(GameClock::ticksPerSecond);
    source.pass = passes;
    source.ended = quitByWorld;
    source.inGame = true;
    source.world = &world;
    source.withConsole = withConsole;
    return stateDumpJson(source);
}

OnlineGame::OnlineGame(std::unique_ptr<OnlineSession> session, std::string leaveIn)
    : session_(std::move(session)), leaveIn_(std::move(leaveIn)), presses_(keyPressCount) {}

OnlineGame::~OnlineGame() = default;

void OnlineGame::frontEndPass(Menu& menu) {
    const bool onStartScreen = session_->phase() == OnlineSession::Phase::StartScreen;
    if (onStartScreen) {
        menu.playOnline(session_->localPlayer());
        if (menu.isLocalCaptainReady()) {
            session_->setLocalReady();
        }
    }
    session_->poll();
    if (session_->phase() == OnlineSession::Phase::StartScreen && !delayTold_) {
        delayTold_ = true;
        tell("online: input delay " + std::to_string(session_->delay()) + " passes (round trip " +
             std::to_string(session_->roundTripMs()) + " ms)");
    }
    // Only once this captain's own word is out, so both machines begin their
    // game a pass after their own captain's readiness, whoever was first.
    if (session_->phase() == OnlineSession::Phase::StartScreen && session_->isLocalReady() &&
        session_->isRemoteReady()) {
        menu.setRemoteCaptainReady();
    }
}

void OnlineGame::gamePass(GameWorld& world, bool pause) {
    if (!record_) {
        record_ = std::make_unique<GameRecord>(session_->seed());
        session_->beginGame();
    }
    PlayerCommand local = localCaptainCommand(keys_, presses_);
    if (pause) {
        local.keys |= PauseKey;
    }
    session_->offerLocal(local);
    session_->poll();
    const std::uint32_t now = netMilliseconds();
    if (!session_->canPlay()) {
        if (!stalling_ && played_ > 0) {
            stalling_ = true;
            stallBeganMs_ = now;
        }
        return;
    }
    if (stalling_) {
        stalledMs_ += now - stallBeganMs_;
        stalling_ = false;
    }
    if (played_ == 0) {
        firstPlayedMs_ = now;
    }
    lastPlayedMs_ = now;
    const std::uint32_t pass = session_->nextPass();
    const PassCommand command = session_->play();
    record_->add(pass, command);
    world.update(fixedStepPass(pass, command));
    played_ = pass;
    if (pass % OnlineSession::hashInterval == 0) {
        session_->playedHash(pass, textHash(gameDump(world, pass, false, false)));
    }
}

std::string OnlineGame::statusText() const {
    const OnlineSession& s = *session_;
    switch (s.phase()) {
        case OnlineSession::Phase::Connecting:
            return s.isHost()
                       ? "Hosting a game at " + s.hostAddress() + ": waiting for the other captain"
                       : "Joining the game...";
        case OnlineSession::Phase::Joining:
            return "The other captain is here: checking the game...";
        case OnlineSession::Phase::StartScreen:
            return "Input delay " + std::to_string(s.delay()) + " passes (round trip " +
                   std::to_string(s.roundTripMs()) + " ms)";
        case OnlineSession::Phase::Playing:
            if (s.stalledMs() > showWaitAfterMs) {
                return "Waiting for the other captain... " + std::to_string(s.stalledMs() / 1000) +
                       " s";
            }
            return {};
        case OnlineSession::Phase::Ended:
            return s.endMessage();
    }
    return {};
}

bool OnlineGame::hasNewFrame() const {
    return played_ != drawnPasses_ || session_->stalledMs() > showWaitAfterMs;
}

void OnlineGame::draw(Device* device, std::uint16_t width, std::uint16_t height) {
    const std::string text = statusText();
    if (device == nullptr || text.empty()) {
        return;
    }
    if (!font_ || fontDevice_ != device) {
        font_ = std::make_unique<D3DFont>(device, width, height);
        font_->create("Times New Roman", 24);
        fontDevice_ = device;
    }
    font_->setPosition(20, static_cast<std::uint16_t>(height / 2));
    font_->setColour(255, 255, 255, 255);
    font_->text() << text.c_str();
    font_->print();
}

void OnlineGame::tell(const std::string& line) {
    std::cout << line << std::endl;
    DebugManager& log = debugLog();
    log.message() << line.c_str();
    log.endMessage();
}

void OnlineGame::leaveRecord(GameWorld* world, bool quitByWorld) {
    if (left_ || !record_ || world == nullptr) {
        return;
    }
    left_ = true;
    const double seconds = (lastPlayedMs_ - firstPlayedMs_) / 1000.0;
    std::ostringstream pace;
    pace.precision(3);
    pace << "online: " << played_ << " passes in " << seconds << " s ("
         << (seconds > 0.0 ? (played_ - 1) / seconds : 0.0) << " a second), waited "
         << stalledMs_ / 1000.0 << " s for the other machine ("
         << (seconds > 0.0 ? 100.0 * (stalledMs_ / 1000.0) / seconds : 0.0) << " %)";
    tell(pace.str());
    const std::uint32_t passes = played_ + (quitByWorld ? 1 : 0);
    const std::filesystem::path base =
        std::filesystem::path(leaveIn_) / (session_->isHost() ? "online-host" : "online-guest");
    writeTextFile(base.string() + ".txt", record_->text(passes));
    writeTextFile(base.string() + ".json", gameDump(*world, passes, quitByWorld));
}
