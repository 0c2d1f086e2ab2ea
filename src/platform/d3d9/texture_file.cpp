#include "platform/d3d9/texture_decode.h"

#include <algorithm>

#include "formats/dds.h"
#include "formats/picture.h"
#include "platform/d3d9/device.h"
#include "platform/d3d9/jpeg_decoder.h"
#include "platform/d3d9/texture_uploader.h"
#include "platform/files/file_reader.h"
#include "platform/files/report.h"

namespace {

DeviceResult refuse(DeviceResult code, const std::string& path, const std::string& what,
                    const std::string& why = {}) {
    reportFault(path, what, why);
    return code;
}

DeviceResult uploaded(const std::string& path, int width, int height, DeviceResult result) {
    if (result != deviceOk) {
        return refuse(result, path,
                      "the device cannot make a " + std::to_string(width) + "x" +
                          std::to_string(height) + " texture");
    }
    return result;
}

// A picture of one level in a layout the device would turn into 8-bit RGBA
// texels itself goes up as those texels, decoded here, off the device's thread.
void decodeSingleLevel(DecodedTexture& texture) {
    const DdsImage& dds = texture.dds;
    if (!texture.fault.empty() || dds.levels.size() != 1 || isBlockCompressed(dds.format) ||
        ddsTexels(dds.format) != DdsTexels::Rgba8) {
        return;
    }
    std::vector<std::uint8_t> rgba = decodeDdsLevel(dds.format, dds.levels[0]);
    if (rgba.empty()) {
        return;
    }
    texture.rgba = std::move(rgba);
    texture.isDds = false;
    texture.dds = {};
}

// Layouts finer than 8 bits a channel are not looked into: they may draw
// anywhere.
TexelAlpha topLevelAlpha(const DecodedTexture& texture) {
    if (!texture.fault.empty()) {
        return {};
    }
    if (!texture.isDds) {
        return alphaOf(texture.rgba, texture.width, texture.height);
    }
    const DdsImage& dds = texture.dds;
    if (dds.levels.empty()) {
        return {};
    }
    if (ddsTexels(dds.format) != DdsTexels::Rgba8) {
        return {false, {0, 0, dds.width, dds.height}};
    }
    return alphaOf(decodeDdsLevel(dds.format, dds.levels[0]), dds.width, dds.height);
}

}  // namespace

TexelAlpha alphaOf(std::span<const std::uint8_t> rgba, int width, int height) {
    TexelAlpha alpha;
    if (width <= 0 || height <= 0 || rgba.size() < std::size_t(width) * std::size_t(height) * 4) {
        return alpha;
    }
    alpha.opaque = true;
    TexelRect& drawn = alpha.drawn;
    drawn = {width, height, 0, 0};
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = rgba.data() + std::size_t(y) * std::size_t(width) * 4;
        for (int x = 0; x < width; ++x) {
            const std::uint8_t a = row[4 * x + 3];
            alpha.opaque = alpha.opaque && a == 255;
            if (a != 0) {
                drawn = {std::min(drawn.left, x), std::min(drawn.top, y),
                         std::max(drawn.right, x + 1), std::max(drawn.bottom, y + 1)};
            }
        }
    }
    if (drawn.empty()) {
        drawn = {};
    }
    return alpha;
}

DeviceResult createTextureFromFile(Device& device, const std::string& path,
                                   std::unique_ptr<Texture>& out) {
    if (!device.isLive()) {
        return refuse(deviceNotAvailable, path, "no device to load the texture on");
    }
    const FileContents file = readGameFile(path, FileKind::Texture);
    if (!file.ok()) {
        return refuse(deviceFileError, file.path, file.reason);
    }
    return createTextureFromFileInMemory(device, file.path, file.bytes, out);
}

DecodedTexture decodeTextureFile(std::span<const std::uint8_t> bytes) {
    DecodedTexture out;
    if (bytes.size() >= 4 && bytes[0] == 'D' && bytes[1] == 'D' && bytes[2] == 'S' &&
        bytes[3] == ' ') {
        out.isDds = true;
        if (!readDds(bytes.data(), bytes.size(), out.dds, out.why)) {
            out.fault = "bad DDS texture";
        }
        out.width = out.dds.width;
        out.height = out.dds.height;
        decodeSingleLevel(out);
    } else if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8) {
        if (!decodeJpeg(bytes.data(), bytes.size(), out.width, out.height, out.rgba, out.why)) {
            out.fault = "bad JPEG texture";
        }
    } else if (pictureKind(bytes) != PictureKind::Unknown) {
        Picture picture;
        if (!decodePicture(bytes, picture, out.why)) {
            out.fault = "bad texture";
        }
        out.width = picture.width;
        out.height = picture.height;
        out.rgba = std::move(picture.rgba);
    } else {
        out.fault = "not a DDS, JPEG, PNG, BMP or TGA texture";
    }
    out.alpha = topLevelAlpha(out);
    return out;
}

DeviceResult uploadDecodedTexture(Device& device, const std::string& path,
                                  const DecodedTexture& decoded, std::unique_ptr<Texture>& out) {
    if (!device.isLive()) {
        return refuse(deviceNotAvailable, path, "no device to load the texture on");
    }
    if (!decoded.fault.empty()) {
        return refuse(deviceInvalidCall, path, decoded.fault, decoded.why);
    }
    return uploaded(path, decoded.width, decoded.height,
                    decoded.isDds
                        ? TextureUploader::fromDds(device, decoded.dds, decoded.alpha, out)
                        : TextureUploader::fromRgba(device, decoded.width, decoded.height,
                                                    decoded.rgba.data(), decoded.alpha, out));
}

DeviceResult createTextureFromFileInMemory(Device& device, const std::string& path,
                                           std::span<const std::uint8_t> bytes,
                                           std::unique_ptr<Texture>& out) {
    return uploadDecodedTexture(device, path, decodeTextureFile(bytes), out);
}
