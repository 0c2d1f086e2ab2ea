#include "platform/d3d9/x_hierarchy_mesh.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace {

constexpr std::uint32_t noNormal = 0xFFFFFFFF;
constexpr std::uint32_t noNeighbour = 0xFFFFFFFF;

struct Triangle {
    std::uint32_t attribute;
    std::array<std::uint32_t, 3> vertices;
    std::array<std::uint32_t, 3> positions;
};

std::uint32_t toByte(float channel) {
    // Written so that NaN lands on 0.
    return channel > 0.0f ? std::uint32_t(std::min(channel, 1.0f) * 255.0f + 0.5f) : 0;
}

std::uint32_t toArgb(const XColor& c) {
    return toByte(c.a) << 24 | toByte(c.r) << 16 | toByte(c.g) << 8 | toByte(c.b);
}

std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
    return (std::uint64_t(a) << 32) | b;
}

std::vector<std::uint32_t> adjacencyOf(const std::vector<Triangle>& triangles) {
    std::vector<std::uint32_t> adjacency(3 * triangles.size(), noNeighbour);
    // The faces on each undirected edge; only an edge with exactly two has neighbours.
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> edges;
    for (std::uint32_t t = 0; t < triangles.size(); ++t) {
        for (std::uint32_t e = 0; e < 3; ++e) {
            const std::uint32_t a = triangles[t].positions[e];
            const std::uint32_t b = triangles[t].positions[(e + 1) % 3];
            edges[pairKey(std::min(a, b), std::max(a, b))].push_back(3 * t + e);
        }
    }
    for (const auto& [key, sides] : edges) {
        if (sides.size() == 2) {
            adjacency[sides[0]] = sides[1] / 3;
            adjacency[sides[1]] = sides[0] / 3;
        }
    }
    return adjacency;
}

}  // namespace

TriangleMesh triangulate(const XMesh& mesh) {
    TriangleMesh out;
    out.fvf = mesh.vertexColors.empty() ? meshFVF : meshColourFVF;
    std::unordered_map<std::uint64_t, std::uint32_t> vertexOf;
    auto vertex = [&](std::uint32_t position, std::uint32_t normal) {
        const auto [it, added] =
            vertexOf.emplace(pairKey(position, normal), std::uint32_t(out.vertices.size()));
        if (added) {
            MeshVertex v{};
            std::copy_n(mesh.positions[position].begin(), 3, v.position);
            if (normal != noNormal) {
                std::copy_n(mesh.normals[normal].begin(), 3, v.normal);
            }
            if (!mesh.vertexColors.empty()) {
                v.diffuse = toArgb(mesh.vertexColors[position]);
            }
            if (!mesh.textureCoords.empty()) {
                v.u = mesh.textureCoords[position][0];
                v.v = mesh.textureCoords[position][1];
            }
            out.vertices.push_back(v);
        }
        return it->second;
    };

    std::vector<Triangle> triangles;
    for (std::size_t f = 0; f < mesh.faces.size(); ++f) {
        const XFace& face = mesh.faces[f];
        const std::uint32_t attribute = mesh.faceMaterials.empty() ? 0 : mesh.faceMaterials[f];
        std::vector<std::uint32_t> corners(face.size());
        for (std::size_t c = 0; c < face.size(); ++c) {
            corners[c] =
                vertex(face[c], mesh.normalFaces.empty() ? noNormal : mesh.normalFaces[f][c]);
        }
        for (std::size_t c = 1; c + 1 < face.size(); ++c) {
            triangles.push_back({attribute,
                                 {corners[0], corners[c], corners[c + 1]},
                                 {face[0], face[c], face[c + 1]}});
        }
    }
    std::stable_sort(triangles.begin(), triangles.end(), [](const Triangle& a, const Triangle& b) {
        return a.attribute < b.attribute;
    });
    for (const Triangle& t : triangles) {
        out.indices.insert(out.indices.end(), t.vertices.begin(), t.vertices.end());
        out.attributes.push_back(t.attribute);
    }
    out.adjacency = adjacencyOf(triangles);
    return out;
}
