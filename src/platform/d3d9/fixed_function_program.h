#pragma once

#include <epoxy/gl.h>

// Internal: the shader program that reproduces the fixed-function pipeline
// the device offers (transform or pre-transformed pixels, directional lights,
// stage 0 modulation, alpha test). It comes in a build for each alpha test and
// texture stage a draw can have: the software rasteriser runs both sides of a
// uniform's branch for every pixel, and a program that can discard a fragment
// loses its early depth test.
inline constexpr int maxLights = 8;

enum class AlphaTest : bool { Off, On };
// No texture; the texture's colour times the diffuse colour and the texture's
// alpha; or the alphas multiplied too.
enum class TextureStage { None, TextureAlpha, ModulatedAlpha };

struct ProgramBuild {
    AlphaTest alphaTest = AlphaTest::Off;
    TextureStage stage = TextureStage::None;

    static constexpr int count = 6;
    int index() const { return int(alphaTest) + 2 * int(stage); }
    static ProgramBuild ofIndex(int index) {
        return {AlphaTest(index % 2 != 0), TextureStage(index / 2)};
    }
};

struct FixedFunctionProgram {
    GLuint program = 0;
    GLint pretransformed = -1;
    GLint targetSize = -1;
    GLint worldViewProjection = -1;
    GLint normalMatrix = -1;
    GLint lighting = -1;
    GLint normalize = -1;
    GLint hasDiffuse = -1;
    GLint materialDiffuse = -1;
    GLint materialAmbient = -1;
    GLint materialEmissive = -1;
    GLint globalAmbient = -1;
    GLint lightCount = -1;
    GLint lightDirection = -1;
    GLint lightDiffuse = -1;
    GLint lightAmbient = -1;
    GLint textureUnit = -1;
    GLint alphaFunction = -1;
    GLint alphaReference = -1;

    // False, with the compiler's log on stderr, when the driver refuses it.
    bool build(ProgramBuild build);
    void release();
};

// Vertex attribute locations.
inline constexpr GLuint attributePosition = 0;
inline constexpr GLuint attributeNormal = 1;
inline constexpr GLuint attributeColour = 2;
inline constexpr GLuint attributeTexCoord = 3;
