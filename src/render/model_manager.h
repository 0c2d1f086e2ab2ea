#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "math/quaternion.h"
#include "math/vector3.h"
#include "render/model.h"
#include "render/resolved_names.h"

class Device;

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
    // Loads each name not loaded and not failed yet, parsing the files on
    // worker threads, then the textures their materials name, so that no
    // later draw of them waits for a file. Failures are remembered as by load.
    void preload(const std::vector<std::string>& names);
    // Draws in a scene of its own, lit and blended for its duration; loads on
    // first use and moves an animation on by 0.01 s per call. A model out of
    // the view volume is not sent to the device, nor any mesh of it that is
    // out where its frame puts it; a spelling drawn before is found without
    // allocating.
    void draw(std::string_view name, const Vector3& position, const Quaternion& orientation);
    // The floor seen through the surface above it, as drawing the floor and
    // then the surface would show them, in one pass where the surface's
    // meshes are parallel flat surfaces and the floor fills the view. From
    // begin on, each model drawn shows the surface over what of it lies
    // beyond, as the surface drawn over it would, and so does the floor when
    // drawSeenThrough draws it; from then until end, whatever is drawn beyond
    // the surface is cut away, as the surface's depth would hide it. So what
    // stands in the surface comes between begin and drawSeenThrough.
    // Otherwise drawSeenThrough draws the floor, then the surface. The
    // surface's animation moves on once, at begin.
    void beginSeenThrough(std::string_view floor, const Vector3& floorPosition,
                          const Quaternion& floorOrientation, std::string_view surface,
                          const Vector3& surfacePosition, const Quaternion& surfaceOrientation);
    void drawSeenThrough(std::string_view floor, const Vector3& floorPosition,
                         const Quaternion& floorOrientation);
    void endSeenThrough();
    // Keeps the failed names.
    void releaseAll();

    const std::vector<std::string>& failedNames() const { return failedNames_; }

    // Model draws since the last reset: sent to the device, and left out as
    // out of view; the meshes of models drawn that were left out.
    struct DrawCounts {
        std::int64_t drawn = 0;
        std::int64_t culled = 0;
        std::int64_t meshesLeftOut = 0;
        // Floors drawn with a surface laid over them.
        std::int64_t seenThrough = 0;
    };
    const DrawCounts& drawCounts() const { return counts_; }
    void resetDrawCounts() { counts_ = {}; }

    // The name as the cache keys it: each byte through the C library's tolower.
    static std::string cacheKey(const std::string& name);

    ModelManager(const ModelManager&) = delete;
    ModelManager& operator=(const ModelManager&) = delete;

  private:
    ModelManager();
    bool loadNew(const std::string& name);
    void add(std::unique_ptr<Model> model);
    void rememberFailure(const std::string& name);
    bool hasFailed(const std::string& key) const;
    Model* resolve(const std::string& name);
    // Resolved once for each spelling.
    Model* lookUp(std::string_view name);
    // With its animation moved on, or null.
    Model* modelToDraw(std::string_view name);
    // Draws a model where world puts it unless the view excludes it.
    void drawPlaced(Model& model, const Matrix4& world);
    bool surfacesLieLevel() const;
    int nearestSurface() const;
    ViewVolume viewVolume() const;

    std::string directory_;
    Device* device_ = nullptr;
    std::vector<std::unique_ptr<Model>> models_;
    std::vector<std::string> failedNames_;
    ResolvedNames<Model> resolved_;
    DrawCounts counts_;
    // The surface seen through between begin and drawSeenThrough.
    Model* surface_ = nullptr;
    Matrix4 surfaceWorld_;
    std::vector<SurfaceOverlay> overlays_;
    bool seenThrough_ = false;
    Vector3 eye_;
};
