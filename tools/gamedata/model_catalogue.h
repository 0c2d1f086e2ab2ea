#pragma once

#include <string>
#include <vector>

#include "formats/asset_catalogue.h"
#include "mesh.h"
#include "x_writer.h"

// Every model the generator makes, under the name the game gives it.
struct NamedModel {
    std::string name;
    Model model;
};
using ModelList = std::vector<NamedModel>;

ModelList allModels();

void addShipModels(ModelList& out);
void addBuildingModels(ModelList& out);
void addGateModels(ModelList& out);
void addIslandModels(ModelList& out);
void addPickupModels(ModelList& out);
void addHazardModels(ModelList& out);
void addProjectileModels(ModelList& out);

// A model of one mesh whose root frame is named after the file.
void addModel(ModelList& out, const std::string& fileName, Mesh mesh);

// The model textures, as the materials name them.
namespace tex {
inline const std::string island = assets::islandTexture;
inline const std::string plantB = assets::plantBTexture;
inline const std::string plantC = assets::plantCTexture;
inline const std::string palmA = assets::palmATexture;
inline const std::string palmC = assets::palmCTexture;
inline const std::string gate = assets::gateTexture;
inline const std::string tower = assets::towerTexture;
inline const std::string smallShip = assets::smallShipTexture;
inline const std::string bigShip = assets::bigShipTexture;
inline const std::string fortress = assets::fortressTexture;
inline const std::string seaBed = "Textures/sea_bed_tex.dds";
inline const std::string water = "Textures/water_tex.dds";
inline const std::string waterCrests = "Textures/water_crests.dds";
}  // namespace tex
