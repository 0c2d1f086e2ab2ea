#pragma once

#include <string>
#include <vector>

#include "image.h"

// Every picture the generator makes, by its path in the game folder; ".jpg"
// paths are written as JPEG, the rest as DDS.
struct NamedTexture {
    std::string path;
    Image image;
};
using TextureList = std::vector<NamedTexture>;

TextureList allTextures();

void addMenuTextures(TextureList& out);
void addHudTextures(TextureList& out);
void addModelTextures(TextureList& out);

// The window icon's picture at a size.
Image iconPicture(int size);

// The screen bands the heads-up display fills, in the bottle picture's own
// rows: the bottle is drawn from screen row 70.
struct Chamber {
    int left, top, right, bottom;
};
inline constexpr Chamber healthChamber{94, 91, 118, 241};
inline constexpr Chamber staminaChamber{121, 71, 145, 221};
