#include "model_catalogue.h"

#include <cctype>

namespace {

// Frame names must read as identifiers in the text form.
std::string frameName(const std::string& fileName) {
    std::string name = fileName.substr(0, fileName.find('.'));
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) {
        name = "m_" + name;
    }
    return name;
}

}  // namespace

void addModel(ModelList& out, const std::string& fileName, Mesh mesh) {
    out.push_back({fileName, singleMeshModel(frameName(fileName), std::move(mesh))});
}

ModelList allModels() {
    ModelList out;
    addShipModels(out);
    addBuildingModels(out);
    addGateModels(out);
    addIslandModels(out);
    addPickupModels(out);
    addHazardModels(out);
    addProjectileModels(out);
    return out;
}
