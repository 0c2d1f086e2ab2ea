#include "ui/screen_text.h"

#include "render/d3d_font.h"

ScreenText::ScreenText(Device* device, std::uint16_t width, std::uint16_t height,
                       std::uint16_t size) {
    if (device == nullptr) {
        return;
    }
    font_ = std::make_unique<D3DFont>(device, width, height);
    font_->create("Times New Roman", size);
}

ScreenText::~ScreenText() = default;

void ScreenText::write(int x, int y, const std::string& text, Colour colour) {
    if (!font_) {
        return;
    }
    // A shadow keeps the words readable over a bright sky as over the panels.
    for (const int shadow : {2, 0}) {
        font_->setPosition(static_cast<std::uint16_t>(x + shadow),
                           static_cast<std::uint16_t>(y + shadow));
        if (shadow != 0) {
            font_->setColour(0, 0, 0, 200);
        } else {
            font_->setColour(colour.red, colour.green, colour.blue, 255);
        }
        font_->text() << text.c_str();
        font_->print();
    }
}

void ScreenText::writeCentred(int x, int y, const std::string& text, Colour colour) {
    if (!font_) {
        return;
    }
    write(x - font_->textWidth(text) / 2, y, text, colour);
}
