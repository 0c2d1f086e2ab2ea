#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/d3d9/device.h"
#include "platform/d3d9/device_state.h"
#include "platform/d3d9/gl_formats.h"

namespace {

void multiply(const float a[16], const float b[16], float out[16]) {
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += a[row * 4 + k] * b[k * 4 + column];
            }
            out[row * 4 + column] = sum;
        }
    }
}

// Row-vector normals go through the inverse transpose of the world's 3x3 part.
void normalMatrix(const float world[16], float out[9]) {
    const float a = world[0], b = world[1], c = world[2];
    const float d = world[4], e = world[5], f = world[6];
    const float g = world[8], h = world[9], i = world[10];
    const float cofactors[9] = {e * i - f * h,    -(d * i - f * g), d * h - e * g,
                                -(b * i - c * h), a * i - c * g,    -(a * h - b * g),
                                b * f - c * e,    -(a * f - c * d), a * e - b * d};
    const float determinant = a * cofactors[0] + b * cofactors[1] + c * cofactors[2];
    const float scale = std::fabs(determinant) > 1e-20f ? 1.0f / determinant : 0.0f;
    for (int k = 0; k < 9; ++k) {
        out[k] = cofactors[k] * scale;
    }
}

GLenum primitiveMode(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::PointList:
            return GL_POINTS;
        case PrimitiveType::LineList:
            return GL_LINES;
        case PrimitiveType::LineStrip:
            return GL_LINE_STRIP;
        case PrimitiveType::TriangleList:
            return GL_TRIANGLES;
        case PrimitiveType::TriangleStrip:
            return GL_TRIANGLE_STRIP;
        case PrimitiveType::TriangleFan:
            return GL_TRIANGLE_FAN;
    }
    return GL_TRIANGLES;
}

std::uint64_t vertexCountOf(PrimitiveType type, std::uint32_t primitives) {
    const std::uint64_t n = primitives;
    switch (type) {
        case PrimitiveType::PointList:
            return n;
        case PrimitiveType::LineList:
            return 2 * n;
        case PrimitiveType::LineStrip:
            return n + 1;
        case PrimitiveType::TriangleList:
            return 3 * n;
        case PrimitiveType::TriangleStrip:
        case PrimitiveType::TriangleFan:
            return n + 2;
    }
    return 0;
}

bool validPrimitive(PrimitiveType type) {
    const int value = static_cast<int>(type);
    return value >= 1 && value <= 6;
}

struct VertexLayout {
    int positionFloats = 0;
    std::uint32_t normal = 0;
    std::uint32_t diffuse = 0;
    std::uint32_t texCoord = 0;
    std::uint32_t size = 0;
};

constexpr std::uint32_t knownFvfBits =
    fvf::XYZ | fvf::XYZRHW | fvf::NORMAL | fvf::DIFFUSE | fvf::TEX1;

VertexLayout layoutOf(std::uint32_t format) {
    VertexLayout layout;
    layout.positionFloats = (format & fvf::XYZRHW) ? 4 : 3;
    layout.size = layout.positionFloats * 4;
    if (format & fvf::NORMAL) {
        layout.normal = layout.size;
        layout.size += 12;
    }
    if (format & fvf::DIFFUSE) {
        layout.diffuse = layout.size;
        layout.size += 4;
    }
    if (format & fvf::TEX1) {
        layout.texCoord = layout.size;
        layout.size += 8;
    }
    return layout;
}

void uniformColour(GLint location, const ColourValue& c) {
    glUniform4f(location, c.r, c.g, c.b, c.a);
}

}  // namespace

DeviceResult Device::setFVF(std::uint32_t format) {
    const bool onePosition = ((format & fvf::XYZ) != 0) != ((format & fvf::XYZRHW) != 0);
    if ((format & ~knownFvfBits) != 0 || !onePosition) {
        return deviceInvalidCall;
    }
    state_->fvf = format;
    return deviceOk;
}

void Device::applyDrawState() {
    State& s = *state_;
    auto get = [&](RenderState state) { return stateOf(s.renderStates, state); };

    if (get(RenderState::ZEnable) != 0) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(compareFunction(get(RenderState::ZFunc)));
        glDepthMask(get(RenderState::ZWriteEnable) ? GL_TRUE : GL_FALSE);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    // Stored rows run top first, so the device's screen winding is GL's reversed.
    switch (get(RenderState::CullMode)) {
        case cull::Clockwise:
            glEnable(GL_CULL_FACE);
            glCullFace(GL_FRONT);
            break;
        case cull::CounterClockwise:
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            break;
        default:
            glDisable(GL_CULL_FACE);
    }
    glPolygonMode(GL_FRONT_AND_BACK, polygonMode(get(RenderState::FillMode)));
    if (get(RenderState::AlphaBlendEnable) != 0) {
        glEnable(GL_BLEND);
        glBlendFunc(blendFactor(get(RenderState::SrcBlend)),
                    blendFactor(get(RenderState::DestBlend)));
    } else {
        glDisable(GL_BLEND);
    }
    if (get(RenderState::StencilEnable) != 0 && s.hasStencil) {
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(compareFunction(get(RenderState::StencilFunc)),
                      GLint(get(RenderState::StencilRef) & 0xFF), get(RenderState::StencilMask));
        glStencilOp(stencilOperation(get(RenderState::StencilFail)),
                    stencilOperation(get(RenderState::StencilZFail)),
                    stencilOperation(get(RenderState::StencilPass)));
        glStencilMask(get(RenderState::StencilWriteMask));
    } else {
        glDisable(GL_STENCIL_TEST);
    }
    const std::uint32_t writes = get(RenderState::ColorWriteEnable);
    glColorMask(writes & 1 ? GL_TRUE : GL_FALSE, writes & 2 ? GL_TRUE : GL_FALSE,
                writes & 4 ? GL_TRUE : GL_FALSE, writes & 8 ? GL_TRUE : GL_FALSE);

    const FixedFunctionProgram& p = s.program;
    glUseProgram(p.program);
    glUniform1i(p.pretransformed, (s.fvf & fvf::XYZRHW) ? 1 : 0);
    glUniform2f(p.targetSize, float(parameters_.backBufferWidth),
                float(parameters_.backBufferHeight));
    float worldView[16];
    float worldViewProjection[16];
    multiply(s.transforms[int(TransformState::World)], s.transforms[int(TransformState::View)],
             worldView);
    multiply(worldView, s.transforms[int(TransformState::Projection)], worldViewProjection);
    glUniformMatrix4fv(p.worldViewProjection, 1, GL_FALSE, worldViewProjection);
    float normals[9];
    normalMatrix(s.transforms[int(TransformState::World)], normals);
    glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, normals);

    glUniform1i(p.lighting, get(RenderState::Lighting) ? 1 : 0);
    glUniform1i(p.normalize, get(RenderState::NormalizeNormals) ? 1 : 0);
    glUniform1i(p.hasDiffuse, (s.fvf & fvf::DIFFUSE) ? 1 : 0);
    uniformColour(p.materialDiffuse, s.material.diffuse);
    uniformColour(p.materialAmbient, s.material.ambient);
    uniformColour(p.materialEmissive, s.material.emissive);
    float ambient[4];
    argbToFloats(get(RenderState::Ambient), ambient);
    glUniform4fv(p.globalAmbient, 1, ambient);
    float directions[maxLights * 3];
    float diffuse[maxLights * 4];
    float lightAmbient[maxLights * 4];
    int lights = 0;
    for (int i = 0; i < maxLights; ++i) {
        const Light& light = s.lights[i];
        if (!s.lightEnabled[i] || light.type != LightType::Directional) {
            continue;
        }
        const Vector3& d = light.direction;
        const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        const float scale = length > 0.0f ? 1.0f / length : 0.0f;
        const float direction[3] = {d.x * scale, d.y * scale, d.z * scale};
        const float lightDiffuse[4] = {light.diffuse.r, light.diffuse.g, light.diffuse.b,
                                       light.diffuse.a};
        const float ambientColour[4] = {light.ambient.r, light.ambient.g, light.ambient.b,
                                        light.ambient.a};
        std::copy(direction, direction + 3, directions + lights * 3);
        std::copy(lightDiffuse, lightDiffuse + 4, diffuse + lights * 4);
        std::copy(ambientColour, ambientColour + 4, lightAmbient + lights * 4);
        ++lights;
    }
    glUniform1i(p.lightCount, lights);
    if (lights > 0) {
        glUniform3fv(p.lightDirection, lights, directions);
        glUniform4fv(p.lightDiffuse, lights, diffuse);
        glUniform4fv(p.lightAmbient, lights, lightAmbient);
    }

    const bool textured = s.texture != nullptr && s.texture->generation_ == s.generation;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textured ? s.texture->name_ : 0);
    glUniform1i(p.textureUnit, 0);
    glUniform1i(p.hasTexture, textured ? 1 : 0);
    glUniform1i(p.modulateAlpha, s.alphaOp == textureOp::Modulate ? 1 : 0);
    glUniform1i(p.alphaTest, get(RenderState::AlphaTestEnable) ? 1 : 0);
    glUniform1i(p.alphaFunction, int(get(RenderState::AlphaFunc)));
    glUniform1f(p.alphaReference, float(get(RenderState::AlphaRef) & 0xFF));
}

bool Device::bindVertices(std::uint64_t vertexEnd) {
    State& s = *state_;
    if (s.stream == nullptr || s.fvf == 0 || s.stream->generation_ != s.generation ||
        vertexEnd == 0) {
        return false;
    }
    const VertexLayout layout = layoutOf(s.fvf);
    const std::uint64_t stride = s.streamStride;
    if (stride < layout.size) {
        return false;
    }
    const std::uint64_t end =
        std::uint64_t(s.streamOffset) + (vertexEnd - 1) * stride + layout.size;
    if (end > s.stream->size()) {
        return false;
    }
    glBindBuffer(GL_ARRAY_BUFFER, s.stream->name_);
    auto at = [&](std::uint32_t offset) {
        return reinterpret_cast<const void*>(std::uintptr_t(s.streamOffset + offset));
    };
    glEnableVertexAttribArray(attributePosition);
    glVertexAttribPointer(attributePosition, layout.positionFloats, GL_FLOAT, GL_FALSE,
                          GLsizei(stride), at(0));
    if (s.fvf & fvf::NORMAL) {
        glEnableVertexAttribArray(attributeNormal);
        glVertexAttribPointer(attributeNormal, 3, GL_FLOAT, GL_FALSE, GLsizei(stride),
                              at(layout.normal));
    } else {
        glDisableVertexAttribArray(attributeNormal);
        glVertexAttrib3f(attributeNormal, 0.0f, 0.0f, 0.0f);
    }
    if (s.fvf & fvf::DIFFUSE) {
        // ARGB words lie in memory as B, G, R, A.
        glEnableVertexAttribArray(attributeColour);
        glVertexAttribPointer(attributeColour, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, GLsizei(stride),
                              at(layout.diffuse));
    } else {
        glDisableVertexAttribArray(attributeColour);
        glVertexAttrib4f(attributeColour, 1.0f, 1.0f, 1.0f, 1.0f);
    }
    if (s.fvf & fvf::TEX1) {
        glEnableVertexAttribArray(attributeTexCoord);
        glVertexAttribPointer(attributeTexCoord, 2, GL_FLOAT, GL_FALSE, GLsizei(stride),
                              at(layout.texCoord));
    } else {
        glDisableVertexAttribArray(attributeTexCoord);
        glVertexAttrib2f(attributeTexCoord, 0.0f, 0.0f);
    }
    return true;
}

DeviceResult Device::drawPrimitive(PrimitiveType type, std::uint32_t startVertex,
                                   std::uint32_t primitiveCount) {
    if (!isLive()) {
        return deviceNotAvailable;
    }
    if (!validPrimitive(type) || primitiveCount == 0) {
        return deviceInvalidCall;
    }
    const std::uint64_t vertices = vertexCountOf(type, primitiveCount);
    if (!bindVertices(std::uint64_t(startVertex) + vertices)) {
        return deviceInvalidCall;
    }
    applyDrawState();
    glDrawArrays(primitiveMode(type), GLint(startVertex), GLsizei(vertices));
    return deviceOk;
}

DeviceResult Device::drawIndexedPrimitive(PrimitiveType type, std::int32_t baseVertex,
                                          std::uint32_t minIndex, std::uint32_t vertexCount,
                                          std::uint32_t startIndex, std::uint32_t primitiveCount) {
    (void)minIndex;
    (void)vertexCount;
    if (!isLive()) {
        return deviceNotAvailable;
    }
    State& s = *state_;
    if (!validPrimitive(type) || primitiveCount == 0 || s.indices == nullptr ||
        s.indices->generation_ != s.generation || baseVertex < 0) {
        return deviceInvalidCall;
    }
    const std::uint64_t count = vertexCountOf(type, primitiveCount);
    const std::uint32_t indexSize = s.indices->format() == IndexFormat::Index16 ? 2 : 4;
    if ((std::uint64_t(startIndex) + count) * indexSize > s.indices->size()) {
        return deviceInvalidCall;
    }
    // GL reads whatever an index names, so every index is checked against the stream.
    std::uint64_t highest = 0;
    const std::uint8_t* bytes = s.indices->bytes_.data() + std::size_t(startIndex) * indexSize;
    for (std::uint64_t i = 0; i < count; ++i) {
        std::uint32_t index = 0;
        if (indexSize == 2) {
            std::uint16_t value;
            std::memcpy(&value, bytes + i * 2, 2);
            index = value;
        } else {
            std::memcpy(&index, bytes + i * 4, 4);
        }
        highest = std::max<std::uint64_t>(highest, index);
    }
    if (!bindVertices(highest + std::uint64_t(baseVertex) + 1)) {
        return deviceInvalidCall;
    }
    applyDrawState();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.indices->name_);
    glDrawElementsBaseVertex(
        primitiveMode(type), GLsizei(count), indexSize == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(std::uintptr_t(startIndex) * indexSize), baseVertex);
    return deviceOk;
}
