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
