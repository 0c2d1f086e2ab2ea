#include "render/render_system.h"

RenderWindow::RenderWindow() = default;

RenderWindow::~RenderWindow() = default;

void RenderWindow::update() {
    present();
}

void RenderWindow::getMetrics(std::uint16_t& width, std::uint16_t& height, std::uint16_t& bits,
                              std::int16_t& x, std::int16_t& y) const {
    width = width_;
    height = height_;
    bits = bits_;
    x = x_;
    y = y_;
}

RenderSystem::~RenderSystem() {
    delete window_;
}

void RenderSystem::releaseWindow() {
    delete window_;
    window_ = nullptr;
    statesApplied_ = 0;
}

Font::Font(std::uint16_t screenWidth, std::uint16_t screenHeight)
    : screenWidth_(screenWidth), screenHeight_(screenHeight) {}

Font::~Font() = default;

void Font::setPosition(std::uint16_t x, std::uint16_t y) {
    x_ = x;
    y_ = y;
}

void Font::setColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha) {
    colour_[0] = red;
    colour_[1] = green;
    colour_[2] = blue;
    colour_[3] = alpha;
}

void Font::newLine() {
    y_ = static_cast<std::uint16_t>(y_ + lineHeight_);
    text_ = EngineString();
}
