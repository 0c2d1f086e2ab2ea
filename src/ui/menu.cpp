#include "ui/menu.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>
#include <vector>

#include "app/display_modes.h"
#include "app/key_input.h"
#include "formats/asset_catalogue.h"
#include "formats/input_codes.h"
#include "game/tuning.h"
#include "platform/d3d9/device.h"
#include "ui/key_labels.h"
#include "ui/overlay_textures.h"
#include "ui/screen_quad.h"
#include "ui/screen_text.h"

namespace {
constexpr std::uint32_t quadDiffuse = 0x00FFFFFF;
// The menu runs in 800 by 600, so its layout is fixed pixels.
constexpr std::array<ScreenQuad, 19> designQuads = {{
    {{0, 0, 799, 599}, quadDiffuse},      // background
    {{240, 352, 560, 427}, quadDiffuse},  // title
    {{322, 447, 482, 485}, quadDiffuse},  // main: start game
    {{322, 476, 482, 514}, quadDiffuse},  // main: options
    {{361, 534, 441, 571}, quadDiffuse},  // main: quit
    {{0, 299, 319, 599}, quadDiffuse},    // player 1 picture
    {{480, 299, 799, 599}, quadDiffuse},  // player 2 picture
    {{322, 447, 482, 485}, quadDiffuse},  // options: view controls
    {{245, 476, 564, 514}, quadDiffuse},  // options: screen resolution
    {{322, 506, 482, 544}, quadDiffuse},  // options: video mode
    {{361, 447, 441, 485}, quadDiffuse},  // quit: no
    {{361, 476, 441, 514}, quadDiffuse},  // quit: yes
    {{322, 447, 482, 485}, quadDiffuse},  // 800x600
    {{322, 476, 482, 514}, quadDiffuse},  // 1024x768
    {{322, 506, 482, 544}, quadDiffuse},  // 1280x960
    {{322, 536, 482, 574}, quadDiffuse},  // 1280x1024
    {{322, 447, 482, 485}, quadDiffuse},  // full screen
    {{322, 476, 482, 514}, quadDiffuse},  // windowed
    {{322, 506, 482, 544}, quadDiffuse},  // main: credits
}};
// After the design's quads: Options' Sound and Keys, the Sound screen's
// items, then its volume steps, each row lit and unlit.
constexpr int optionsSoundQuad = 19;
constexpr int optionsKeysQuad = 20;
constexpr int musicQuad = 21;
constexpr int effectsQuad = 22;
constexpr int firstVolumeQuad = 23;
constexpr std::uint32_t litStep = 0xFFFFD250;
constexpr std::uint32_t unlitStep = 0x90303030;

int volumeStepQuad(int row, int step, bool lit) {
    return firstVolumeQuad + (2 * row + (lit ? 0 : 1)) * volumeSteps + step;
}

const std::vector<ScreenQuad>& menuQuads() {
    static const std::vector<ScreenQuad> quads = [] {
        std::vector<ScreenQuad> all(designQuads.begin(), designQuads.end());
        all.push_back({{322, 536, 482, 574}, quadDiffuse});
        all.push_back({{322, 562, 482, 599}, quadDiffuse});
        all.push_back({{230, 447, 390, 485}, quadDiffuse});
        all.push_back({{230, 476, 390, 514}, quadDiffuse});
        for (int row = 0; row < 2; ++row) {
            for (const std::uint32_t colour : {litStep, unlitStep}) {
                for (int step = 0; step < volumeSteps; ++step) {
                    const float left = 410.0f + 16.0f * static_cast<float>(step);
                    const float top = 456.0f + 29.0f * static_cast<float>(row);
                    all.push_back({{left, top, left + 12.0f, top + 20.0f}, colour});
                }
            }
        }
        return all;
    }();
    return quads;
}

constexpr int backgroundQuad = 0;
// The online items beside the start, after the main screen's own four.
constexpr int hostItem = 4;
constexpr int joinItem = 5;
constexpr std::size_t maxAddressLength = 60;
constexpr int titleQuad = 1;
constexpr int player1Quad = 5;
constexpr int player2Quad = 6;

struct MenuItem {
    int quad;
    const char* normal;
    const char* highlighted;
};

constexpr std::array<MenuItem, 4> mainItems = {{{2, "start_game.dds", "start_gameb.dds"},
                                                {3, "options.dds", "optionsb.dds"},
                                                {18, "credits.dds", "creditsb.dds"},
                                                {4, "quit.dds", "quitb.dds"}}};
constexpr std::array<MenuItem, 5> optionsItems = {{{7, "view_controls.dds", "view_controlsb.dds"},
                                                   {8, "screenres.dds", "screenresb.dds"},
                                                   {9, "video_mode.dds", "video_modeb.dds"},
                                                   {optionsSoundQuad, "sound.dds", "soundb.dds"},
                                                   {optionsKeysQuad, "keys.dds", "keysb.dds"}}};
constexpr std::array<MenuItem, 2> soundItems = {
    {{musicQuad, "music.dds", "musicb.dds"}, {effectsQuad, "effects.dds", "effectsb.dds"}}};
constexpr std::array<MenuItem, 2> quitItems = {
    {{10, "no.dds", "nob.dds"}, {11, "yes.dds", "yesb.dds"}}};
constexpr std::array<MenuItem, 4> resolutionItems = {{{12, "800x600.dds", "800x600b.dds"},
                                                      {13, "1024x768.dds", "1024x768b.dds"},
                                                      {14, "1280x960.dds", "1280x960b.dds"},
                                                      {15, "1280x1024.dds", "1280x1024b.dds"}}};
constexpr std::array<MenuItem, 2> videoModeItems = {
    {{16, "fullscreen.dds", "fullscreenb.dds"}, {17, "windowed.dds", "windowedb.dds"}}};

float stickSteps(std::int16_t axis) {
    return static_cast<float>(axis / tuning::padStickStep);
}

// Whether the controller still gives the code: the release wait's test.
bool controllerGives(const ControllerState& state, MenuInput code) {
    switch (code) {
        case MenuInput::Up:
            return stickSteps(state.gamepad.thumbLY) > tuning::stickDeadZone;
        case MenuInput::Down:
            return stickSteps(state.gamepad.thumbLY) < -tuning::stickDeadZone;
        case MenuInput::Left:
            return stickSteps(state.gamepad.thumbLX) < -tuning::stickDeadZone;
        case MenuInput::Right:
            return stickSteps(state.gamepad.thumbLX) > tuning::stickDeadZone;
        case MenuInput::Select:
            return (state.gamepad.buttons & gamepad::A) != 0;
        case MenuInput::Back:
            return (state.gamepad.buttons & gamepad::B) != 0;
        case MenuInput::None:
            break;
    }
    return false;
}

MenuInput controllerInput(const ControllerState& state) {
    for (MenuInput code : {MenuInput::Up, MenuInput::Down, MenuInput::Select, MenuInput::Back,
                           MenuInput::Left, MenuInput::Right}) {
        if (controllerGives(state, code)) {
            return code;
        }
    }
    return MenuInput::None;
}
}  // namespace

// The current screen: what it draws and how it takes input, swapped together.
struct Menu::Screen {
    MenuScreen id;
    const char* background;
    // Shown instead of the background while the selection is not 0.
    const char* alternateBackground;
    const char* title;
    std::span<const MenuItem> items;
    void (Menu::*input)(MenuInput);
    void (Menu::*drawExtras)(Device&);
    // The words the game's font writes over the pictures.
    void (Menu::*writeWords)(ScreenText&) = nullptr;
};

const char* menuScreenName(MenuScreen screen) {
    constexpr std::array<const char*, 12> names = {
        "Main",       "StartGame", "Options",  "Credits",  "QuitConfirm", "Controls",
        "Resolution", "VideoMode", "HostGame", "JoinGame", "Sound",       "Keys"};
    return names[static_cast<std::size_t>(screen)];
}

MenuInputSource MenuInputSource::platform() {
    return {isKeyDown, ::keyPressCount, controllerState};
}

const Menu::Screen& Menu::screenOf(MenuScreen id) {
    using M = MenuScreen;
    static const std::array<Screen, 12> screens = {{
        {M::Main, "menu_back.jpg", nullptr, "main_menu_tit.dds", mainItems, &Menu::mainInput,
         nullptr},
        {M::StartGame,
         "menu2_back.jpg",
         nullptr,
         "start_game_tit.dds",
         {},
         &Menu::startGameInput,
         &Menu::drawPlayerPictures,
         &Menu::writeStartPrompts},
        {M::Options, "menu_back.jpg", nullptr, "options_tit.dds", optionsItems, &Menu::optionsInput,
         nullptr},
        {M::Credits,
         "credits_back.jpg",
         nullptr,
         "credits_tit.dds",
         {},
         &Menu::returnToMain,
         nullptr},
        {M::QuitConfirm, "menu_back.jpg", nullptr, "quit_tit.dds", quitItems,
         &Menu::quitConfirmInput, nullptr},
        {M::Controls,
         "control_back.jpg",
         "xboxcontrol_back.jpg",
         "controls_tit.dds",
         {},
         &Menu::controlsInput,
         nullptr,
         &Menu::writeControlsScreen},
        {M::Resolution, "menu_back.jpg", nullptr, "resolution_tit.dds", resolutionItems,
         &Menu::resolutionInput, nullptr},
        {M::VideoMode, "menu_back.jpg", nullptr, "videomode_tit.dds", videoModeItems,
         &Menu::videoModeInput, nullptr},
        {M::HostGame, "menu_back.jpg", nullptr, nullptr, {}, &Menu::hostGameInput, nullptr},
        {M::JoinGame, "menu_back.jpg", nullptr, nullptr, {}, &Menu::joinGameInput, nullptr},
        {M::Sound, "menu_back.jpg", nullptr, "sound_tit.dds", soundItems, &Menu::soundInput,
         &Menu::drawVolumes, &Menu::writeSoundHelp},
        {M::Keys,
         "keys_back.jpg",
         nullptr,
         "keys_tit.dds",
         {},
         &Menu::keysInput,
         nullptr,
         &Menu::writeKeysScreen},
    }};
    return screens[static_cast<std::size_t>(id)];
}

Menu::Menu(Device* device, MenuInputSource input)
    : screen_(&screenOf(MenuScreen::Main)),
      device_(device),
      input_(std::move(input)),
      presses_(input_.keyPressCount) {
    if (!device_) {
        return;
    }
    vertexBuffer_ = createQuadBuffer(*device_, menuQuads());
    loadOverlayTextures(*device_, assets::menuTextures);
    text_ = std::make_unique<ScreenText>(device_);
}

Menu::~Menu() = default;

MenuScreen Menu::screen() const {
    return screen_->id;
}

void Menu::release() {
    vertexBuffer_.reset();
    text_.reset();
}

void Menu::getDisplayMode(std::uint16_t& width, std::uint16_t& height,
                          std::uint8_t& fullscreen) const {
    if (resolutionIndex_ >= 0 && resolutionIndex_ < static_cast<int>(displayModes.size())) {
        width = displayModes[static_cast<std::size_t>(resolutionIndex_)].width;
        height = displayModes[static_cast<std::size_t>(resolutionIndex_)].height;
    }
    fullscreen = fullscreen_ ? 1 : 0;
}

void Menu::update() {
    if (held_.code != MenuInput::None) {
        if (!released(held_)) {
            return;
        }
        held_ = {};
    }
    if (waitingForKey_) {
        takeChosenKey();
        return;
    }
    const PolledInput input = pollInput();
    handleInput(input.code);
    held_ = input;
}

// Taken whether or not the key is still held, so that a press counts once.
bool Menu::keyHit(int virtualKey) {
    const bool pressed = presses_.take(virtualKey);
    return input_.keyDown(virtualKey) || pressed;
}

Menu::PolledInput Menu::pollInput() {
    padState_ = {};
    static constexpr std::array<std::pair<int, MenuInput>, 6> keys = {{
        {key::Up, MenuInput::Up},
        {key::Down, MenuInput::Down},
        {key::Return, MenuInput::Select},
        {key::Escape, MenuInput::Back},
        {key::Left, MenuInput::Left},
        {key::Right, MenuInput::Right},
    }};
    for (const auto& [virtualKey, code] : keys) {
        if (keyHit(virtualKey)) {
            return {code, false, virtualKey};
        }
    }
    if (input_.controller(0, &padState_) != ControllerOk) {
        return {};
    }
    return {controllerInput(padState_), true, 0};
}

// The very key or button that gave the code, whatever screen the code led
// to; a controller that goes away counts as released. A key pressed again
// since was released in between, however briefly.
bool Menu::released(const PolledInput& input) {
    if (!input.fromController) {
        return !input_.keyDown(input.virtualKey) || presses_.waiting(input.virtualKey);
    }
    ControllerState state;
    return input_.controller(0, &state) != ControllerOk || !controllerGives(state, input.code);
}

void Menu::handleInput(MenuInput code) {
    (this->*screen_->input)(code);
}

void Menu::enter(MenuScreen id, int selected) {
    // Keys pressed on the screen left behind mean nothing on the new one.
    presses_.takeAll();
    screen_ = &screenOf(id);
    selected_ = static_cast<std::int8_t>(selected);
}

void Menu::wrapSelection(MenuInput code) {
    const int last = static_cast<int>(screen_->items.size()) - 1;
    if (code != MenuInput::Up && code != MenuInput::Down) {
        return;
    }
    // The first item is always offered, so the walk ends.
    do {
        if (code == MenuInput::Up) {
            selected_ = static_cast<std::int8_t>(selected_ > 0 ? selected_ - 1 : last);
        } else {
            selected_ = static_cast<std::int8_t>(selected_ < last ? selected_ + 1 : 0);
        }
    } while (!isOffered(selected_));
}

// The smallest size is offered whatever the screen; an index that names no
// size is left alone.
bool Menu::fitsWindow(int resolution) const {
    if (resolution <= 0 || resolution >= static_cast<int>(displayModes.size()) ||
        usableWidth_ <= 0) {
        return true;
    }
    const DisplayMode& mode = displayModes[static_cast<std::size_t>(resolution)];
    return mode.width <= usableWidth_ && mode.height <= usableHeight_;
}

bool Menu::isOffered(int item) const {
    return screen_->id != MenuScreen::Resolution || fullscreen_ || fitsWindow(item);
}

void Menu::keepWindowFitting() {
    while (!fullscreen_ && resolutionIndex_ > 0 && !fitsWindow(resolutionIndex_)) {
        --resolutionIndex_;
    }
}

void Menu::setUsableScreen(int width, int height) {
    usableWidth_ = width;
    usableHeight_ = height;
    keepWindowFitting();
}

void Menu::mainInput(MenuInput code) {
    if (selected_ >= hostItem) {
        if (code == MenuInput::Select) {
            const bool hosting = selected_ == hostItem;
            enter(hosting ? MenuScreen::HostGame : MenuScreen::JoinGame);
            onlineRequest_ = hosting ? OnlineRequest::Host : OnlineRequest::None;
            onlineStatus_.clear();
            if (!hosting) {
                typeAddress();
            }
        } else if (code != MenuInput::None && code != MenuInput::Back) {
            selected_ = 0;
        }
        return;
    }
    if (selected_ == 0 && (code == MenuInput::Left || code == MenuInput::Right)) {
        selected_ = code == MenuInput::Left ? hostItem : joinItem;
        return;
    }
    wrapSelection(code);
    if (code != MenuInput::Select) {
        return;
    }
    constexpr std::array<MenuScreen, 4> targets = {MenuScreen::StartGame, MenuScreen::Options,
                                                   MenuScreen::Credits, MenuScreen::QuitConfirm};
    enter(targets[static_cast<std::size_t>(selected_)]);
}

void Menu::startGameInput(MenuInput code) {
    if (onlinePlayer_ < 0) {
        returnToMain(code);
    }
    // Readiness is polled every frame, whatever the code.
    ControllerState pad1;
    padState_ = {};
    const bool pad0Read = input_.controller(0, &padState_) == ControllerOk;
    const bool pad1Read = input_.controller(1, &pad1) == ControllerOk;
    const bool first = keyHit(settings_.keys.key(1, ShipAction::Special)) ||
                       (pad0Read && (padState_.gamepad.buttons & gamepad::A));
    const bool second = keyHit(settings_.keys.key(2, ShipAction::Special)) ||
                        (pad1Read && (pad1.gamepad.buttons & gamepad::A));
    if (onlinePlayer_ >= 0) {
        if (first || second) {
            (onlinePlayer_ == 0 ? player1Ready_ : player2Ready_) = true;
        }
    } else {
        player1Ready_ = player1Ready_ || first;
        player2Ready_ = player2Ready_ || second;
    }
    if (player1Ready_ && player2Ready_) {
        running_ = false;
    }
}

void Menu::playOnline(int localPlayer) {
    if (onlinePlayer_ < 0) {
        onlinePlayer_ = localPlayer;
        enter(MenuScreen::StartGame);
    }
}

bool Menu::isLocalCaptainReady() const {
    return onlinePlayer_ >= 0 && (onlinePlayer_ == 0 ? player1Ready_ : player2Ready_);
}

void Menu::setRemoteCaptainReady() {
    if (onlinePlayer_ >= 0) {
        (onlinePlayer_ == 0 ? player2Ready_ : player1Ready_) = true;
    }
}

OnlineRequest Menu::takeOnlineRequest() {
    return std::exchange(onlineRequest_, OnlineRequest::None);
}

void Menu::hostGameInput(MenuInput code) {
    if (code == MenuInput::Back) {
        onlineRequest_ = OnlineRequest::Cancel;
        enter(MenuScreen::Main, hostItem);
    }
}

void Menu::joinGameInput(MenuInput code) {
    if (code == MenuInput::Back) {
        onlineRequest_ = OnlineRequest::Cancel;
        enter(MenuScreen::Main, joinItem);
    } else if (code == MenuInput::Select && !joinAddress_.empty()) {
        onlineRequest_ = OnlineRequest::Join;
        onlineStatus_.clear();
    }
    typeAddress();
}

// Letters, digits and '.' (the keypad's too), ':' (the semicolon key) and '-',
// one for each press; Backspace takes the last back.
void Menu::typeAddress() {
    for (int code = 0; code < 256; ++code) {
        char typed = 0;
        if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z')) {
            typed = static_cast<char>(code >= 'A' ? code - 'A' + 'a' : code);
        } else if (code >= key::Numpad0 && code <= key::Numpad0 + 9) {
            typed = static_cast<char>('0' + code - key::Numpad0);
        } else if (code == key::Period || code == key::NumpadDecimal) {
            typed = '.';
        } else if (code == key::Semicolon || code == key::Minus) {
            typed = code == key::Semicolon ? ':' : '-';
        } else if (code != key::Back) {
            continue;
        }
        if (!presses_.take(code)) {
            continue;
        }
        if (code == key::Back) {
            if (!joinAddress_.empty()) {
                joinAddress_.pop_back();
            }
        } else if (joinAddress_.size() < maxAddressLength) {
            joinAddress_.push_back(typed);
        }
    }
}

void Menu::leaveOnline() {
    if (onlinePlayer_ >= 0) {
        onlinePlayer_ = -1;
        player1Ready_ = false;
        player2Ready_ = false;
        enter(MenuScreen::Main);
    }
}

void Menu::returnToMain(MenuInput code) {
    if (code == MenuInput::Back) {
        enter(MenuScreen::Main);
    }
}

void Menu::optionsInput(MenuInput code) {
    wrapSelection(code);
    if (code == MenuInput::Select) {
        // The choice made so far is highlighted, saved or not.
        if (selected_ == 1) {
            enter(MenuScreen::Resolution, resolutionIndex_);
        } else if (selected_ == 2) {
            enter(MenuScreen::VideoMode, fullscreen_ ? 0 : 1);
        } else if (selected_ == optionsSoundItem) {
            enter(MenuScreen::Sound);
        } else if (selected_ == optionsKeysItem) {
            keysColumn_ = 0;
            enter(MenuScreen::Keys);
        } else {
            enter(MenuScreen::Controls);
        }
    } else if (code == MenuInput::Back) {
        // Main highlights the item with the same index, or its last.
        enter(MenuScreen::Main, std::min<int>(selected_, mainItems.size() - 1));
    }
}

void Menu::quitConfirmInput(MenuInput code) {
    wrapSelection(code);
    if (code != MenuInput::Select) {
        return;
    }
    if (selected_ == 0) {
        enter(MenuScreen::Main);
    } else {
        running_ = false;
        quit_ = true;
    }
}

void Menu::controlsInput(MenuInput code) {
    if (code == MenuInput::Select) {
        selected_ = 1;
    } else if (code == MenuInput::Back) {
        enter(MenuScreen::Options);
    }
}

void Menu::resolutionInput(MenuInput code) {
    wrapSelection(code);
    if (code == MenuInput::Select) {
        resolutionIndex_ = selected_;
        chooseDisplay();
    } else if (code == MenuInput::Back) {
        enter(MenuScreen::Options);
    }
}

void Menu::videoModeInput(MenuInput code) {
    wrapSelection(code);
    if (code == MenuInput::Select) {
        fullscreen_ = selected_ == 0;
        keepWindowFitting();
        chooseDisplay();
    } else if (code == MenuInput::Back) {
        enter(MenuScreen::Options);
    }
}

void Menu::chooseDisplay() {
    settingsChanged_ = true;
    settings_.display = DisplayChoice{resolutionIndex_, fullscreen_};
    noteSettings();
    enter(MenuScreen::Options);
}

void Menu::useSettings(const Settings& settings, SettingsListener changed) {
    settings_ = settings;
    settingsListener_ = std::move(changed);
    if (settings.display) {
        resolutionIndex_ = settings.display->resolution;
        fullscreen_ = settings.display->fullscreen;
        keepWindowFitting();
        settingsChanged_ = true;
    }
}

void Menu::noteSettings() {
    if (settingsListener_) {
        settingsListener_(settings_);
    }
}

void Menu::soundInput(MenuInput code) {
    wrapSelection(code);
    if (code == MenuInput::Left || code == MenuInput::Right) {
        int& volume = selected_ == 0 ? settings_.musicVolume : settings_.effectsVolume;
        const int changed =
            std::clamp(volume + (code == MenuInput::Right ? 1 : -1), 0, volumeSteps);
        if (changed != volume) {
            volume = changed;
            noteSettings();
        }
    } else if (code == MenuInput::Back) {
        enter(MenuScreen::Options, optionsSoundItem);
    }
}

// Each volume as a row of steps, those up to it lit.
void Menu::drawVolumes(Device& device) {
    bindOverlayTexture(device, nullptr);
    for (int row = 0; row < 2; ++row) {
        const int volume = row == 0 ? settings_.musicVolume : settings_.effectsVolume;
        for (int step = 0; step < volumeSteps; ++step) {
            const int quad = volumeStepQuad(row, step, step < volume);
            drawScreenQuad(device, quad);
        }
    }
}

void Menu::writeSoundHelp(ScreenText& text) {
    text.writeCentred(400, 530, "LEFT AND RIGHT SET THE VOLUME");
}

// Which key gets each player ready, as the bindings say.
void Menu::writeStartPrompts(ScreenText& text) {
    const std::string first = keyLabel(settings_.keys.key(1, ShipAction::Special));
    const std::string second = keyLabel(settings_.keys.key(2, ShipAction::Special));
    if (onlinePlayer_ >= 0) {
        text.writeCentred(400, 200, "PRESS " + first + " OR " + second + " (OR A PAD'S A)");
    } else {
        text.writeCentred(400, 200, "PLAYER 1: PRESS " + first + " (OR PAD 1 A)");
        text.writeCentred(400, 230, "PLAYER 2: PRESS " + second + " (OR PAD 2 A)");
    }
    // Under each player's picture, where it shows READY! once ready.
    if (!player1Ready_ && onlinePlayer_ != 1) {
        text.writeCentred(120, 542,
                          "PRESS " + (onlinePlayer_ == 0 ? first + " OR " + second : first));
    }
    if (!player2Ready_ && onlinePlayer_ != 0) {
        text.writeCentred(680, 542,
                          "PRESS " + (onlinePlayer_ == 1 ? first + " OR " + second : second));
    }
}

void Menu::draw() {
    if (!device_) {
        return;
    }
    device_->setRenderState(RenderState::SrcBlend, blend::SrcAlpha);
    device_->setRenderState(RenderState::DestBlend, blend::InvSrcAlpha);
    device_->setRenderState(RenderState::AlphaBlendEnable, 1);
    drawScreen(*device_);
    device_->setRenderState(RenderState::AlphaBlendEnable, 0);
    if (!text_) {
        return;
    }
    if (screen_->writeWords != nullptr) {
        (this->*screen_->writeWords)(*text_);
    }
    drawOnlineText(*text_);
}

void Menu::drawOnlineText(ScreenText& text) {
    const auto write = [&text](const std::string& words, int x, int y, bool highlighted) {
        text.write(x, y, words, highlighted ? ScreenText::heading : ScreenText::plain);
    };
    switch (screen_->id) {
        case MenuScreen::Main:
            write("< HOST A GAME", 150, 452, selected_ == hostItem);
            write("JOIN A GAME >", 500, 452, selected_ == joinItem);
            break;
        case MenuScreen::HostGame:
            write("HOST A GAME", 320, 372, true);
            write("Escape goes back", 320, 560, false);
            break;
        case MenuScreen::JoinGame:
            write("JOIN A GAME", 320, 372, true);
            write("Type the host's address and port, then press Enter:", 150, 440, false);
            write("> " + joinAddress_ + "_", 150, 480, true);
            write("Escape goes back", 320, 560, false);
            break;
        default:
            return;
    }
    if (!onlineStatus_.empty()) {
        write(onlineStatus_, 20, 520, false);
    }
}

void Menu::drawScreen(Device& device) {
    device.beginScene();
    bindQuadBuffer(device, vertexBuffer_.get());
    const Screen& screen = *screen_;
    const bool alternate = screen.alternateBackground && selected_ != 0;
    bindOverlayTexture(device, alternate ? screen.alternateBackground : screen.background);
    drawShownQuad(device, backgroundQuad, menuQuads()[backgroundQuad]);
    if (screen.title != nullptr) {
        bindOverlayTexture(device, screen.title);
        drawShownQuad(device, titleQuad, menuQuads()[titleQuad]);
    }
    for (std::size_t i = 0; i < screen.items.size(); ++i) {
        if (!isOffered(static_cast<int>(i))) {
            continue;
        }
        const MenuItem& item = screen.items[i];
        const bool highlighted = static_cast<std::size_t>(selected_) == i;
        bindOverlayTexture(device, highlighted ? item.highlighted : item.normal);
        drawShownQuad(device, item.quad, menuQuads()[item.quad]);
    }
    if (screen.drawExtras) {
        (this->*screen.drawExtras)(device);
    }
    device.endScene();
}

void Menu::drawPlayerPictures(Device& device) {
    bindOverlayTexture(device, player1Ready_ ? "player1ready.dds" : "player1.dds");
    drawShownQuad(device, player1Quad, menuQuads()[player1Quad]);
    bindOverlayTexture(device, player2Ready_ ? "player2ready.dds" : "player2.dds");
    drawShownQuad(device, player2Quad, menuQuads()[player2Quad]);
}
