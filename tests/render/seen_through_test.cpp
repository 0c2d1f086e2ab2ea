#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <random>
#include <string>

#include "device_fixture.h"
#include "model_test_files.h"
#include "render/model_manager.h"
#include "render/texture_manager.h"
#include "sea_view.h"

namespace {

// A square facing up at a height, reaching out either way, textured across.
std::string flat(const std::string& frame, float height, float reach, float repeat,
                 const std::string& texture, const std::string& colour) {
    const std::string h = std::to_string(height);
    const std::string r = std::to_string(reach);
    const std::string t = std::to_string(reach / repeat);
    return "Frame " + frame + " { Mesh { 4; -" + r + ";" + h + ";-" + r + ";, " + r + ";" + h +
           ";-" + r + ";, " + r + ";" + h + ";" + r + ";, -" + r + ";" + h + ";" + r +
           ";; 2; 3;0,2,1;, 3;0,3,2;; MeshNormals { 1; 0;1;0;; 2; 3;0,0,0;, 3;0,0,0;; } "
           "MeshTextureCoords { 4; -" +
           t + ";-" + t + ";, " + t + ";-" + t + ";, " + t + ";" + t + ";, -" + t + ";" + t +
           ";; } MeshMaterialList { 1; 2; 0, 0;; Material { " + colour +
           ";; 0; 0;0;0;; 0;0;0;; TextureFilename { \"" + texture + "\"; } } } } }\n";
}

// An upright box from one height to another about the vertical axis.
std::string box(float low, float high, float half) {
    const std::string h = std::to_string(half);
    const std::string l = std::to_string(low);
    const std::string u = std::to_string(high);
    std::string corners;
    for (int i = 0; i < 8; ++i) {
        corners += std::string(i & 1 ? "" : "-") + h + ";" + (i & 2 ? u : l) + ";" +
                   std::string(i & 4 ? "" : "-") + h + (i == 7 ? ";;" : ";,");
    }
    return "Frame Hull { Mesh { 8; " + corners +
           " 12; 3;0,2,1;, 3;1,2,3;, 3;4,5,6;, 3;5,7,6;, 3;0,1,4;, 3;1,5,4;, 3;2,6,3;, "
           "3;3,6,7;, 3;0,4,2;, 3;2,4,6;, 3;1,3,5;, 3;3,7,5;; "
           "MeshMaterialList { 1; 12; 0,0,0,0,0,0,0,0,0,0,0,0;; "
           "Material { 0.6;0.3;0.1;1;; 0; 0;0;0;; 0;0;0;; } } } }\n";
}

void writeDds(const std::string& path, int size, const std::function<std::uint32_t()>& argb) {
    std::uint32_t header[31] = {};
    header[0] = 124;
    header[1] = 0x1 | 0x2 | 0x4 | 0x1000;
    header[2] = std::uint32_t(size);
    header[3] = std::uint32_t(size);
    header[4] = std::uint32_t(size * 4);
    header[18] = 32;
    header[19] = 0x40 | 0x1;
    header[21] = 32;
    header[22] = 0x00FF0000;
    header[23] = 0x0000FF00;
    header[24] = 0x000000FF;
    header[25] = 0xFF000000;
    header[26] = 0x1000;
    std::ofstream out(path, std::ios::binary);
    out.write("DDS ", 4);
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    for (int i = 0; i < size * size; ++i) {
        const std::uint32_t value = argb();
        out.write(reinterpret_cast<const char*>(&value), 4);
    }
}

// A sea bed, a hull standing in the water and a post drawn after the sea, as
// the game draws its stage: the floor, the hull, then the two surfaces of the
// water blended; or the hull and the floor seen through the water.
class SeenThrough : public DeviceTest {
  protected:
    SeenThrough() : DeviceTest(96, 72) {}

    void SetUp() override {
        DeviceTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        std::mt19937 random(3);
        writeDds(files_.folder() + "bed.dds", 4, [&] { return random() | 0xFF000000u; });
        writeDds(files_.folder() + "surface.dds", 2, [] { return 0xA5195096u; });
        writeDds(files_.folder() + "crest.dds", 2, [] { return 0x37EBF5FFu; });
        files_.write("wide_bed.x", flat("Bed", -20, 3000, 37, "bed.dds", "0.8;0.85;0.8;1"));
        files_.write("small_bed.x", flat("Bed", -20, 40, 37, "bed.dds", "0.8;0.85;0.8;1"));
        files_.write("water.x", "Frame Water {\n" +
                                    flat("Surface", 0, 3000, 53, "surface.dds", "0.7;0.85;1;1") +
                                    flat("Crest", 0.5f, 3000, 29, "crest.dds", "0.9;0.95;1;1") +
                                    "}\n");
        files_.write("hull.x", box(-12, 9, 10));
        files_.write("post.x", box(-30, 15, 6));
        textures_.setDirectory(files_.folder());
        manager_.setDevice(device_.get());
        manager_.setDirectory(files_.folder());
        setCamera();
        lightWithTheSun(*device_);
    }

    void TearDown() override {
        manager_.releaseAll();
        manager_.setDevice(nullptr);
        manager_.setDirectory("");
        textures_.releaseAll();
        textures_.setDirectory("");
        DeviceTest::TearDown();
    }

    void setCamera() {
        const float eye[3] = {10.0f, 50.0f, -40.0f};
        lookFromEyeAtOrigin(*device_, eye, float(width) / float(height));
    }

    std::vector<std::uint8_t> frame(const std::string& bed, bool seenThrough) {
        device_->clear(clearTarget | clearZBuffer | clearStencil, 0xFF8090A0, 1.0f, 0);
        const Vector3 origin = Vector3::ZERO;
        const Quaternion level = Quaternion::IDENTITY;
        if (seenThrough) {
            manager_.beginSeenThrough(bed, origin, level, "water.x", origin, level);
            manager_.draw("hull.x", origin, level);
            manager_.drawSeenThrough(bed, origin, level);
        } else {
            manager_.draw(bed, origin, level);
            manager_.draw("hull.x", origin, level);
            manager_.draw("water.x", origin, level);
        }
        manager_.draw("post.x", {20, 0, 10}, level);
        manager_.endSeenThrough();
        redraw();
        std::vector<std::uint8_t> rgba;
        int w = 0;
        int h = 0;
        device_->readBackBuffer(rgba, w, h);
        return rgba;
    }

    std::uint32_t at(const std::vector<std::uint8_t>& f, int x, int y) const {
        std::uint32_t v;
        std::memcpy(&v, &f[(std::size_t(y) * width + x) * 4], 4);
        return v;
    }

    ModelManager& manager_ = ModelManager::instance();
    TextureManager& textures_ = TextureManager::instance();
    ModelFiles files_;
};

// Only where the hull's edge meets the water may the two ways tell a pixel
// differently: the depth test there against the plane's own reckoning.
TEST_F(SeenThrough, ShowsWhatTheFloorThenTheWaterShowedAndHidesWhatLaterLiesBeneath) {
    const auto drawn = frame("wide_bed.x", false);
    manager_.resetDrawCounts();
    const auto seen = frame("wide_bed.x", true);
    EXPECT_EQ(manager_.drawCounts().seenThrough, 1);
    int inside = 0;
    int edges = 0;
    for (int y = 1; y + 1 < height; ++y) {
        for (int x = 1; x + 1 < width; ++x) {
            const std::uint32_t here = at(drawn, x, y);
            const bool edge = at(drawn, x - 1, y) != here || at(drawn, x + 1, y) != here ||
                              at(drawn, x, y - 1) != here || at(drawn, x, y + 1) != here;
            if (at(seen, x, y) != here) {
                (edge ? edges : inside)++;
            }
        }
    }
    EXPECT_EQ(inside, 0);
    EXPECT_LE(edges, 8);
}

// A floor that leaves the view bare beyond it is drawn as a model, and the
// water after it, so the bare screen too shows under the water.
TEST_F(SeenThrough, AFloorThatLeavesTheViewBareIsDrawnThenTheWater) {
    const auto drawn = frame("small_bed.x", false);
    manager_.resetDrawCounts();
    EXPECT_TRUE(drawn == frame("small_bed.x", true));
    EXPECT_EQ(manager_.drawCounts().seenThrough, 0);
}

}  // namespace
