#include "platform/d3d9/animation.h"

#include <algorithm>
#include <cmath>

namespace {

Vector3 lerp(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * t;
}

Quaternion lerp(const Quaternion& a, const Quaternion& b, float t) {
    return a.slerp(b, t);
}

Matrix4 lerp(const Matrix4& a, const Matrix4& b, float t) {
    Matrix4 out;
    for (int i = 0; i < 16; ++i) {
        out[i] = a[i] + (b[i] - a[i]) * t;
    }
    return out;
}

template <typename T>
T sample(const std::vector<AnimationKey<T>>& keys, double ticks) {
    if (ticks <= keys.front().ticks) {
        return keys.front().value;
    }
    if (ticks >= keys.back().ticks) {
        return keys.back().value;
    }
    const auto after =
        std::upper_bound(keys.begin(), keys.end(), ticks,
                         [](double t, const AnimationKey<T>& key) { return t < key.ticks; });
    const auto before = after - 1;
    const double t = (ticks - before->ticks) / (after->ticks - before->ticks);
    return lerp(before->value, after->value, static_cast<float>(t));
}

template <typename T>
double lastTick(const std::vector<AnimationKey<T>>& keys) {
    return keys.empty() ? 0.0 : keys.back().ticks;
}

}  // namespace

Matrix4 FrameAnimation::poseAt(double ticks) const {
    if (!matrixKeys.empty()) {
        return sample(matrixKeys, ticks);
    }
    const Vector3 s = scaleKeys.empty() ? restScale : sample(scaleKeys, ticks);
    const Quaternion r = rotationKeys.empty() ? restRotation : sample(rotationKeys, ticks);
    const Vector3 p = positionKeys.empty() ? restTranslation : sample(positionKeys, ticks);
    // Row vectors: scale, then rotate, then move.
    Matrix4 m;
    m.setRotation(r);
    for (int i = 0; i < 3; ++i) {
        m[i] *= s.x;
        m[4 + i] *= s.y;
        m[8 + i] *= s.z;
    }
    m[12] = p.x;
    m[13] = p.y;
    m[14] = p.z;
    return m;
}

AnimationSet::AnimationSet(std::string name, double ticksPerSecond,
                           std::vector<FrameAnimation> frames)
    : name_(std::move(name)), ticksPerSecond_(ticksPerSecond), frames_(std::move(frames)) {
    for (const FrameAnimation& f : frames_) {
        lengthTicks_ = std::max({lengthTicks_, lastTick(f.scaleKeys), lastTick(f.rotationKeys),
                                 lastTick(f.positionKeys), lastTick(f.matrixKeys)});
    }
}

double AnimationSet::period() const {
    return lengthTicks_ / ticksPerSecond_;
}

void AnimationSet::apply(double seconds) const {
    double ticks = seconds * ticksPerSecond_;
    if (lengthTicks_ > 0.0) {
        ticks = std::fmod(ticks, lengthTicks_);
        if (ticks < 0.0) {
            ticks += lengthTicks_;
        }
    }
    for (const FrameAnimation& f : frames_) {
        *f.target = f.poseAt(ticks);
    }
}

AnimationSet* AnimationController::animationSet(std::uint32_t index) {
    return index < sets_.size() ? &sets_[index] : nullptr;
}

DeviceResult AnimationController::setTrackAnimationSet(std::uint32_t track, AnimationSet* set) {
    if (track != 0) {
        return deviceInvalidCall;
    }
    track_ = set;
    return deviceOk;
}

DeviceResult AnimationController::advanceTime(double seconds) {
    time_ += seconds;
    if (track_ != nullptr) {
        track_->apply(time_);
    }
    return deviceOk;
}
