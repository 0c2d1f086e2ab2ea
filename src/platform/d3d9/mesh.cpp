#include "platform/d3d9/mesh.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <numeric>

DeviceResult Mesh::create(std::uint32_t options, std::uint32_t fvf, Device* device,
                          std::vector<MeshVertex> vertices,
                          const std::vector<std::uint32_t>& indices,
                          const std::vector<std::uint32_t>& attributes,
                          std::unique_ptr<Mesh>& out) {
    const std::size_t faces = attributes.size();
    if (indices.size() != faces * 3 || (fvf != meshFVF && fvf != meshColourFVF)) {
        return deviceInvalidCall;
    }
    for (std::uint32_t index : indices) {
        if (index >= vertices.size()) {
            return deviceInvalidCall;
        }
    }
    std::unique_ptr<Mesh> mesh(new Mesh);
    mesh->device_ = device;
    mesh->fvf_ = fvf;
    mesh->vertices_ = std::move(vertices);

    std::vector<std::uint32_t> order(faces);
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return attributes[a] < attributes[b];
    });
    mesh->indices_.reserve(indices.size());
    mesh->attributes_.reserve(faces);
    for (std::uint32_t f : order) {
        mesh->indices_.insert(mesh->indices_.end(), indices.begin() + 3 * f,
                              indices.begin() + 3 * f + 3);
        mesh->attributes_.push_back(attributes[f]);
    }
    for (std::uint32_t f = 0; f < faces; ++f) {
        if (mesh->ranges_.empty() || mesh->ranges_.back().attributeId != mesh->attributes_[f]) {
            mesh->ranges_.push_back({mesh->attributes_[f], f, 0, 0, 0});
        }
        mesh->ranges_.back().faceCount++;
    }
    for (AttributeRange& range : mesh->ranges_) {
        const auto first = mesh->indices_.begin() + 3 * range.faceStart;
        const auto [low, high] = std::minmax_element(first, first + 3 * range.faceCount);
        range.vertexStart = *low;
        range.vertexCount = *high - *low + 1;
    }
    if (options == meshManaged) {
        mesh->managed_ = true;
        const DeviceResult result = mesh->upload();
        if (result != deviceOk) {
            return result;
        }
    }
    out = std::move(mesh);
    return deviceOk;
}

DeviceResult Mesh::cloneMeshFVF(std::uint32_t options, std::uint32_t fvf, Device* device,
                                std::unique_ptr<Mesh>& out) const {
    if (fvf != fvf_) {
        return deviceInvalidCall;
    }
    // Already sorted, so the attribute table comes out the same.
    return create(options, fvf, device, vertices_, indices_, attributes_, out);
}

std::uint32_t Mesh::vertexSize() const {
    return fvf_ == meshColourFVF ? sizeof(MeshVertex) : sizeof(MeshVertex) - sizeof(std::uint32_t);
}

DeviceResult Mesh::upload() {
    if (device_ == nullptr || vertices_.empty() || indices_.empty()) {
        return deviceOk;
    }
    // The buffer holds the layout's fields in their order: the colour only when it has one.
    std::vector<std::uint8_t> packed(vertices_.size() * vertexSize());
    const std::size_t colourEnd = offsetof(MeshVertex, u);
    const std::size_t before = fvf_ == meshColourFVF ? colourEnd : offsetof(MeshVertex, diffuse);
    for (std::size_t i = 0; i < vertices_.size(); ++i) {
        const auto* from = reinterpret_cast<const std::uint8_t*>(&vertices_[i]);
        std::uint8_t* to = packed.data() + i * vertexSize();
        std::memcpy(to, from, before);
        std::memcpy(to + before, from + colourEnd, sizeof(MeshVertex) - colourEnd);
    }
    const auto vertexBytes = static_cast<std::uint32_t>(packed.size());
    const auto indexBytes = static_cast<std::uint32_t>(indices_.size() * sizeof(std::uint32_t));
    void* data = nullptr;
    DeviceResult result = device_->createVertexBuffer(vertexBytes, usageWriteOnly, fvf_,
                                                      Pool::Managed, vertexBuffer_);
    if (result == deviceOk && (result = vertexBuffer_->lock(0, 0, &data)) == deviceOk) {
        std::memcpy(data, packed.data(), vertexBytes);
        result = vertexBuffer_->unlock();
    }
    if (result == deviceOk) {
        result = device_->createIndexBuffer(indexBytes, usageWriteOnly, IndexFormat::Index32,
                                            Pool::Managed, indexBuffer_);
    }
    if (result == deviceOk && (result = indexBuffer_->lock(0, 0, &data)) == deviceOk) {
        std::memcpy(data, indices_.data(), indexBytes);
        result = indexBuffer_->unlock();
    }
    return result;
}

DeviceResult Mesh::drawSubset(std::uint32_t attributeId) {
    if (!managed_) {
        return deviceInvalidCall;
    }
    const auto range = std::find_if(ranges_.begin(), ranges_.end(), [&](const AttributeRange& r) {
        return r.attributeId == attributeId;
    });
    if (range == ranges_.end() || !vertexBuffer_) {
        return deviceOk;
    }
    device_->setFVF(fvf_);
    device_->setStreamSource(0, vertexBuffer_.get(), 0, vertexSize());
    device_->setIndices(indexBuffer_.get());
    return device_->drawIndexedPrimitive(PrimitiveType::TriangleList, 0, range->vertexStart,
                                         range->vertexCount, 3 * range->faceStart,
                                         range->faceCount);
}
