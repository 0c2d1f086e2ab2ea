#pragma once

#include <string>
#include <vector>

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
inline const std::string island = "Textures/island_tex.dds";
inline const std::string plantB = "Textures/plantb_tex.dds";
inline const std::string plantC = "Textures/plantc_tex.dds";
inline const std::string palmA = "Textures/palm_treea_tex.dds";
inline const std::string palmC = "Textures/palm_treec_tex.dds";
inline const std::string gate = "Textures/basic_gate.dds";
inline const std::string tower = "Textures/basic_tower_tex.dds";
inline const std::string smallShip = "Textures/basic_ships_tex.dds";
inline const std::string bigShip = "Textures/basic_shipb.dds";
inline const std::string fortress = "Textures/basic_fortress_tex.dds";
inline const std::string seaBed = "Textures/sea_bed_tex.dds";
inline const std::string water = "Textures/water_tex.dds";
inline const std::string waterCrests = "Textures/water_crests.dds";
}  // namespace tex
