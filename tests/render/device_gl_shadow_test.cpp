#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <vector>

#include "device_fixture.h"
#include "platform/d3d9/device_gl_shadow.h"

namespace {

GLuint compiled(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// A program with one uniform, which the vertex stage reads.
GLuint levelProgram() {
    const GLuint vertex = compiled(GL_VERTEX_SHADER, R"(#version 330 core
uniform float uLevel;
void main() { gl_Position = vec4(uLevel); })");
    const GLuint fragment = compiled(GL_FRAGMENT_SHADER, R"(#version 330 core
out vec4 colour;
void main() { colour = vec4(1.0); })");
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return program;
}

using GlShadowUniforms = DeviceTest;

// The shadow remembers what it sent each program in a slot of that program's
// own; with more programs than slots, the newcomer takes over a slot and must
// not inherit the values its last holder was sent.
TEST_F(GlShadowUniforms, AProgramThatTakesOverASlotIsSentEveryValue) {
    std::vector<GLuint> programs;
    for (int i = 0; i <= GlShadow::programSlots; ++i) {
        programs.push_back(levelProgram());
        ASSERT_NE(programs.back(), 0u);
    }
    GlShadow gl;
    for (GLuint program : programs) {
        gl.useProgram(program);
        gl.uniform(glGetUniformLocation(program, "uLevel"), 0.5f);
    }
    for (GLuint program : programs) {
        float level = 0.0f;
        glGetUniformfv(program, glGetUniformLocation(program, "uLevel"), &level);
        EXPECT_EQ(level, 0.5f) << "program " << program;
        glDeleteProgram(program);
    }
}

}  // namespace
