#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include "platform/d3d9/device.h"
#include "platform/d3d9/device_state.h"

namespace {

// The copy target leaves the bindings the draws rely on untouched.
constexpr GLenum uploadTarget = GL_COPY_WRITE_BUFFER;

constexpr std::uint32_t maxBufferBytes = 64u << 20;

GLuint makeBuffer(std::uint32_t bytes) {
    GLuint name = 0;
    glGenBuffers(1, &name);
    glBindBuffer(uploadTarget, name);
    glBufferData(uploadTarget, GLsizeiptr(bytes), nullptr, GL_DYNAMIC_DRAW);
    return name;
}

DeviceResult checkBufferRequest(const Device& device, std::uint32_t bytes) {
    if (!device.isLive()) {
        return deviceNotAvailable;
    }
    if (bytes == 0) {
        return deviceInvalidCall;
    }
    return bytes > maxBufferBytes ? deviceOutOfMemory : deviceOk;
}

}  // namespace

DeviceBuffer::DeviceBuffer(std::uint32_t name, std::uint32_t bytes)
    : name_(name), generation_(liveDeviceGeneration()), bytes_(bytes, 0) {}

DeviceBuffer::~DeviceBuffer() {
    if (generation_ == liveDeviceGeneration()) {
        glDeleteBuffers(1, &name_);
        if (GlShadow* shadow = liveGlShadow()) {
            shadow->forgetBuffers();
        }
    }
}

DeviceResult DeviceBuffer::lock(std::uint32_t offset, std::uint32_t size, void** data) {
    if (size == 0 && offset <= bytes_.size()) {
        size = std::uint32_t(bytes_.size()) - offset;
    }
    if (data == nullptr || locked_ || offset > bytes_.size() ||
        std::uint64_t(offset) + size > bytes_.size()) {
        return deviceInvalidCall;
    }
    *data = bytes_.data() + offset;
    locked_ = true;
    lockOffset_ = offset;
    lockSize_ = size;
    return deviceOk;
}

DeviceResult DeviceBuffer::unlock() {
    if (!locked_) {
        return deviceInvalidCall;
    }
    locked_ = false;
    if (generation_ != liveDeviceGeneration()) {
        return deviceNotAvailable;
    }
    glBindBuffer(uploadTarget, name_);
    glBufferSubData(uploadTarget, GLintptr(lockOffset_), GLsizeiptr(lockSize_),
                    bytes_.data() + lockOffset_);
    return deviceOk;
}

VertexBuffer::VertexBuffer(std::uint32_t name, std::uint32_t bytes, std::uint32_t fvf)
    : DeviceBuffer(name, bytes), fvf_(fvf) {}

VertexBuffer::~VertexBuffer() {
    forgetResource(this);
}

IndexBuffer::IndexBuffer(std::uint32_t name, std::uint32_t bytes, IndexFormat format)
    : DeviceBuffer(name, bytes), format_(format) {
    const std::uint64_t indices = bytes / indexSize();
    blockHighest_.assign((indices + indicesPerBlock - 1) / indicesPerBlock, 0);
}

IndexBuffer::~IndexBuffer() {
    forgetResource(this);
}

DeviceResult IndexBuffer::unlock() {
    if (locked() && lockSize() > 0) {
        const std::uint64_t first = lockOffset() / indexSize();
        const std::uint64_t end = (std::uint64_t(lockOffset()) + lockSize() - 1) / indexSize() + 1;
        scanBlocks(first, end);
    }
    return DeviceBuffer::unlock();
}

std::uint32_t IndexBuffer::indexAt(std::uint64_t i) const {
    if (indexSize() == 2) {
        std::uint16_t value;
        std::memcpy(&value, bytes() + i * 2, 2);
        return value;
    }
    std::uint32_t value;
    std::memcpy(&value, bytes() + i * 4, 4);
    return value;
}

// Works out again the maxima of the blocks the changed indices fall in.
void IndexBuffer::scanBlocks(std::uint64_t firstIndex, std::uint64_t endIndex) {
    const std::uint64_t indices = size() / indexSize();
    endIndex = std::min(endIndex, indices);
    for (std::uint64_t block = firstIndex / indicesPerBlock; block * indicesPerBlock < endIndex;
         ++block) {
        const std::uint64_t begin = block * indicesPerBlock;
        const std::uint64_t end = std::min<std::uint64_t>(begin + indicesPerBlock, indices);
        std::uint32_t highest = 0;
        for (std::uint64_t i = begin; i < end; ++i) {
            highest = std::max(highest, indexAt(i));
        }
        blockHighest_[block] = highest;
    }
}

std::uint32_t IndexBuffer::highestIndex(std::uint64_t first, std::uint64_t count) const {
    const std::uint64_t end = first + count;
    std::uint32_t highest = 0;
    std::uint64_t i = first;
    for (; i < end && i % indicesPerBlock != 0; ++i) {
        highest = std::max(highest, indexAt(i));
    }
    for (; i + indicesPerBlock <= end; i += indicesPerBlock) {
        highest = std::max(highest, blockHighest_[i / indicesPerBlock]);
    }
    for (; i < end; ++i) {
        highest = std::max(highest, indexAt(i));
    }
    return highest;
}

DeviceResult Device::createVertexBuffer(std::uint32_t bytes, std::uint32_t usage,
                                        std::uint32_t format, Pool pool,
                                        std::unique_ptr<VertexBuffer>& out) {
    (void)usage;
    (void)pool;
    const DeviceResult result = checkBufferRequest(*this, bytes);
    if (result == deviceOk) {
        out.reset(new VertexBuffer(makeBuffer(bytes), bytes, format));
    }
    return result;
}

DeviceResult Device::createIndexBuffer(std::uint32_t bytes, std::uint32_t usage, IndexFormat format,
                                       Pool pool, std::unique_ptr<IndexBuffer>& out) {
    (void)usage;
    (void)pool;
    const DeviceResult result = checkBufferRequest(*this, bytes);
    if (result == deviceOk) {
        out.reset(new IndexBuffer(makeBuffer(bytes), bytes, format));
    }
    return result;
}
