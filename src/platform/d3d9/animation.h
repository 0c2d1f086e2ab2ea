#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "math/matrix4.h"
#include "math/quaternion.h"
#include "math/vector3.h"
#include "platform/d3d9/device.h"

template <typename T>
struct AnimationKey {
    double ticks = 0.0;
    T value;
};

// The keys that drive one frame's matrix. Channels without keys hold the
// frame's own pose from the file; matrix keys, when present, replace the rest.
struct FrameAnimation {
    Matrix4* target = nullptr;
    Vector3 restScale{1, 1, 1};
    Quaternion restRotation;
    Vector3 restTranslation;
    std::vector<AnimationKey<Vector3>> scaleKeys;
    std::vector<AnimationKey<Quaternion>> rotationKeys;
    std::vector<AnimationKey<Vector3>> positionKeys;
    std::vector<AnimationKey<Matrix4>> matrixKeys;

    // Rotations are interpolated spherically, everything else linearly;
    // before the first key and after the last the end key holds.
    Matrix4 poseAt(double ticks) const;
};

// One named clip: its frames' keys on a common clock of ticks that loops over
// the set's length.
class AnimationSet {
  public:
    AnimationSet(std::string name, double ticksPerSecond, std::vector<FrameAnimation> frames);

    const std::string& name() const { return name_; }
    double ticksPerSecond() const { return ticksPerSecond_; }
    // Seconds from the first tick to the last key of any frame.
    double period() const;
    // Poses every driven frame at the set's time, wrapped into its period.
    void apply(double seconds) const;

  private:
    std::string name_;
    double ticksPerSecond_;
    double lengthTicks_ = 0.0;
    std::vector<FrameAnimation> frames_;
};

// Plays animation sets onto a frame tree, which must outlive the controller.
// One track; nothing plays until a set is put on it.
class AnimationController {
  public:
    explicit AnimationController(std::vector<AnimationSet> sets) : sets_(std::move(sets)) {}

    std::uint32_t numAnimationSets() const { return static_cast<std::uint32_t>(sets_.size()); }
    // Null past the last set.
    AnimationSet* animationSet(std::uint32_t index);
    DeviceResult setTrackAnimationSet(std::uint32_t track, AnimationSet* set);
    // Moves the clock on and poses the frames for the new time.
    DeviceResult advanceTime(double seconds);
    double time() const { return time_; }

  private:
    std::vector<AnimationSet> sets_;
    AnimationSet* track_ = nullptr;
    double time_ = 0.0;
};
