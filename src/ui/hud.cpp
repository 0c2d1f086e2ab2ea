#include "ui/hud.h"

#include <array>
#include <cmath>
#include <utility>

#include "entities/weapon.h"
#include "formats/asset_catalogue.h"
#include "game/tuning.h"
#include "platform/d3d9/device.h"
#include "render/d3d_font.h"
#include "render/texture_manager.h"
#include "ui/hud_marks.h"
#include "ui/overlay_textures.h"
#include "ui/screen_quad.h"

namespace {
// Quad indices in the vertex buffer; each left-hand quad is followed by its
// mirror image for player 2.
constexpr int weaponIconQuad = 0;
constexpr int skullQuad = 2;
constexpr int ramQuad = 4;
constexpr int keyQuad = 6;
constexpr int bottleQuad = 8;
constexpr int healthFillQuad = 10;
constexpr int staminaFillQuad = 12;
constexpr int winScreenQuad = 14;
constexpr int quadCount = 15;

// A sunk ship's countdown: centred on player 1's health bottle (mirrored for
// player 2), in a face small enough for two digits to fit the glass.
constexpr float countdownCentre = 107.0f;
constexpr std::uint16_t countdownTop = 221;
constexpr std::uint16_t countdownHeight = 30;
constexpr float countdownDigitWidth = 15.0f;

// Player 1's half: from its skull down to its pennant, where the HUD shows
// whatever the player holds (a weapon's icon above that is small and seldom).
constexpr ScreenRect leftHalf{18, 64, 210, 370};
// While something lies under a half it shows at this strength, easing there
// and back by this much a frame.
constexpr float coveredStrength = 0.5f;
constexpr float strengthStep = 1.0f / 12.0f;
constexpr std::uint8_t textColour[3] = {230, 202, 50};

constexpr float healthFillBottom = 311.0f;
constexpr float staminaFillBottom = 291.0f;
constexpr double fillHeight = 150.0;

std::array<ScreenQuad, quadCount> hudQuads(std::uint16_t width, std::uint16_t height) {
    struct LeftQuad {
        ScreenRect rect;
        std::uint32_t diffuse;
    };
    // Icons take their alpha from the texture, hence the transparent diffuse.
    constexpr std::array<LeftQuad, 7> leftQuads = {{
        {{30, 25, 94, 89}, 0x00FFFFFF},
        {{30, 70, 94, 134}, 0xFFFFFFFF},
        {{30, 120, 94, 184}, 0xFFFFFFFF},
        {{145, 245, 209, 309}, 0xFFFFFFFF},
        {{0, 70, 256, 326}, 0xFFFFFFFF},
        {{0, healthFillBottom - 150, 256, healthFillBottom}, 0xFFFF0000},
        {{0, staminaFillBottom - 150, 256, staminaFillBottom}, 0xFF00FF00},
    }};
    const float w = width;
    std::array<ScreenQuad, quadCount> quads{};
    for (std::size_t i = 0; i < leftQuads.size(); ++i) {
        quads[2 * i] = {leftQuads[i].rect, leftQuads[i].diffuse, false};
        quads[2 * i + 1] = {mirroredAcross(leftQuads[i].rect, w), leftQuads[i].diffuse, true};
    }
    quads[winScreenQuad] = {{0, 0, w - 1, static_cast<float>(height) - 1}, 0x00FFFFFF, false};
    return quads;
}

const char* weaponIcon(int weaponKind) {
    switch (weaponKind) {
        // The only cannon a special mount holds is the flaming one.
        case CannonKind:
            return assets::flamingCannonIcon;
        case ShotgunKind:
            return assets::shotgunIcon;
        case FlamethrowerKind:
            return assets::flamethrowerIcon;
        default:
            return nullptr;
    }
}

void setFillTop(ScreenVertex* vertices, int quad, float bottom, double level, double full) {
    const auto top = static_cast<float>(bottom - level / full * fillHeight);
    vertices[4 * quad].y = top;
    vertices[4 * quad + 1].y = top;
}

void setDiffuse(ScreenVertex* vertices, int quad, std::uint32_t argb) {
    for (int v = 0; v < 4; ++v) {
        vertices[4 * quad + v].diffuse = argb;
    }
}

std::uint8_t scaled(std::uint8_t alpha, float strength) {
    return static_cast<std::uint8_t>(static_cast<float>(alpha) * strength + 0.5f);
}

float easedTowards(float value, float target) {
    return value < target ? std::min(target, value + strengthStep)
                          : std::max(target, value - strengthStep);
}
}  // namespace

Hud::Hud(std::uint16_t width, std::uint16_t height, Device* device)
    : width_(width), height_(height), halves_{leftHalf, mirroredAcross(leftHalf, width)} {
    if (!device) {
        return;
    }
    const auto quads = hudQuads(width, height);
    for (std::size_t i = 0; i < quads.size(); ++i) {
        diffuse_[i] = quads[i].diffuse;
    }
    quads_.assign(quads.begin(), quads.end());
    vertexBuffer_ = createQuadBuffer(*device, quads);
    marks_ = std::make_unique<HudMarks>(*device);
    loadOverlayTextures(*device, assets::hudTextures);
    font_ = std::make_unique<D3DFont>(device, width, height);
    font_->create("Times New Roman", 48);
    countdownFont_ = std::make_unique<D3DFont>(device, width, height);
    countdownFont_->create("Times New Roman", countdownHeight);
}

Hud::~Hud() = default;

void Hud::release() {
    vertexBuffer_.reset();
    marks_.reset();
    font_.reset();
    countdownFont_.reset();
}

void Hud::draw(Device* device, Player* player1, Player* player2, const HudScene& scene) {
    if (!device || !player1 || !player2) {
        return;
    }
    draw(*device, hudStatusOf(*player1), hudStatusOf(*player2), scene);
}

// At full strength every quad shows as designed: the icons take their alpha
// from their textures (the strength modulates it), the fills are opaque.
void Hud::draw(Device& device, const HudPlayerStatus& player1, const HudPlayerStatus& player2,
               const HudScene& scene) {
    if (!vertexBuffer_) {
        return;
    }
    for (int half = 0; half < 2; ++half) {
        strength_[half] =
            easedTowards(strength_[half], scene.covered[half] ? coveredStrength : 1.0f);
    }
    weaponIcons_[0] = weaponIcon(player1.weaponKind);
    weaponIcons_[1] = weaponIcon(player2.weaponKind);
    writeFrame(player1, player2);

    device.beginScene();
    device.setRenderState(RenderState::AlphaBlendEnable, 1);
    marks_->drawPennants(device, width_, strength_);
    bindQuadBuffer(device, vertexBuffer_.get());
    device.setTextureStageState(0, TextureStageState::AlphaOp, textureOp::Modulate);
    drawIcons(device, player1, player2);
    device.setTextureStageState(0, TextureStageState::AlphaOp, textureOp::SelectTexture);

    device.setRenderState(RenderState::AlphaBlendEnable, 0);
    device.setRenderState(RenderState::AlphaRef, 1);
    device.setRenderState(RenderState::AlphaFunc, compare::GreaterEqual);
    device.setRenderState(RenderState::StencilEnable, 1);
    device.setRenderState(RenderState::StencilRef, 1);
    device.setRenderState(RenderState::StencilMask, 0xFFFFFFFF);
    device.setRenderState(RenderState::StencilWriteMask, 0xFFFFFFFF);
    device.setRenderState(RenderState::StencilZFail, stencilOp::Keep);
    device.setRenderState(RenderState::StencilFail, stencilOp::Keep);
    drawFill(device, assets::healthMask, healthFillQuad);
    drawFill(device, assets::staminaMask, staminaFillQuad);

    device.setRenderState(RenderState::StencilEnable, 0);
    device.setRenderState(RenderState::AlphaBlendEnable, 1);
    device.setTextureStageState(0, TextureStageState::AlphaOp, textureOp::Modulate);
    bindOverlayTexture(device, assets::bottleOutline);
    drawShown(device, bottleQuad);
    drawShown(device, bottleQuad + 1);
    device.setTextureStageState(0, TextureStageState::AlphaOp, textureOp::SelectTexture);
    device.endScene();
    device.setRenderState(RenderState::AlphaBlendEnable, 0);

    drawNumbers(player1, player2);
    drawWayMarks(device, scene);
    if (won_) {
        drawWinScreen(device);
    }
}

void Hud::writeFrame(const HudPlayerStatus& player1, const HudPlayerStatus& player2) {
    void* data = nullptr;
    if (vertexBuffer_->lock(0, 0, &data) != deviceOk) {
        return;
    }
    auto* vertices = static_cast<ScreenVertex*>(data);
    for (int quad = 0; quad < winScreenQuad; ++quad) {
        const int half = quad % 2;
        // A weapon's icon modulates its texture; with none to show it stays clear.
        std::uint8_t alpha = static_cast<std::uint8_t>(diffuse_[quad] >> 24);
        if (quad / 2 == weaponIconQuad / 2) {
            const char* icon = weaponIcons_[half];
            alpha = icon && TextureManager::instance().get(icon) ? 0xFF : 0x00;
        }
        setDiffuse(vertices, quad,
                   (diffuse_[quad] & 0x00FFFFFF) |
                       static_cast<std::uint32_t>(scaled(alpha, strength_[half])) << 24);
    }
    setFillTop(vertices, healthFillQuad, healthFillBottom, player1.health, tuning::fullHealth);
    setFillTop(vertices, healthFillQuad + 1, healthFillBottom, player2.health, tuning::fullHealth);
    setFillTop(vertices, staminaFillQuad, staminaFillBottom, player1.stamina, tuning::fullStamina);
    setFillTop(vertices, staminaFillQuad + 1, staminaFillBottom, player2.stamina,
               tuning::fullStamina);
    vertexBuffer_->unlock();
}

void Hud::drawIcons(Device& device, const HudPlayerStatus& player1,
                    const HudPlayerStatus& player2) {
    bindOverlayTexture(device, weaponIcons_[0]);
    drawShown(device, weaponIconQuad);
    bindOverlayTexture(device, weaponIcons_[1]);
    drawShown(device, weaponIconQuad + 1);

    bindOverlayTexture(device, assets::skullIcon);
    drawShown(device, skullQuad);
    drawShown(device, skullQuad + 1);

    bindOverlayTexture(device, assets::ramIcon);
    if (player1.hasRam) {
        drawShown(device, ramQuad);
    }
    if (player2.hasRam) {
        drawShown(device, ramQuad + 1);
    }

    bindOverlayTexture(device, assets::keyIcon);
    if (player1.hasKey) {
        drawShown(device, keyQuad);
    }
    if (player2.hasKey) {
        drawShown(device, keyQuad + 1);
    }
}

// The mask's opaque texels write stencil 1 and no colour; the fill then shows
// only where the stencil is 1, so it keeps the chamber's shape.
void Hud::drawFill(Device& device, const char* maskTexture, int firstFillQuad) {
    device.setRenderState(RenderState::ColorWriteEnable, 0);
    device.setRenderState(RenderState::AlphaTestEnable, 1);
    device.setRenderState(RenderState::StencilFunc, compare::Always);
    device.setRenderState(RenderState::StencilPass, stencilOp::Replace);
    bindOverlayTexture(device, maskTexture);
    // The fill and the stencil to clear lie within the chambers the mask shows.
    const ScissorRect chambers[2] = {shownArea(quads_[bottleQuad], device.texture(0)),
                                     shownArea(quads_[bottleQuad + 1], device.texture(0))};
    drawScreenQuad(device, bottleQuad, chambers[0]);
    drawScreenQuad(device, bottleQuad + 1, chambers[1]);

    device.setRenderState(RenderState::ColorWriteEnable, 0xF);
    device.setRenderState(RenderState::AlphaTestEnable, 0);
    device.setRenderState(RenderState::StencilFunc, compare::Equal);
    device.setRenderState(RenderState::StencilPass, stencilOp::Keep);
    bindOverlayTexture(device, nullptr);
    // Opaque at full strength; blended only to fade.
    device.setRenderState(RenderState::AlphaBlendEnable, 1);
    drawScreenQuad(device, firstFillQuad, chambers[0]);
    drawScreenQuad(device, firstFillQuad + 1, chambers[1]);
    device.setRenderState(RenderState::AlphaBlendEnable, 0);
    for (const ScissorRect& chamber : chambers) {
        clearStencilWithin(device, chamber);
    }
}

void Hud::drawNumbers(const HudPlayerStatus& player1, const HudPlayerStatus& player2) {
    if (!font_) {
        return;
    }
    const auto rightColumn = static_cast<std::uint16_t>(width_ - 140);
    const auto printNumber = [this](std::uint16_t x, std::uint16_t y, int value) {
        font_->setPosition(x, y);
        font_->text() << value;
        font_->print();
    };
    const auto colourFor = [this](int half) {
        font_->setColour(textColour[0], textColour[1], textColour[2], scaled(255, strength_[half]));
    };
    colourFor(0);
    printNumber(100, 80, player1.kills);
    colourFor(1);
    printNumber(rightColumn, 80, player2.kills);
    if (player1.weaponKind != 0) {
        colourFor(0);
        printNumber(100, 37, player1.ammo);
    }
    if (player2.weaponKind != 0) {
        colourFor(1);
        printNumber(rightColumn, 37, player2.ammo);
    }
    drawCountdown(player1.respawnSeconds, countdownCentre, strength_[0]);
    drawCountdown(player2.respawnSeconds, static_cast<float>(width_) - countdownCentre,
                  strength_[1]);
}

// The wait of a sunk ship in whole seconds, in its empty health bottle, over
// a shadow so that it reads against the sea showing through the glass.
void Hud::drawCountdown(float seconds, float centreX, float strength) {
    if (!countdownFont_ || !(seconds > 0.0f)) {
        return;
    }
    const int whole = static_cast<int>(std::ceil(seconds));
    const float digits = whole >= 10 ? 2.0f : 1.0f;
    const auto x = static_cast<std::uint16_t>(centreX - digits * countdownDigitWidth / 2);
    const std::uint8_t shadow[4] = {0, 0, 0, scaled(200, strength)};
    const std::uint8_t gold[4] = {textColour[0], textColour[1], textColour[2],
                                  scaled(255, strength)};
    for (const auto& [offset, colour] : {std::pair{2, shadow}, std::pair{0, gold}}) {
        countdownFont_->setColour(colour[0], colour[1], colour[2], colour[3]);
        countdownFont_->setPosition(static_cast<std::uint16_t>(x + offset),
                                    static_cast<std::uint16_t>(countdownTop + offset));
        countdownFont_->text() << whole;
        countdownFont_->print();
    }
}

// Untextured triangles of any winding, over everything but the win picture.
void Hud::drawWayMarks(Device& device, const HudScene& scene) {
    const std::uint32_t cullMode = device.renderState(RenderState::CullMode);
    device.beginScene();
    device.setRenderState(RenderState::AlphaBlendEnable, 1);
    device.setRenderState(RenderState::CullMode, cull::None);
    marks_->drawWayMarks(device, scene, halves_, width_, height_);
    device.setRenderState(RenderState::CullMode, cullMode);
    device.setRenderState(RenderState::AlphaBlendEnable, 0);
    device.endScene();
}

void Hud::drawShown(Device& device, int quad) {
    drawShownQuad(device, quad, quads_[quad]);
}

void Hud::drawWinScreen(Device& device) {
    device.beginScene();
    device.setRenderState(RenderState::AlphaBlendEnable, 1);
    bindQuadBuffer(device, vertexBuffer_.get());
    bindOverlayTexture(device, assets::winScreen);
    drawShown(device, winScreenQuad);
    device.endScene();
    device.setRenderState(RenderState::AlphaBlendEnable, 0);
}
