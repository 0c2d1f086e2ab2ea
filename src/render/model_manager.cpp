#include "render/model_manager.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/d3d9/device.h"
#include "platform/files/file_names.h"
#include "platform/files/report.h"
#include "render/texture_manager.h"

namespace {

// A draw steps animations by this much, whatever the frame time.
constexpr double animationStepPerDraw = 0.01;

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

std::string ModelManager::cacheKey(const std::string& name) {
    return lowerCased(name);
}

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
    if (controller_ != nullptr) {
        controller_->setTrackAnimationSet(0, controller_->animationSet(0));
    }
    return true;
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
    const std::string lower = cacheKey(name);
    if (device_ != nullptr &&
        std::find(failedNames_.begin(), failedNames_.end(), lower) == failedNames_.end()) {
        failedNames_.push_back(lower);
    }
    return false;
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
    models_.push_back(std::move(model));
    return true;
}

void ModelManager::draw(const std::string& name, const Vector3& position,
                        const Quaternion& orientation) {
    if (device_ == nullptr || name.empty()) {
        return;
    }
    Model* model = find(name);
    if (model == nullptr) {
        const std::string lower = cacheKey(name);
        if (std::find(failedNames_.begin(), failedNames_.end(), lower) != failedNames_.end() ||
            !load(name)) {
            return;
        }
        model = find(name);
    }
    if (AnimationController* controller = model->animationController()) {
        controller->advanceTime(animationStepPerDraw);
    }
    Matrix4 world;
    world.setRotation(orientation);
    world[12] = position.x;
    world[13] = position.y;
    world[14] = position.z;

    device_->setRenderState(RenderState::AlphaBlendEnable, 1);
    device_->setRenderState(RenderState::Lighting, 1);
    device_->beginScene();
    drawFrames(world, model->rootFrame());
    device_->endScene();
    device_->setRenderState(RenderState::Lighting, 0);
    device_->setRenderState(RenderState::AlphaBlendEnable, 0);
}

// Each frame of a sibling chain draws before any of their children, and the
// children follow in reverse sibling order, as a recursion through sibling
// then child would have it; walking the chain keeps a wide tree off the stack.
void ModelManager::drawFrames(const Matrix4& parent, Frame* frame) {
    std::vector<std::pair<Frame*, Matrix4>> chain;
    for (; frame != nullptr; frame = frame->sibling) {
        const Matrix4 combined = parent * frame->transformationMatrix;
        device_->setTransform(TransformState::World, combined.m);
        drawContainers(frame->meshContainer);
        chain.emplace_back(frame, combined);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        drawFrames(it->second, it->first->firstChild);
    }
}

void ModelManager::drawContainers(const MeshContainer* container) {
    for (; container != nullptr; container = container->next) {
        for (std::uint32_t i = 0; i < container->numMaterials; ++i) {
            const MeshMaterial& material = container->materials[i];
            Texture* texture = material.textureFilename != nullptr
                                   ? TextureManager::instance().get(material.textureFilename)
                                   : nullptr;
            device_->setTexture(0, texture);
            device_->setMaterial(material.material);
            container->meshData.mesh->drawSubset(i);
        }
    }
}

void ModelManager::releaseAll() {
    models_.clear();
}
