#pragma once

// A window, its device and a folder of test pictures for drawing tests of the
// screen overlays. Pictures are solid-colour or hand-painted DDS files.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/d3d9/device.h"
#include "render/d3d_render_system.h"
#include "render/texture_manager.h"

namespace pixels {

using Painter = std::function<std::uint32_t(int x, int y)>;  // ARGB per texel

// An uncompressed 32-bit DDS with alpha.
inline void writeDds(const std::filesystem::path& path, int width, int height,
                     const Painter& paint) {
    std::vector<std::uint32_t> words(32, 0);
    words[0] = 124;                       // header size
    words[1] = 0x1 | 0x2 | 0x4 | 0x1000;  // caps, height, width, pixel format
    words[2] = static_cast<std::uint32_t>(height);
    words[3] = static_cast<std::uint32_t>(width);
    words[4] = static_cast<std::uint32_t>(width * 4);
    words[18] = 32;          // pixel format size
    words[19] = 0x40 | 0x1;  // RGB with alpha
    words[21] = 32;
    words[22] = 0x00FF0000;
    words[23] = 0x0000FF00;
    words[24] = 0x000000FF;
    words[25] = 0xFF000000;
    words[26] = 0x1000;  // texture
    std::ofstream file(path, std::ios::binary);
    file.write("DDS ", 4);
    file.write(reinterpret_cast<const char*>(words.data() + 0), 124);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t argb = paint(x, y);
            const char bgra[4] = {static_cast<char>(argb), static_cast<char>(argb >> 8),
                                  static_cast<char>(argb >> 16), static_cast<char>(argb >> 24)};
            file.write(bgra, 4);
        }
    }
}

inline Painter solid(std::uint32_t argb) {
    return [argb](int, int) { return argb; };
}

struct Rgb {
    int r;
    int g;
    int b;
};

inline Rgb rgbOf(std::uint32_t argb) {
    return {static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
            static_cast<int>(argb & 0xFF)};
}

inline bool near(const Rgb& a, const Rgb& b, int tolerance = 8) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// The back buffer as read after drawing.
struct Frame {
    std::vector<std::uint8_t> rgba;
    int width = 0;
    int height = 0;

    Rgb at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

// A fresh working folder with a Textures/ folder, entered for the object's life.
class WorkingFolder {
  public:
    explicit WorkingFolder(const std::string& name)
        : folder_(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(getpid()))),
          previous_(std::filesystem::current_path()) {
        std::filesystem::create_directories(folder_ / "Textures");
        std::filesystem::current_path(folder_);
    }
    ~WorkingFolder() {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder_);
    }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

    const std::filesystem::path& path() const { return folder_; }
    void texture(const std::string& name, int width, int height, const Painter& paint) const {
        writeDds(folder_ / "Textures" / name, width, height, paint);
    }
    void texture(const std::string& name, std::uint32_t argb) const {
        texture(name, 4, 4, solid(argb));
    }

  private:
    std::filesystem::path folder_;
    std::filesystem::path previous_;
};

// One window for the whole suite: the texture cache keeps textures of the
// device it loaded them on.
class Screen {
  public:
    Screen(std::uint16_t width, std::uint16_t height) : folder_("keelar_pixels") {
        renderSystem_ = std::make_unique<D3DRenderSystem>();
        window_ = renderSystem_->createWindow("Pixels", {.width = width, .height = height});
    }

    ~Screen() {
        TextureManager::instance().releaseAll();
        TextureManager::instance().setDevice(nullptr);
        renderSystem_.reset();
    }

    Device* device() const { return window_ ? window_->getDevice().device : nullptr; }

    void texture(const std::string& name, int width, int height, const Painter& paint) {
        folder_.texture(name, width, height, paint);
    }
    void texture(const std::string& name, std::uint32_t argb) { folder_.texture(name, argb); }

    void clear(std::uint32_t argb = 0xFF000000) {
        device()->clear(clearTarget | clearZBuffer | clearStencil, argb, 1.0f, 0);
    }

    Frame read() const {
        Frame frame;
        device()->readBackBuffer(frame.rgba, frame.width, frame.height);
        return frame;
    }

  private:
    WorkingFolder folder_;
    std::unique_ptr<RenderSystem> renderSystem_;
    RenderWindow* window_ = nullptr;
};

}  // namespace pixels
