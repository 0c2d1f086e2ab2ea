#include "ui/pause_screen.h"

#include <array>

#include "game/key_bindings.h"
#include "platform/d3d9/device.h"
#include "ui/key_labels.h"
#include "ui/overlay_textures.h"
#include "ui/screen_quad.h"

PauseScreen::PauseScreen(Device* device, std::uint16_t width, std::uint16_t height)
    : device_(device),
      width_(width),
      height_(height),
      title_(device, width, height, 48),
      lines_(device, width, height, 24) {
    if (device_ == nullptr) {
        return;
    }
    const std::array<ScreenQuad, 1> shade = {
        {{{0.0f, 0.0f, float(width), float(height)}, 0xA0000000}}};
    shade_ = createQuadBuffer(*device_, shade);
}

PauseScreen::~PauseScreen() = default;

void PauseScreen::draw(const KeyBindings& keys) {
    if (device_ == nullptr) {
        return;
    }
    device_->beginScene();
    device_->setRenderState(RenderState::SrcBlend, blend::SrcAlpha);
    device_->setRenderState(RenderState::DestBlend, blend::InvSrcAlpha);
    device_->setRenderState(RenderState::AlphaBlendEnable, 1);
    bindQuadBuffer(*device_, shade_.get());
    bindOverlayTexture(*device_, nullptr);
    drawScreenQuad(*device_, 0);
    device_->setRenderState(RenderState::AlphaBlendEnable, 0);
    device_->endScene();
    const int middle = width_ / 2;
    const int top = height_ / 2 - 60;
    title_.writeCentred(middle, top, "Paused", ScreenText::heading);
    lines_.writeCentred(middle, top + 70, keyLabel(keys.pauseKey()) + " OR A PAD'S BACK GOES ON");
    lines_.writeCentred(middle, top + 100, "ESCAPE OR A PAD'S START ENDS THE GAME");
}
