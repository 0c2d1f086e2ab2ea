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

// A frame turning about +Y, looping after `turns` turns; a negative count
// turns it the other way.
struct SpinAnimation {
    std::string frame;
    float secondsPerTurn = 1.0f;
    int turns = 1;
};

// A frame moving steadily by `by` over `seconds`, then starting again from
// its place: seamless when `by` is a whole number of its texture's repeats.
struct SlideAnimation {
    std::string frame;
    Vec3 by;
    float seconds = 1.0f;
};

// The animations play as one set, which loops at the length of the longest:
// give them all the same length.
struct Model {
    ModelFrame root;
    std::vector<SpinAnimation> spins;
    std::vector<SlideAnimation> slides;
};

// A model with its whole mesh in one root frame.
Model singleMeshModel(const std::string& name, Mesh mesh);

// The text form of a mesh-hierarchy file.
std::string writeXText(const Model& model);
