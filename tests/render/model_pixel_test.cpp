#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <string>

#include "device_fixture.h"
#include "formats/x_test_files.h"
#include "model_test_files.h"
#include "render/model_manager.h"
#include "render/texture_manager.h"
#include "texture_files.h"

namespace {

// Two parts a model unit from the origin either way, each a 2 by 2 quad in a
// material of its own: red on the left, green under a grey texture on the right.
const char* const twoParts = R"(
Frame Root {
 Frame Left {
  FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, -3,0,0,1;; }
  Mesh {
   4; -1;-1;0;, -1;1;0;, 1;1;0;, 1;-1;0;;
   1; 4;0,1,2,3;;
   MeshNormals { 1; 0;0;-1;; 1; 4;0,0,0,0;; }
   MeshMaterialList { 1; 1; 0;; Material { 1;0;0;1;; 0; 0;0;0;; 0;0;0;; } }
  }
 }
 Frame Right {
  FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 3,0,0,1;; }
  Mesh {
   4; -1;-1;0;, -1;1;0;, 1;1;0;, 1;-1;0;;
   1; 4;0,1,2,3;;
   MeshNormals { 1; 0;0;-1;; 1; 4;0,0,0,0;; }
   MeshTextureCoords { 4; 0;1;, 0;0;, 1;0;, 1;1;; }
   MeshMaterialList { 1; 1; 0;;
    Material { 0;1;0;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { "grey.dds"; } }
   }
  }
 }
}
)";

// A 4 by 4 uncompressed DDS of one colour.
void writeDds(const std::string& path, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::uint32_t header[31] = {};
    header[0] = 124;                       // header size
    header[1] = 0x1 | 0x2 | 0x4 | 0x1000;  // caps, height, width, pixel format
    header[2] = 4;                         // height
    header[3] = 4;                         // width
    header[4] = 16;                        // pitch
    header[18] = 32;                       // pixel format size
    header[19] = 0x40 | 0x1;               // RGB with alpha
    header[21] = 32;                       // bits
    header[22] = 0x00FF0000;               // red
    header[23] = 0x0000FF00;               // green
    header[24] = 0x000000FF;               // blue
    header[25] = 0xFF000000;               // alpha
    header[26] = 0x1000;                   // texture
    std::ofstream out(path, std::ios::binary);
    out.write("DDS ", 4);
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    for (int i = 0; i < 16; ++i) {
        const char bgra[4] = {char(b), char(g), char(r), char(0xFF)};
        out.write(bgra, 4);
    }
}

class ModelPixels : public DeviceTest {
  protected:
    void SetUp() override {
        DeviceTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        files_.write("two_parts.x", twoParts);
        writeDds(files_.folder() + "grey.dds", 128, 128, 128);
        manager_.setDevice(device_.get());
        manager_.setDirectory(files_.folder());
        TextureManager::instance().setDirectory(files_.folder());

        // World units straight onto the screen: 16 wide, 12 high, depth 0..20.
        const Matrix4 identity = Matrix4::scaling(1, 1, 1);
        const Matrix4 projection = Matrix4::scaling(1.0f / 8, 1.0f / 6, 1.0f / 20);
        device_->setTransform(TransformState::View, identity.m);
        device_->setTransform(TransformState::Projection, projection.m);
        device_->setRenderState(RenderState::CullMode, cull::None);
        // No lights: every part shows its ambient colour, the allocator's copy
        // of the diffuse one, under a white ambient light.
        device_->setRenderState(RenderState::Ambient, 0xFFFFFFFF);
        device_->clear(clearTarget | clearZBuffer, 0xFF000000, 1.0f, 0);
    }
    void TearDown() override {
        manager_.releaseAll();
        manager_.setDevice(nullptr);
        manager_.setDirectory("");
        TextureManager::instance().releaseAll();
        TextureManager::instance().setDirectory("");
        DeviceTest::TearDown();
    }

    // The pixel where a world point lands.
    Pixel at(float x, float y) {
        const int px = static_cast<int>(std::lround((x / 8 + 1) / 2 * width));
        const int py = static_cast<int>(std::lround((1 - y / 6) / 2 * height));
        return pixel(px, py);
    }

    ModelManager& manager_ = ModelManager::instance();
    ModelFiles files_;
};

const Pixel black = {0, 0, 0, 255};
const Pixel red = {255, 0, 0, 255};
const Pixel dimGreen = {0, 128, 0, 255};

TEST_F(ModelPixels, PartsLandWhereTheirFramesPutThemInTheirMaterials) {
    // Half a turn about +Y swaps the parts' sides; the position lifts and shifts them.
    const Quaternion halfTurn(Vector3::UNIT_Y, 3.14159265f);
    manager_.draw("Two_Parts.X", Vector3(1, 2, 10), halfTurn);
    ASSERT_NE(manager_.find("two_parts.x"), nullptr);
    EXPECT_THAT(at(4, 2), NearColour(red, 8));
    EXPECT_THAT(at(-2, 2), NearColour(dimGreen, 8));
    // Between, around and where the unturned parts would be: nothing.
    EXPECT_THAT(at(1, 2), NearColour(black, 8));
    EXPECT_THAT(at(4, -2), NearColour(black, 8));
    EXPECT_THAT(at(-2, -2), NearColour(black, 8));
    EXPECT_THAT(at(-6.5f, 2), NearColour(black, 8));
}

TEST_F(ModelPixels, ASubsetWhoseTextureIsMissingDrawsInItsColour) {
    std::string untextured = twoParts;
    untextured.replace(untextured.find("grey.dds"), 8, "nowhere.dds");
    files_.write("untextured.x", untextured);
    testing::internal::CaptureStderr();
    manager_.draw("untextured.x", Vector3(0, 0, 10), Quaternion::IDENTITY);
    testing::internal::GetCapturedStderr();
    EXPECT_THAT(at(-3, 0), NearColour(red, 8));
    EXPECT_THAT(at(3, 0), NearColour((Pixel{0, 255, 0, 255}), 8));
}

TEST_F(ModelPixels, AFileCompressedInSmallBlocksDrawsAsItsText) {
    const xtest::Bytes packed = xtest::compressedText(twoParts, 150);
    writeFile(files_.folder() + "packed.x", packed);
    manager_.draw("packed.x", Vector3(0, 0, 10), Quaternion::IDENTITY);
    ASSERT_NE(manager_.find("packed.x"), nullptr);
    EXPECT_THAT(at(-3, 0), NearColour(red, 8));
    EXPECT_THAT(at(3, 0), NearColour(dimGreen, 8));
    EXPECT_THAT(at(0, 0), NearColour(black, 8));
}

// Lit by a white light straight into the screen, with no ambient light: what
// shows is each vertex's diffuse colour times how squarely it faces the light.
class LitModelPixels : public ModelPixels {
  protected:
    void SetUp() override {
        ModelPixels::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        device_->setRenderState(RenderState::Ambient, 0xFF000000);
        Light light;
        light.diffuse = {1, 1, 1, 1};
        light.direction = Vector3(0, 0, 1);
        device_->setLight(0, light);
        device_->lightEnable(0, true);
    }
};

std::string word(float value) {
    return std::to_string(std::bit_cast<std::uint32_t>(value));
}

TEST_F(LitModelPixels, VertexColoursTakeTheMaterialsPlaceInTheLight) {
    // Two quads under one green material: the left one's vertices red, the right one's blue.
    files_.write("coloured.x", R"(
Frame Root {
 Mesh {
  8; -4;-1;0;, -4;1;0;, -2;1;0;, -2;-1;0;, 2;-1;0;, 2;1;0;, 4;1;0;, 4;-1;0;;
  2; 4;0,1,2,3;, 4;4,5,6,7;;
  MeshNormals { 1; 0;0;-1;; 2; 4;0,0,0,0;, 4;0,0,0,0;; }
  MeshVertexColors { 8; 0;1;0;0;1;;, 1;1;0;0;1;;, 2;1;0;0;1;;, 3;1;0;0;1;;,
                        4;0;0;1;1;;, 5;0;0;1;1;;, 6;0;0;1;1;;, 7;0;0;1;1;;; }
  MeshMaterialList { 1; 2; 0, 0;; Material { 0;1;0;1;; 0; 0;0;0;; 0;0;0;; } }
 }
}
)");
    manager_.draw("coloured.x", Vector3(0, 0, 10), Quaternion::IDENTITY);
    EXPECT_THAT(at(-3, 0), NearColour(red, 8));
    EXPECT_THAT(at(3, 0), NearColour((Pixel{0, 0, 255, 255}), 8));
    EXPECT_THAT(at(0, 0), NearColour(black, 8));
}

TEST_F(LitModelPixels, DeclDataGivesTheNormalsAndTextureCoordinates) {
    // A 2 by 1 texture, red then green, across a quad whose normals and
    // coordinates only the vertex data gives.
    std::vector<std::uint8_t> halves = solidDds(2, 1, 0xFFFF0000);
    const std::uint32_t green = 0xFF00FF00;
    std::memcpy(&halves[halves.size() - 4], &green, 4);
    writeFile(files_.folder() + "halves.dds", halves);
    const float uv[4][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    std::string data;
    for (int i = 0; i < 4; ++i) {
        data += word(0) + "," + word(0) + "," + word(-1) + "," + word(uv[i][0]) + "," +
                word(uv[i][1]) + (i < 3 ? "," : ";");
    }
    files_.write("declared.x", R"(
Frame Root {
 Mesh {
  4; -3;-2;0;, -3;2;0;, 3;2;0;, 3;-2;0;;
  1; 4;0,1,2,3;;
  MeshMaterialList { 1; 1; 0;;
   Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { "halves.dds"; } }
  }
  DeclData { 2; 2;0;3;0;, 1;0;5;0;; 20; )" +
                                   data + R"( }
 }
}
)");
    manager_.draw("declared.x", Vector3(0, 0, 10), Quaternion::IDENTITY);
    EXPECT_THAT(at(-2, 0), NearColour(red, 8));
    EXPECT_THAT(at(2, 0), NearColour((Pixel{0, 255, 0, 255}), 8));
}

}  // namespace
