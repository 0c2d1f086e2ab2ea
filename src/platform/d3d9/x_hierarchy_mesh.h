#pragma once

#include <cstdint>
#include <vector>

#include "formats/x_file.h"
#include "platform/d3d9/mesh.h"

// A file's mesh as triangles of the one vertex layout: a vertex per distinct
// (position, normal) corner, faces fanned from their first corner and grouped
// by material, three neighbours per triangle across shared positions.
struct TriangleMesh {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<std::uint32_t> attributes;
    std::vector<std::uint32_t> adjacency;
};

TriangleMesh triangulate(const XMesh& mesh);
