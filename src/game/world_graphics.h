#pragma once

#include <string>
#include <vector>

#include "math/quaternion.h"
#include "math/vector3.h"

#include "render/screen_projection.h"

class Device;
class RenderSystem;
class StaticEntity;

// Every call the world and its entities make into the model and texture
// managers and the device, gathered here.

void drawModel(const std::string& name, const Vector3& position, const Quaternion& orientation);
// The sea: from enterSea, whatever is drawn shows the water over what of it
// lies under the surface; drawSeaFloor puts the sea floor under the water,
// and from then until leaveSea nothing shows under the surface. The picture
// is that of the floor, what stands in the sea and the water drawn in turn.
void enterSea(const StaticEntity& floor, const StaticEntity& water);
void drawSeaFloor(const StaticEntity& floor);
void leaveSea();
// The managers' device and folders and the blend factors the overlays rely on.
void prepareWorldRendering(RenderSystem* renderSystem, Device* device);
// The sun: one directional light.
void setUpWorldLight(Device* device);
// The device's view and projection on its back buffer.
ScreenProjection screenProjectionOf(const Device& device);
// Warms the caches with the common models and textures.
void preloadWorldResources();
// Loads the models not loaded yet, and their textures, decoding on worker
// threads, so that their first draw finds them ready.
void preloadModels(const std::vector<std::string>& names);
