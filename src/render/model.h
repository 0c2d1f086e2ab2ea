#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "math/matrix4.h"
#include "platform/d3d9/x_hierarchy.h"
#include "render/flat_surface.h"
#include "render/view_volume.h"

class Device;
class ModelManager;
class Texture;
struct ParsedModel;

// The game's allocator for model files: frames and containers own copies of
// their names, materials and texture names, and a clone of each mesh in the
// managed pool. It keeps no state; make one wherever a tree is built or freed.
class KeelarAllocateHierarchy : public AllocateHierarchy {
  public:
    DeviceResult CreateFrame(const char* name, Frame** newFrame) override;
    DeviceResult CreateMeshContainer(const char* name, const MeshData* meshData,
                                     const MeshMaterial* materials, std::uint32_t numMaterials,
                                     const std::uint32_t* adjacency,
                                     MeshContainer** newContainer) override;
    DeviceResult DestroyFrame(Frame* frame) override;
    DeviceResult DestroyMeshContainer(MeshContainer* container) override;
};

// One loaded model file: its frame tree and, when it has one, its animation.
class Model {
  public:
    explicit Model(const std::string& name);
    ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // Reads directory + name from disk; false without a device or on failure.
    bool load(const ModelManager& manager, Device* device);
    // The same from a file read and parsed beforehand, whose triangles it
    // takes; path is what a failure names.
    bool load(ParsedModel& parsed, const std::string& path, Device* device);

    const std::string& name() const { return name_; }
    Frame* rootFrame() const { return rootFrame_; }
    AnimationController* animationController() const { return controller_.get(); }
    // Encloses every vertex as the file poses them, in the model's own space.
    const BoundingSphere& bounds() const { return bounds_; }
    struct Box {
        Vector3 low;
        Vector3 high;
    };
    const Box& box() const { return box_; }
    // Whether its faces, seen from above, leave no part of its box's plan
    // uncovered, as a sea bed's do.
    bool coversItsPlan() const { return coversPlan_; }
    // An animated model may move out of its bounds, so it is never culled.
    bool isCullable() const { return controller_ == nullptr; }

    struct DrawOptions {
        // Each mesh it excludes where its frame puts it is left out.
        const ViewVolume* volume = nullptr;
        // Only the mesh of that index in drawing order, when one is named.
        int onlyMesh = -1;
    };
    // Draws the frame tree under the world matrix, each material with the
    // texture its file names. Returns the meshes the view volume left out.
    int draw(Device& device, const Matrix4& world, const DrawOptions& options);
    int draw(Device& device, const Matrix4& world) { return draw(device, world, DrawOptions{}); }

    // Whether every mesh is a flat surface; if so, each of them, placed by its
    // frame under the world matrix at this moment of its animation, is put in
    // out (emptied first) as an overlay, in drawing order.
    bool surfaceOverlays(const Matrix4& world, std::vector<SurfaceOverlay>& out);

    // A frame in drawing order, and the index of the frame whose combined
    // matrix is its parent's (-1 for the world matrix).
    struct DrawNode {
        Frame* frame;
        int parent;
    };
    const std::vector<DrawNode>& drawNodes() const { return nodes_; }

  private:
    void release();
    bool finishLoad();
    void listFrames(Frame* chain, int parent);
    void measureBounds();
    void fetchTextures();
    void placeFrames(const Matrix4& world);

    std::string name_;
    Frame* rootFrame_ = nullptr;
    std::unique_ptr<AnimationController> controller_;
    std::vector<DrawNode> nodes_;
    // One per node, filled at each draw; kept so a draw allocates nothing.
    std::vector<Matrix4> combined_;
    // Every material's texture in drawing order, fetched again when the
    // texture manager's generation moves on.
    std::vector<Texture*> textures_;
    std::uint64_t texturesGeneration_ = 0;
    bool texturesFetched_ = false;
    BoundingSphere bounds_;
    // Each mesh's own, in its frame's space, in drawing order: a frame that
    // an animation moves carries its meshes' spheres with it.
    std::vector<BoundingSphere> meshBounds_;
    Box box_;
    bool coversPlan_ = false;
    // Each mesh as a flat surface, when every one of them is one.
    std::vector<FlatSurface> flatSurfaces_;
};
