#include <cstdio>
#include <fstream>
#include <iterator>

#include "formats/dds.h"
#include "formats/picture.h"
#include "platform/d3d9/device.h"
#include "platform/d3d9/jpeg_decoder.h"
#include "platform/d3d9/texture_uploader.h"

namespace {

constexpr std::streamoff maxFileBytes = 256 << 20;

DeviceResult refuse(const std::string& path, const std::string& fault, DeviceResult code) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), fault.c_str());
    return code;
}

DeviceResult uploaded(const std::string& path, int width, int height, DeviceResult result) {
    if (result != deviceOk) {
        return refuse(path,
                      "the device cannot make a " + std::to_string(width) + "x" +
                          std::to_string(height) + " texture",
                      result);
    }
    return result;
}

}  // namespace

DeviceResult createTextureFromFile(Device& device, const std::string& path,
                                   std::unique_ptr<Texture>& out) {
    if (!device.isLive()) {
        return refuse(path, "no device to load the texture on", deviceNotAvailable);
    }
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        return refuse(path, "cannot open the texture", deviceFileError);
    }
    const std::streamoff size = file.tellg();
    if (size < 0 || size > maxFileBytes) {
        return refuse(path, "texture file too large", deviceFileError);
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    file.seekg(0);
    file.read(reinterpret_cast<char*>(bytes.data()), size);
    if (!file) {
        return refuse(path, "cannot read the texture", deviceFileError);
    }
    return createTextureFromFileInMemory(device, path, bytes, out);
}

DeviceResult createTextureFromFileInMemory(Device& device, const std::string& path,
                                           std::span<const std::uint8_t> bytes,
                                           std::unique_ptr<Texture>& out) {
    if (!device.isLive()) {
        return refuse(path, "no device to load the texture on", deviceNotAvailable);
    }
    std::string error;
    if (bytes.size() >= 4 && bytes[0] == 'D' && bytes[1] == 'D' && bytes[2] == 'S' &&
        bytes[3] == ' ') {
        DdsImage image;
        if (!readDds(bytes.data(), bytes.size(), image, error)) {
            return refuse(path, "bad DDS texture: " + error, deviceInvalidCall);
        }
        return uploaded(path, image.width, image.height,
                        TextureUploader::fromDds(device, image, out));
    }
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8) {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;
        if (!decodeJpeg(bytes.data(), bytes.size(), width, height, rgba, error)) {
            return refuse(path, "bad JPEG texture: " + error, deviceInvalidCall);
        }
        return uploaded(path, width, height,
                        TextureUploader::fromRgba(device, width, height, rgba.data(), out));
    }
    if (pictureKind(bytes) != PictureKind::Unknown) {
        Picture picture;
        if (!decodePicture(bytes, picture, error)) {
            return refuse(path, "bad texture: " + error, deviceInvalidCall);
        }
        return uploaded(path, picture.width, picture.height,
                        TextureUploader::fromRgba(device, picture.width, picture.height,
                                                  picture.rgba.data(), out));
    }
    return refuse(path, "not a DDS, JPEG, PNG, BMP or TGA texture", deviceInvalidCall);
}
