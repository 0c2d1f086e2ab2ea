#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/d3d9/device.h"
#include "platform/d3d9/device_state.h"
#include "platform/d3d9/gl_formats.h"
#include "platform/d3d9/overlay_rows.h"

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

using Capability = GlShadow::Capability;

std::uint32_t get(const Device::State& s, RenderState state) {
    return s.renderStates[static_cast<int>(state)];
}

void applyDepth(Device::State& s) {
    GlShadow& gl = s.gl;
    const bool test = get(s, RenderState::ZEnable) != 0 && s.target.hasDepth();
    gl.enable(Capability::DepthTest, test);
    if (test) {
        gl.depthFunc(compareFunction(get(s, RenderState::ZFunc)));
        gl.depthMask(get(s, RenderState::ZWriteEnable) != 0);
    }
}

void applyCulling(Device::State& s) {
    GlShadow& gl = s.gl;
    // GL counts rows from the top here (its window origin at the top, or an
    // offscreen buffer kept top row first), so the device's screen winding is GL's reversed.
    switch (get(s, RenderState::CullMode)) {
        case cull::Clockwise:
            gl.enable(Capability::CullFace, true);
            gl.cullFace(GL_FRONT);
            break;
        case cull::CounterClockwise:
            gl.enable(Capability::CullFace, true);
            gl.cullFace(GL_BACK);
            break;
        default:
            gl.enable(Capability::CullFace, false);
    }
    gl.polygonMode(polygonMode(get(s, RenderState::FillMode)));
}

// Whether the colour the program starts from has alpha 1 at every vertex: a
// vertex without its own colour reads opaque white.
bool colourIsOpaque(const Device::State& s) {
    if (s.fvf & fvf::DIFFUSE) {
        return false;
    }
    const bool lit = get(s, RenderState::Lighting) != 0 && (s.fvf & fvf::XYZRHW) == 0;
    return !lit || s.material.diffuse.a >= 1.0f;
}

// Blending by source alpha writes an opaque source unchanged, so such a draw
// goes unblended: the software rasteriser then need not read the target. The
// pixels stay the same, since the target's 8-bit channels take the source's
// colour either way.
bool blendingChangesNothing(const Device::State& s, bool textured) {
    if (get(s, RenderState::SrcBlend) != blend::SrcAlpha ||
        get(s, RenderState::DestBlend) != blend::InvSrcAlpha) {
        return false;
    }
    if (!textured) {
        return colourIsOpaque(s);
    }
    return s.texture->isOpaque() && (s.alphaOp != textureOp::Modulate || colourIsOpaque(s));
}

void applyBlending(Device::State& s, bool textured) {
    GlShadow& gl = s.gl;
    const bool blend =
        get(s, RenderState::AlphaBlendEnable) != 0 && !blendingChangesNothing(s, textured);
    gl.enable(Capability::Blend, blend);
    s.blending = blend;
    if (blend) {
        gl.blendFunc(blendFactor(get(s, RenderState::SrcBlend)),
                     blendFactor(get(s, RenderState::DestBlend)));
    }
}

void applyStencil(Device::State& s) {
    GlShadow& gl = s.gl;
    const bool test = get(s, RenderState::StencilEnable) != 0 && s.target.hasStencil();
    gl.enable(Capability::StencilTest, test);
    if (test) {
        gl.stencilFunc(compareFunction(get(s, RenderState::StencilFunc)),
                       GLint(get(s, RenderState::StencilRef) & 0xFF),
                       get(s, RenderState::StencilMask));
        gl.stencilOp(stencilOperation(get(s, RenderState::StencilFail)),
                     stencilOperation(get(s, RenderState::StencilZFail)),
                     stencilOperation(get(s, RenderState::StencilPass)));
        gl.stencilMask(get(s, RenderState::StencilWriteMask));
    }
    gl.colorMask(get(s, RenderState::ColorWriteEnable));
}

}  // namespace

void applyScissor(Device::State& s) {
    const bool test = get(s, RenderState::ScissorTestEnable) != 0;
    s.gl.enable(Capability::ScissorTest, test);
    if (test) {
        const ScissorRect& r = s.scissor;
        const int bottomRow = std::min(s.target.glRow(r.top), s.target.glRow(r.bottom));
        s.gl.scissor(r.left, bottomRow, r.right - r.left, r.bottom - r.top);
    }
}

namespace {

void selectProgram(Device::State& s, bool textured) {
    ProgramBuild build;
    build.alphaTest = get(s, RenderState::AlphaTestEnable) ? AlphaTest::On : AlphaTest::Off;
    if (textured) {
        build.stage = s.alphaOp == textureOp::Modulate ? TextureStage::ModulatedAlpha
                                                       : TextureStage::TextureAlpha;
    }
    build.overlays = int(s.overlayCount);
    const FixedFunctionProgram* wanted = &s.programs[build.index()];
    if (wanted != s.program) {
        s.program = wanted;
        s.gl.useProgram(wanted->program);
        s.transformsStale = true;
        s.lightsStale = true;
    }
}

void applyTransforms(Device::State& s) {
    const FixedFunctionProgram& p = *s.program;
    if (s.transformsStale) {
        const float* world = s.transforms[int(TransformState::World)];
        float worldView[16];
        float worldViewProjection[16];
        multiply(world, s.transforms[int(TransformState::View)], worldView);
        multiply(worldView, s.transforms[int(TransformState::Projection)], worldViewProjection);
        s.gl.uniformMatrix4(p.worldViewProjection, worldViewProjection);
        float normals[9];
        normalMatrix(world, normals);
        s.gl.uniformMatrix3(p.normalMatrix, normals);
        // A world plane as the vertex's own: its dot with (p times world, 1).
        // Off, it keeps all: some drivers cut by what the program writes
        // whether or not the distance is enabled.
        const float keepAll[4] = {0, 0, 0, 1};
        const float* c = (get(s, RenderState::ClipPlaneEnable) & 1) != 0 ? s.clipPlane : keepAll;
        const float inOwnSpace[4] = {world[0] * c[0] + world[1] * c[1] + world[2] * c[2],
                                     world[4] * c[0] + world[5] * c[1] + world[6] * c[2],
                                     world[8] * c[0] + world[9] * c[1] + world[10] * c[2],
                                     world[12] * c[0] + world[13] * c[1] + world[14] * c[2] + c[3]};
        s.gl.uniformVec4s(p.clipPlane, 1, inOwnSpace);
        s.transformsStale = false;
    }
    s.gl.enable(Capability::ClipPlane, (get(s, RenderState::ClipPlaneEnable) & 1) != 0);
    s.gl.uniform(p.pretransformed, (s.fvf & fvf::XYZRHW) ? 1 : 0);
}

void uniformColour(GlShadow& gl, GLint location, const ColourValue& c) {
    const float rgba[4] = {c.r, c.g, c.b, c.a};
    gl.uniformVec4s(location, 1, rgba);
}

// The enabled directional lights, packed for the program.
void sendLights(Device::State& s) {
    float directions[maxLights * 3];
    float diffuse[maxLights * 4];
    float ambient[maxLights * 4];
    int lights = 0;
    for (int i = 0; i < maxLights; ++i) {
        const Light& light = s.lights[i];
        if (!s.lightEnabled[i] || light.type != LightType::Directional) {
            continue;
        }
        const float length = light.direction.length();
        const Vector3 direction = light.direction * (length > 0.0f ? 1.0f / length : 0.0f);
        const float values[11] = {direction.x,     direction.y,     direction.z,
                                  light.diffuse.r, light.diffuse.g, light.diffuse.b,
                                  light.diffuse.a, light.ambient.r, light.ambient.g,
                                  light.ambient.b, light.ambient.a};
        std::copy(values, values + 3, directions + lights * 3);
        std::copy(values + 3, values + 7, diffuse + lights * 4);
        std::copy(values + 7, values + 11, ambient + lights * 4);
        ++lights;
    }
    const FixedFunctionProgram& p = *s.program;
    s.gl.uniform(p.lightCount, lights);
    if (lights > 0) {
        s.gl.uniformVec3s(p.lightDirection, lights, directions);
        s.gl.uniformVec4s(p.lightDiffuse, lights, diffuse);
        s.gl.uniformVec4s(p.lightAmbient, lights, ambient);
    }
}

void applyLighting(Device::State& s) {
    const FixedFunctionProgram& p = *s.program;
    GlShadow& gl = s.gl;
    gl.uniform(p.lighting, get(s, RenderState::Lighting) ? 1 : 0);
    gl.uniform(p.normalize, get(s, RenderState::NormalizeNormals) ? 1 : 0);
    gl.uniform(p.hasDiffuse, (s.fvf & fvf::DIFFUSE) ? 1 : 0);
    uniformColour(gl, p.materialDiffuse, s.material.diffuse);
    uniformColour(gl, p.materialAmbient, s.material.ambient);
    uniformColour(gl, p.materialEmissive, s.material.emissive);
    float ambient[4];
    argbToFloats(get(s, RenderState::Ambient), ambient);
    gl.uniformVec4s(p.globalAmbient, 1, ambient);
    if (s.lightsStale) {
        sendLights(s);
        s.lightsStale = false;
    }
}

void applyOverlays(Device::State& s, const GLuint (&textureNames)[maxSurfaceOverlays]) {
    const FixedFunctionProgram& p = *s.program;
    GlShadow& gl = s.gl;
    const std::size_t count = s.overlayCount;
    if (count == 0) {
        return;
    }
    float rows[maxSurfaceOverlays * 12];
    float normals[maxSurfaceOverlays * 3];
    float diffuse[maxSurfaceOverlays * 4];
    float ambient[maxSurfaceOverlays * 4];
    float emissive[maxSurfaceOverlays * 4];
    for (std::size_t k = 0; k < count; ++k) {
        const SurfaceOverlay& o = s.overlays[k];
        const OverlayRows r = overlayRows(o, s.transforms[int(TransformState::World)],
                                          s.transforms[int(TransformState::View)]);
        std::copy(&r.rows[0][0], &r.rows[0][0] + 12, rows + 12 * k);
        const float n[3] = {o.normal.x, o.normal.y, o.normal.z};
        std::copy(n, n + 3, normals + 3 * k);
        const ColourValue* colours[3] = {&o.material.diffuse, &o.material.ambient,
                                         &o.material.emissive};
        float* targets[3] = {diffuse, ambient, emissive};
        for (int c = 0; c < 3; ++c) {
            const float rgba[4] = {colours[c]->r, colours[c]->g, colours[c]->b, colours[c]->a};
            std::copy(rgba, rgba + 4, targets[c] + 4 * k);
        }
        gl.bindTexture(textureNames[k], int(1 + k));
    }
    gl.uniformVec4s(p.overlayRows, int(3 * count), rows);
    gl.uniformVec3s(p.overlayNormal, int(count), normals);
    gl.uniformVec4s(p.overlayDiffuse, int(count), diffuse);
    gl.uniformVec4s(p.overlayAmbient, int(count), ambient);
    gl.uniformVec4s(p.overlayEmissive, int(count), emissive);
}

// textureName is 0 when no texture of this device is bound.
void applyTextureStage(Device::State& s, GLuint textureName) {
    const FixedFunctionProgram& p = *s.program;
    GlShadow& gl = s.gl;
    gl.bindTexture(textureName);
    gl.uniform(p.alphaFunction, int(get(s, RenderState::AlphaFunc)));
    gl.uniform(p.alphaReference, float(get(s, RenderState::AlphaRef) & 0xFF));
}

void pointAttribute(GLuint attribute, bool present, GLint components, GLenum type,
                    GLboolean normalised, GLsizei stride, std::uintptr_t offset) {
    if (present) {
        glEnableVertexAttribArray(attribute);
        glVertexAttribPointer(attribute, components, type, normalised, stride,
                              reinterpret_cast<const void*>(offset));
    } else {
        glDisableVertexAttribArray(attribute);
    }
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

// Without colour writes or the alpha test nothing a texture holds can show.
bool Device::drawsTexture() const {
    const State& s = *state_;
    const bool colourUnseen =
        get(s, RenderState::ColorWriteEnable) == 0 && get(s, RenderState::AlphaTestEnable) == 0;
    return !colourUnseen && s.texture != nullptr && s.texture->generation_ == s.generation;
}

// The overlays take the place of blending what lies over the draw, so they
// go only over colours the draw's own program makes as a plain draw would.
bool Device::overlaysFit() const {
    const State& s = *state_;
    return s.overlayCount == 0 ||
           ((!drawsTexture() || s.alphaOp == textureOp::SelectTexture) &&
            get(s, RenderState::AlphaTestEnable) == 0 && (s.fvf & fvf::XYZRHW) == 0);
}

void Device::applyDrawState() {
    State& s = *state_;
    const bool textured = drawsTexture();
    selectProgram(s, textured);
    applyDepth(s);
    applyCulling(s);
    applyBlending(s, textured);
    applyStencil(s);
    applyScissor(s);
    applyTransforms(s);
    applyLighting(s);
    applyTextureStage(s, textured ? s.texture->name_ : 0);
    GLuint overlayNames[maxSurfaceOverlays] = {};
    for (std::size_t k = 0; k < s.overlayCount; ++k) {
        const Texture* texture = s.overlays[k].texture;
        overlayNames[k] =
            texture != nullptr && texture->generation_ == s.generation ? texture->name_ : 0;
    }
    applyOverlays(s, overlayNames);
    s.target.drew();
}

bool Device::startCount() {
    State& s = *state_;
    if (!s.pixelCounter.counting()) {
        return false;
    }
    using Kind = PixelCounter::Kind;
    s.pixelCounter.startDraw(get(s, RenderState::ColorWriteEnable) == 0 ? Kind::Unseen
                             : s.blending                               ? Kind::Blended
                                                                        : Kind::Opaque);
    return true;
}

void Device::endCount(bool counted) {
    if (counted) {
        state_->pixelCounter.endDraw();
    }
}

bool Device::streamHolds(std::uint64_t vertexEnd) const {
    const State& s = *state_;
    if (s.stream == nullptr || s.fvf == 0 || s.stream->generation_ != s.generation ||
        vertexEnd == 0) {
        return false;
    }
    const VertexLayout layout = layoutOf(s.fvf);
    const std::uint64_t stride = s.streamStride;
    const std::uint64_t end =
        std::uint64_t(s.streamOffset) + (vertexEnd - 1) * stride + layout.size;
    return stride >= layout.size && end <= s.stream->size();
}

void Device::bindStream() {
    State& s = *state_;
    if (!s.gl.verticesChanged({s.stream->name_, s.streamOffset, s.streamStride, s.fvf})) {
        return;
    }
    const VertexLayout layout = layoutOf(s.fvf);
    const auto stride = GLsizei(s.streamStride);
    const std::uintptr_t base = s.streamOffset;
    glBindBuffer(GL_ARRAY_BUFFER, s.stream->name_);
    pointAttribute(attributePosition, true, layout.positionFloats, GL_FLOAT, GL_FALSE, stride,
                   base);
    pointAttribute(attributeNormal, s.fvf & fvf::NORMAL, 3, GL_FLOAT, GL_FALSE, stride,
                   base + layout.normal);
    // ARGB words lie in memory as B, G, R, A.
    pointAttribute(attributeColour, s.fvf & fvf::DIFFUSE, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE,
                   stride, base + layout.diffuse);
    pointAttribute(attributeTexCoord, s.fvf & fvf::TEX1, 2, GL_FLOAT, GL_FALSE, stride,
                   base + layout.texCoord);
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
    if (!streamHolds(std::uint64_t(startVertex) + vertices) || !overlaysFit()) {
        return deviceInvalidCall;
    }
    bindStream();
    applyDrawState();
    const bool counted = startCount();
    glDrawArrays(primitiveMode(type), GLint(startVertex), GLsizei(vertices));
    endCount(counted);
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
    const std::uint32_t indexSize = s.indices->indexSize();
    if ((std::uint64_t(startIndex) + count) * indexSize > s.indices->size()) {
        return deviceInvalidCall;
    }
    // GL reads whatever an index names, so the range's highest index must lie in the stream.
    const std::uint64_t highest = s.indices->highestIndex(startIndex, count);
    if (!streamHolds(highest + std::uint64_t(baseVertex) + 1) || !overlaysFit()) {
        return deviceInvalidCall;
    }
    bindStream();
    applyDrawState();
    s.gl.bindElements(s.indices->name_);
    const bool counted = startCount();
    glDrawElementsBaseVertex(
        primitiveMode(type), GLsizei(count), indexSize == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(std::uintptr_t(startIndex) * indexSize), baseVertex);
    endCount(counted);
    return deviceOk;
}
