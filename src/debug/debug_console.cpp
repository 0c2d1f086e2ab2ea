#include "debug/debug_console.h"

#include <algorithm>
#include <sstream>

#include "app/program_objects.h"
#include "debug/debug_manager.h"
#include "formats/input_codes.h"
#include "platform/d3d9/device.h"
#include "platform/win32/keyboard.h"
#include "render/d3d_font.h"
#include "ui/screen_quad.h"

namespace {
constexpr std::size_t maxInputLength = 38;
constexpr std::size_t maxHistoryLines = 11;
// Shared by every key: holding one repeats it once per interval.
constexpr float repeatInterval = 0.3f;
constexpr std::uint32_t panelColour = 0x77AAAAAA;
constexpr std::uint16_t lineSpacing = 20;

bool held(std::uint8_t state) {
    return (state & 0xF0) != 0;
}
}  // namespace

DebugConsole::DebugConsole(GameWorld* owner, std::uint16_t width, std::uint16_t height,
                           Device* device)
    : owner_(owner), top_(static_cast<std::uint16_t>(height / 2)), width_(width), height_(height) {
    if (!device) {
        return;
    }
    const ScreenQuad panel{{0.0f, static_cast<float>(top_), width_, height_}, panelColour};
    vertexBuffer_ = createQuadBuffer(*device, {&panel, 1});
    font_ = std::make_unique<D3DFont>(device, width, height);
    font_->create("Times New Roman", 24);
}

DebugConsole::~DebugConsole() = default;

void DebugConsole::update(float dt) {
    std::uint8_t keys[256] = {};
    keyboardState(keys);
    update(dt, keys);
}

void DebugConsole::update(float dt, const std::uint8_t keys[256]) {
    lastFrameTime_ = dt;
    repeatTimer_ += dt;
    editInput(keys);
    std::copy(keys, keys + 256, previousKeys_);
}

void DebugConsole::editInput(const std::uint8_t keys[256]) {
    const auto ready = [&](int code) {
        return held(keys[code]) && (!held(previousKeys_[code]) || repeatTimer_ > repeatInterval);
    };
    if (held(keys[key::Oem3])) {
        inputLine_.clear();
        return;
    }
    if (held(keys[key::Back]) && !inputLine_.empty() && ready(key::Back)) {
        repeatTimer_ = 0.0f;
        inputLine_.pop_back();
        return;
    }
    if (held(keys[key::Return]) && !inputLine_.empty()) {
        std::string line;
        line.swap(inputLine_);
        execute(line);
        return;
    }
    if (inputLine_.size() >= maxInputLength) {
        return;
    }
    // The key code is the character: no shift, so letters come out as capitals.
    for (int code = 0x20; code <= 0x7F; ++code) {
        if (ready(code)) {
            inputLine_.push_back(static_cast<char>(code));
            repeatTimer_ = 0.0f;
            return;
        }
    }
}

void DebugConsole::execute(const std::string& line) {
    addLine(line);
    if (line == "CLS") {
        history_.clear();
    } else if (line.starts_with("LOG ")) {
        DebugManager& log = debugLog();
        log.setClass("console");
        log.message() << "Console> " << line.substr(4);
        log.endMessage();
        log.setClass("");
    } else if (line == "FPS") {
        std::ostringstream text;
        text << "fps: " << 1.0f / lastFrameTime_;
        addLine(text.str());
    }
}

void DebugConsole::addLine(const std::string& text) {
    history_.push_front(text);
    if (history_.size() > maxHistoryLines) {
        history_.pop_back();
    }
}

void DebugConsole::draw(Device* device) {
    if (!device || !visible_) {
        return;
    }
    device->beginScene();
    device->setRenderState(RenderState::AlphaBlendEnable, 1);
    device->setRenderState(RenderState::SrcBlend, blend::SrcAlpha);
    device->setRenderState(RenderState::DestBlend, blend::InvSrcAlpha);
    device->setTexture(0, nullptr);
    bindQuadBuffer(*device, vertexBuffer_.get());
    drawScreenQuad(*device, 0);
    device->setRenderState(RenderState::AlphaBlendEnable, 0);
    device->endScene();

    if (!font_) {
        return;
    }
    auto y = static_cast<std::uint16_t>(static_cast<int>(height_) - lineSpacing);
    const auto x = static_cast<std::uint16_t>(left_ + 5);
    font_->setPosition(x, y);
    font_->setColour(255, 255, 255, 64);
    font_->text() << ">" << inputLine_.c_str();
    font_->print();
    for (const std::string& line : history_) {
        y = static_cast<std::uint16_t>(y - lineSpacing);
        font_->setPosition(x, y);
        font_->text() << line.c_str();
        font_->print();
    }
}

void DebugConsole::release() {
    vertexBuffer_.reset();
    font_.reset();
    history_.clear();
    std::string().swap(inputLine_);
}
