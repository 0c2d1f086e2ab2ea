#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/d3d9/device.h"

// Every mesh has one vertex layout: position, normal, one texture coordinate.
struct MeshVertex {
    float position[3];
    float normal[3];
    float u;
    float v;
};
inline constexpr std::uint32_t meshFVF = fvf::XYZ | fvf::NORMAL | fvf::TEX1;

// Where a mesh lives: system memory is for reading, managed meshes draw.
inline constexpr std::uint32_t meshSystemMemory = 0;
inline constexpr std::uint32_t meshManaged = 1;

// The faces of one attribute (one material), contiguous after sorting.
struct AttributeRange {
    std::uint32_t attributeId = 0;
    std::uint32_t faceStart = 0;
    std::uint32_t faceCount = 0;
    std::uint32_t vertexStart = 0;
    std::uint32_t vertexCount = 0;
};

// A triangle list whose faces are grouped by attribute so each subset draws in
// one call.
class Mesh {
  public:
    // Three indices and one attribute per face, in any order; the faces are
    // sorted by attribute, keeping their order within one. A managed mesh
    // fills its device's buffers at once; without a device it only keeps its
    // copy in memory and draws nothing.
    static DeviceResult create(std::uint32_t options, Device* device,
                               std::vector<MeshVertex> vertices,
                               const std::vector<std::uint32_t>& indices,
                               const std::vector<std::uint32_t>& attributes,
                               std::unique_ptr<Mesh>& out);

    // Only the mesh's own layout can be cloned into.
    DeviceResult cloneMeshFVF(std::uint32_t options, std::uint32_t fvf, Device* device,
                              std::unique_ptr<Mesh>& out) const;

    // Draws the faces of one attribute; an attribute without faces draws nothing.
    DeviceResult drawSubset(std::uint32_t attributeId);

    std::uint32_t fvf() const { return meshFVF; }
    Device* device() const { return device_; }
    std::uint32_t numFaces() const { return static_cast<std::uint32_t>(attributes_.size()); }
    std::uint32_t numVertices() const { return static_cast<std::uint32_t>(vertices_.size()); }
    const std::vector<MeshVertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    const std::vector<std::uint32_t>& attributes() const { return attributes_; }
    const std::vector<AttributeRange>& attributeTable() const { return ranges_; }
    bool isManaged() const { return managed_; }

  private:
    Mesh() = default;
    DeviceResult upload();

    Device* device_ = nullptr;
    bool managed_ = false;
    std::vector<MeshVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<std::uint32_t> attributes_;
    std::vector<AttributeRange> ranges_;
    std::unique_ptr<VertexBuffer> vertexBuffer_;
    std::unique_ptr<IndexBuffer> indexBuffer_;
};
