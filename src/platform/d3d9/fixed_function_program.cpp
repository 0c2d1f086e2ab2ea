#include "platform/d3d9/fixed_function_program.h"

#include <string>

#include "platform/files/report.h"

namespace {

// Clip-space fixes for the device's conventions: y down on screen, depth 0..1,
// and pixel centres on whole coordinates.
const char* vertexSource = R"(#version 330 core
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec2 aTexCoord;

uniform bool uPretransformed;
uniform vec2 uTargetSize;
uniform mat4 uWorldViewProjection;
uniform mat3 uNormalMatrix;
uniform bool uLighting;
uniform bool uNormalize;
uniform bool uHasDiffuse;
uniform vec4 uMaterialDiffuse;
uniform vec4 uMaterialAmbient;
uniform vec4 uMaterialEmissive;
uniform vec4 uGlobalAmbient;
uniform int uLightCount;
uniform vec3 uLightDirection[8];
uniform vec4 uLightDiffuse[8];
uniform vec4 uLightAmbient[8];

out vec4 vColour;
out vec2 vTexCoord;

vec4 litColour() {
    vec4 diffuse = uHasDiffuse ? aColour : uMaterialDiffuse;
    vec3 normal = uNormalMatrix * aNormal;
    if (uNormalize && dot(normal, normal) > 0.0) {
        normal = normalize(normal);
    }
    vec3 colour = uMaterialEmissive.rgb + uGlobalAmbient.rgb * uMaterialAmbient.rgb;
    for (int i = 0; i < uLightCount; ++i) {
        float facing = max(dot(normal, -uLightDirection[i]), 0.0);
        colour += uLightAmbient[i].rgb * uMaterialAmbient.rgb +
                  uLightDiffuse[i].rgb * diffuse.rgb * facing;
    }
    return clamp(vec4(colour, diffuse.a), 0.0, 1.0);
}

void main() {
    vTexCoord = aTexCoord;
    if (uPretransformed) {
        float w = aPosition.w > 0.0 ? 1.0 / aPosition.w : 1.0;
        vec2 ndc = (aPosition.xy + 0.5) / uTargetSize * 2.0 - 1.0;
        gl_Position = vec4(ndc * w, (aPosition.z * 2.0 - 1.0) * w, w);
        vColour = aColour;
        return;
    }
    vec4 clip = uWorldViewProjection * vec4(aPosition.xyz, 1.0);
    gl_Position = vec4(clip.x + clip.w / uTargetSize.x, -clip.y + clip.w / uTargetSize.y,
                       2.0 * clip.z - clip.w, clip.w);
    vColour = uLighting ? litColour() : aColour;
}
)";

const char* fragmentSource = R"(
in vec4 vColour;
in vec2 vTexCoord;

uniform sampler2D uTexture;
#ifdef ALPHA_TEST
uniform int uAlphaFunction;
uniform float uAlphaReference;

bool passes(float a, float reference) {
    switch (uAlphaFunction) {
        case 1: return false;
        case 2: return a < reference;
        case 3: return a == reference;
        case 4: return a <= reference;
        case 5: return a > reference;
        case 6: return a != reference;
        case 7: return a >= reference;
        default: return true;
    }
}
#endif

out vec4 fragColour;

void main() {
    vec4 colour = vColour;
#ifdef TEXTURED
    vec4 texel = texture(uTexture, vTexCoord);
#ifdef MODULATE_ALPHA
    colour = vec4(texel.rgb * colour.rgb, texel.a * colour.a);
#else
    colour = vec4(texel.rgb * colour.rgb, texel.a);
#endif
#endif
#ifdef ALPHA_TEST
    if (!passes(floor(colour.a * 255.0 + 0.5), uAlphaReference)) {
        discard;
    }
#endif
    fragColour = colour;
}
)";

GLuint compile(GLenum type, const char* header, const char* source) {
    const GLuint shader = glCreateShader(type);
    const char* parts[] = {header, source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        reportFault("device", "shader does not compile", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

std::string fragmentHeader(ProgramBuild build) {
    std::string header = "#version 330 core\n";
    if (build.alphaTest == AlphaTest::On) {
        header += "#define ALPHA_TEST\n";
    }
    if (build.stage != TextureStage::None) {
        header += "#define TEXTURED\n";
    }
    if (build.stage == TextureStage::ModulatedAlpha) {
        header += "#define MODULATE_ALPHA\n";
    }
    return header;
}

}  // namespace

bool FixedFunctionProgram::build(ProgramBuild build) {
    const GLuint vertex = compile(GL_VERTEX_SHADER, "", vertexSource);
    const GLuint fragment =
        compile(GL_FRAGMENT_SHADER, fragmentHeader(build).c_str(), fragmentSource);
    if (vertex == 0 || fragment == 0) {
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        return false;
    }
    program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        reportFault("device", "shader does not link", log);
        release();
        return false;
    }
    struct Binding {
        GLint* location;
        const char* name;
    };
    const Binding bindings[] = {
        {&pretransformed, "uPretransformed"},
        {&targetSize, "uTargetSize"},
        {&worldViewProjection, "uWorldViewProjection"},
        {&normalMatrix, "uNormalMatrix"},
        {&lighting, "uLighting"},
        {&normalize, "uNormalize"},
        {&hasDiffuse, "uHasDiffuse"},
        {&materialDiffuse, "uMaterialDiffuse"},
        {&materialAmbient, "uMaterialAmbient"},
        {&materialEmissive, "uMaterialEmissive"},
        {&globalAmbient, "uGlobalAmbient"},
        {&lightCount, "uLightCount"},
        {&lightDirection, "uLightDirection"},
        {&lightDiffuse, "uLightDiffuse"},
        {&lightAmbient, "uLightAmbient"},
        {&textureUnit, "uTexture"},
        {&alphaFunction, "uAlphaFunction"},
        {&alphaReference, "uAlphaReference"},
    };
    for (const Binding& binding : bindings) {
        *binding.location = glGetUniformLocation(program, binding.name);
    }
    return true;
}

void FixedFunctionProgram::release() {
    glDeleteProgram(program);
    program = 0;
}
