#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/d3d9/device.h"

// A mesh vertex: position, normal, a colour when the mesh has vertex colours,
// one texture coordinate. A mesh with colours draws in meshColourFVF, whose
// diffuse colour the lighting takes in place of the material's; one without
// draws in meshFVF and leaves the colour out of its buffer.
struct MeshVertex {
    float position[3];
    float normal[3];
    std::uint32_t diffuse;  // ARGB
    float u;
    float v;
};
inline constexpr std::uint32_t meshFVF = fvf::XYZ | fvf::NORMAL | fvf::TEX1;
inline constexpr std::uint32_t meshColourFVF = meshFVF | fvf::DIFFUSE;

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
    // sorted by attribute, keeping their order within one. The layout is
    // meshFVF or meshColourFVF. A managed mesh fills its device's buffers at
    // once; without a device it only keeps its copy in memory and draws nothing.
    static DeviceResult create(std::uint32_t options, std::uint32_t fvf, Device* device,
                               std::vector<MeshVertex> vertices,
                               const std::vector<std::uint32_t>& indices,
                               const std::vector<std::uint32_t>& attributes,
                               std::unique_ptr<Mesh>& out);

    // Only the mesh's own layout can be cloned into.
    DeviceResult cloneMeshFVF(std::uint32_t options, std::uint32_t fvf, Device* device,
                              std::unique_ptr<Mesh>& out) const;

    // Draws the faces of one attribute; an attribute without faces draws nothing.
    DeviceResult drawSubset(std::uint32_t attributeId);

    std::uint32_t fvf() const { return fvf_; }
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
    std::uint32_t vertexSize() const;

    Device* device_ = nullptr;
    std::uint32_t fvf_ = meshFVF;
    bool managed_ = false;
    std::vector<MeshVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<std::uint32_t> attributes_;
    std::vector<AttributeRange> ranges_;
    std::unique_ptr<VertexBuffer> vertexBuffer_;
    std::unique_ptr<IndexBuffer> indexBuffer_;
};
