#include "app/application.h"

#include "app/program_objects.h"
#include "app/settings_file.h"
#include "debug/debug_manager.h"
#include "debug/state_dump.h"
#include "formats/asset_catalogue.h"
#include "game/fixed_step.h"
#include "game/game_world.h"
#include "game/local_controls.h"
#include "math/matrix4.h"
#include "media/intro_video.h"
#include "media/sound_engine.h"
#include "online/game_record.h"
#include "online/online_game.h"
#include "platform/files/report.h"
#include "platform/win32/clock.h"
#include "platform/win32/display.h"
#include "render/d3d_render_system.h"
#include "render/d3d_render_window.h"
#include "render/model_manager.h"
#include "render/texture_manager.h"
#include "ui/pause_screen.h"
#include "util/engine_string.h"

namespace {
constexpr float farPlane = 5000.0f;
}  // namespace

VideoRectangle introRectangle(std::uint16_t width, std::uint16_t height) {
    const int quarterWidth = width / 4;
    const int quarterHeight = height / 4;
    return {quarterWidth, quarterHeight, 3 * quarterWidth, 3 * quarterHeight};
}

Application::Application(MenuInputSource menuInput, Presenting presenting, Opening opening,
                         std::string settingsFile, std::optional<DisplayMode> windowSize)
    : menuInput_(std::move(menuInput)), settingsFile_(std::move(settingsFile)) {
    if (windowSize) {
        width_[fullscreen_] = windowSize->width;
        height_[fullscreen_] = windowSize->height;
    }
    readSettings();
    renderSystem_ = std::make_unique<D3DRenderSystem>();
    renderSystem_->setVsync(presenting == Presenting::OnRetrace ? 1 : 0);
    createWindow("Keelar v0.6b");
    if (opening == Opening::Game) {
        // No menu: the game starts at the first pass, once the seed is known.
        openedInGame_ = true;
        initRendering();
        soundEngine().loadBanks(assets::soundBanks);
        return;
    }
    playIntro();
}

void Application::readSettings() {
    if (!settingsFile_.empty()) {
        const SettingsRead read = readSettingsFile(settingsFile_);
        if (!read.fault.empty()) {
            reportFault(settingsFile_, read.fault);
        }
        settings_ = read.settings;
    }
    applyVolumes();
}

void Application::changeSettings(const Settings& settings) {
    settings_ = settings;
    applyVolumes();
    std::string reason;
    if (!settingsFile_.empty() && !writeSettingsFile(settingsFile_, settings_, reason)) {
        reportFault(settingsFile_, "the settings cannot be kept", reason);
    }
}

void Application::applyVolumes() {
    soundEngine().setMusicVolume(static_cast<float>(settings_.musicVolume) / volumeSteps);
    soundEngine().setEffectsVolume(static_cast<float>(settings_.effectsVolume) / volumeSteps);
}

Application::~Application() {
    shutdown();
}

RenderSystem* Application::renderSystem() const {
    return renderSystem_.get();
}

Device* Application::device() const {
    return window_ ? window_->getDevice().device : nullptr;
}

void Application::createWindow(const char* title) {
    window_ = renderSystem_->createWindow(EngineString(title), {.width = currentWidth(),
                                                                .height = currentHeight(),
                                                                .bits = colourDepth_,
                                                                .fullscreen = fullscreen_ != 0});
}

// The menu is built and its music started while the video plays.
void Application::playIntro() {
    const VideoRectangle rectangle = introRectangle(currentWidth(), currentHeight());
    IntroVideo& video = introVideo();
    if (window_ && video.init(window_->getWindowHandle(), rectangle)) {
        video.play(assets::introVideo);
    }
    initFrontEnd();
    video.waitForCompletion();
    video.shutdown();
}

void Application::initRendering() {
    renderSystem_->setClearDepth(1.0f);
    renderSystem_->setClearColour(0.0f, 0.0f, 0.0f, 1.0f);
    renderSystem_->setCullMode(CullCounterClockwise);
    renderSystem_->setFillMode(FillSolid);
    renderSystem_->setDepthFunction(DepthLessEqual);
    renderSystem_->setRenderFlag(DepthTest, 1);
    nearPlane_ = 100.0f;
    aspect_ = static_cast<float>(currentWidth()) / static_cast<float>(currentHeight());
}

void Application::initFrontEnd() {
    initRendering();
    if (window_) {
        centreCursorInWindow(window_->getWindowHandle());
    }
    inGame_ = false;
    menu_ = std::make_unique<Menu>(device(), menuInput_);
    menu_->useSettings(settings_, [this](const Settings& settings) { changeSettings(settings); });
    if (int width = 0, height = 0; usableScreenSize(width, height)) {
        menu_->setUsableScreen(width, height);
    }
    soundEngine().loadBanks(assets::soundBanks);
    soundEngine().playCue(GameCue::Menu);
}

void Application::run() {
    while (!quit_) {
        runPass();
    }
}

void Application::runPass() {
    runStep(PassStep::Messages, &Application::beginPass);
    // An online game waiting for the other machine keeps its last frame: the
    // world's models animate by the frame, and two machines must show the
    // same picture after the same passes, however long each waited.
    const bool waiting = inGame_ && online_ && !online_->hasNewFrame();
    // Nobody sees a minimised window.
    if (!waiting && !isMinimised() && (observer_ == nullptr || observer_->wantsDraw())) {
        runStep(PassStep::Draw, &Application::renderFrame);
    }
    runStep(PassStep::Update, &Application::updateFrame);
    runStep(PassStep::Sound, &Application::endPass);
}

void Application::runStep(PassStep step, void (Application::*run)()) {
    if (observer_ != nullptr) {
        observer_->stepStarting(step);
    }
    (this->*run)();
    if (observer_ != nullptr) {
        observer_->stepDone(step);
    }
}

void Application::beginPass() {
    // A minimised game sleeps until something happens, before the frame's
    // time begins: for a tenth of a second at most, or for a pass online,
    // where the other machine must not wait for this one.
    if (isMinimised()) {
        waitForEvents(online_ ? static_cast<int>(fixedStepSeconds * 1000.0) : 100);
    }
    frameTimer_.start();
    if (peekMessage(message_)) {
        if (message_.message == msg::Quit) {
            quit_ = true;
        }
        translateMessage(message_);
        dispatchMessage(message_);
    }
}

void Application::endPass() {
    soundEngine().doWork();
}

void Application::renderFrame() {
    if (!window_) {
        return;
    }
    window_->clear();
    Matrix4 projection;
    projection.setZero();
    renderSystem_->makeProjection(projection, fieldOfView_, aspect_, nearPlane_, farPlane);
    renderSystem_->setProjection(projection);
    if (inGame_) {
        gameWorld_->draw();
        if (gameWorld_->isPaused() && pauseScreen_) {
            pauseScreen_->draw(settings_.keys);
        }
    } else if (menu_) {
        menu_->draw();
    }
    if (online_) {
        online_->draw(device(), currentWidth(), currentHeight());
        online_->frameDrawn();
    }
    if (observer_ != nullptr) {
        observer_->framePresenting();
    }
    window_->present();
}

void Application::updateFrame() {
    if (!inGame_ && !menu_) {
        // Opened in the game: its first pass is this one.
        startGame();
    }
    if (inGame_) {
        updateGame();
        return;
    }
    if (online_) {
        updateOnlineFrontEnd();
        if (quit_) {
            return;
        }
    }
    if (menu_->isRunning()) {
        menu_->update();
        answerOnlineRequest();
    } else if (menu_->wantsQuit()) {
        quit_ = true;
    } else {
        startGame();
    }
}

bool Application::isMinimised() const {
    const auto* window = dynamic_cast<const D3DRenderWindow*>(window_);
    return window != nullptr && window->isMinimised();
}

bool Application::focusLost() {
    const bool active = window_ == nullptr || window_->isActive();
    const bool lost = wasActive_ && !active && !gameWorld_->isPaused();
    wasActive_ = active;
    return lost;
}

PassCommand Application::localCommand() {
    PassCommand command = readLocalCommand(settings_.keys, localPresses_);
    if (focusLost()) {
        command.players[0].keys |= PauseKey;
    }
    return command;
}

void Application::updateGame() {
    if (gameWorld_->isQuitRequested()) {
        quit_ = true;
        finishFixedStepGame();
        return;
    }
    if (online_) {
        online_->gamePass(*gameWorld_, focusLost());
        OnlineSession& session = online_->session();
        if (session.phase() == OnlineSession::Phase::Ended) {
            reportFault("online", session.endMessage());
            quit_ = true;
            finishFixedStepGame();
        }
        return;
    }
    if (openedInGame_ || record_) {
        const std::uint32_t pass = ++fixedStepPasses_;
        const PassCommand command = localCommand();
        if (record_) {
            record_->add(pass, command);
        }
        gameWorld_->update(fixedStepPass(pass, command));
        return;
    }
    const float dt = frameTimer_.elapsed();
    const std::int64_t now = frameTimer_.lastReadingNanoseconds();
    gameWorld_->update(PassInput{dt, now - lastUpdateNanoseconds_, localCommand()});
    lastUpdateNanoseconds_ = now;
}

void Application::updateOnlineFrontEnd() {
    online_->frontEndPass(*menu_);
    OnlineSession& session = online_->session();
    if (session.phase() != OnlineSession::Phase::Ended) {
        return;
    }
    reportFault("online", session.endMessage());
    if (onlineFromMenu_) {
        // Back to the menu's own screen, which says why.
        menu_->leaveOnline();
        menu_->setOnlineStatus(session.endMessage());
        online_.reset();
        return;
    }
    failed_ = true;
    quit_ = true;
}

std::uint32_t Application::fixedStepPasses() const {
    return online_ ? online_->passesPlayed() : fixedStepPasses_;
}

void Application::recordTo(const std::string& path) {
    recordPath_ = path;
}

void Application::playOnline(std::unique_ptr<OnlineGame> online) {
    online_ = std::move(online);
}

// What the menu's online screens ask for: a session of the game's own, on
// the default port or the address typed; what goes wrong is said there.
void Application::answerOnlineRequest() {
    const OnlineRequest request = menu_->takeOnlineRequest();
    if (request == OnlineRequest::None) {
        return;
    }
    online_.reset();
    onlineFromMenu_ = false;
    if (request == OnlineRequest::Cancel) {
        return;
    }
    OnlineOptions options;
    options.role = request == OnlineRequest::Host ? OnlineOptions::Host : OnlineOptions::Guest;
    if (request == OnlineRequest::Join &&
        (!parseHostAndPort(menu_->joinAddress(), options.hostName, options.port) ||
         options.hostName.empty() || options.port == 0)) {
        menu_->setOnlineStatus("'" + menu_->joinAddress() + "' is not an address and port");
        return;
    }
    const std::time_t now = calendarTime();
    options.seed = GameSeed{static_cast<unsigned>(now), now};
    std::string error;
    online_ = startOnlineGame(options, debugLog().path(), error);
    if (!online_) {
        menu_->setOnlineStatus(error);
        return;
    }
    onlineFromMenu_ = true;
}

void Application::finishFixedStepGame() {
    const bool quitByWorld = gameWorld_ && gameWorld_->isQuitRequested();
    if (online_) {
        online_->leaveRecord(gameWorld_.get(), quitByWorld);
    }
    if (!record_ || recordWritten_) {
        return;
    }
    recordWritten_ = true;
    const std::uint32_t passes = fixedStepPasses_ + (quitByWorld ? 1 : 0);
    writeTextFile(recordPath_, record_->text(passes));
    writeTextFile(recordDumpPath(recordPath_), gameDump(*gameWorld_, passes, quitByWorld));
}

void Application::startGame() {
    if (menu_ && menu_->settingsChanged()) {
        changeDisplayMode();
    }
    if (online_) {
        online_->setKeyBindings(settings_.keys);
    }
    soundEngine().stopCue(GameCue::Menu);
    inGame_ = true;
    soundEngine().playCue(GameCue::Game);
    if (!gameWorld_) {
        const std::time_t now = startTime_.value_or(calendarTime());
        const GameSeed seed = online_ ? online_->session().seed()
                                      : GameSeed{seed_.value_or(static_cast<unsigned>(now)), now};
        if (!recordPath_.empty()) {
            record_ = std::make_unique<GameRecord>(seed);
        }
        frameTimer_.elapsed();
        lastUpdateNanoseconds_ = frameTimer_.lastReadingNanoseconds();
        gameWorld_ = std::make_unique<GameWorld>(renderSystem_.get(), currentWidth(),
                                                 currentHeight(), device(), seed);
        pauseScreen_ = std::make_unique<PauseScreen>(device(), currentWidth(), currentHeight());
        wasActive_ = window_ == nullptr || window_->isActive();
    }
}

// The managers drop their resources before the old device goes, and get the
// new device once the window is back.
void Application::changeDisplayMode() {
    std::uint16_t width = currentWidth();
    std::uint16_t height = currentHeight();
    std::uint8_t fullscreen = fullscreen_;
    menu_->getDisplayMode(width, height, fullscreen);
    fullscreen_ = fullscreen ? 1 : 0;
    width_[fullscreen_] = width;
    height_[fullscreen_] = height;

    menu_->release();
    menu_.reset();
    ModelManager::instance().releaseAll();
    TextureManager::instance().releaseAll();
    renderSystem_->releaseWindow();
    createWindow("Keelar");
    aspect_ = static_cast<float>(currentWidth()) / static_cast<float>(currentHeight());
    // Never updated or drawn: it only lives on until shutdown.
    menu_ = std::make_unique<Menu>(device(), menuInput_);
    ModelManager::instance().setDevice(device());
    TextureManager::instance().setDevice(device());
}

void Application::shutdown() {
    if (gameWorld_) {
        finishFixedStepGame();
    }
    // Says goodbye to the other machine, with the last commands it needs.
    online_.reset();
    // The banks go first, so nothing they play outlives what it plays over.
    releasing("sound banks");
    soundEngine().unloadBanks();
    if (menu_) {
        releasing("menu");
        menu_->release();
        menu_.reset();
    }
    if (gameWorld_) {
        releasing("game world");
        gameWorld_->teardown();
        gameWorld_.reset();
    }
    pauseScreen_.reset();
    releasing("render system");
    renderSystem_.reset();
    window_ = nullptr;
}

void Application::releasing(const char* what) {
    if (observer_ != nullptr) {
        observer_->releasing(what);
    }
}

int Application::exitCode() const {
    if (failed_) {
        return 1;
    }
    return message_.message == msg::Quit ? static_cast<int>(message_.wParam) : 0;
}
