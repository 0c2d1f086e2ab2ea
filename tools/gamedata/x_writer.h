#pragma once

#include <array>
#include <string>
#include <vector>

#include "mesh.h"

struct ModelFrame {
    std::string name;
    // Row-vector order: the translation is in elements 12 to 14.
    std::array<float, 16> transform{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::vector<Mesh> meshes;
    std::vector<ModelFrame> children;
};

// One turn of a frame about +Y, looping.
struct SpinAnimation {
    std::string frame;
    float secondsPerTurn = 1.0f;
};

struct Model {
    ModelFrame root;
    std::vector<SpinAnimation> spins;
};

// A model with its whole mesh in one root frame.
Model singleMeshModel(const std::string& name, Mesh mesh);

// The text form of a mesh-hierarchy file.
std::string writeXText(const Model& model);
