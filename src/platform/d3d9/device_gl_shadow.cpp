#include "platform/d3d9/device_gl_shadow.h"

#include <cstring>

namespace {

// Sends only when the value differs from the one last sent.
template <class T, class Send>
void sendIfChanged(std::optional<T>& sent, const T& value, Send send) {
    if (sent != value) {
        send();
        sent = value;
    }
}

constexpr GLenum capabilityName(GlShadow::Capability capability) {
    switch (capability) {
        case GlShadow::Capability::DepthTest:
            return GL_DEPTH_TEST;
        case GlShadow::Capability::CullFace:
            return GL_CULL_FACE;
        case GlShadow::Capability::Blend:
            return GL_BLEND;
        case GlShadow::Capability::ScissorTest:
            return GL_SCISSOR_TEST;
        case GlShadow::Capability::ClipPlane:
            return GL_CLIP_DISTANCE0;
        default:
            return GL_STENCIL_TEST;
    }
}

GLboolean bit(std::uint32_t bits, int index) {
    return (bits >> index) & 1 ? GL_TRUE : GL_FALSE;
}

}  // namespace

void GlShadow::enable(Capability capability, bool on) {
    sendIfChanged(enabled_[std::size_t(capability)], on, [&] {
        on ? glEnable(capabilityName(capability)) : glDisable(capabilityName(capability));
    });
}

void GlShadow::depthFunc(GLenum function) {
    sendIfChanged(depthFunc_, function, [&] { glDepthFunc(function); });
}

void GlShadow::depthMask(bool write) {
    sendIfChanged(depthMask_, write, [&] { glDepthMask(write ? GL_TRUE : GL_FALSE); });
}

void GlShadow::cullFace(GLenum face) {
    sendIfChanged(cullFace_, face, [&] { glCullFace(face); });
}

void GlShadow::polygonMode(GLenum mode) {
    sendIfChanged(polygonMode_, mode, [&] { glPolygonMode(GL_FRONT_AND_BACK, mode); });
}

void GlShadow::blendFunc(GLenum source, GLenum destination) {
    sendIfChanged(blendFunc_, {source, destination}, [&] { glBlendFunc(source, destination); });
}

void GlShadow::stencilFunc(GLenum function, GLint reference, GLuint mask) {
    sendIfChanged(stencilFunc_, {function, GLuint(reference), mask},
                  [&] { glStencilFunc(function, reference, mask); });
}

void GlShadow::stencilOp(GLenum fail, GLenum depthFail, GLenum pass) {
    sendIfChanged(stencilOp_, {fail, depthFail, pass}, [&] { glStencilOp(fail, depthFail, pass); });
}

void GlShadow::stencilMask(GLuint mask) {
    sendIfChanged(stencilMask_, mask, [&] { glStencilMask(mask); });
}

void GlShadow::colorMask(std::uint32_t bits) {
    sendIfChanged(colorMask_, bits & 0xF,
                  [&] { glColorMask(bit(bits, 0), bit(bits, 1), bit(bits, 2), bit(bits, 3)); });
}

void GlShadow::scissor(GLint x, GLint y, GLsizei width, GLsizei height) {
    sendIfChanged(scissor_, {x, y, width, height}, [&] { glScissor(x, y, width, height); });
}

void GlShadow::useProgram(GLuint program) {
    sendIfChanged(program_, program, [&] { glUseProgram(program); });
    ProgramUniforms* free = nullptr;
    for (ProgramUniforms& entry : programUniforms_) {
        if (entry.program == program) {
            uniforms_ = &entry;
            return;
        }
        if (entry.program == 0 && free == nullptr) {
            free = &entry;
        }
    }
    // More programs than slots: the newcomer starts with nothing known.
    uniforms_ = free != nullptr ? free : &programUniforms_[0];
    *uniforms_ = ProgramUniforms{};
    uniforms_->program = program;
}

void GlShadow::bindTexture(GLuint name, int unit) {
    sendIfChanged(textures_[std::size_t(unit)], name, [&] {
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        glBindTexture(GL_TEXTURE_2D, name);
        // Uploads and the video's copies bind on unit 0.
        glActiveTexture(GL_TEXTURE0);
    });
}

void GlShadow::bindElements(GLuint name) {
    sendIfChanged(elements_, name, [&] { glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, name); });
}

bool GlShadow::verticesChanged(const VertexBinding& binding) {
    bool changed = false;
    sendIfChanged(vertices_, binding, [&] { changed = true; });
    return changed;
}

bool GlShadow::uniformChanged(GLint location, const void* values, std::uint32_t size) {
    if (location < 0) {
        return false;  // not in the program: nothing to send
    }
    if (uniforms_ == nullptr || location >= uniformSlots || size > sizeof(SentUniform::bytes)) {
        return true;
    }
    SentUniform& sent = uniforms_->sent[location];
    if (sent.size == size && std::memcmp(sent.bytes.data(), values, size) == 0) {
        return false;
    }
    std::memcpy(sent.bytes.data(), values, size);
    sent.size = size;
    return true;
}

void GlShadow::uniform(GLint location, int value) {
    if (uniformChanged(location, &value, sizeof value)) {
        glUniform1i(location, value);
    }
}

void GlShadow::uniform(GLint location, float value) {
    if (uniformChanged(location, &value, sizeof value)) {
        glUniform1f(location, value);
    }
}

void GlShadow::uniformVec2(GLint location, const float* values) {
    if (uniformChanged(location, values, 2 * sizeof(float))) {
        glUniform2fv(location, 1, values);
    }
}

void GlShadow::uniformVec3s(GLint location, int count, const float* values) {
    if (uniformChanged(location, values, std::uint32_t(count) * 3 * sizeof(float))) {
        glUniform3fv(location, count, values);
    }
}

void GlShadow::uniformVec4s(GLint location, int count, const float* values) {
    if (uniformChanged(location, values, std::uint32_t(count) * 4 * sizeof(float))) {
        glUniform4fv(location, count, values);
    }
}

void GlShadow::uniformMatrix3(GLint location, const float* values) {
    if (uniformChanged(location, values, 9 * sizeof(float))) {
        glUniformMatrix3fv(location, 1, GL_FALSE, values);
    }
}

void GlShadow::uniformMatrix4(GLint location, const float* values) {
    if (uniformChanged(location, values, 16 * sizeof(float))) {
        glUniformMatrix4fv(location, 1, GL_FALSE, values);
    }
}
