#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/d3d9/device.h"

struct FT_FaceRec_;

struct TextRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Lines of text drawn from a glyph atlas. The face is found by family name;
// a family that is not installed resolves to the closest installed one.
class ScreenFont {
  public:
    // The height in pixels is the cell height: ascent plus descent.
    static DeviceResult create(Device& device, int height, const std::string& family,
                               std::unique_ptr<ScreenFont>& out);
    ~ScreenFont();
    ScreenFont(const ScreenFont&) = delete;
    ScreenFont& operator=(const ScreenFont&) = delete;

    // Left- and top-aligned in the rectangle and clipped to it; a newline starts
    // the next line. count -1 draws up to the terminator. Leaves the device's
    // states as it found them.
    void drawText(const char* text, int count, const TextRect& rect, std::uint32_t argb);
    // How far the text's longest line reaches from its left edge.
    int textWidth(const char* text) const;

    const std::string& faceFile() const { return faceFile_; }

  private:
    struct Glyph {
        int x = 0;  // place in the atlas
        int y = 0;
        int width = 0;
        int height = 0;
        int left = 0;  // from the pen to the bitmap's left edge
        int top = 0;   // from the baseline up to the bitmap's top edge
        int advance = 0;
    };

    explicit ScreenFont(Device& device) : device_(device) {}

    // Lays every glyph the face has out in one atlas and returns its coverage,
    // atlasWidth_ bytes a row.
    std::vector<std::uint8_t> packGlyphs(FT_FaceRec_& face);
    DeviceResult uploadAtlas(std::vector<std::uint8_t> coverage);

    Device& device_;
    std::string faceFile_;
    std::array<Glyph, 256> glyphs_{};  // by byte, read as Latin-1
    int ascent_ = 0;
    int lineHeight_ = 0;
    int atlasWidth_ = 0;
    int atlasHeight_ = 0;
    std::unique_ptr<Texture> atlas_;
    std::unique_ptr<VertexBuffer> vertices_;
};
