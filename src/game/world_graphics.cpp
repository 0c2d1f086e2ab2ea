#include "game/world_graphics.h"

#include "entities/static_entity.h"
#include "formats/asset_catalogue.h"
#include "platform/d3d9/device.h"
#include "render/model_manager.h"
#include "render/render_system.h"
#include "render/texture_manager.h"

void drawModel(const std::string& name, const Vector3& position, const Quaternion& orientation) {
    ModelManager::instance().draw(name, position, orientation);
}

void enterSea(const StaticEntity& floor, const StaticEntity& water) {
    ModelManager::instance().beginSeenThrough(floor.getModelName(), floor.getPosition(),
                                              floor.getOrientation(), water.getModelName(),
                                              water.getPosition(), water.getOrientation());
}

void drawSeaFloor(const StaticEntity& floor) {
    ModelManager::instance().drawSeenThrough(floor.getModelName(), floor.getPosition(),
                                             floor.getOrientation());
}

void leaveSea() {
    ModelManager::instance().endSeenThrough();
}

void prepareWorldRendering(RenderSystem* renderSystem, Device* device) {
    if (device != nullptr) {
        ModelManager::instance().setDevice(device);
        ModelManager::instance().setDirectory("Models/");
        device->setRenderState(RenderState::SrcBlend, blend::SrcAlpha);
        device->setRenderState(RenderState::DestBlend, blend::InvSrcAlpha);
    }
    if (renderSystem != nullptr) {
        renderSystem->setClearColour(0.5f, 0.6f, 1.0f, 0.0f);
    }
}

void setUpWorldLight(Device* device) {
    if (device == nullptr) {
        return;
    }
    Light light{};
    light.type = LightType::Directional;
    light.diffuse = {0.7843138f, 1.0f, 1.0f, 1.0f};
    light.specular = {0.31372553f, 0.4f, 0.4f, 0.4f};
    light.ambient = {0.31372553f, 0.4f, 0.4f, 0.4f};
    light.direction = {0.7f, -1.0f, 0.0f};
    device->setLight(0, light);
    device->lightEnable(0, true);
    device->setRenderState(RenderState::NormalizeNormals, 1);
    device->setRenderState(RenderState::SpecularEnable, 0);
}

ScreenProjection screenProjectionOf(const Device& device) {
    float view[16];
    float projection[16];
    device.getTransform(TransformState::View, view);
    device.getTransform(TransformState::Projection, projection);
    const PresentParameters& screen = device.presentParameters();
    return {view, projection, static_cast<float>(screen.backBufferWidth),
            static_cast<float>(screen.backBufferHeight)};
}

void preloadWorldResources() {
    std::vector<std::string> models{assets::seaBedModel};
    models.insert(models.end(), assets::islandModels.begin(), assets::islandModels.end());
    models.insert(models.end(), assets::firstStageModels.begin(), assets::firstStageModels.end());
    preloadModels(models);
    TextureManager::instance().preload(
        std::vector<std::string>(assets::worldTextures.begin(), assets::worldTextures.end()));
}

void preloadModels(const std::vector<std::string>& names) {
    ModelManager::instance().preload(names);
}
