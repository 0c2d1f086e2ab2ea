#include "platform/d3d9/font_face.h"

#include <fontconfig/fontconfig.h>

#include <string>

#include "platform/files/report.h"

namespace {

// FreeType and a fontconfig configuration of our own for the whole run, both
// released at exit: fontconfig's default configuration would outlive the
// program and show as a leak.
class FontLibraries {
  public:
    static const FontLibraries& instance() {
        static const FontLibraries libraries;
        return libraries;
    }
    FontLibraries(const FontLibraries&) = delete;
    FontLibraries& operator=(const FontLibraries&) = delete;

    FT_Library freeType() const { return freeType_; }
    FcConfig* fontConfig() const { return fontConfig_; }

  private:
    FontLibraries() {
        if (FT_Init_FreeType(&freeType_) != 0) {
            freeType_ = nullptr;
        }
        fontConfig_ = FcInitLoadConfigAndFonts();
    }
    ~FontLibraries() {
        if (fontConfig_ != nullptr) {
            FcConfigDestroy(fontConfig_);
        }
        if (freeType_ != nullptr) {
            FT_Done_FreeType(freeType_);
        }
    }

    FT_Library freeType_ = nullptr;
    FcConfig* fontConfig_ = nullptr;
};

struct PatternDestroyer {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDestroyer>;

struct FaceLocation {
    std::string file;
    int index = 0;
};

bool findFace(FcConfig* config, const std::string& family, FaceLocation& out) {
    const Pattern pattern(FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str())));
    if (!pattern) {
        return false;
    }
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const Pattern match(FcFontMatch(config, pattern.get(), &result));
    if (!match) {
        return false;
    }
    FcChar8* file = nullptr;
    if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) {
        return false;
    }
    out.file = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &out.index);
    return true;
}

}  // namespace

void FontFaceCloser::operator()(FT_Face face) const {
    FT_Done_Face(face);
}

DeviceResult openFontFace(const std::string& family, int height, FontFace& face,
                          std::string& file) {
    const FontLibraries& libraries = FontLibraries::instance();
    FaceLocation location;
    if (libraries.freeType() == nullptr || libraries.fontConfig() == nullptr ||
        !findFace(libraries.fontConfig(), family, location)) {
        reportFault("font \"" + family + "\"", "no face found");
        return deviceNotAvailable;
    }
    file = location.file;
    FT_Face opened = nullptr;
    if (FT_New_Face(libraries.freeType(), file.c_str(), location.index, &opened) != 0) {
        reportFault(file, "cannot read the font face");
        return deviceFileError;
    }
    face.reset(opened);
    FT_Size_RequestRec request{};
    request.type = FT_SIZE_REQUEST_TYPE_CELL;
    request.height = FT_Long(height) * 64;
    if (FT_Request_Size(face.get(), &request) != 0) {
        reportFault(file, "cannot size the face to " + std::to_string(height) + " pixels");
        return deviceInvalidCall;
    }
    return deviceOk;
}
