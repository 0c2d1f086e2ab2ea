#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// What the game uses of a mesh-hierarchy file, after the reader has checked
// every count and index. Values are kept as the file stores them.

struct XColor {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    bool operator==(const XColor&) const = default;
};

struct XMaterial {
    std::string name;
    XColor diffuse;
    float power = 0.0f;
    XColor specular;
    XColor emissive;
    // Empty when the material names no texture.
    std::string textureFilename;

    bool operator==(const XMaterial&) const = default;
};

using XVector = std::array<float, 3>;
using XFace = std::vector<std::uint32_t>;

struct XMesh {
    std::string name;
    std::vector<XVector> positions;
    // Each face lists three or more position indices.
    std::vector<XFace> faces;
    // Normals have faces of their own, corner for corner with `faces`.
    std::vector<XVector> normals;
    std::vector<XFace> normalFaces;
    // Empty, or one (u, v) per position.
    std::vector<std::array<float, 2>> textureCoords;
    // Empty, or one per position (white where the file gives none).
    std::vector<XColor> vertexColors;
    // Empty without a material list; otherwise one material index per face.
    std::vector<std::uint32_t> faceMaterials;
    std::vector<XMaterial> materials;

    bool operator==(const XMesh&) const = default;
};

using XMatrix = std::array<float, 16>;
inline constexpr XMatrix X_IDENTITY{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

struct XFrame {
    std::string name;
    XMatrix transform = X_IDENTITY;
    std::vector<XMesh> meshes;
    std::vector<XFrame> children;

    bool operator==(const XFrame&) const = default;
};

template <std::size_t N>
struct XTimedKey {
    std::uint32_t time = 0;
    std::array<float, N> values{};

    bool operator==(const XTimedKey&) const = default;
};

struct XAnimation {
    std::string name;
    // The frame the keys drive; empty when the animation names none.
    std::string frameName;
    // Rotation keys are w, x, y, z as stored in the file.
    std::vector<XTimedKey<4>> rotationKeys;
    std::vector<XTimedKey<3>> scaleKeys;
    std::vector<XTimedKey<3>> positionKeys;
    std::vector<XTimedKey<16>> matrixKeys;

    bool operator==(const XAnimation&) const = default;
};

struct XAnimationSet {
    std::string name;
    std::vector<XAnimation> animations;

    bool operator==(const XAnimationSet&) const = default;
};

struct XFile {
    // Top-level frames in file order; a mesh outside any frame gets an unnamed
    // frame of its own.
    std::vector<XFrame> frames;
    std::vector<XAnimationSet> animationSets;
    // 0 when the file does not say.
    std::uint32_t ticksPerSecond = 0;

    bool operator==(const XFile&) const = default;
};
