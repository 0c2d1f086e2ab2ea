#include "model_catalogue.h"

namespace {

// The gate's wall fills its collision box, (-100, -13) to (100, 13), between two towers.
enum class GateState { Closed, Open, Destroyed };

Mesh gate(const Material& stone, const Material& bars, GateState state) {
    MeshBuilder b(16.0f);
    const auto wall = b.material(stone);
    const auto grille = b.material(bars);
    const auto rubble = b.material(colour(0.4f, 0.37f, 0.33f));
    const float towerHeight = state == GateState::Destroyed ? 16.0f : 40.0f;
    for (float side : {-1.0f, 1.0f}) {
        b.box({side * 88, towerHeight / 2 - 3, 0}, {12, towerHeight / 2 + 3, 13}, wall);
        if (state != GateState::Destroyed) {
            for (float dz : {-9.0f, 9.0f}) {
                for (float dx : {-8.0f, 8.0f}) {
                    b.box({side * 88 + dx, towerHeight + 2, dz}, {2.5f, 2, 2.5f}, wall);
                }
            }
        }
    }
    switch (state) {
        case GateState::Closed:
            b.box({0, 12, 0}, {76, 15, 10}, wall);
            // The portcullis shows on both faces of the wall.
            for (float z : {-10.5f, 10.5f}) {
                b.box({0, 10, z}, {22, 12, 0.6f}, grille);
            }
            break;
        case GateState::Open:
            // The portcullis is raised into the lintel; the gap is clear.
            b.box({-58, 12, 0}, {18, 15, 10}, wall);
            b.box({58, 12, 0}, {18, 15, 10}, wall);
            b.box({0, 24, 0}, {40, 3, 10}, wall);
            b.box({0, 20, 0}, {36, 1.2f, 10.5f}, grille);
            break;
        case GateState::Destroyed:
            for (int i = 0; i < 7; ++i) {
                const float x = -66.0f + i * 22.0f;
                b.box({x, 1, (i % 3 - 1) * 5.0f}, {7.0f + (i % 2) * 3, 3.0f + (i % 3), 6}, rubble,
                      0.4f * i);
            }
            break;
    }
    return b.take();
}

}  // namespace

void addGateModels(ModelList& out) {
    const Material bars = colour(0.15f, 0.13f, 0.12f);
    addModel(out, "basic_gate.x", gate(textured(tex::gate), bars, GateState::Closed));
    addModel(out, "basic_gate_open.x", gate(textured(tex::gate), bars, GateState::Open));
    addModel(out, "basic_gate_dead.x", gate(textured(tex::gate), bars, GateState::Destroyed));
    addModel(out, "cannon_gate.x",
             gate(textured(tex::gate, 0.5f, 0.5f, 0.55f), colour(0.05f, 0.05f, 0.05f),
                  GateState::Closed));
    addModel(out, "fire_gate.x",
             gate(textured(tex::gate, 0.9f, 0.45f, 0.3f), glowing(0.9f, 0.3f, 0.05f),
                  GateState::Closed));
    addModel(
        out, "water_gate.x",
        gate(textured(tex::gate, 0.5f, 0.7f, 0.9f), colour(0.1f, 0.35f, 0.5f), GateState::Closed));
}
