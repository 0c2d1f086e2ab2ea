#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <string>

#include "platform/d3d9/device.h"

// Internal to the font: FreeType faces found by family name through fontconfig.

struct FontFaceCloser {
    void operator()(FT_Face face) const;
};
using FontFace = std::unique_ptr<FT_FaceRec_, FontFaceCloser>;

// Opens the installed face closest to the family, sized to cells of height
// pixels, and names its file. A failure is one line on standard error.
DeviceResult openFontFace(const std::string& family, int height, FontFace& face, std::string& file);
