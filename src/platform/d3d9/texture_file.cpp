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

}  // namespace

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

DeviceResult createTextureFromFileInMemory(Device& device, const std::string& path,
                                           std::span<const std::uint8_t> bytes,
                                           std::unique_ptr<Texture>& out) {
    if (!device.isLive()) {
        return refuse(deviceNotAvailable, path, "no device to load the texture on");
    }
    std::string error;
    if (bytes.size() >= 4 && bytes[0] == 'D' && bytes[1] == 'D' && bytes[2] == 'S' &&
        bytes[3] == ' ') {
        DdsImage image;
        if (!readDds(bytes.data(), bytes.size(), image, error)) {
            return refuse(deviceInvalidCall, path, "bad DDS texture", error);
        }
        return uploaded(path, image.width, image.height,
                        TextureUploader::fromDds(device, image, out));
    }
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8) {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;
        if (!decodeJpeg(bytes.data(), bytes.size(), width, height, rgba, error)) {
            return refuse(deviceInvalidCall, path, "bad JPEG texture", error);
        }
        return uploaded(path, width, height,
                        TextureUploader::fromRgba(device, width, height, rgba.data(), out));
    }
    if (pictureKind(bytes) != PictureKind::Unknown) {
        Picture picture;
        if (!decodePicture(bytes, picture, error)) {
            return refuse(deviceInvalidCall, path, "bad texture", error);
        }
        return uploaded(path, picture.width, picture.height,
                        TextureUploader::fromRgba(device, picture.width, picture.height,
                                                  picture.rgba.data(), out));
    }
    return refuse(deviceInvalidCall, path, "not a DDS, JPEG, PNG, BMP or TGA texture");
}
