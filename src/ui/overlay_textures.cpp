#include "ui/overlay_textures.h"

#include "platform/d3d9/device.h"
#include "render/texture_manager.h"

void loadOverlayTextures(Device& device, std::span<const char* const> names) {
    TextureManager& textures = TextureManager::instance();
    textures.setDevice(&device);
    textures.setDirectory("Textures/");
    textures.preload({names.begin(), names.end()});
    textures.setDirectory("");
}

void bindOverlayTexture(Device& device, const char* name) {
    device.setTexture(0, name ? TextureManager::instance().get(name) : nullptr);
}
