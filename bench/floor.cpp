// The floor of drawing on this machine, beside the game. The game plays the
// tour script in stretches, each timed until the driver has finished its last
// frame; after each, the triangles of every model the world draws, with their
// textures, go into world space once, grouped by texture, and are drawn for a
// number of frames through the same device and window at the same size, one
// draw call per texture, with the game's view, projection, light and states.
// The floor is the fastest the game's frames could come with the same work
// for the driver.
//   bench_floor SCRIPT GAME_FOLDER [FRAMES_PER_MOMENT]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/game_folders.h"
#include "app/program_objects.h"
#include "entities/obstacle.h"
#include "entities/static_entity.h"
#include "game/game_world.h"
#include "platform/d3d9/device.h"
#include "platform/d3d9/mesh.h"
#include "platform/d3d9/x_hierarchy.h"
#include "platform/win32/input_script_file.h"
#include "platform/win32/messages.h"
#include "platform/win32/scripted_platform.h"
#include "render/model_manager.h"
#include "render/texture_manager.h"

namespace {

struct FloorVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};
constexpr std::uint32_t floorFormat = fvf::XYZ | fvf::NORMAL | fvf::TEX1;

// The triangles of one texture. Each batch keeps its own vertices: the driver
// shades every vertex between a draw's lowest and highest index, so batches
// sharing one vertex list would shade all of it for each draw.
struct Batch {
    Texture* texture = nullptr;
    Material material;  // the first of the texture's subsets
    std::vector<FloorVertex> vertices;
    std::vector<std::uint32_t> indices;
};

// Batches in the order the game first draws their textures. The order is
// part of the picture: the sea bed shows through the blended water drawn
// after it, and water drawn first would hide the sea bed from the depth test
// and spare the driver its shading. (Ordered by texture address, the floor
// ran at one of two rates from run to run.)
struct Scene {
    std::vector<Batch> batches;
    std::map<Texture*, std::size_t> batchOf;
    std::size_t triangles = 0;

    Batch& batchFor(Texture* texture, const Material& material) {
        const auto [found, added] = batchOf.try_emplace(texture, batches.size());
        if (added) {
            batches.push_back({texture, material, {}, {}});
        }
        return batches[found->second];
    }
};

void addContainers(Scene& scene, const Matrix4& world, const MeshContainer* container) {
    for (; container != nullptr; container = container->next) {
        const Mesh& mesh = *container->meshData.mesh;
        for (const AttributeRange& range : mesh.attributeTable()) {
            if (range.attributeId >= container->numMaterials) {
                continue;
            }
            const MeshMaterial& material = container->materials[range.attributeId];
            const char* file = material.textureFilename;
            Texture* texture = file != nullptr ? TextureManager::instance().get(file) : nullptr;
            Batch& batch = scene.batchFor(texture, material.material);
            const auto base = std::uint32_t(batch.vertices.size()) - range.vertexStart;
            for (std::uint32_t i = range.vertexStart; i < range.vertexStart + range.vertexCount;
                 ++i) {
                const MeshVertex& v = mesh.vertices()[i];
                const Vector3 p =
                    world.transformPoint({v.position[0], v.position[1], v.position[2]});
                const Vector3 n = world.transformVector({v.normal[0], v.normal[1], v.normal[2]});
                batch.vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z, v.u, v.v});
            }
            for (std::uint32_t i = 3 * range.faceStart; i < 3 * (range.faceStart + range.faceCount);
                 ++i) {
                batch.indices.push_back(base + mesh.indices()[i]);
            }
            scene.triangles += range.faceCount;
        }
    }
}

void addFrames(Scene& scene, const Matrix4& parent, const Frame* frame) {
    for (; frame != nullptr; frame = frame->sibling) {
        const Matrix4 combined = parent * frame->transformationMatrix;
        addContainers(scene, combined, frame->meshContainer);
        addFrames(scene, combined, frame->firstChild);
    }
}

void addEntity(Scene& scene, const StaticEntity& entity) {
    Model* model = ModelManager::instance().find(entity.getModelName());
    if (model == nullptr) {
        return;
    }
    Matrix4 world;
    world.setRotation(entity.getOrientation());
    world[12] = entity.getPosition().x;
    world[13] = entity.getPosition().y;
    world[14] = entity.getPosition().z;
    addFrames(scene, world, model->rootFrame());
}

// What GameWorld::draw hands to the model manager.
Scene gatherScene(const GameWorld& world) {
    Scene scene;
    if (world.seaFloor() != nullptr) {
        addEntity(scene, *world.seaFloor());
    }
    for (PoolKind kind :
         {PoolKind::Obstacles, PoolKind::Transitions, PoolKind::Hazards, PoolKind::Buildings,
          PoolKind::Gates, PoolKind::Projectiles, PoolKind::Enemies, PoolKind::PickupsAndBosses,
          PoolKind::Players, PoolKind::Scenery}) {
        for (const auto& entity : world.pool(kind)) {
            if (kind == PoolKind::Players || kind == PoolKind::Scenery || !entity->isInactive()) {
                addEntity(scene, *entity);
            }
        }
    }
    if (world.water() != nullptr) {
        addEntity(scene, *world.water());
    }
    return scene;
}

struct UploadedBatch {
    Texture* texture = nullptr;
    Material material;
    std::unique_ptr<VertexBuffer> vertices;
    std::unique_ptr<IndexBuffer> indices;
    std::uint32_t triangles = 0;
};

template <class T, class Buffer>
bool fill(Buffer& buffer, const std::vector<T>& values) {
    void* data = nullptr;
    if (buffer.lock(0, 0, &data) != deviceOk) {
        return false;
    }
    std::copy(values.begin(), values.end(), static_cast<T*>(data));
    return buffer.unlock() == deviceOk;
}

bool upload(Device& device, const Scene& scene, std::vector<UploadedBatch>& out) {
    for (const Batch& batch : scene.batches) {
        UploadedBatch& uploaded = out.emplace_back();
        uploaded.texture = batch.texture;
        uploaded.material = batch.material;
        uploaded.triangles = std::uint32_t(batch.indices.size() / 3);
        if (device.createVertexBuffer(std::uint32_t(batch.vertices.size() * sizeof(FloorVertex)),
                                      usageWriteOnly, floorFormat, Pool::Managed,
                                      uploaded.vertices) != deviceOk ||
            !fill(*uploaded.vertices, batch.vertices) ||
            device.createIndexBuffer(std::uint32_t(batch.indices.size() * 4), usageWriteOnly,
                                     IndexFormat::Index32, Pool::Managed,
                                     uploaded.indices) != deviceOk ||
            !fill(*uploaded.indices, batch.indices)) {
            return false;
        }
    }
    return true;
}

void drawFrame(Device& device, const std::vector<UploadedBatch>& batches) {
    device.clear(clearTarget | clearZBuffer | clearStencil, 0xFF000000, 1.0f, 0);
    device.beginScene();
    device.setFVF(floorFormat);
    for (const UploadedBatch& batch : batches) {
        device.setTexture(0, batch.texture);
        device.setMaterial(batch.material);
        device.setStreamSource(0, batch.vertices.get(), 0, sizeof(FloorVertex));
        device.setIndices(batch.indices.get());
        device.drawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 0, 0, batch.triangles);
    }
    device.endScene();
    device.present();
    // As the game's pass does: the virtual clock moves a step, so the device's
    // pacing sees a whole pass go by and does not wait.
    Message message;
    while (peekMessage(message)) {
    }
}

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Reading the frame back waits for the driver to finish drawing it.
void finishDrawing(Device& device) {
    std::vector<std::uint8_t> rgba;
    int width = 0;
    int height = 0;
    device.readBackBuffer(rgba, width, height);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_floor SCRIPT GAME_FOLDER [FRAMES_PER_MOMENT]\n");
        return 2;
    }
    const int framesPerMoment = argc > 3 ? std::atoi(argv[3]) : 120;
    InputScript script;
    ScriptError error;
    if (!loadInputScript(argv[1], script, error)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.message().c_str());
        return 1;
    }
    const GameFolders folders = chooseGameFolders(folderFactsOfThisProcess(std::string(argv[2])));
    if (!enterGameFolders(folders)) {
        return 1;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Seconds of the tour played before each moment.
    const double playedBefore[] = {2.0, 2.0, 2.0, 2.0};
    enterScriptedMode(script, 1.0 / 60.0, 1e9);
    constructProgramObjects(folders.log);

    Application app;
    int frames = 0;
    double seconds = 0.0;
    int passes = 0;
    double gameSeconds = 0.0;
    double played = 0.0;
    for (double stretch : playedBefore) {
        played += stretch;
        const double until = virtualClockSeconds() + stretch;
        const std::int64_t firstPass = scriptedPassCount();
        const Clock::time_point gameStart = Clock::now();
        while (!app.isQuitSet() && virtualClockSeconds() < until) {
            app.runPass();
        }
        if (app.device() != nullptr) {
            finishDrawing(*app.device());
        }
        const double gameElapsed = secondsSince(gameStart);
        const int stretchPasses = int(scriptedPassCount() - firstPass);
        // The first stretch holds the menu and the stage's loading.
        if (played > playedBefore[0]) {
            passes += stretchPasses;
            gameSeconds += gameElapsed;
        }
        std::printf("game up to %.1f s of play: %d passes, %.1f frames a second\n", played,
                    stretchPasses, stretchPasses / gameElapsed);
        const double moment = played;
        Device* device = app.device();
        GameWorld* world = app.gameWorld();
        if (device == nullptr || world == nullptr || !app.isInGame()) {
            std::fprintf(stderr, "bench_floor: no game running at %.1f s\n", moment);
            return 1;
        }
        std::vector<UploadedBatch> batches;
        const Scene scene = gatherScene(*world);
        if (scene.batches.empty() || !upload(*device, scene, batches)) {
            std::fprintf(stderr, "bench_floor: the scene at %.1f s cannot be uploaded\n", moment);
            return 1;
        }
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        device->setTransform(TransformState::World, identity);
        device->setRenderState(RenderState::Lighting, 1);
        device->setRenderState(RenderState::AlphaBlendEnable, 1);
        drawFrame(*device, batches);  // the first upload stays out of the timing
        finishDrawing(*device);
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < framesPerMoment; ++i) {
            drawFrame(*device, batches);
        }
        finishDrawing(*device);
        const double elapsed = secondsSince(start);
        std::printf(
            "floor after %.1f s of play: %zu triangles in %zu draws, %.1f frames a second\n",
            moment, scene.triangles, batches.size(), framesPerMoment / elapsed);
        frames += framesPerMoment;
        seconds += elapsed;
        device->setRenderState(RenderState::Lighting, 0);
        device->setRenderState(RenderState::AlphaBlendEnable, 0);
    }
    std::printf("game: %d passes in %.3f s after the first stretch, %.1f frames a second\n", passes,
                gameSeconds, passes / gameSeconds);
    std::printf("floor: %d frames in %.3f s, %.1f frames a second\n", frames, seconds,
                frames / seconds);
    app.shutdown();
    return 0;
}
