#include "platform/d3d9/x_hierarchy.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "formats/x_reader.h"
#include "platform/d3d9/x_hierarchy_mesh.h"
#include "platform/files/file_reader.h"
#include "platform/files/report.h"

namespace {

// Keys carry no rate of their own when the file gives none.
constexpr double defaultTicksPerSecond = 4800.0;

Matrix4 toMatrix(const XMatrix& m) {
    Matrix4 out;
    std::copy(m.begin(), m.end(), out.m);
    return out;
}

ColourValue toColour(const XColor& c) {
    return {c.r, c.g, c.b, c.a};
}

const char* nameOrNull(const std::string& name) {
    return name.empty() ? nullptr : name.c_str();
}

class TreeBuilder {
  public:
    TreeBuilder(std::uint32_t options, Device* device, AllocateHierarchy& allocator,
                std::unordered_map<const XMesh*, TriangleMesh>& triangles)
        : options_(options), device_(device), allocator_(allocator), triangles_(triangles) {}

    // Links each new frame in at `slot` at once, so a failure part-way leaves
    // a tree that frameDestroy can take apart.
    DeviceResult frames(const std::vector<XFrame>& source, Frame** slot) {
        for (const XFrame& x : source) {
            Frame* frame = nullptr;
            const DeviceResult result = allocator_.CreateFrame(nameOrNull(x.name), &frame);
            if (result != deviceOk || frame == nullptr) {
                return fail(result, "the allocator refused a frame");
            }
            frame->transformationMatrix = toMatrix(x.transform);
            frame->meshContainer = nullptr;
            frame->sibling = nullptr;
            frame->firstChild = nullptr;
            *slot = frame;
            slot = &frame->sibling;
            MeshContainer** containerSlot = &frame->meshContainer;
            for (const XMesh& mesh : x.meshes) {
                const DeviceResult made = container(mesh, containerSlot);
                if (made != deviceOk) {
                    return made;
                }
                containerSlot = &(*containerSlot)->next;
            }
            const DeviceResult children = frames(x.children, &frame->firstChild);
            if (children != deviceOk) {
                return children;
            }
        }
        return deviceOk;
    }

    const std::string& reason() const { return reason_; }

  private:
    DeviceResult fail(DeviceResult result, const char* reason) {
        reason_ = reason;
        return result == deviceOk ? deviceInvalidCall : result;
    }

    DeviceResult container(const XMesh& source, MeshContainer** slot) {
        // Each mesh's triangles are taken once: a model loads once from its parse.
        auto parsed = triangles_.extract(&source);
        if (parsed.empty()) {
            return fail(deviceInvalidCall, "a mesh was not parsed with its file");
        }
        TriangleMesh triangles = std::move(parsed.mapped());
        std::unique_ptr<Mesh> mesh;
        DeviceResult result =
            Mesh::create(options_, triangles.fvf, device_, std::move(triangles.vertices),
                         triangles.indices, triangles.attributes, mesh);
        if (result != deviceOk) {
            return fail(result, "the device cannot hold a mesh");
        }
        std::vector<MeshMaterial> materials;
        for (const XMaterial& m : source.materials) {
            MeshMaterial material{};
            material.material.diffuse = toColour(m.diffuse);
            material.material.specular = toColour(m.specular);
            material.material.emissive = toColour(m.emissive);
            material.material.power = m.power;
            material.textureFilename =
                m.textureFilename.empty() ? nullptr : const_cast<char*>(m.textureFilename.c_str());
            materials.push_back(material);
        }
        // A mesh without a material list still draws, in white.
        if (materials.empty()) {
            MeshMaterial plain{};
            plain.material.diffuse = {1, 1, 1, 1};
            materials.push_back(plain);
        }
        const MeshData data{MeshDataType::Mesh, mesh.get()};
        MeshContainer* made = nullptr;
        result = allocator_.CreateMeshContainer(nameOrNull(source.name), &data, materials.data(),
                                                static_cast<std::uint32_t>(materials.size()),
                                                triangles.adjacency.data(), &made);
        if (result != deviceOk || made == nullptr) {
            return fail(result, "the allocator refused a mesh");
        }
        made->next = nullptr;
        *slot = made;
        return deviceOk;
    }

    std::uint32_t options_;
    Device* device_;
    AllocateHierarchy& allocator_;
    std::unordered_map<const XMesh*, TriangleMesh>& triangles_;
    std::string reason_;
};

void triangulateFrames(const std::vector<XFrame>& frames,
                       std::unordered_map<const XMesh*, TriangleMesh>& out) {
    for (const XFrame& frame : frames) {
        for (const XMesh& mesh : frame.meshes) {
            out.emplace(&mesh, triangulate(mesh));
        }
        triangulateFrames(frame.children, out);
    }
}

template <typename T, std::size_t N, typename Convert>
std::vector<AnimationKey<T>> convertKeys(const std::vector<XTimedKey<N>>& keys, Convert convert) {
    std::vector<AnimationKey<T>> out;
    out.reserve(keys.size());
    for (const auto& key : keys) {
        out.push_back({static_cast<double>(key.time), convert(key.values)});
    }
    return out;
}

// The frame's own pose as scale, rotation and translation, for the channels
// an animation leaves without keys.
void setRestPose(FrameAnimation& a, const Matrix4& m) {
    Matrix4 rotation = m;
    float* scale[3] = {&a.restScale.x, &a.restScale.y, &a.restScale.z};
    for (int axis = 0; axis < 3; ++axis) {
        float* row = &rotation.m[4 * axis];
        const float length = std::sqrt(row[0] * row[0] + row[1] * row[1] + row[2] * row[2]);
        *scale[axis] = length;
        if (length > 0.0f) {
            row[0] /= length;
            row[1] /= length;
            row[2] /= length;
        }
    }
    a.restRotation = Quaternion::fromMatrix(rotation);
    a.restTranslation = {m[12], m[13], m[14]};
}

std::unique_ptr<AnimationController> controllerFor(const XFile& file, Frame* root) {
    const double rate = file.ticksPerSecond != 0 ? file.ticksPerSecond : defaultTicksPerSecond;
    std::vector<AnimationSet> sets;
    for (const XAnimationSet& set : file.animationSets) {
        std::vector<FrameAnimation> frames;
        for (const XAnimation& x : set.animations) {
            Frame* target = frameFind(root, x.frameName.c_str());
            if (target == nullptr) {
                continue;
            }
            FrameAnimation a;
            a.target = &target->transformationMatrix;
            setRestPose(a, target->transformationMatrix);
            a.scaleKeys = convertKeys<Vector3>(x.scaleKeys, [](const std::array<float, 3>& v) {
                return Vector3{v[0], v[1], v[2]};
            });
            a.positionKeys =
                convertKeys<Vector3>(x.positionKeys, [](const std::array<float, 3>& v) {
                    return Vector3{v[0], v[1], v[2]};
                });
            // The file stores w first.
            a.rotationKeys =
                convertKeys<Quaternion>(x.rotationKeys, [](const std::array<float, 4>& v) {
                    return Quaternion{v[1], v[2], v[3], v[0]};
                });
            a.matrixKeys = convertKeys<Matrix4>(
                x.matrixKeys, [](const std::array<float, 16>& v) { return toMatrix(v); });
            frames.push_back(std::move(a));
        }
        sets.emplace_back(set.name, rate, std::move(frames));
    }
    return std::make_unique<AnimationController>(std::move(sets));
}

}  // namespace

void reportModelFault(const std::string& path, const std::string& reason) {
    reportFault(path, "model not loaded", reason);
}

DeviceResult loadMeshHierarchyFromX(const std::string& path, std::uint32_t meshOptions,
                                    Device* device, AllocateHierarchy& allocator, Frame** root,
                                    std::unique_ptr<AnimationController>& controller) {
    if (root == nullptr) {
        return deviceInvalidCall;
    }
    const FileContents contents = readGameFile(path, FileKind::Model);
    if (!contents.ok()) {
        *root = nullptr;
        controller.reset();
        reportModelFault(contents.path, contents.reason);
        return deviceFileError;
    }
    return loadMeshHierarchyFromXInMemory(contents.bytes, contents.path, meshOptions, device,
                                          allocator, root, controller);
}

DeviceResult loadMeshHierarchyFromXInMemory(std::span<const std::uint8_t> bytes,
                                            const std::string& name, std::uint32_t meshOptions,
                                            Device* device, AllocateHierarchy& allocator,
                                            Frame** root,
                                            std::unique_ptr<AnimationController>& controller) {
    if (root == nullptr) {
        return deviceInvalidCall;
    }
    *root = nullptr;
    controller.reset();
    ParsedModel model;
    std::string error;
    if (!parseModel(bytes, model, error)) {
        reportModelFault(name, error);
        return deviceFileError;
    }
    return loadMeshHierarchyFromParsedModel(model, name, meshOptions, device, allocator, root,
                                            controller);
}

bool parseModel(std::span<const std::uint8_t> bytes, ParsedModel& out, std::string& error) {
    if (!readXFile(bytes, out.file, error)) {
        return false;
    }
    triangulateFrames(out.file.frames, out.triangles);
    return true;
}

DeviceResult loadMeshHierarchyFromParsedModel(ParsedModel& model, const std::string& name,
                                              std::uint32_t meshOptions, Device* device,
                                              AllocateHierarchy& allocator, Frame** root,
                                              std::unique_ptr<AnimationController>& controller) {
    if (root == nullptr) {
        return deviceInvalidCall;
    }
    *root = nullptr;
    controller.reset();
    const XFile& file = model.file;
    if (file.frames.empty()) {
        reportModelFault(name, "the file holds no frame or mesh");
        return deviceFileError;
    }
    TreeBuilder builder(meshOptions, device, allocator, model.triangles);
    const DeviceResult result = builder.frames(file.frames, root);
    if (result != deviceOk) {
        reportModelFault(name, builder.reason());
        frameDestroy(*root, allocator);
        *root = nullptr;
        return result;
    }
    if (!file.animationSets.empty()) {
        controller = controllerFor(file, *root);
    }
    return deviceOk;
}

DeviceResult frameDestroy(Frame* frame, AllocateHierarchy& allocator) {
    // Siblings are walked, not recursed into: a wide tree must not eat the stack.
    while (frame != nullptr) {
        Frame* sibling = frame->sibling;
        MeshContainer* container = frame->meshContainer;
        while (container != nullptr) {
            MeshContainer* next = container->next;
            allocator.DestroyMeshContainer(container);
            container = next;
        }
        frameDestroy(frame->firstChild, allocator);
        allocator.DestroyFrame(frame);
        frame = sibling;
    }
    return deviceOk;
}

Frame* frameFind(Frame* frame, const char* name) {
    for (; frame != nullptr; frame = frame->sibling) {
        if (frame->name != nullptr && std::strcmp(frame->name, name) == 0) {
            return frame;
        }
        if (Frame* found = frameFind(frame->firstChild, name)) {
            return found;
        }
    }
    return nullptr;
}
