#pragma once

#include <span>

class Device;

// Loads the overlay's pictures from "Textures/" into the shared texture cache,
// decoding them on worker threads, and leaves the cache's directory empty
// again for the other callers.
void loadOverlayTextures(Device& device, std::span<const char* const> names);

// Binds the cached picture to stage 0; a null name, or a picture that cannot be
// had, leaves the stage without a texture.
void bindOverlayTexture(Device& device, const char* name);
