#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "app/display_modes.h"
#include "app/frame_timer.h"
#include "app/key_input.h"
#include "app/pass_observer.h"
#include "app/settings.h"
#include "game/local_controls.h"
#include "media/intro_video.h"
#include "platform/win32/messages.h"
#include "ui/menu.h"

class D3DRenderSystem;
class D3DRenderWindow;
class Device;
class GameRecord;
class GameWorld;
class PauseScreen;
class OnlineGame;
class RenderSystem;

// The middle half of a window of this size, in whole quarters.
VideoRectangle introRectangle(std::uint16_t width, std::uint16_t height);

// How the window presents its frames: on the retrace (paced to 60 a second
// where the driver has none), or at once, for timing the drawing alone.
enum class Presenting { OnRetrace, AtOnce };

// What the program opens with: the intro and the menu, or straight the game
// (a replay, which starts where its game started).
enum class Opening { Intro, Game };

// Owns everything at the top: the render system and its window, the display
// settings, the menu and the game world. The constructor returns once the
// intro has played.
class Application {
  public:
    // The settings are read from settingsFile and written back to it whenever
    // the player changes one; without a file the game starts from the
    // defaults and keeps nothing.
    // The window opens at windowSize when given (tools that measure at a size),
    // otherwise at the game's own start-up size.
    explicit Application(MenuInputSource menuInput = MenuInputSource::platform(),
                         Presenting presenting = Presenting::OnRetrace,
                         Opening opening = Opening::Intro, std::string settingsFile = {},
                         std::optional<DisplayMode> windowSize = std::nullopt);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Passes until quit is set; quit is tested only between passes.
    void run();
    // One pass: beginPass, renderFrame, updateFrame, endPass, each shown to
    // the observer, which may also skip the drawing.
    void runPass();
    // Null for none; it must outlive the passes it watches.
    void setPassObserver(PassObserver* observer) { observer_ = observer; }
    // Starts the frame timer and takes one message at most, setting quit on
    // the quit message.
    void beginPass();
    void renderFrame();
    void updateFrame();
    // The sound engine's work that closes every pass.
    void endPass();
    // Releases the menu, the game world and the render system; a second call
    // only unloads the (already unloaded) sound banks.
    void shutdown();

    // The seed of the game's random numbers; without one the game seeds them
    // with the calendar time it starts at.
    void setSeed(unsigned seed) { seed_ = seed; }
    // The calendar time the game counts as its start (a replay's); without
    // one, the time it starts at.
    void setStartTime(std::time_t time) { startTime_ = time; }
    // Plays the game on the fixed step and writes its record to the path,
    // and its last dump beside it, when it ends.
    void recordTo(const std::string& path);
    // Plays online: through the session's start screen, then in lockstep.
    void playOnline(std::unique_ptr<OnlineGame> online);
    OnlineGame* online() const { return online_.get(); }
    // The passes a game on the fixed step (online, recorded or replayed) has
    // played; 0 for the designed game.
    std::uint32_t fixedStepPasses() const;

    // The quit message's code, or 0 when the loop ended another way.
    int exitCode() const;

    bool isQuitSet() const { return quit_; }
    bool isInGame() const { return inGame_; }
    Menu* menu() const { return menu_.get(); }
    GameWorld* gameWorld() const { return gameWorld_.get(); }
    RenderSystem* renderSystem() const;
    D3DRenderWindow* window() const { return window_; }
    Device* device() const;
    bool isFullscreen() const { return fullscreen_ != 0; }
    std::uint16_t currentWidth() const { return width_[fullscreen_]; }
    std::uint16_t currentHeight() const { return height_[fullscreen_]; }
    float aspect() const { return aspect_; }
    // As read at the start and changed since.
    const Settings& settings() const { return settings_; }

  private:
    void initRendering();
    void initFrontEnd();
    void updateGame();
    void updateOnlineFrontEnd();
    void answerOnlineRequest();
    // The game's end, for an online or recorded game: what it leaves behind.
    void finishFixedStepGame();
    void playIntro();
    void createWindow(const char* title);
    void startGame();
    void changeDisplayMode();
    void runStep(PassStep step, void (Application::*run)());
    void releasing(const char* what);
    bool isMinimised() const;
    // The window lost the focus, or was minimised, since the last command,
    // while the game went on: that pauses it as the pause key would.
    bool focusLost();
    PassCommand localCommand();
    void readSettings();
    // Takes the settings the player changed: heard at once, and kept.
    void changeSettings(const Settings& settings);
    void applyVolumes();

    Message message_;
    std::unique_ptr<D3DRenderSystem> renderSystem_;
    D3DRenderWindow* window_ = nullptr;
    std::uint8_t fullscreen_ = 0;  // also the index into the sizes
    std::uint16_t width_[2] = {800, 800};
    std::uint16_t height_[2] = {600, 600};
    std::uint16_t colourDepth_ = 32;
    std::uint16_t fieldOfView_ = 45;
    float aspect_ = 0.0f;
    float nearPlane_ = 0.0f;
    bool quit_ = false;
    FrameTimer frameTimer_;
    // When the game world was last updated (or made), for its clock.
    std::int64_t lastUpdateNanoseconds_ = 0;
    KeyPresses localPresses_{keyPressCount};
    std::unique_ptr<Menu> menu_;
    std::unique_ptr<GameWorld> gameWorld_;
    bool inGame_ = false;
    MenuInputSource menuInput_;
    PassObserver* observer_ = nullptr;
    std::optional<unsigned> seed_;
    std::optional<std::time_t> startTime_;
    std::unique_ptr<OnlineGame> online_;
    std::string recordPath_;
    std::unique_ptr<GameRecord> record_;
    // Recorded and replayed games run on the fixed step, as online ones do.
    bool openedInGame_ = false;
    bool onlineFromMenu_ = false;
    std::uint32_t fixedStepPasses_ = 0;
    bool recordWritten_ = false;
    bool failed_ = false;
    std::string settingsFile_;
    Settings settings_;
    std::unique_ptr<PauseScreen> pauseScreen_;
    // The window had the focus at the last command.
    bool wasActive_ = true;
};
