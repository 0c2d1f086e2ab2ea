#include <epoxy/gl.h>

#include "platform/d3d9/device_state.h"
#include "platform/d3d9/texture_decode.h"
#include "platform/d3d9/texture_uploader.h"

namespace {

constexpr int maxTextureSize = 8192;

// The device samples its nearest texel from the top level and wraps.
GLuint beginTexture(int levels) {
    if (GlShadow* shadow = liveGlShadow()) {
        shadow->forgetTexture();
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    return name;
}

// DXT2 and DXT4 store premultiplied colours, which the driver would not divide out.
GLenum compressedFormat(DdsFormat format) {
    switch (format) {
        case DdsFormat::Dxt1:
            return GL_COMPRESSED_RGBA_S3TC_DXT1_EXT;
        case DdsFormat::Dxt3:
            return GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
        case DdsFormat::Dxt5:
            return GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
        default:
            return 0;
    }
}

bool driverTakesBlocks() {
    static const bool available = epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc");
    return available;
}

}  // namespace

Texture::Texture(std::uint32_t name, int width, int height, int levels, const TexelAlpha& alpha)
    : name_(name),
      generation_(liveDeviceGeneration()),
      width_(width),
      height_(height),
      levels_(levels),
      alpha_(alpha) {}

Texture::~Texture() {
    forgetResource(this);
    if (generation_ == liveDeviceGeneration()) {
        glDeleteTextures(1, &name_);
        // Its name may come back for the next texture made.
        if (GlShadow* shadow = liveGlShadow()) {
            shadow->forgetTexture();
        }
    }
}

DeviceResult TextureUploader::fromRgba(Device& device, int width, int height,
                                       const std::uint8_t* rgba, const TexelAlpha& alpha,
                                       std::unique_ptr<Texture>& out) {
    if (!device.isLive()) {
        return deviceNotAvailable;
    }
    if (width <= 0 || height <= 0 || width > maxTextureSize || height > maxTextureSize ||
        rgba == nullptr) {
        return deviceInvalidCall;
    }
    const GLuint name = beginTexture(1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    out.reset(new Texture(name, width, height, 1, alpha));
    return deviceOk;
}

DeviceResult TextureUploader::fromDds(Device& device, const DdsImage& image,
                                      const TexelAlpha& alpha, std::unique_ptr<Texture>& out) {
    if (!device.isLive()) {
        return deviceNotAvailable;
    }
    if (image.levels.empty() || image.width > maxTextureSize || image.height > maxTextureSize) {
        return deviceInvalidCall;
    }
    const int levels = int(image.levels.size());
    const GLuint name = beginTexture(levels);
    const GLenum compressed = driverTakesBlocks() ? compressedFormat(image.format) : 0;
    const DdsTexels texels = ddsTexels(image.format);
    for (int i = 0; i < levels; ++i) {
        const DdsLevel& level = image.levels[i];
        if (compressed != 0) {
            glCompressedTexImage2D(GL_TEXTURE_2D, i, compressed, level.width, level.height, 0,
                                   GLsizei(level.bytes.size()), level.bytes.data());
        } else if (texels == DdsTexels::Rgba8) {
            const std::vector<std::uint8_t> rgba = decodeDdsLevel(image.format, level);
            glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, level.width, level.height, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, rgba.data());
        } else {
            const std::vector<float> rgba = decodeDdsLevelFloat(image.format, level);
            const GLint storage = texels == DdsTexels::RgbaHalf ? GL_RGBA16F : GL_RGBA32F;
            glTexImage2D(GL_TEXTURE_2D, i, storage, level.width, level.height, 0, GL_RGBA, GL_FLOAT,
                         rgba.data());
        }
    }
    out.reset(new Texture(name, image.width, image.height, levels, alpha));
    return deviceOk;
}

DeviceResult Device::createTextureRgba(int width, int height, const std::uint8_t* rgba,
                                       std::unique_ptr<Texture>& out) {
    const TexelAlpha alpha =
        width > 0 && height > 0 && rgba != nullptr
            ? alphaOf({rgba, std::size_t(width) * std::size_t(height) * 4}, width, height)
            : TexelAlpha{};
    return TextureUploader::fromRgba(*this, width, height, rgba, alpha, out);
}
