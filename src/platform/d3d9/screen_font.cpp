#include "platform/d3d9/screen_font.h"

#include "platform/d3d9/font_face.h"
#include "platform/files/report.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int atlasWidth = 512;
// Keeps the atlas of every glyph within one texture.
constexpr int maxHeight = 128;

struct GlyphVertex {
    float x, y, z, rhw;
    std::uint32_t diffuse;
    float u, v;
};
constexpr std::uint32_t glyphFormat = fvf::XYZRHW | fvf::DIFFUSE | fvf::TEX1;

// One quad as two triangles, cut to the rectangle with its texture coordinates.
void addClippedQuad(std::vector<GlyphVertex>& out, float x0, float y0, float x1, float y1, float u0,
                    float v0, float u1, float v1, const TextRect& clip, std::uint32_t argb) {
    const float left = std::max(x0, float(clip.left) - 0.5f);
    const float top = std::max(y0, float(clip.top) - 0.5f);
    const float right = std::min(x1, float(clip.right) - 0.5f);
    const float bottom = std::min(y1, float(clip.bottom) - 0.5f);
    if (left >= right || top >= bottom) {
        return;
    }
    auto u = [&](float x) { return u0 + (u1 - u0) * (x - x0) / (x1 - x0); };
    auto v = [&](float y) { return v0 + (v1 - v0) * (y - y0) / (y1 - y0); };
    const GlyphVertex a{left, top, 0, 1, argb, u(left), v(top)};
    const GlyphVertex b{right, top, 0, 1, argb, u(right), v(top)};
    const GlyphVertex c{left, bottom, 0, 1, argb, u(left), v(bottom)};
    const GlyphVertex d{right, bottom, 0, 1, argb, u(right), v(bottom)};
    out.insert(out.end(), {a, b, c, c, b, d});
}

}  // namespace

ScreenFont::~ScreenFont() = default;

DeviceResult ScreenFont::create(Device& device, int height, const std::string& family,
                                std::unique_ptr<ScreenFont>& out) {
    if (height <= 0 || height > maxHeight) {
        reportFault("font \"" + family + "\"", "unusable height " + std::to_string(height));
        return deviceInvalidCall;
    }
    FontFace face;
    std::unique_ptr<ScreenFont> font(new ScreenFont(device));
    if (const DeviceResult opened = openFontFace(family, height, face, font->faceFile_);
        opened != deviceOk) {
        return opened;
    }
    font->ascent_ = int((face->size->metrics.ascender + 32) >> 6);
    font->lineHeight_ = height;
    std::vector<std::uint8_t> coverage = font->packGlyphs(*face);
    face.reset();
    if (const DeviceResult made = font->uploadAtlas(std::move(coverage)); made != deviceOk) {
        reportFault(font->faceFile_,
                    "no texture for the glyphs at " + std::to_string(height) + " pixels");
        return made;
    }
    out = std::move(font);
    return deviceOk;
}

// Shelf packing: glyphs left to right, a new row when one is full.
std::vector<std::uint8_t> ScreenFont::packGlyphs(FT_FaceRec_& face) {
    std::vector<std::uint8_t> coverage;
    int penX = 1;
    int penY = 1;
    int rowHeight = 0;
    for (int code = 32; code < 256; ++code) {
        // Characters the face lacks draw nothing rather than its missing-glyph box.
        if (FT_Get_Char_Index(&face, FT_ULong(code)) == 0 ||
            FT_Load_Char(&face, FT_ULong(code), FT_LOAD_RENDER) != 0) {
            continue;
        }
        const FT_GlyphSlot slot = face.glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        Glyph& glyph = glyphs_[code];
        glyph.advance = int((slot->advance.x + 32) >> 6);
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        glyph.width = int(bitmap.width);
        glyph.height = int(bitmap.rows);
        if (glyph.width == 0 || glyph.height == 0 || bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
            glyph.width = glyph.height = 0;
            continue;
        }
        if (penX + glyph.width + 1 > atlasWidth) {
            penX = 1;
            penY += rowHeight + 1;
            rowHeight = 0;
        }
        glyph.x = penX;
        glyph.y = penY;
        const std::size_t needed = std::size_t(penY + glyph.height + 1) * atlasWidth;
        if (coverage.size() < needed) {
            coverage.resize(needed, 0);
        }
        for (int row = 0; row < glyph.height; ++row) {
            const std::uint8_t* source = bitmap.buffer + std::ptrdiff_t(row) * bitmap.pitch;
            std::memcpy(&coverage[std::size_t(penY + row) * atlasWidth + penX], source,
                        std::size_t(glyph.width));
        }
        penX += glyph.width + 1;
        rowHeight = std::max(rowHeight, glyph.height);
    }
    return coverage;
}

// White texels whose alpha is the coverage, so the diffuse colour tints them.
DeviceResult ScreenFont::uploadAtlas(std::vector<std::uint8_t> coverage) {
    atlasWidth_ = atlasWidth;
    atlasHeight_ = std::max<int>(1, int(coverage.size() / atlasWidth));
    coverage.resize(std::size_t(atlasHeight_) * atlasWidth, 0);
    std::vector<std::uint8_t> rgba(coverage.size() * 4, 255);
    for (std::size_t i = 0; i < coverage.size(); ++i) {
        rgba[i * 4 + 3] = coverage[i];
    }
    return device_.createTextureRgba(atlasWidth_, atlasHeight_, rgba.data(), atlas_);
}

int ScreenFont::textWidth(const char* text) const {
    int widest = 0;
    int penX = 0;
    for (; text != nullptr && *text != '\0'; ++text) {
        if (*text == '\n') {
            penX = 0;
            continue;
        }
        penX += glyphs_[static_cast<unsigned char>(*text)].advance;
        widest = std::max(widest, penX);
    }
    return widest;
}

void ScreenFont::drawText(const char* text, int count, const TextRect& rect, std::uint32_t argb) {
    if (text == nullptr) {
        return;
    }
    const std::size_t length = count < 0 ? std::strlen(text) : std::size_t(count);
    // Kept from call to call, so that text drawn every frame allocates nothing
    // once the longest line has been seen; drawing keeps to one thread.
    static std::vector<GlyphVertex> quads;
    quads.clear();
    int penX = rect.left;
    int baseline = rect.top + ascent_;
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char code = static_cast<unsigned char>(text[i]);
        if (code == '\n') {
            penX = rect.left;
            baseline += lineHeight_;
            continue;
        }
        const Glyph& glyph = glyphs_[code];
        if (glyph.width > 0) {
            // Half a pixel back puts texel centres on pixel centres.
            const float x0 = float(penX + glyph.left) - 0.5f;
            const float y0 = float(baseline - glyph.top) - 0.5f;
            addClippedQuad(quads, x0, y0, x0 + float(glyph.width), y0 + float(glyph.height),
                           float(glyph.x) / float(atlasWidth_),
                           float(glyph.y) / float(atlasHeight_),
                           float(glyph.x + glyph.width) / float(atlasWidth_),
                           float(glyph.y + glyph.height) / float(atlasHeight_), rect, argb);
        }
        penX += glyph.advance;
    }
    if (quads.empty()) {
        return;
    }
    const std::uint32_t bytes = std::uint32_t(quads.size() * sizeof(GlyphVertex));
    if (!vertices_ || vertices_->size() < bytes) {
        vertices_.reset();
        if (device_.createVertexBuffer(bytes, usageWriteOnly, glyphFormat, Pool::Managed,
                                       vertices_) != deviceOk) {
            return;
        }
    }
    void* target = nullptr;
    if (vertices_->lock(0, bytes, &target) != deviceOk) {
        return;
    }
    std::memcpy(target, quads.data(), bytes);
    vertices_->unlock();

    const DrawState saved = device_.captureDrawState();
    const std::pair<RenderState, std::uint32_t> states[] = {
        {RenderState::AlphaBlendEnable, 1},
        {RenderState::SrcBlend, blend::SrcAlpha},
        {RenderState::DestBlend, blend::InvSrcAlpha},
        {RenderState::AlphaTestEnable, 0},
        {RenderState::ZEnable, 0},
        {RenderState::CullMode, cull::None},
        {RenderState::FillMode, fill::Solid},
        {RenderState::StencilEnable, 0},
        {RenderState::ColorWriteEnable, 0xF},
    };
    for (const auto& [state, value] : states) {
        device_.setRenderState(state, value);
    }
    device_.setTextureStageState(0, TextureStageState::AlphaOp, textureOp::Modulate);
    device_.setTexture(0, atlas_.get());
    device_.setFVF(glyphFormat);
    device_.setStreamSource(0, vertices_.get(), 0, sizeof(GlyphVertex));
    device_.drawPrimitive(PrimitiveType::TriangleList, 0, std::uint32_t(quads.size() / 3));
    device_.restoreDrawState(saved);
}
