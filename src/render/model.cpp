#include "render/model.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/d3d9/device.h"
#include "platform/d3d9/mesh.h"
#include "render/model_manager.h"
#include "render/texture_manager.h"

namespace {

char* copyName(const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    const std::size_t size = std::strlen(name) + 1;
    char* copy = new char[size];
    std::memcpy(copy, name, size);
    return copy;
}

}  // namespace

DeviceResult KeelarAllocateHierarchy::CreateFrame(const char* name, Frame** newFrame) {
    Frame* frame = new Frame{};
    frame->name = copyName(name);
    *newFrame = frame;
    return deviceOk;
}

DeviceResult KeelarAllocateHierarchy::CreateMeshContainer(
    const char* name, const MeshData* meshData, const MeshMaterial* materials,
    std::uint32_t numMaterials, const std::uint32_t* adjacency, MeshContainer** newContainer) {
    MeshContainer* container = new MeshContainer{};
    container->name = copyName(name);
    container->meshData.type = MeshDataType::Mesh;
    container->materials = new MeshMaterial[numMaterials];
    for (std::uint32_t i = 0; i < numMaterials; ++i) {
        container->materials[i] = materials[i];
        container->materials[i].material.ambient = materials[i].material.diffuse;
        container->materials[i].textureFilename = copyName(materials[i].textureFilename);
    }
    container->numMaterials = numMaterials;
    const Mesh* mesh = meshData->mesh;
    const std::size_t adjacencyCount = 3 * static_cast<std::size_t>(mesh->numFaces());
    container->adjacency = new std::uint32_t[adjacencyCount];
    std::copy_n(adjacency, adjacencyCount, container->adjacency);
    std::unique_ptr<Mesh> clone;
    const DeviceResult result = mesh->cloneMeshFVF(meshManaged, mesh->fvf(), mesh->device(), clone);
    container->meshData.mesh = clone.release();
    if (result != deviceOk) {
        DestroyMeshContainer(container);
        return result;
    }
    *newContainer = container;
    return deviceOk;
}

DeviceResult KeelarAllocateHierarchy::DestroyFrame(Frame* frame) {
    if (frame != nullptr) {
        delete[] frame->name;
        delete frame;
    }
    return deviceOk;
}

DeviceResult KeelarAllocateHierarchy::DestroyMeshContainer(MeshContainer* container) {
    if (container == nullptr) {
        return deviceOk;
    }
    delete[] container->name;
    delete container->meshData.mesh;
    for (std::uint32_t i = 0; i < container->numMaterials; ++i) {
        delete[] container->materials[i].textureFilename;
    }
    delete[] container->materials;
    delete[] container->adjacency;
    delete container;
    return deviceOk;
}

Model::Model(const std::string& name) : name_(ModelManager::cacheKey(name)) {}

Model::~Model() {
    release();
}

void Model::release() {
    controller_.reset();
    if (rootFrame_ != nullptr) {
        KeelarAllocateHierarchy allocator;
        frameDestroy(rootFrame_, allocator);
        rootFrame_ = nullptr;
    }
    nodes_.clear();
    combined_.clear();
    textures_.clear();
    texturesFetched_ = false;
    bounds_ = {};
    meshBounds_.clear();
    box_ = {};
    coversPlan_ = false;
    flatSurfaces_.clear();
}

bool Model::load(const ModelManager& manager, Device* device) {
    if (device == nullptr) {
        return false;
    }
    release();
    KeelarAllocateHierarchy allocator;
    const std::string path = manager.directory() + name_;
    if (loadMeshHierarchyFromX(path, meshManaged, device, allocator, &rootFrame_, controller_) !=
        deviceOk) {
        return false;
    }
    return finishLoad();
}

bool Model::load(ParsedModel& parsed, const std::string& path, Device* device) {
    if (device == nullptr) {
        return false;
    }
    release();
    KeelarAllocateHierarchy allocator;
    if (loadMeshHierarchyFromParsedModel(parsed, path, meshManaged, device, allocator, &rootFrame_,
                                         controller_) != deviceOk) {
        return false;
    }
    return finishLoad();
}

bool Model::finishLoad() {
    if (controller_ != nullptr) {
        controller_->setTrackAnimationSet(0, controller_->animationSet(0));
    }
    listFrames(rootFrame_, -1);
    combined_.resize(nodes_.size());
    measureBounds();
    return true;
}

// Each frame of a sibling chain draws before any of their children, and the
// children follow in reverse sibling order, as a recursion through sibling
// then child would have it; walking the chain keeps a wide tree off the stack.
void Model::listFrames(Frame* chain, int parent) {
    const int first = static_cast<int>(nodes_.size());
    for (Frame* frame = chain; frame != nullptr; frame = frame->sibling) {
        nodes_.push_back({frame, parent});
    }
    for (int i = static_cast<int>(nodes_.size()) - 1; i >= first; --i) {
        listFrames(nodes_[i].frame->firstChild, i);
    }
}

namespace {

// About the middle of the points' box, reaching the farthest of them.
BoundingSphere sphereAround(const std::vector<Vector3>& points) {
    if (points.empty()) {
        return {};
    }
    Vector3 low = points.front();
    Vector3 high = low;
    for (const Vector3& p : points) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    BoundingSphere sphere{(low + high) * 0.5f, 0.0f};
    float squared = 0.0f;
    for (const Vector3& p : points) {
        squared = std::max(squared, squaredDistance(p, sphere.centre));
    }
    sphere.radius = std::sqrt(squared);
    return sphere;
}

}  // namespace

void Model::measureBounds() {
    std::vector<Vector3> points;
    std::vector<Vector3> meshPoints;
    double planArea = 0.0;
    bool flat = true;
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        const Frame* frame = nodes_[i].frame;
        const int parent = nodes_[i].parent;
        combined_[i] = parent < 0 ? frame->transformationMatrix
                                  : combined_[parent] * frame->transformationMatrix;
        for (const MeshContainer* c = frame->meshContainer; c != nullptr; c = c->next) {
            const Mesh& mesh = *c->meshData.mesh;
            meshPoints.clear();
            const std::size_t first = points.size();
            for (const MeshVertex& v : mesh.vertices()) {
                const Vector3 p{v.position[0], v.position[1], v.position[2]};
                meshPoints.push_back(p);
                points.push_back(combined_[i].transformPoint(p));
            }
            meshBounds_.push_back(sphereAround(meshPoints));
            const std::vector<std::uint32_t>& indices = mesh.indices();
            for (std::size_t f = 0; f + 2 < indices.size(); f += 3) {
                const Vector3& a = points[first + indices[f]];
                const Vector3& b = points[first + indices[f + 1]];
                const Vector3& c3 = points[first + indices[f + 2]];
                planArea += 0.5 * std::fabs(double(b.x - a.x) * (c3.z - a.z) -
                                            double(c3.x - a.x) * (b.z - a.z));
            }
            const std::optional<FlatSurface> surface = flatSurfaceOf(mesh);
            flat = flat && surface.has_value();
            if (surface) {
                flatSurfaces_.push_back(*surface);
            }
        }
    }
    if (!flat) {
        flatSurfaces_.clear();
    }
    bounds_ = sphereAround(points);
    if (points.empty()) {
        return;
    }
    box_ = {points.front(), points.front()};
    for (const Vector3& p : points) {
        box_.low = {std::min(box_.low.x, p.x), std::min(box_.low.y, p.y),
                    std::min(box_.low.z, p.z)};
        box_.high = {std::max(box_.high.x, p.x), std::max(box_.high.y, p.y),
                     std::max(box_.high.z, p.z)};
    }
    const double boxPlan = double(box_.high.x - box_.low.x) * double(box_.high.z - box_.low.z);
    coversPlan_ = boxPlan > 0.0 && planArea >= boxPlan * (1.0 - 1e-6);
}

void Model::fetchTextures() {
    TextureManager& manager = TextureManager::instance();
    textures_.clear();
    for (const DrawNode& node : nodes_) {
        for (const MeshContainer* c = node.frame->meshContainer; c != nullptr; c = c->next) {
            for (std::uint32_t i = 0; i < c->numMaterials; ++i) {
                const char* name = c->materials[i].textureFilename;
                textures_.push_back(name != nullptr ? manager.get(name) : nullptr);
            }
        }
    }
    texturesGeneration_ = manager.generation();
    texturesFetched_ = true;
}

void Model::placeFrames(const Matrix4& world) {
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        const int parent = nodes_[i].parent;
        combined_[i] =
            (parent < 0 ? world : combined_[parent]) * nodes_[i].frame->transformationMatrix;
    }
}

int Model::draw(Device& device, const Matrix4& world, const DrawOptions& options) {
    if (!texturesFetched_ || texturesGeneration_ != TextureManager::instance().generation()) {
        fetchTextures();
    }
    placeFrames(world);
    int leftOut = 0;
    std::size_t material = 0;
    int mesh = 0;
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        bool transformSet = false;
        for (const MeshContainer* c = nodes_[i].frame->meshContainer; c != nullptr; c = c->next) {
            const BoundingSphere placed =
                placedSphere(meshBounds_[std::size_t(mesh)], combined_[i]);
            const bool wanted = options.onlyMesh < 0 || options.onlyMesh == mesh;
            ++mesh;
            if (!wanted || (options.volume != nullptr && options.volume->excludes(placed))) {
                material += c->numMaterials;
                leftOut += wanted ? 1 : 0;
                continue;
            }
            if (!transformSet) {
                device.setTransform(TransformState::World, combined_[i].m);
                transformSet = true;
            }
            for (std::uint32_t subset = 0; subset < c->numMaterials; ++subset) {
                device.setTexture(0, textures_[material++]);
                device.setMaterial(c->materials[subset].material);
                c->meshData.mesh->drawSubset(subset);
            }
        }
    }
    return leftOut;
}

bool Model::surfaceOverlays(const Matrix4& world, std::vector<SurfaceOverlay>& out) {
    out.clear();
    if (flatSurfaces_.empty()) {
        return false;
    }
    if (!texturesFetched_ || texturesGeneration_ != TextureManager::instance().generation()) {
        fetchTextures();
    }
    placeFrames(world);
    std::size_t material = 0;
    std::size_t mesh = 0;
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        for (const MeshContainer* c = nodes_[i].frame->meshContainer; c != nullptr; c = c->next) {
            const FlatSurface& surface = flatSurfaces_[mesh++];
            const std::uint32_t subset = surface.attribute;
            if (subset >= c->numMaterials) {
                out.clear();
                return false;
            }
            out.push_back(placedOverlay(surface, combined_[i], textures_[material + subset],
                                        c->materials[subset].material));
            material += c->numMaterials;
        }
    }
    return true;
}
