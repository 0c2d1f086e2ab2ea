// The limit of drawing on this machine: how fast the game's frames could come
// if each cost no more than the pixels it writes. The script is played as the
// game plays it, every frame of the game counted by the driver's occlusion
// queries: pixels written opaque, blended, or with no colour. Then, at the
// game's size, the fill rate of each kind is timed with full-screen textured
// quads, and a frame with nothing in it. A frame's limit is its pixels over
// their rates plus the empty frame; the limit's rate is frames over the sum.
//   bench_floor SCRIPT GAME_FOLDER [WIDTHxHEIGHT]   (one of the menu's sizes)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "app/application.h"
#include "app/game_folders.h"
#include "app/program_objects.h"
#include "platform/d3d9/device.h"
#include "platform/win32/input_script_file.h"
#include "platform/win32/messages.h"
#include "platform/win32/scripted_platform.h"
#include "ui/screen_quad.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Pixels written by one frame's draws, by kind.
struct FramePixels {
    double opaque = 0.0;
    double blended = 0.0;
    double unseen = 0.0;
};

// Seconds a pixel of each kind takes, and a frame of nothing.
struct Rates {
    double opaque = 0.0;
    double blended = 0.0;
    double unseen = 0.0;
    double emptyFrame = 0.0;
};

std::unique_ptr<Texture> noise(Device& device, std::uint8_t alpha) {
    std::mt19937 random(5);
    std::vector<std::uint8_t> rgba(128 * 128 * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) {
        rgba[i] = i % 4 == 3 ? alpha : std::uint8_t(random());
    }
    std::unique_ptr<Texture> texture;
    device.createTextureRgba(128, 128, rgba.data(), texture);
    return texture;
}

// Quads a frame, frames timed: enough to fill a couple of seconds at most.
constexpr int quadsPerFrame = 8;
constexpr int timedFrames = 40;

// The seconds a frame takes to clear, draw quads over the whole target with
// the states as the game's draws have them, and present.
double secondsAFrame(Device& device, VertexBuffer& quad, int quads) {
    auto frame = [&] {
        device.clear(clearTarget | clearZBuffer | clearStencil, 0xFF000000, 1.0f, 0);
        device.beginScene();
        bindQuadBuffer(device, &quad);
        for (int i = 0; i < quads; ++i) {
            drawScreenQuad(device, 0);
        }
        device.endScene();
        device.present();
        // The virtual clock moves a step, so the device's pacing does not wait.
        Message message;
        while (peekMessage(message)) {
        }
    };
    frame();
    device.finish();
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < timedFrames; ++i) {
        frame();
    }
    device.finish();
    return secondsSince(start) / timedFrames;
}

Rates measureRates(Device& device) {
    const int width = device.presentParameters().backBufferWidth;
    const int height = device.presentParameters().backBufferHeight;
    const ScreenQuad whole{{0, 0, float(width), float(height)}, 0xFFFFFFFF, false};
    std::unique_ptr<VertexBuffer> quad = createQuadBuffer(device, {&whole, 1});
    // Texels of their own size, repeating, as the game's sea magnifies its own.
    void* data = nullptr;
    if (quad == nullptr || quad->lock(0, 0, &data) != deviceOk) {
        return {};
    }
    auto* vertices = static_cast<ScreenVertex*>(data);
    for (int v = 0; v < 4; ++v) {
        vertices[v].z = 0.5f;
        vertices[v].u = vertices[v].x / 128.0f;
        vertices[v].v = vertices[v].y / 128.0f;
    }
    quad->unlock();
    const std::unique_ptr<Texture> opaque = noise(device, 255);
    const std::unique_ptr<Texture> translucent = noise(device, 128);
    const double pixels = double(quadsPerFrame) * width * height;
    const DrawState saved = device.captureDrawState();
    const std::pair<RenderState, std::uint32_t> states[] = {
        {RenderState::ZEnable, 1},
        {RenderState::ZWriteEnable, 1},
        {RenderState::ZFunc, compare::LessEqual},
        {RenderState::Lighting, 0},
        {RenderState::AlphaTestEnable, 0},
        {RenderState::StencilEnable, 0},
        {RenderState::CullMode, cull::None},
        {RenderState::SrcBlend, blend::SrcAlpha},
        {RenderState::DestBlend, blend::InvSrcAlpha},
    };
    for (const auto& [state, value] : states) {
        device.setRenderState(state, value);
    }
    device.setTextureStageState(0, TextureStageState::AlphaOp, textureOp::SelectTexture);
    Rates rates;
    rates.emptyFrame = secondsAFrame(device, *quad, 0);
    device.setRenderState(RenderState::AlphaBlendEnable, 0);
    device.setTexture(0, opaque.get());
    rates.opaque = (secondsAFrame(device, *quad, quadsPerFrame) - rates.emptyFrame) / pixels;
    device.setRenderState(RenderState::ColorWriteEnable, 0);
    rates.unseen = (secondsAFrame(device, *quad, quadsPerFrame) - rates.emptyFrame) / pixels;
    device.setRenderState(RenderState::ColorWriteEnable, 0xF);
    device.setRenderState(RenderState::AlphaBlendEnable, 1);
    device.setTexture(0, translucent.get());
    rates.blended = (secondsAFrame(device, *quad, quadsPerFrame) - rates.emptyFrame) / pixels;
    device.setTexture(0, nullptr);
    device.restoreDrawState(saved);
    return rates;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<DisplayMode> size =
        argc == 4 ? displayModeNamed(argv[3]) : std::optional<DisplayMode>();
    if (argc < 3 || argc > 4 || (argc == 4 && !size)) {
        std::fprintf(stderr, "usage: bench_floor SCRIPT GAME_FOLDER [WIDTHxHEIGHT]\n");
        return 2;
    }
    InputScript script;
    ScriptError error;
    if (!loadInputScript(argv[1], script, error)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.message().c_str());
        return 1;
    }
    const GameFolders folders = chooseGameFolders(folderFactsOfThisProcess(std::string(argv[2])));
    if (!enterGameFolders(folders)) {
        return 1;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const double until = script.lastEventTime() + 1.0;
    enterScriptedMode(script, 1.0 / 60.0, 1e9);
    constructProgramObjects(folders.log);

    Application app(MenuInputSource::platform(), Presenting::OnRetrace, Opening::Intro, {}, size);
    std::vector<FramePixels> frames;
    while (!app.isQuitSet() && virtualClockSeconds() < until) {
        Device* device = app.device();
        const bool counted = device != nullptr && app.isInGame();
        if (counted) {
            device->beginPixelCount();
        }
        app.runPass();
        // A pass may leave the device it started with, at a change of mode.
        if (counted && app.device() == device) {
            const PixelCounts counts = device->endPixelCount();
            frames.push_back(
                {double(counts.opaque), double(counts.blended), double(counts.unseen)});
        }
    }
    Device* device = app.device();
    if (device == nullptr || frames.empty()) {
        std::fprintf(stderr, "bench_floor: no frame of the game was drawn\n");
        return 1;
    }
    const Rates rates = measureRates(*device);
    FramePixels mean;
    double limitSeconds = 0.0;
    for (const FramePixels& f : frames) {
        mean.opaque += f.opaque / double(frames.size());
        mean.blended += f.blended / double(frames.size());
        mean.unseen += f.unseen / double(frames.size());
        limitSeconds += f.opaque * rates.opaque + f.blended * rates.blended +
                        f.unseen * rates.unseen + rates.emptyFrame;
    }
    const int width = device->presentParameters().backBufferWidth;
    const int height = device->presentParameters().backBufferHeight;
    std::printf("size: %dx%d\n", width, height);
    std::printf(
        "pixels a frame of the game: %.0f opaque, %.0f blended, %.0f without colour, over %zu "
        "frames\n",
        mean.opaque, mean.blended, mean.unseen, frames.size());
    std::printf(
        "fill: %.0f million pixels a second opaque, %.0f blended, %.0f without colour; an empty "
        "frame %.3f ms\n",
        1e-6 / rates.opaque, 1e-6 / rates.blended, 1e-6 / rates.unseen, rates.emptyFrame * 1e3);
    std::printf("limit: %.1f frames a second\n", double(frames.size()) / limitSeconds);
    app.shutdown();
    return 0;
}
