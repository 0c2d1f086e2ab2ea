#include "platform/d3d9/fixed_function_program.h"

#include <string>

#include "platform/files/report.h"

namespace {

// Clip-space fixes for the device's conventions: y down on screen, depth 0..1,
// and pixel centres on whole coordinates.
const char* vertexSource = R"(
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
// In the vertex's own space; 1 keeps everything.
uniform vec4 uClipPlane;

out vec4 vColour;
out float gl_ClipDistance[1];
out vec2 vTexCoord;

vec4 lit(vec3 normal, vec4 diffuse, vec4 ambient, vec4 emissive) {
    if (uNormalize && dot(normal, normal) > 0.0) {
        normal = normalize(normal);
    }
    vec3 colour = emissive.rgb + uGlobalAmbient.rgb * ambient.rgb;
    for (int i = 0; i < uLightCount; ++i) {
        float facing = max(dot(normal, -uLightDirection[i]), 0.0);
        colour += uLightAmbient[i].rgb * ambient.rgb + uLightDiffuse[i].rgb * diffuse.rgb * facing;
    }
    return clamp(vec4(colour, diffuse.a), 0.0, 1.0);
}

vec4 litColour() {
    return lit(uNormalMatrix * aNormal, uHasDiffuse ? aColour : uMaterialDiffuse,
               uMaterialAmbient, uMaterialEmissive);
}

#if OVERLAYS > 0
// Each overlay's (u, v, 1) times the distance along the eye's ray to its
// plane, as affine functions of the vertex position: interpolated with the
// perspective and divided by the last, they give the coordinates where the
// ray through a pixel meets the plane.
uniform vec4 uOverlayRows[3 * OVERLAYS];
uniform vec3 uOverlayNormal[OVERLAYS];
uniform vec4 uOverlayDiffuse[OVERLAYS];
uniform vec4 uOverlayAmbient[OVERLAYS];
uniform vec4 uOverlayEmissive[OVERLAYS];
out vec3 vOverlayAt[OVERLAYS];
flat out vec4 vOverlayColour[OVERLAYS];

void overlay(int k) {
    vec4 p = vec4(aPosition.xyz, 1.0);
    vOverlayAt[k] = vec3(dot(uOverlayRows[3 * k], p), dot(uOverlayRows[3 * k + 1], p),
                         dot(uOverlayRows[3 * k + 2], p));
    vOverlayColour[k] = uLighting ? lit(uOverlayNormal[k], uOverlayDiffuse[k], uOverlayAmbient[k],
                                        uOverlayEmissive[k])
                                  : vec4(1.0);
}
#endif

void main() {
    vTexCoord = aTexCoord;
    if (uPretransformed) {
        float w = aPosition.w > 0.0 ? 1.0 / aPosition.w : 1.0;
        vec2 ndc = (aPosition.xy + 0.5) / uTargetSize * 2.0 - 1.0;
        gl_Position = vec4(ndc * w, (aPosition.z * 2.0 - 1.0) * w, w);
        vColour = aColour;
        gl_ClipDistance[0] = 1.0;
        return;
    }
    gl_ClipDistance[0] = dot(uClipPlane, vec4(aPosition.xyz, 1.0));
    vec4 clip = uWorldViewProjection * vec4(aPosition.xyz, 1.0);
    gl_Position = vec4(clip.x + clip.w / uTargetSize.x, -clip.y + clip.w / uTargetSize.y,
                       2.0 * clip.z - clip.w, clip.w);
    vColour = uLighting ? litColour() : aColour;
#if OVERLAYS > 0
    overlay(0);
#endif
#if OVERLAYS > 1
    overlay(1);
#endif
}
)";

const char* fragmentSource = R"(
in vec4 vColour;
in vec2 vTexCoord;

uniform sampler2D uTexture;
#if OVERLAYS > 0
uniform sampler2D uOverlayTexture0;
uniform sampler2D uOverlayTexture1;
in vec3 vOverlayAt[OVERLAYS];
flat in vec4 vOverlayColour[OVERLAYS];

// An overlay's texel laid over the target in the target's 8-bit steps, each
// product x * y / 255 rounded as the blend unit rounds it, to
// (x * y * 257 + 32768) / 65536 truncated: exact in single precision. Only
// what lies beyond the overlay's plane from the eye is seen through it.
vec4 overlaid(vec4 target, sampler2D image, vec3 at, vec4 lit) {
    const float scale = 257.0 / 65536.0;
    vec4 texel = textureProj(image, at);
    float alpha = floor(texel.a * 255.0 + 0.5);
    vec4 source = floor(vec4((texel.rgb * lit.rgb) * 255.0, alpha) + 0.5);
    vec4 over =
        floor(source * (alpha * scale) + 0.5) + floor(target * ((255.0 - alpha) * scale) + 0.5);
    return at.z >= 1.0 ? over : target;
}
#endif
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
#if OVERLAYS > 0
    vec4 target = floor(colour * 255.0 + 0.5);
    target = overlaid(target, uOverlayTexture0, vOverlayAt[0], vOverlayColour[0]);
#if OVERLAYS > 1
    target = overlaid(target, uOverlayTexture1, vOverlayAt[1], vOverlayColour[1]);
#endif
    colour = target * (1.0 / 255.0);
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

std::string header(ProgramBuild build) {
    return "#version 330 core\n#define OVERLAYS " + std::to_string(build.overlays) + "\n";
}

std::string fragmentHeader(ProgramBuild build) {
    std::string header = ::header(build);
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
    const GLuint vertex = compile(GL_VERTEX_SHADER, header(build).c_str(), vertexSource);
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
        {&clipPlane, "uClipPlane"},
        {&overlayRows, "uOverlayRows"},
        {&overlayNormal, "uOverlayNormal"},
        {&overlayDiffuse, "uOverlayDiffuse"},
        {&overlayAmbient, "uOverlayAmbient"},
        {&overlayEmissive, "uOverlayEmissive"},
        {&overlayTextures[0], "uOverlayTexture0"},
        {&overlayTextures[1], "uOverlayTexture1"},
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
