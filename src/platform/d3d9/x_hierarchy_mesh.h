#pragma once

#include <cstdint>
#include <vector>

#include "formats/x_file.h"
#include "platform/d3d9/mesh.h"

// A file's mesh as triangles: a vertex per distinct (position, normal) corner,
// with the colour of its position when the mesh has vertex colours, faces fanned from their first
// corner and grouped by material, three neighbours per triangle across shared positions.
struct TriangleMesh {
    std::uint32_t fvf = meshFVF;
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<std::uint32_t> attributes;
    std::vector<std::uint32_t> adjacency;
};

TriangleMesh triangulate(const XMesh& mesh);
