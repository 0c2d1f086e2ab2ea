#include "bitmap_font.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <vector>

#include "platform/files/report.h"

namespace {

struct Glyph {
    char c;
    std::array<const char*, 7> rows;
};

// clang-format off
constexpr Glyph glyphs[] = {
    {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'B', {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}},
    {'C', {" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "}},
    {'D', {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "}},
    {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
    {'F', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}},
    {'G', {" ### ", "#   #", "#    ", "# ###", "#   #", "#   #", " ####"}},
    {'H', {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'I', {" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'J', {"  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "}},
    {'K', {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}},
    {'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
    {'M', {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"}},
    {'N', {"#   #", "#   #", "##  #", "# # #", "#  ##", "#   #", "#   #"}},
    {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
    {'Q', {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"}},
    {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
    {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'V', {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "}},
    {'W', {"#   #", "#   #", "#   #", "# # #", "# # #", "# # #", " # # "}},
    {'X', {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}},
    {'Y', {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'Z', {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"}},
    {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
    {'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
    {'3', {"#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "}},
    {'4', {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "}},
    {'5', {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "}},
    {'6', {"  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "}},
    {'7', {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "}},
    {'8', {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}},
    {'9', {" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "}},
    {'-', {"     ", "     ", "     ", "#####", "     ", "     ", "     "}},
    {'.', {"     ", "     ", "     ", "     ", "     ", " ##  ", " ##  "}},
    {',', {"     ", "     ", "     ", "     ", " ##  ", "  #  ", " #   "}},
    {':', {"     ", " ##  ", " ##  ", "     ", " ##  ", " ##  ", "     "}},
    {'!', {"  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "     ", "  #  "}},
    {'?', {" ### ", "#   #", "    #", "   # ", "  #  ", "     ", "  #  "}},
    {'/', {"    #", "    #", "   # ", "  #  ", " #   ", "#    ", "#    "}},
    {'(', {"   # ", "  #  ", " #   ", " #   ", " #   ", "  #  ", "   # "}},
    {')', {" #   ", "  #  ", "   # ", "   # ", "   # ", "  #  ", " #   "}},
    {'\'', {"  #  ", "  #  ", " #   ", "     ", "     ", "     ", "     "}},
    {'+', {"     ", "  #  ", "  #  ", "#####", "  #  ", "  #  ", "     "}},
    {'=', {"     ", "     ", "#####", "     ", "#####", "     ", "     "}},
    {'`', {" #   ", "  #  ", "     ", "     ", "     ", "     ", "     "}},
    {'&', {" ##  ", "#  # ", "# #  ", " #   ", "# # #", "#  # ", " ## #"}},
};
// clang-format on

constexpr int advance = 6;  // glyph columns plus one of spacing

int missingGlyphs = 0;

const Glyph* find(char c) {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const Glyph& g : glyphs) {
        if (g.c == upper) {
            return &g;
        }
    }
    return nullptr;
}

bool litAt(const std::vector<const Glyph*>& text, float fx, float fy) {
    if (fy < 0.0f || fy >= 7.0f || fx < 0.0f) {
        return false;
    }
    const int column = static_cast<int>(fx);
    const std::size_t index = static_cast<std::size_t>(column / advance);
    const int inGlyph = column % advance;
    if (index >= text.size() || inGlyph >= 5) {
        return false;
    }
    const Glyph* g = text[index];
    return g != nullptr && g->rows[static_cast<int>(fy)][inGlyph] == '#';
}

}  // namespace

float textWidth(const std::string& text, float pixel) {
    return text.empty() ? 0.0f : (text.size() * advance - 1) * pixel;
}

float textHeight(float pixel) {
    return 7.0f * pixel;
}

void drawText(Image& image, float x, float y, const std::string& text, const TextStyle& style) {
    const float pad = style.outlineWidth + 1.0f;
    const int left = static_cast<int>(std::floor(x - pad));
    const int top = static_cast<int>(std::floor(y - pad));
    const int w = static_cast<int>(std::ceil(textWidth(text, style.pixel) + 2 * pad)) + 1;
    const int h = static_cast<int>(std::ceil(textHeight(style.pixel) + 2 * pad)) + 1;

    std::vector<const Glyph*> glyphsOfText;
    for (char c : text) {
        glyphsOfText.push_back(find(c));
        if (glyphsOfText.back() == nullptr && c != ' ') {
            reportFault("keelar-gamedata",
                        std::string("no glyph for '") + c + "' in \"" + text + "\"");
            ++missingGlyphs;
        }
    }
    // Coverage of the letters, sampled four by four per picture pixel.
    std::vector<float> fill(static_cast<std::size_t>(w) * h, 0.0f);
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            int hits = 0;
            for (int s = 0; s < 16; ++s) {
                const float sx = left + px + ((s % 4) + 0.5f) / 4.0f;
                const float sy = top + py + ((s / 4) + 0.5f) / 4.0f;
                hits += litAt(glyphsOfText, (sx - x) / style.pixel, (sy - y) / style.pixel) ? 1 : 0;
            }
            fill[static_cast<std::size_t>(py) * w + px] = hits / 16.0f;
        }
    }
    if (style.outlineWidth > 0.0f) {
        // The outline is the letters grown by a disc.
        struct Tap {
            int dx, dy;
            float weight;
        };
        std::vector<Tap> disc;
        const int r = static_cast<int>(std::ceil(style.outlineWidth));
        for (int dy = -r; dy <= r; ++dy) {
            for (int dx = -r; dx <= r; ++dx) {
                const float reach = style.outlineWidth + 0.5f - std::hypot(float(dx), float(dy));
                if (reach > 0.0f) {
                    disc.push_back({dx, dy, std::min(reach, 1.0f)});
                }
            }
        }
        for (int py = 0; py < h; ++py) {
            for (int px = 0; px < w; ++px) {
                float best = 0.0f;
                for (const Tap& t : disc) {
                    const int qx = px + t.dx;
                    const int qy = py + t.dy;
                    if (qx >= 0 && qy >= 0 && qx < w && qy < h) {
                        best =
                            std::max(best, fill[static_cast<std::size_t>(qy) * w + qx] * t.weight);
                    }
                }
                image.blend(left + px, top + py, style.outline, best);
            }
        }
    }
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            image.blend(left + px, top + py, style.fill,
                        fill[static_cast<std::size_t>(py) * w + px]);
        }
    }
}

void drawTextCentred(Image& image, float cx, float cy, const std::string& text,
                     const TextStyle& style) {
    drawText(image, cx - textWidth(text, style.pixel) / 2, cy - textHeight(style.pixel) / 2, text,
             style);
}

int missingGlyphCount() {
    return missingGlyphs;
}

float fittingPixel(const std::string& text, float width, float height, float outlineWidth) {
    const float room = 2 * outlineWidth + 2;
    const float byWidth = (width - room) / std::max<std::size_t>(text.size() * advance - 1, 1);
    const float byHeight = (height - room) / 7.0f;
    return std::max(0.5f, std::min(byWidth, byHeight));
}
