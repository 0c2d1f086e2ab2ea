#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "offscreen_device.h"
#include "render/model_manager.h"

namespace {

// Every subset of every mesh container in the tree, drawn once.
void drawTree(Frame* frame) {
    for (; frame != nullptr; frame = frame->sibling) {
        for (MeshContainer* c = frame->meshContainer; c != nullptr; c = c->next) {
            for (std::uint32_t i = 0; i < c->numMaterials; ++i) {
                c->meshData.mesh->drawSubset(i);
            }
        }
        drawTree(frame->firstChild);
    }
}

}  // namespace

// Each input is a mesh file, built into the game's frame tree with meshes on
// the device, each of its first animation sets played on track 0 for a few
// steps, and drawn in a frame presented as the game presents its frames.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Device& device = offscreenDevice();
    KeelarAllocateHierarchy allocator;
    Frame* root = nullptr;
    std::unique_ptr<AnimationController> controller;
    if (loadMeshHierarchyFromXInMemory(std::span(data, size), "fuzz", meshManaged, &device,
                                       allocator, &root, controller) != deviceOk) {
        return 0;
    }
    if (controller) {
        for (std::uint32_t set = 0; set < std::min(controller->numAnimationSets(), 4u); ++set) {
            controller->setTrackAnimationSet(0, controller->animationSet(set));
            for (int step = 0; step < 8; ++step) {
                controller->advanceTime(0.37);
            }
        }
    }
    device.beginScene();
    drawTree(root);
    device.endScene();
    device.present();
    frameDestroy(root, allocator);
    return 0;
}
