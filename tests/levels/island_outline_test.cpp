// An island's shore as the level check reads it off the model: what of its
// meshes rises above the water, placed through every frame from the mesh's own
// out to the root, the frame's own transform first.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "island_outline.h"

namespace {

namespace fs = std::filesystem;

// A rock 20 by 40 standing 10 out of the water, in a frame turned a quarter
// about +y, (x, z) to (z, -x), inside one moved 100 along +x: its shore runs
// from (100, -20) to (140, 0). Turned after the move instead, it would lie at
// (0, -120) to (40, -100); either frame left out, elsewhere again.
constexpr const char* nestedIsland = R"(xof 0303txt 0032
Frame Island {
 FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 100,0,0,1;; }
 Frame Rock {
  FrameTransformMatrix { 0,0,-1,0, 0,1,0,0, 1,0,0,0, 0,0,0,1;; }
  Mesh {
   4; 0;10;0;, 20;10;0;, 20;10;40;, 0;10;40;;
   1; 4;0,1,2,3;;
  }
 }
}
)";

TEST(IslandOutline, NestedFramesPlaceTheShoreInnerFrameFirst) {
    const fs::path file =
        fs::temp_directory_path() / ("keelar-island-" + std::to_string(::getpid()) + ".x");
    std::ofstream(file, std::ios::binary) << nestedIsland;
    std::string error;
    const std::optional<SeaRect> shore = waterlineOutline(file.string(), error);
    fs::remove(file);
    ASSERT_TRUE(shore.has_value()) << error;
    EXPECT_NEAR(shore->minX, 100, 1e-3);
    EXPECT_NEAR(shore->maxX, 140, 1e-3);
    EXPECT_NEAR(shore->minZ, -20, 1e-3);
    EXPECT_NEAR(shore->maxZ, 0, 1e-3);
}

}  // namespace
