#include "texture_catalogue.h"

TextureList allTextures() {
    TextureList out;
    addMenuTextures(out);
    addHudTextures(out);
    addModelTextures(out);
    return out;
}
