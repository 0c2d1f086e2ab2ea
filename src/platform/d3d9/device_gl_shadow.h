#pragma once

#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <optional>

#include "platform/d3d9/fixed_function_program.h"

// Internal: what the device last sent to GL, so that a draw sends only what
// changed. Whatever else touches GL state (uploads, frees, the video's copies)
// tells it what it disturbed.
class GlShadow {
  public:
    enum class Capability {
        DepthTest,
        CullFace,
        Blend,
        StencilTest,
        ScissorTest,
        ClipPlane,
        Count
    };

    // How many programs' uniform values it keeps track of at once.
    static constexpr int programSlots = ProgramBuild::count;

    // The stream as the vertex attributes read it.
    struct VertexBinding {
        GLuint buffer = 0;
        std::uint32_t offset = 0;
        std::uint32_t stride = 0;
        std::uint32_t fvf = 0;
        bool operator==(const VertexBinding&) const = default;
    };

    void forgetTexture() { textures_ = {}; }
    // A freed buffer's name may come back for another buffer.
    void forgetBuffers() {
        vertices_.reset();
        elements_.reset();
    }

    void enable(Capability capability, bool on);
    void depthFunc(GLenum function);
    void depthMask(bool write);
    void cullFace(GLenum face);
    void polygonMode(GLenum mode);
    void blendFunc(GLenum source, GLenum destination);
    void stencilFunc(GLenum function, GLint reference, GLuint mask);
    void stencilOp(GLenum fail, GLenum depthFail, GLenum pass);
    void stencilMask(GLuint mask);
    void colorMask(std::uint32_t redGreenBlueAlphaBits);
    void scissor(GLint x, GLint y, GLsizei width, GLsizei height);
    // Each program keeps the uniform values it was last sent.
    void useProgram(GLuint program);
    // Unit 0 holds stage 0's texture, the next units the overlays'.
    void bindTexture(GLuint name, int unit = 0);
    void bindElements(GLuint name);
    // True when the attributes must be pointed at the stream again; it then
    // counts as sent.
    bool verticesChanged(const VertexBinding& binding);

    void uniform(GLint location, int value);
    void uniform(GLint location, float value);
    void uniformVec2(GLint location, const float* values);
    void uniformVec3s(GLint location, int count, const float* values);
    void uniformVec4s(GLint location, int count, const float* values);
    void uniformMatrix3(GLint location, const float* values);
    void uniformMatrix4(GLint location, const float* values);

  private:
    // A uniform's last value, as bytes; locations past the table are always sent.
    struct SentUniform {
        std::array<std::uint8_t, 32 * sizeof(float)> bytes{};
        std::uint32_t size = 0;
    };
    static constexpr int uniformSlots = 64;
    struct ProgramUniforms {
        GLuint program = 0;
        std::array<SentUniform, uniformSlots> sent{};
    };
    bool uniformChanged(GLint location, const void* values, std::uint32_t size);

    std::array<std::optional<bool>, std::size_t(Capability::Count)> enabled_;
    std::optional<GLenum> depthFunc_;
    std::optional<bool> depthMask_;
    std::optional<GLenum> cullFace_;
    std::optional<GLenum> polygonMode_;
    std::optional<std::array<GLenum, 2>> blendFunc_;
    std::optional<std::array<GLuint, 3>> stencilFunc_;
    std::optional<std::array<GLenum, 3>> stencilOp_;
    std::optional<GLuint> stencilMask_;
    std::optional<std::uint32_t> colorMask_;
    std::optional<std::array<GLint, 4>> scissor_;
    std::optional<GLuint> program_;
    std::array<std::optional<GLuint>, 1 + maxSurfaceOverlays> textures_;
    std::optional<GLuint> elements_;
    std::optional<VertexBinding> vertices_;
    std::array<ProgramUniforms, programSlots> programUniforms_{};
    ProgramUniforms* uniforms_ = nullptr;
};

// The live device's shadow, or null when no device is live.
GlShadow* liveGlShadow();
