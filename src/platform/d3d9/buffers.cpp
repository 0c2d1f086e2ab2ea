#include <epoxy/gl.h>

#include "platform/d3d9/device.h"
#include "platform/d3d9/device_state.h"

namespace {

// Lock and unlock are the same for both kinds: the bytes live in memory and go
// to GL whole on unlock.
DeviceResult lockRange(std::vector<std::uint8_t>& bytes, bool& locked, std::uint32_t offset,
                       std::uint32_t size, void** data) {
    if (data == nullptr || locked || offset > bytes.size() ||
        std::uint64_t(offset) + size > bytes.size()) {
        return deviceInvalidCall;
    }
    *data = bytes.data() + offset;
    locked = true;
    return deviceOk;
}

DeviceResult unlockAndUpload(GLenum target, GLuint name, std::uint64_t generation,
                             const std::vector<std::uint8_t>& bytes, bool& locked) {
    if (!locked) {
        return deviceInvalidCall;
    }
    locked = false;
    if (generation != liveDeviceGeneration()) {
        return deviceNotAvailable;
    }
    glBindBuffer(target, name);
    glBufferSubData(target, 0, GLsizeiptr(bytes.size()), bytes.data());
    return deviceOk;
}

void deleteBuffer(GLuint name, std::uint64_t generation) {
    if (generation == liveDeviceGeneration()) {
        glDeleteBuffers(1, &name);
    }
}

GLuint makeBuffer(GLenum target, std::uint32_t bytes) {
    GLuint name = 0;
    glGenBuffers(1, &name);
    glBindBuffer(target, name);
    glBufferData(target, GLsizeiptr(bytes), nullptr, GL_DYNAMIC_DRAW);
    return name;
}

constexpr std::uint32_t maxBufferBytes = 64u << 20;

}  // namespace

VertexBuffer::VertexBuffer(std::uint32_t name, std::uint32_t bytes, std::uint32_t fvf)
    : name_(name), generation_(liveDeviceGeneration()), fvf_(fvf), bytes_(bytes, 0) {}

VertexBuffer::~VertexBuffer() {
    forgetResource(this);
    deleteBuffer(name_, generation_);
}

DeviceResult VertexBuffer::lock(std::uint32_t offset, std::uint32_t size, void** data) {
    if (size == 0 && offset <= bytes_.size()) {
        size = std::uint32_t(bytes_.size()) - offset;
    }
    return lockRange(bytes_, locked_, offset, size, data);
}

DeviceResult VertexBuffer::unlock() {
    return unlockAndUpload(GL_ARRAY_BUFFER, name_, generation_, bytes_, locked_);
}

IndexBuffer::IndexBuffer(std::uint32_t name, std::uint32_t bytes, IndexFormat format)
    : name_(name), generation_(liveDeviceGeneration()), format_(format), bytes_(bytes, 0) {}

IndexBuffer::~IndexBuffer() {
    forgetResource(this);
    deleteBuffer(name_, generation_);
}

DeviceResult IndexBuffer::lock(std::uint32_t offset, std::uint32_t size, void** data) {
    if (size == 0 && offset <= bytes_.size()) {
        size = std::uint32_t(bytes_.size()) - offset;
    }
    return lockRange(bytes_, locked_, offset, size, data);
}

DeviceResult IndexBuffer::unlock() {
    // The element binding belongs to the vertex array; drawing binds it again.
    return unlockAndUpload(GL_ELEMENT_ARRAY_BUFFER, name_, generation_, bytes_, locked_);
}

DeviceResult Device::createVertexBuffer(std::uint32_t bytes, std::uint32_t usage,
                                        std::uint32_t format, Pool pool,
                                        std::unique_ptr<VertexBuffer>& out) {
    (void)usage;
    (void)pool;
    if (!isLive()) {
        return deviceNotAvailable;
    }
    if (bytes == 0) {
        return deviceInvalidCall;
    }
    if (bytes > maxBufferBytes) {
        return deviceOutOfMemory;
    }
    out.reset(new VertexBuffer(makeBuffer(GL_ARRAY_BUFFER, bytes), bytes, format));
    return deviceOk;
}

DeviceResult Device::createIndexBuffer(std::uint32_t bytes, std::uint32_t usage, IndexFormat format,
                                       Pool pool, std::unique_ptr<IndexBuffer>& out) {
    (void)usage;
    (void)pool;
    if (!isLive()) {
        return deviceNotAvailable;
    }
    if (bytes == 0) {
        return deviceInvalidCall;
    }
    if (bytes > maxBufferBytes) {
        return deviceOutOfMemory;
    }
    out.reset(new IndexBuffer(makeBuffer(GL_ARRAY_BUFFER, bytes), bytes, format));
    return deviceOk;
}
