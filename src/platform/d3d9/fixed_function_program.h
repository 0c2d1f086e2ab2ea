#pragma once

#include <epoxy/gl.h>

#include "platform/d3d9/device.h"

// Internal: the shader program that reproduces the fixed-function pipeline
// the device offers (transform or pre-transformed pixels, directional lights,
// stage 0 modulation, alpha test, surface overlays). It comes in a build for
// each alpha test and texture stage a draw can have, and for one or two
// overlays over a texture's colour: the software rasteriser runs both sides
// of a uniform's branch for every pixel, and a program that can discard a
// fragment loses its early depth test.
inline constexpr int maxLights = 8;

enum class AlphaTest : bool { Off, On };
// No texture; the texture's colour times the diffuse colour and the texture's
// alpha; or the alphas multiplied too.
enum class TextureStage { None, TextureAlpha, ModulatedAlpha };

// Overlays go only without the alpha test, over no texture or a texture
// whose alpha is taken as it is.
struct ProgramBuild {
    AlphaTest alphaTest = AlphaTest::Off;
    TextureStage stage = TextureStage::None;
    int overlays = 0;

    static constexpr int plainCount = 6;
    static constexpr int count = plainCount + 2 * int(maxSurfaceOverlays);
    int index() const {
        if (overlays > 0) {
            return plainCount + 2 * (overlays - 1) + (stage == TextureStage::None ? 0 : 1);
        }
        return int(alphaTest) + 2 * int(stage);
    }
    static ProgramBuild ofIndex(int index) {
        if (index >= plainCount) {
            const int overlaid = index - plainCount;
            return {AlphaTest::Off,
                    overlaid % 2 == 0 ? TextureStage::None : TextureStage::TextureAlpha,
                    overlaid / 2 + 1};
        }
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
    GLint clipPlane = -1;
    GLint overlayRows = -1;
    GLint overlayNormal = -1;
    GLint overlayDiffuse = -1;
    GLint overlayAmbient = -1;
    GLint overlayEmissive = -1;
    GLint overlayTextures[maxSurfaceOverlays] = {-1, -1};

    // False, with the compiler's log on stderr, when the driver refuses it.
    bool build(ProgramBuild build);
    void release();
};

// Vertex attribute locations.
inline constexpr GLuint attributePosition = 0;
inline constexpr GLuint attributeNormal = 1;
inline constexpr GLuint attributeColour = 2;
inline constexpr GLuint attributeTexCoord = 3;
