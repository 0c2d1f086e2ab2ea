#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/key_presses.h"
#include "app/settings.h"
#include "platform/xinput/controller.h"

class Device;
class ScreenText;
class VertexBuffer;

enum class MenuScreen {
    Main,
    StartGame,
    Options,
    Credits,
    QuitConfirm,
    Controls,
    Resolution,
    VideoMode,
    HostGame,
    JoinGame,
    Sound,
    Keys
};

enum class MenuInput { None = 0, Up = 1, Down = 2, Select = 3, Back = 4, Left = 5, Right = 6 };

// What the player asked of the network on the menu's online screens.
enum class OnlineRequest { None, Host, Join, Cancel };

// "Main", "StartGame", ... as state dumps name the screens.
const char* menuScreenName(MenuScreen screen);

// Where the menu reads the keyboard and the controllers: the platform's by
// default, a test's own otherwise.
struct MenuInputSource {
    std::function<bool(int virtualKey)> keyDown;
    KeyPresses::PressCount keyPressCount;
    std::function<std::uint32_t(std::uint32_t index, ControllerState* state)> controller;

    static MenuInputSource platform();
};

// The front end before the game: eight screens of pictures with up to four
// items, driven by the keyboard or controller 0, until both players are ready
// or quitting is confirmed.
class Menu {
  public:
    // Without a device the menu works but draws nothing.
    explicit Menu(Device* device, MenuInputSource input = MenuInputSource::platform());
    ~Menu();
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    // Reads one input and lets the screen handle it. Until the key or button
    // that gave it is released, later updates do nothing: one action per
    // press, while the frames go on being drawn.
    void update();
    void draw();
    // What the current screen does with one input code; update's core.
    void handleInput(MenuInput code);

    bool isRunning() const { return running_; }
    bool wantsQuit() const { return quit_; }
    bool settingsChanged() const { return settingsChanged_; }
    // A resolution index outside the four offered writes only the flag.
    void getDisplayMode(std::uint16_t& width, std::uint16_t& height,
                        std::uint8_t& fullscreen) const;
    void release();

    using SettingsListener = std::function<void(const Settings&)>;
    // What the menu's choices start from: a saved display mode is taken as
    // if chosen, and the start screen's ready keys are the players' special
    // weapon keys. The listener hears every change the player makes.
    void useSettings(const Settings& settings, SettingsListener changed);
    const Settings& settings() const { return settings_; }
    // The room the screen has for a window: a larger size is offered in full
    // screen only, and a window chosen too large becomes the largest that
    // fits. Until told, every size fits.
    void setUsableScreen(int width, int height);

    MenuScreen screen() const;
    int selected() const { return selected_; }
    bool player1Ready() const { return player1Ready_; }
    bool player2Ready() const { return player2Ready_; }
    // On the Keys screen: the chosen cell waits for its key, and what the
    // last choice said.
    bool isWaitingForKey() const { return waitingForKey_; }
    const std::string& hint() const { return hint_; }

    // Beside the designed start, Left and Right reach "Host a game" and
    // "Join a game": their screens ask the application, once, to host, to
    // join the address typed, or to give up again.
    OnlineRequest takeOnlineRequest();
    const std::string& joinAddress() const { return joinAddress_; }
    // A line the online screens show: why joining failed, say.
    void setOnlineStatus(std::string text) { onlineStatus_ = std::move(text); }

    // An online game's start screen, entered once: this machine's captain
    // readies the one player it plays (0 or 1) with either player's ready
    // key or pad, and the other captain's readiness comes over the network.
    void playOnline(int localPlayer);
    bool isLocalCaptainReady() const;
    void setRemoteCaptainReady();
    // The online game ended before it began: back to the main screen, where
    // the status says why, and the start screen is both players' again.
    void leaveOnline();

    struct Screen;

  private:
    struct PolledInput {
        MenuInput code = MenuInput::None;
        bool fromController = false;
        int virtualKey = 0;
    };

    // Held now, or pressed and released since the last look.
    bool keyHit(int virtualKey);
    PolledInput pollInput();
    // Whatever gave the input no longer gives it, or gave it anew.
    bool released(const PolledInput& input);
    static const Screen& screenOf(MenuScreen id);
    void enter(MenuScreen id, int selected = 0);
    void wrapSelection(MenuInput code);
    bool fitsWindow(int resolution) const;
    // Whether the screen shows the item and Up and Down visit it.
    bool isOffered(int item) const;
    void keepWindowFitting();

    void mainInput(MenuInput code);
    void startGameInput(MenuInput code);
    void optionsInput(MenuInput code);
    void returnToMain(MenuInput code);
    void quitConfirmInput(MenuInput code);
    void controlsInput(MenuInput code);
    void resolutionInput(MenuInput code);
    void videoModeInput(MenuInput code);
    void chooseDisplay();
    void noteSettings();
    void soundInput(MenuInput code);
    void keysInput(MenuInput code);
    void chooseKeyCell();
    void takeChosenKey();
    void bindChosenKey(int virtualKey);

    void hostGameInput(MenuInput code);
    void joinGameInput(MenuInput code);
    void typeAddress();
    // The online screens' words, in the game's font over the pictures.
    void drawOnlineText(ScreenText& text);

    void drawScreen(Device& device);
    void drawPlayerPictures(Device& device);
    void drawVolumes(Device& device);
    void writeStartPrompts(ScreenText& text);
    void writeSoundHelp(ScreenText& text);
    void writeControlsScreen(ScreenText& text);
    void writeKeysScreen(ScreenText& text);

    static constexpr int optionsSoundItem = 3;
    static constexpr int optionsKeysItem = 4;

    const Screen* screen_;
    bool running_ = true;
    std::int8_t selected_ = 0;
    bool player1Ready_ = false;
    bool player2Ready_ = false;
    ControllerState padState_;
    int resolutionIndex_ = 0;
    bool fullscreen_ = true;
    int usableWidth_ = 0;  // 0: unknown
    int usableHeight_ = 0;
    bool settingsChanged_ = false;
    bool quit_ = false;
    int onlinePlayer_ = -1;
    OnlineRequest onlineRequest_ = OnlineRequest::None;
    std::string joinAddress_;
    std::string onlineStatus_;
    Device* device_;
    std::unique_ptr<VertexBuffer> vertexBuffer_;
    MenuInputSource input_;
    KeyPresses presses_;
    PolledInput held_;  // the input whose release the menu waits for
    Settings settings_;
    SettingsListener settingsListener_;
    std::unique_ptr<ScreenText> text_;
    bool waitingForKey_ = false;
    std::string hint_;
    int keysColumn_ = 0;  // the Keys screen's player, 0 or 1
};
