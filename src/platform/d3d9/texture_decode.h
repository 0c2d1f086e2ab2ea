#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "formats/dds.h"
#include "platform/d3d9/device.h"

// A texture file split in two: decoding needs no device and may run on any
// thread; uploading belongs to the device's thread.
struct DecodedTexture {
    bool isDds = false;
    DdsImage dds;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    // Of the top level, the one the device samples.
    TexelAlpha alpha;
    // Empty when decoding succeeded; otherwise the fault and its reason.
    std::string fault;
    std::string why;
};

// What the alphas of top-down RGBA rows say.
TexelAlpha alphaOf(std::span<const std::uint8_t> rgba, int width, int height);

// DDS, JPEG, PNG, BMP or TGA, known by its content.
DecodedTexture decodeTextureFile(std::span<const std::uint8_t> bytes);

// Makes the texture on the device, or prints the decoding's fault, or the
// device's, in one line on stderr naming the path.
DeviceResult uploadDecodedTexture(Device& device, const std::string& path,
                                  const DecodedTexture& decoded, std::unique_ptr<Texture>& out);
