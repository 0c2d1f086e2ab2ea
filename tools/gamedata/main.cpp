// Makes the default game folder: models, textures, the intro video and the window icon.
#include <cstdio>
#include <string>

#include "asset_names.h"
#include "avi_writer.h"
#include "bitmap_font.h"
#include "dds_writer.h"
#include "ico_writer.h"
#include "icon_picture.h"
#include "intro_video.h"
#include "jpeg_writer.h"
#include "model_catalogue.h"
#include "output_file.h"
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

bool writeTextures(const std::string& folder) {
    bool ok = true;
    for (const NamedTexture& t : allTextures()) {
        ok &= writeOutputFile(folder + "/" + t.path,
                              isJpegName(t.path) ? encodeJpeg(t.image, 90) : encodeDds(t.image));
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: keelar-gamedata GAME_FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    bool ok = writeModels(folder);
    ok &= writeTextures(folder);
    constexpr int introFramesPerSecond = 12;
    ok &= writeOutputFile(folder + "/" + requiredAssets().video,
                          encodeMjpegAvi(introFrames(introFramesPerSecond), introFramesPerSecond));
    ok &= writeOutputFile(folder + "/" + requiredAssets().icon,
                          encodeIco({iconPicture(32), iconPicture(16)}));
    return ok && missingGlyphCount() == 0 ? 0 : 1;
}
