#pragma once

#include <memory>

#include "formats/dds.h"
#include "platform/d3d9/device.h"

// Internal: makes textures on the live device from decoded images, with what
// the alpha of their top level says.
class TextureUploader {
  public:
    static DeviceResult fromRgba(Device& device, int width, int height, const std::uint8_t* rgba,
                                 const TexelAlpha& alpha, std::unique_ptr<Texture>& out);
    // Block-compressed levels go up compressed where the driver takes them.
    static DeviceResult fromDds(Device& device, const DdsImage& image, const TexelAlpha& alpha,
                                std::unique_ptr<Texture>& out);
};
