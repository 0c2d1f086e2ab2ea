#pragma once

#include <memory>
#include <string>
#include <vector>

#include "math/quaternion.h"
#include "math/vector3.h"
#include "platform/d3d9/x_hierarchy.h"

class Device;
class ModelManager;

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

    const std::string& name() const { return name_; }
    Frame* rootFrame() const { return rootFrame_; }
    AnimationController* animationController() const { return controller_.get(); }

  private:
    void release();

    std::string name_;
    Frame* rootFrame_ = nullptr;
    std::unique_ptr<AnimationController> controller_;
};

// The one cache of models, keyed by lower-cased file name. Names whose load
// failed in draw are remembered and never tried by draw again.
class ModelManager {
  public:
    static ModelManager& instance();

    // Gives the texture manager the same device.
    void setDevice(Device* device);
    void setDirectory(const std::string& directory) { directory_ = directory; }
    const std::string& directory() const { return directory_; }

    Model* find(const std::string& name);
    // Whether the model is present afterwards; ignores the failed names, but
    // adds to them when the file fails.
    bool load(const std::string& name);
    // Draws in a scene of its own, lit and blended for its duration; loads on
    // first use and moves an animation on by 0.01 s per call.
    void draw(const std::string& name, const Vector3& position, const Quaternion& orientation);
    // Keeps the failed names.
    void releaseAll();

    const std::vector<std::string>& failedNames() const { return failedNames_; }

    // The name as the cache keys it: each byte through the C library's tolower.
    static std::string cacheKey(const std::string& name);

    ModelManager(const ModelManager&) = delete;
    ModelManager& operator=(const ModelManager&) = delete;

  private:
    ModelManager() = default;
    bool loadNew(const std::string& name);
    void drawFrames(const Matrix4& parent, Frame* frame);
    void drawContainers(const MeshContainer* container);

    std::string directory_;
    Device* device_ = nullptr;
    std::vector<std::unique_ptr<Model>> models_;
    std::vector<std::string> failedNames_;
};
