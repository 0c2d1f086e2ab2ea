#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>

#include "math/matrix4.h"
#include "platform/d3d9/animation.h"
#include "platform/d3d9/device.h"
#include "platform/d3d9/mesh.h"
#include "platform/d3d9/x_hierarchy_mesh.h"

struct MeshContainer;

// One node of a model's frame tree. The allocator owns every record and name.
struct Frame {
    char* name;
    Matrix4 transformationMatrix;
    MeshContainer* meshContainer;
    Frame* sibling;
    Frame* firstChild;
};

enum class MeshDataType { Mesh = 1 };

struct MeshData {
    MeshDataType type;
    Mesh* mesh;
};

struct MeshMaterial {
    Material material;
    // Null when the material names no texture.
    char* textureFilename;
};

struct MeshContainer {
    char* name;
    MeshData meshData;
    MeshMaterial* materials;
    std::uint32_t numMaterials;
    // Three neighbouring faces per face, 0xFFFFFFFF where an edge has none.
    std::uint32_t* adjacency;
    MeshContainer* next;
};

// The caller's side of building a frame tree. Each callback returns 0 on
// success; anything else stops the load, which then destroys what was made.
class AllocateHierarchy {
  public:
    virtual ~AllocateHierarchy() = default;
    // name is null for an unnamed frame.
    virtual DeviceResult CreateFrame(const char* name, Frame** newFrame) = 0;
    // The mesh data stays the loader's: keep a clone, not the mesh.
    virtual DeviceResult CreateMeshContainer(const char* name, const MeshData* meshData,
                                             const MeshMaterial* materials,
                                             std::uint32_t numMaterials,
                                             const std::uint32_t* adjacency,
                                             MeshContainer** newContainer) = 0;
    virtual DeviceResult DestroyFrame(Frame* frame) = 0;
    virtual DeviceResult DestroyMeshContainer(MeshContainer* container) = 0;
};

// Loads a model file, found as the game finds its files, into a frame tree
// made by the allocator: top-level frames are the root and its siblings,
// meshes get one attribute per material with larger faces fanned into
// triangles. The controller is set when the file has animation sets (left
// empty otherwise). A null device gives meshes that stay in system memory. A
// failure prints one line on stderr naming the file.
DeviceResult loadMeshHierarchyFromX(const std::string& path, std::uint32_t meshOptions,
                                    Device* device, AllocateHierarchy& allocator, Frame** root,
                                    std::unique_ptr<AnimationController>& controller);

// The same for a file's bytes already in memory; name is what a failure names.
DeviceResult loadMeshHierarchyFromXInMemory(std::span<const std::uint8_t> bytes,
                                            const std::string& name, std::uint32_t meshOptions,
                                            Device* device, AllocateHierarchy& allocator,
                                            Frame** root,
                                            std::unique_ptr<AnimationController>& controller);

// A model file parsed and its meshes fanned into triangles: all of a load that
// needs no device, so that it can happen on another thread. The triangles are
// keyed by the file's own meshes, so a parsed model is moved, never copied.
struct ParsedModel {
    XFile file;
    std::unordered_map<const XMesh*, TriangleMesh> triangles;

    ParsedModel() = default;
    ParsedModel(ParsedModel&&) = default;
    ParsedModel& operator=(ParsedModel&&) = default;
};

// False with the reader's reason when the bytes are not a model file.
bool parseModel(std::span<const std::uint8_t> bytes, ParsedModel& out, std::string& error);

// The same load for a model already parsed, leaving only the device's part to
// its thread; the model's triangles go to the meshes made.
DeviceResult loadMeshHierarchyFromParsedModel(ParsedModel& model, const std::string& name,
                                              std::uint32_t meshOptions, Device* device,
                                              AllocateHierarchy& allocator, Frame** root,
                                              std::unique_ptr<AnimationController>& controller);

// The one line on stderr that tells why a model file did not load.
void reportModelFault(const std::string& path, const std::string& reason);

// Destroys a frame, its siblings and children and their mesh containers.
DeviceResult frameDestroy(Frame* root, AllocateHierarchy& allocator);

// The first frame of that name in the tree, or null.
Frame* frameFind(Frame* root, const char* name);
