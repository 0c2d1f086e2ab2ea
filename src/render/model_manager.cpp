#include "render/model_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <utility>

#include "platform/d3d9/device.h"
#include "platform/d3d9/x_hierarchy.h"
#include "platform/files/file_names.h"
#include "platform/files/file_reader.h"
#include "platform/files/report.h"
#include "render/parallel_for.h"
#include "render/texture_manager.h"
#include "render/view_volume.h"

namespace {

// A draw steps animations by this much, whatever the frame time.
constexpr double animationStepPerDraw = 0.01;

Matrix4 placement(const Vector3& position, const Quaternion& orientation) {
    Matrix4 world;
    world.setRotation(orientation);
    world[12] = position.x;
    world[13] = position.y;
    world[14] = position.z;
    return world;
}

}  // namespace

std::string ModelManager::cacheKey(const std::string& name) {
    return lowerCased(name);
}

ModelManager::ModelManager() {
    // A steady frame allocates nothing.
    overlays_.reserve(maxSurfaceOverlays + 1);
}

ModelManager& ModelManager::instance() {
    static ModelManager manager;
    return manager;
}

void ModelManager::setDevice(Device* device) {
    device_ = device;
    TextureManager::instance().setDevice(device);
}

Model* ModelManager::find(const std::string& name) {
    const std::string lower = cacheKey(name);
    for (const auto& model : models_) {
        if (model->name() == lower) {
            return model.get();
        }
    }
    return nullptr;
}

bool ModelManager::load(const std::string& name) {
    if (find(name) != nullptr) {
        return true;
    }
    if (loadNew(name)) {
        return true;
    }
    // Remembered by load too, so that a model preloaded in vain is not tried,
    // and reported, once more by draw.
    rememberFailure(name);
    return false;
}

bool ModelManager::hasFailed(const std::string& key) const {
    return std::find(failedNames_.begin(), failedNames_.end(), key) != failedNames_.end();
}

void ModelManager::rememberFailure(const std::string& name) {
    const std::string lower = cacheKey(name);
    if (device_ != nullptr && !hasFailed(lower)) {
        failedNames_.push_back(lower);
    }
}

void ModelManager::add(std::unique_ptr<Model> model) {
    models_.push_back(std::move(model));
    resolved_.forget();
}

bool ModelManager::loadNew(const std::string& name) {
    if (!isInsideGameFolder(name)) {
        reportFault(name, "model name leaves the models folder");
        return false;
    }
    auto model = std::make_unique<Model>(name);
    if (!model->load(*this, device_)) {
        return false;
    }
    add(std::move(model));
    return true;
}

void ModelManager::preload(const std::vector<std::string>& names) {
    if (device_ == nullptr) {
        return;
    }
    struct Pending {
        std::string key;
        FileContents contents;
        ParsedModel model;
        std::string error;
        bool parsed = false;
    };
    std::vector<Pending> pending;
    std::set<std::string> seen;
    for (const std::string& name : names) {
        std::string key = cacheKey(name);
        if (name.empty() || hasFailed(key) || find(key) != nullptr || !seen.insert(key).second) {
            continue;
        }
        if (!isInsideGameFolder(key)) {
            load(key);
            continue;
        }
        // The file layer stays on this thread; only the parsing goes to others.
        FileContents contents = readGameFile(directory_ + key, FileKind::Model);
        pending.push_back({std::move(key), std::move(contents), {}, {}, false});
    }
    parallelFor(pending.size(), [&pending](std::size_t i) {
        Pending& p = pending[i];
        p.parsed = p.contents.ok() && parseModel(p.contents.bytes, p.model, p.error);
    });
    std::vector<std::string> textures;
    for (Pending& p : pending) {
        auto model = std::make_unique<Model>(p.key);
        if (!p.contents.ok()) {
            reportModelFault(p.contents.path, p.contents.reason);
        } else if (!p.parsed) {
            reportModelFault(p.contents.path, p.error);
        } else if (model->load(p.model, p.contents.path, device_)) {
            for (const Model::DrawNode& node : model->drawNodes()) {
                for (const MeshContainer* c = node.frame->meshContainer; c; c = c->next) {
                    for (std::uint32_t i = 0; i < c->numMaterials; ++i) {
                        if (const char* texture = c->materials[i].textureFilename) {
                            textures.emplace_back(texture);
                        }
                    }
                }
            }
            add(std::move(model));
            continue;
        }
        rememberFailure(p.key);
    }
    TextureManager::instance().preload(textures);
}

Model* ModelManager::resolve(const std::string& name) {
    if (Model* model = find(name)) {
        return model;
    }
    if (hasFailed(cacheKey(name)) || !load(name)) {
        return nullptr;
    }
    return find(name);
}

Model* ModelManager::lookUp(std::string_view name) {
    Model* model = nullptr;
    if (!resolved_.lookUp(name, model)) {
        model = resolve(std::string(name));
        resolved_.remember(name, model);
    }
    return model;
}

Model* ModelManager::modelToDraw(std::string_view name) {
    if (device_ == nullptr || name.empty()) {
        return nullptr;
    }
    Model* model = lookUp(name);
    if (model != nullptr) {
        if (AnimationController* controller = model->animationController()) {
            controller->advanceTime(animationStepPerDraw);
        }
    }
    return model;
}

ViewVolume ModelManager::viewVolume() const {
    Matrix4 view;
    Matrix4 projection;
    device_->getTransform(TransformState::View, view.m);
    device_->getTransform(TransformState::Projection, projection.m);
    return ViewVolume(view, projection);
}

void ModelManager::draw(std::string_view name, const Vector3& position,
                        const Quaternion& orientation) {
    if (Model* model = modelToDraw(name)) {
        drawPlaced(*model, placement(position, orientation));
    }
}

void ModelManager::drawPlaced(Model& model, const Matrix4& world) {
    const ViewVolume volume = viewVolume();
    if (model.isCullable() && volume.excludes(placedSphere(model.bounds(), world))) {
        ++counts_.culled;
        return;
    }
    ++counts_.drawn;
    Model::DrawOptions options;
    options.volume = &volume;
    device_->setRenderState(RenderState::AlphaBlendEnable, 1);
    device_->setRenderState(RenderState::Lighting, 1);
    device_->beginScene();
    counts_.meshesLeftOut += model.draw(*device_, world, options);
    device_->endScene();
    device_->setRenderState(RenderState::Lighting, 0);
    device_->setRenderState(RenderState::AlphaBlendEnable, 0);
}

void ModelManager::beginSeenThrough(std::string_view floorName, const Vector3& floorPosition,
                                    const Quaternion& floorOrientation,
                                    std::string_view surfaceName, const Vector3& surfacePosition,
                                    const Quaternion& surfaceOrientation) {
    seenThrough_ = false;
    surface_ = modelToDraw(surfaceName);
    Model* floor = device_ != nullptr && !floorName.empty() ? lookUp(floorName) : nullptr;
    if (surface_ == nullptr || floor == nullptr) {
        return;
    }
    surfaceWorld_ = placement(surfacePosition, surfaceOrientation);
    Matrix4 view;
    Matrix4 projection;
    device_->getTransform(TransformState::View, view.m);
    device_->getTransform(TransformState::Projection, projection.m);
    // Where the floor might leave some of the view bare, what lies there must
    // show the surface over the clear screen: drawn as a model, it does.
    const bool floorFillsView =
        floor->isCullable() && floor->coversItsPlan() &&
        planFillsView(floor->box().low, floor->box().high,
                      placement(floorPosition, floorOrientation), view, projection);
    if (!floorFillsView || !surface_->surfaceOverlays(surfaceWorld_, overlays_) ||
        overlays_.size() > maxSurfaceOverlays || !surfacesLieLevel()) {
        return;
    }
    double eye[3] = {};
    view.eyeOfView(eye);
    eye_ = {float(eye[0]), float(eye[1]), float(eye[2])};
    seenThrough_ = device_->setSurfaceOverlays(overlays_) == deviceOk;
}

void ModelManager::drawSeenThrough(std::string_view floorName, const Vector3& floorPosition,
                                   const Quaternion& floorOrientation) {
    if (!seenThrough_) {
        draw(floorName, floorPosition, floorOrientation);
        if (surface_ != nullptr) {
            drawPlaced(*surface_, surfaceWorld_);
        }
        surface_ = nullptr;
        return;
    }
    draw(floorName, floorPosition, floorOrientation);
    device_->setSurfaceOverlays({});
    seenThrough_ = false;
    ++counts_.seenThrough;
    // Drawn, the surface would hide whatever comes later beyond its nearest
    // plane; the plane cuts it away instead.
    const SurfaceOverlay& nearest = overlays_[std::size_t(nearestSurface())];
    const float side =
        float(double(dot(nearest.plane, eye_)) - nearest.planeOffset >= 0.0 ? 1.0 : -1.0);
    const float plane[4] = {nearest.plane.x * side, nearest.plane.y * side, nearest.plane.z * side,
                            float(-nearest.planeOffset) * side};
    device_->setClipPlane(0, plane);
    device_->setRenderState(RenderState::ClipPlaneEnable, 1);
    surface_ = nullptr;
}

void ModelManager::endSeenThrough() {
    if (device_ != nullptr) {
        device_->setRenderState(RenderState::ClipPlaneEnable, 0);
    }
}

// Whether the surfaces' planes are parallel, as one plane can stand for
// what they hide; and of them, the one the eye's rays meet first.
bool ModelManager::surfacesLieLevel() const {
    for (const SurfaceOverlay& surface : overlays_) {
        const Vector3 d = surface.plane - overlays_.front().plane;
        if (dot(d, d) > 1e-12f) {
            return false;
        }
    }
    return !overlays_.empty();
}

int ModelManager::nearestSurface() const {
    int nearest = 0;
    double least = std::numeric_limits<double>::max();
    for (std::size_t k = 0; k < overlays_.size(); ++k) {
        const SurfaceOverlay& surface = overlays_[k];
        const double distance = std::fabs(double(dot(surface.plane, eye_)) - surface.planeOffset);
        if (distance < least) {
            least = distance;
            nearest = int(k);
        }
    }
    return nearest;
}

void ModelManager::releaseAll() {
    models_.clear();
    resolved_.forget();
}
