#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

Vec3 operator+(Vec3 a, Vec3 b);
Vec3 operator-(Vec3 a, Vec3 b);
Vec3 operator*(Vec3 a, float s);
Vec3 cross(Vec3 a, Vec3 b);
float dot(Vec3 a, Vec3 b);
Vec3 normalised(Vec3 v);
// Turns v about +Y by angle radians, the way a heading turns in the game.
Vec3 turned(Vec3 v, float angle);

struct RGBA {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
};

struct Material {
    RGBA diffuse;
    float power = 8.0f;
    RGBA specular{0.1f, 0.1f, 0.1f, 1.0f};
    RGBA emissive{0.0f, 0.0f, 0.0f, 1.0f};
    // A path relative to the game folder ("Textures/x.dds"), or empty.
    std::string texture;
};

Material colour(float r, float g, float b, float a = 1.0f);
Material textured(const std::string& texture, float r = 1.0f, float g = 1.0f, float b = 1.0f);
Material glowing(float r, float g, float b);

// A triangle mesh with one material per triangle. Faces are wound so that the
// usual cross product of their edges points out of the solid, which is the
// clockwise front face of a left-handed view.
struct Mesh {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<std::array<float, 2>> uvs;
    std::vector<std::array<std::uint32_t, 3>> triangles;
    std::vector<std::uint32_t> triangleMaterials;
    std::vector<Material> materials;

    std::uint32_t addMaterial(const Material& m);
    std::uint32_t addVertex(Vec3 p, Vec3 n, float u, float v);
    void addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t material);
};

// Shapes built into a mesh. Flat faces get texture coordinates projected on
// their plane at `uvScale` units a repeat.
class MeshBuilder {
  public:
    explicit MeshBuilder(float uvScale = 32.0f) : uvScale_(uvScale) {}

    Mesh take() { return std::move(mesh_); }
    std::uint32_t material(const Material& m) { return mesh_.addMaterial(m); }

    // A convex polygon in order, one flat face; `twoSided` adds its back.
    void polygon(const std::vector<Vec3>& points, std::uint32_t material, bool twoSided = false);
    // A flat face seen from above, for an outline running the way circleOutline does.
    void cap(const std::vector<Vec3>& outline, std::uint32_t material);
    // A box of half extents turned by yaw about +Y around its centre.
    void box(Vec3 centre, Vec3 half, std::uint32_t material, float yaw = 0.0f);
    // A solid joining two horizontal outlines of the same point count, each
    // running the way circleOutline does, with caps; for hulls, walls and rocks.
    void loft(const std::vector<Vec3>& bottom, const std::vector<Vec3>& top, std::uint32_t material,
              bool capBottom = true, bool capTop = true);
    // A closed cylinder or cone along axis from base; radii at both ends.
    void tube(Vec3 base, Vec3 axis, float baseRadius, float tipRadius, int sides,
              std::uint32_t material);
    // A smooth ellipsoid.
    void ellipsoid(Vec3 centre, Vec3 radii, int rings, int segments, std::uint32_t material);

  private:
    void flatTriangle(Vec3 a, Vec3 b, Vec3 c, Vec3 normal, std::uint32_t material);

    Mesh mesh_;
    float uvScale_;
};

// A hull-like outline at height y from its starboard half, given bow (-Z) to
// stern as (x, z) shares of the half beam and half length; the port half mirrors it.
std::vector<Vec3> mirroredOutline(const std::vector<std::pair<float, float>>& starboard, float y,
                                  float halfBeam, float halfLength);

// A horizontal ellipse of n points at centre's height, running from +X towards +Z.
std::vector<Vec3> circleOutline(Vec3 centre, float rx, float rz, int n);
