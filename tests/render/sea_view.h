#pragma once

#include <cmath>

#include "platform/d3d9/device.h"

// Sets a left-handed view from the eye looking at the origin, and a quarter
// turn of view from 1 to 1000 at the aspect: what lies round the origin meets
// the eye's rays at many distances.
inline void lookFromEyeAtOrigin(Device& device, const float eye[3], float aspect) {
    const float length = std::sqrt(eye[0] * eye[0] + eye[1] * eye[1] + eye[2] * eye[2]);
    const float f[3] = {-eye[0] / length, -eye[1] / length, -eye[2] / length};
    // right = up x forward, up' = forward x right.
    float r[3] = {f[2], 0.0f, -f[0]};
    const float rl = std::sqrt(r[0] * r[0] + r[2] * r[2]);
    r[0] /= rl;
    r[2] /= rl;
    const float u[3] = {f[1] * r[2] - f[2] * r[1], f[2] * r[0] - f[0] * r[2],
                        f[0] * r[1] - f[1] * r[0]};
    auto dot = [](const float* a, const float* b) {
        return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    };
    const float view[16] = {r[0], u[0], f[0], 0, r[1],         u[1],         f[1],         0,
                            r[2], u[2], f[2], 0, -dot(eye, r), -dot(eye, u), -dot(eye, f), 1};
    const float nearZ = 1.0f;
    const float farZ = 1000.0f;
    const float projection[16] = {1.0f / aspect,
                                  0,
                                  0,
                                  0,
                                  0,
                                  1,
                                  0,
                                  0,
                                  0,
                                  0,
                                  farZ / (farZ - nearZ),
                                  1,
                                  0,
                                  0,
                                  -nearZ * farZ / (farZ - nearZ),
                                  0};
    device.setTransform(TransformState::View, view);
    device.setTransform(TransformState::Projection, projection);
}

// The game's sun, low from one side, over surfaces seen from both faces and
// blended by their alpha, as the sea is drawn.
inline void lightWithTheSun(Device& device) {
    Light sun;
    sun.type = LightType::Directional;
    sun.diffuse = {0.7843138f, 1.0f, 1.0f, 1.0f};
    sun.ambient = {0.31372553f, 0.4f, 0.4f, 0.4f};
    sun.direction = {0.7f, -1.0f, 0.0f};
    device.setLight(0, sun);
    device.lightEnable(0, true);
    device.setRenderState(RenderState::NormalizeNormals, 1);
    device.setRenderState(RenderState::CullMode, cull::None);
    device.setRenderState(RenderState::SrcBlend, blend::SrcAlpha);
    device.setRenderState(RenderState::DestBlend, blend::InvSrcAlpha);
}
