#include "platform/d3d9/gl_formats.h"

#include <array>

GLenum colourStorage(Format format) {
    switch (format) {
        case Format::A8R8G8B8:
        case Format::X8R8G8B8:
            return GL_RGBA8;
        case Format::R5G6B5:
            return GL_RGB565;
        default:
            return 0;
    }
}

DepthStorage depthStorage(Format format) {
    switch (format) {
        case Format::D16:
            return {GL_DEPTH_COMPONENT16, GL_DEPTH_ATTACHMENT};
        case Format::D24S8:
            return {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL_ATTACHMENT};
        case Format::D24X8:
            return {GL_DEPTH_COMPONENT24, GL_DEPTH_ATTACHMENT};
        case Format::D32:
            return {GL_DEPTH_COMPONENT32F, GL_DEPTH_ATTACHMENT};
        default:
            return {};
    }
}

GLenum compareFunction(std::uint32_t value) {
    static constexpr std::array<GLenum, 8> functions = {
        GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return value >= compare::Never && value <= compare::Always ? functions[value - 1] : GL_ALWAYS;
}

GLenum blendFactor(std::uint32_t value) {
    static constexpr std::array<GLenum, 10> factors = {GL_ZERO,      GL_ONE,
                                                       GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR,
                                                       GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA,
                                                       GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA,
                                                       GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR};
    return value >= blend::Zero && value <= blend::InvDestColor ? factors[value - 1] : GL_ONE;
}

GLenum stencilOperation(std::uint32_t value) {
    static constexpr std::array<GLenum, 8> operations = {
        GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
    return value >= stencilOp::Keep && value <= stencilOp::Decrement ? operations[value - 1]
                                                                     : GL_KEEP;
}

GLenum polygonMode(std::uint32_t fillValue) {
    switch (fillValue) {
        case 1:
            return GL_POINT;
        case fill::Wireframe:
            return GL_LINE;
        default:
            return GL_FILL;
    }
}

void argbToFloats(std::uint32_t argb, float out[4]) {
    out[0] = float((argb >> 16) & 0xFF) / 255.0f;
    out[1] = float((argb >> 8) & 0xFF) / 255.0f;
    out[2] = float(argb & 0xFF) / 255.0f;
    out[3] = float(argb >> 24) / 255.0f;
}
