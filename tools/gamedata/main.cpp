// Makes the default game folder: models, textures, the intro video, the window icon and
// the sound banks; and, for installing, the window icon's pictures as PNG files of an
// icon theme.
#include <cstdio>
#include <string>

#include "asset_names.h"
#include "audio_banks.h"
#include "bitmap_font.h"
#include "dds_writer.h"
#include "formats/png_writer.h"
#include "ico_writer.h"
#include "icon_picture.h"
#include "intro_video.h"
#include "jpeg_writer.h"
#include "model_catalogue.h"
#include "output_file.h"
#include "platform/files/report.h"
#include "texture_catalogue.h"
#include "x_writer.h"

namespace {

bool writeModels(const std::string& folder) {
    bool ok = true;
    for (const NamedModel& m : allModels()) {
        const std::string text = writeXText(m.model);
        ok &= writeOutputFile(folder + "/" + modelPath(m.name),
                              std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    return ok;
}

bool writeIntro(const std::string& folder) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!encodeIntroVideo(bytes, error)) {
        reportFault(folder + "/" + requiredAssets().video, "cannot encode the intro", error);
        return false;
    }
    return writeOutputFile(folder + "/" + requiredAssets().video, bytes);
}

bool writeTextures(const std::string& folder) {
    bool ok = true;
    for (const NamedTexture& t : allTextures()) {
        ok &= writeOutputFile(folder + "/" + t.path,
                              isJpegName(t.path) ? encodeJpeg(t.image, 90) : encodeDds(t.image));
    }
    return ok;
}

// The icon lands where a desktop's icon theme looks for it, drawn at each
// size: THEME/32x32/apps/NAME.png and so on, and THEME/scalable/apps/NAME.svg.
bool writeThemeIcons(const std::string& theme, const std::string& name) {
    bool ok = true;
    for (const int side : themeIconSizes()) {
        const Image picture = iconPicture(side);
        const std::string size = std::to_string(side) + "x" + std::to_string(side);
        ok &= writeOutputFile(theme + "/" + size + "/apps/" + name + ".png",
                              encodePng(side, side, picture.rgba().data()));
    }
    const std::string svg = iconSvg();
    return writeOutputFile(theme + "/scalable/apps/" + name + ".svg",
                           std::vector<std::uint8_t>(svg.begin(), svg.end())) &&
           ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: keelar-gamedata GAME_FOLDER [ICON_THEME_FOLDER ICON_NAME]\n");
        return 2;
    }
    const std::string folder = argv[1];
    bool ok = writeModels(folder);
    ok &= writeTextures(folder);
    ok &= writeIntro(folder);
    ok &= writeOutputFile(folder + "/" + requiredAssets().icon, encodeIco(windowIconPictures()));
    if (argc == 4) {
        ok &= writeThemeIcons(argv[2], argv[3]);
    }
    const AudioBanks banks = gameAudioBanks();
    ok &= writeOutputFile(folder + "/" + requiredAssets().waveBank, banks.waveBank);
    ok &= writeOutputFile(folder + "/" + requiredAssets().soundBank, banks.soundBank);
    return ok && missingGlyphCount() == 0 ? 0 : 1;
}
