#include "render/model_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "device_fixture.h"
#include "model_test_files.h"
#include "quarter_turn_projection.h"
#include "render/texture_manager.h"
#include "texture_files.h"

namespace {

const char* const triangle = "Frame T { Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; } }";

const char* const animated = R"(Frame T { Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; } }
AnimTicksPerSecond { 100; }
AnimationSet Slide { Animation { { T } AnimationKey { 2; 2; 0;3;0,0,0;;, 100;3;100,0,0;;; } } })";

bool failed(const std::string& name) {
    const auto& names = ModelManager::instance().failedNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The manager is one for the process: each test uses names of its own and
// leaves it without models, device or directory.
class Models : public DeviceTest {
  protected:
    void SetUp() override {
        DeviceTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        manager_.setDevice(device_.get());
        manager_.setDirectory(files_.folder());
    }
    void TearDown() override {
        manager_.releaseAll();
        manager_.setDevice(nullptr);
        manager_.setDirectory("");
        DeviceTest::TearDown();
    }

    // What the manager printed while drawing.
    std::string drawn(const std::string& name) {
        testing::internal::CaptureStderr();
        manager_.draw(name, Vector3::ZERO, Quaternion::IDENTITY);
        return testing::internal::GetCapturedStderr();
    }

    ModelManager& manager_ = ModelManager::instance();
    ModelFiles files_;
};

TEST_F(Models, NamesMatchInAnyCaseAndOpenTheLowerCasedFile) {
    files_.write("cog.x", triangle);
    EXPECT_EQ(drawn("COG.X"), "");
    Model* model = manager_.find("Cog.x");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->name(), "cog.x");
    EXPECT_NE(model->rootFrame(), nullptr);
    // With the file gone, another spelling still finds the one loaded copy.
    std::filesystem::remove(files_.folder() + "cog.x");
    EXPECT_EQ(drawn("cOg.X"), "");
    EXPECT_TRUE(manager_.load("COG.x"));
    EXPECT_EQ(manager_.find("cog.x"), model);
    EXPECT_FALSE(failed("cog.x"));
}

TEST_F(Models, AMissingFileIsTriedOnceByDraw) {
    const std::string first = drawn("Lost_Ship.X");
    EXPECT_NE(first.find("lost_ship.x: model not loaded: cannot open the file"), std::string::npos)
        << first;
    EXPECT_TRUE(failed("lost_ship.x"));
    EXPECT_EQ(drawn("LOST_SHIP.x"), "");
    // Even once the file exists, draw does not try again; load does.
    files_.write("lost_ship.x", triangle);
    EXPECT_EQ(drawn("lost_ship.x"), "");
    EXPECT_EQ(manager_.find("lost_ship.x"), nullptr);
    EXPECT_TRUE(manager_.load("lost_ship.x"));
    EXPECT_NE(manager_.find("lost_ship.x"), nullptr);
}

TEST_F(Models, NamesFindTheirFileInAnyCaseWithEitherSlash) {
    std::filesystem::create_directories(files_.folder() + "Ships");
    files_.write("Ships/cog.x", triangle);
    for (const char* name : {"ships\\COG.X", "SHIPS//Cog.x", "Ships\\\\cog.x", "./ships/cog.x"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(drawn(name), "");
        ASSERT_NE(manager_.find(name), nullptr);
        EXPECT_NE(manager_.find(name)->rootFrame(), nullptr);
    }
}

TEST_F(Models, AFolderIsReportedAsOne) {
    std::filesystem::create_directories(files_.folder() + "hold.x");
    EXPECT_NE(drawn("hold.x").find("hold.x: model not loaded: is a folder, not a file"),
              std::string::npos);
    EXPECT_TRUE(failed("hold.x"));
}

TEST_F(Models, APreloadThatFailsIsReportedOnceAndNotTriedAgainByDraw) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(manager_.load("absent.x"));
    const std::string preload = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(preload.begin(), preload.end(), '\n'), 1) << preload;
    EXPECT_TRUE(failed("absent.x"));
    EXPECT_EQ(drawn("Absent.x"), "");
}

TEST_F(Models, AMalformedFileFailsWithItsReason) {
    files_.write("broken.x", "Frame T { Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,7;; } }");
    const std::string err = drawn("broken.x");
    EXPECT_NE(err.find("broken.x: model not loaded: "), std::string::npos) << err;
    EXPECT_NE(err.find("uses index 7 of 3"), std::string::npos) << err;
    EXPECT_TRUE(failed("broken.x"));
}

TEST_F(Models, NamesThatLeaveTheFolderAreRefused) {
    const std::string outside = files_.folder() + "../outside.x";
    std::ofstream(outside) << "xof 0303txt 0032 " << triangle;
    const struct {
        const char* name;
        std::string model;
    } cases[] = {
        {"parent folder", "../outside.x"},
        {"deeper parent", "sub/../../outside.x"},
        {"absolute", outside},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string err = drawn(c.model);
        EXPECT_NE(err.find("model name leaves the models folder"), std::string::npos) << err;
        EXPECT_EQ(manager_.find(c.model), nullptr);
        EXPECT_TRUE(failed(ModelManager::cacheKey(c.model)));
    }
    std::filesystem::remove(outside);
}

TEST_F(Models, AnEmptyNameDrawsNothingAndIsNotRemembered) {
    const std::size_t before = manager_.failedNames().size();
    EXPECT_EQ(drawn(""), "");
    EXPECT_EQ(manager_.failedNames().size(), before);
}

TEST_F(Models, ReleaseAllForgetsModelsButNotFailures) {
    files_.write("raft.x", triangle);
    ASSERT_TRUE(manager_.load("raft.x"));
    drawn("gone_raft.x");
    ASSERT_TRUE(failed("gone_raft.x"));
    manager_.releaseAll();
    EXPECT_EQ(manager_.find("raft.x"), nullptr);
    EXPECT_TRUE(failed("gone_raft.x"));
    files_.write("gone_raft.x", triangle);
    EXPECT_EQ(drawn("gone_raft.x"), "");
    EXPECT_EQ(manager_.find("gone_raft.x"), nullptr);
    // A model that was loaded comes back on its next draw.
    EXPECT_EQ(drawn("raft.x"), "");
    EXPECT_NE(manager_.find("raft.x"), nullptr);
}

TEST_F(Models, EachDrawMovesTheAnimationOnByAHundredthOfASecond) {
    files_.write("slider.x", animated);
    manager_.draw("slider.x", Vector3::ZERO, Quaternion::IDENTITY);
    manager_.draw("slider.x", Vector3(5, 0, 0), Quaternion::IDENTITY);
    Model* model = manager_.find("slider.x");
    ASSERT_NE(model, nullptr);
    ASSERT_NE(model->animationController(), nullptr);
    EXPECT_NEAR(model->animationController()->time(), 0.02, 1e-9);
    // Set 0 is on the track: two draws are two ticks of a 100-tick slide of 100.
    EXPECT_NEAR(model->rootFrame()->transformationMatrix[12], 2.0f, 1e-4);
}

TEST_F(Models, ADrawLightsAndBlendsOnlyForItsOwnScene) {
    files_.write("buoy.x", triangle);
    device_->setRenderState(RenderState::Lighting, 0);
    device_->setRenderState(RenderState::AlphaBlendEnable, 0);
    manager_.draw("buoy.x", Vector3::ZERO, Quaternion::IDENTITY);
    ASSERT_NE(manager_.find("buoy.x"), nullptr);
    EXPECT_EQ(device_->renderState(RenderState::Lighting), 0u);
    EXPECT_EQ(device_->renderState(RenderState::AlphaBlendEnable), 0u);
}

// A spelling drawn once is answered from then on without the cache's search;
// what it answers must still follow the cache.
TEST_F(Models, ARepeatedSpellingFollowsTheCache) {
    files_.write("hull.x", triangle);
    manager_.resetDrawCounts();
    EXPECT_EQ(drawn("Hull.X"), "");
    std::filesystem::remove(files_.folder() + "hull.x");
    EXPECT_EQ(drawn("Hull.X"), "");
    EXPECT_EQ(manager_.drawCounts().drawn, 2);

    EXPECT_NE(drawn("Keel.X"), "");
    files_.write("keel.x", triangle);
    EXPECT_EQ(drawn("Keel.X"), "");
    EXPECT_EQ(manager_.drawCounts().drawn, 2);
    // A load that succeeds where draw failed makes the name drawable again.
    ASSERT_TRUE(manager_.load("keel.x"));
    EXPECT_EQ(drawn("Keel.X"), "");
    EXPECT_EQ(manager_.drawCounts().drawn, 3);

    // After a release the same spelling loads the file afresh.
    manager_.releaseAll();
    files_.write("hull.x", triangle);
    EXPECT_EQ(drawn("Hull.X"), "");
    EXPECT_NE(manager_.find("hull.x"), nullptr);
    EXPECT_EQ(manager_.drawCounts().drawn, 4);
}

TEST_F(Models, MaterialTexturesAreFetchedAgainOnceTheTexturesWereReleased) {
    TextureManager& textures = TextureManager::instance();
    textures.setDirectory(files_.folder());
    writeFile(files_.folder() + "sail.dds", solidDds(4, 4, 0xFFFFFFFF));
    files_.write("sloop.x", R"(Frame T { Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;
      MeshMaterialList { 1; 1; 0;;
        Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { "Sail.dds"; } } } } })");
    EXPECT_EQ(drawn("sloop.x"), "");
    ASSERT_NE(textures.find("sail.dds"), nullptr);
    textures.releaseAll();
    EXPECT_EQ(drawn("sloop.x"), "");
    EXPECT_NE(textures.find("sail.dds"), nullptr);
    textures.releaseAll();
    textures.setDirectory("");
}

TEST_F(Models, APreloadLoadsEveryModelAndItsTexturesAndRemembersEachFailureOnce) {
    TextureManager& textures = TextureManager::instance();
    textures.setDirectory(files_.folder());
    writeFile(files_.folder() + "flag.dds", solidDds(2, 2, 0xFFFFFFFF));
    std::vector<std::string> names;
    for (int i = 1; i <= 6; ++i) {
        files_.write("brig" + std::to_string(i) + ".x",
                     R"(Frame T { Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;
                       MeshMaterialList { 1; 1; 0;;
                         Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { "flag.dds"; } }
                     } } })");
        names.push_back("Brig" + std::to_string(i) + ".X");
    }
    files_.write("wreck.x", "Frame T { Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,7;; } }");
    names.insert(names.end(), {"brig1.x", "wreck.x", "sunk.x", "../ashore.x", ""});

    testing::internal::CaptureStderr();
    manager_.preload(names);
    const std::string printed = testing::internal::GetCapturedStderr();
    for (int i = 1; i <= 6; ++i) {
        EXPECT_NE(manager_.find("brig" + std::to_string(i) + ".x"), nullptr) << i;
    }
    EXPECT_NE(textures.find("flag.dds"), nullptr);
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 3) << printed;
    EXPECT_NE(printed.find("wreck.x: model not loaded: "), std::string::npos) << printed;
    EXPECT_NE(printed.find("sunk.x: model not loaded: cannot open the file"), std::string::npos)
        << printed;
    EXPECT_NE(printed.find("model name leaves the models folder"), std::string::npos) << printed;
    for (const char* name : {"wreck.x", "sunk.x"}) {
        EXPECT_TRUE(failed(name)) << name;
    }

    files_.write("sunk.x", triangle);
    testing::internal::CaptureStderr();
    manager_.preload({"sunk.x"});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(drawn("Sunk.x"), "");
    EXPECT_EQ(manager_.find("sunk.x"), nullptr);
    textures.releaseAll();
    textures.setDirectory("");
}

// The camera sees through quarterTurnProjection.
class CulledModels : public Models {
  protected:
    void SetUp() override {
        Models::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        Matrix4 view;
        view.setIdentity();
        device_->setTransform(TransformState::View, view.m);
        device_->setTransform(TransformState::Projection, quarterTurnProjection().m);
        manager_.resetDrawCounts();
    }

    // Draws the model once at the position; true when it went to the device.
    bool sent(const std::string& name, const Vector3& position,
              const Quaternion& orientation = Quaternion::IDENTITY) {
        const std::int64_t before = manager_.drawCounts().drawn;
        manager_.draw(name, position, orientation);
        return manager_.drawCounts().drawn > before;
    }
};

TEST_F(CulledModels, OnlyAModelWhollyOutsideTheViewVolumeIsSkipped) {
    // The triangle spans x and y from 0 to 1 at its own z.
    files_.write("skiff.x", triangle);
    struct Case {
        const char* where;
        Vector3 position;
        bool drawn;
    } cases[] = {
        {"in the middle", {0, 0, 10}, true},
        {"a corner just inside the right edge", {9.9f, 0, 10}, true},
        {"just beyond the right edge", {10.6f, 0, 10}, false},
        {"a corner just inside the left edge", {-10.9f, 0, 10}, true},
        {"just beyond the left edge", {-11.6f, 0, 10}, false},
        {"just beyond the top edge", {0, 10.6f, 10}, false},
        {"across the near plane", {0, 0, 0.5f}, true},
        {"behind the camera", {0, 0, -5}, false},
        {"across the far plane", {0, 0, 100.5f}, true},
        {"beyond the far plane", {0, 0, 102}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sent("skiff.x", c.position), c.drawn) << c.where;
    }
    EXPECT_EQ(manager_.drawCounts().culled, 5);
    EXPECT_EQ(manager_.drawCounts().drawn, 5);
    // Turned half around its y axis, the triangle spans x from -1 to 0 and
    // reaches back inside.
    EXPECT_TRUE(sent("skiff.x", {10.6f, 0, 10}, Quaternion(Vector3::UNIT_Y, 3.14159265f)));
}

TEST_F(CulledModels, TheBoundsIncludeWhereTheFramesPutTheMesh) {
    // The frame carries the mesh 20 units ahead of the model's own origin.
    files_.write("towed.x", R"(Frame T {
      FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,20,1;; }
      Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; } })");
    EXPECT_TRUE(sent("towed.x", {0, 0, -10}));
    EXPECT_FALSE(sent("towed.x", {0, 0, -30}));
}

// Meshes of a model in view are left out one by one where their frames put
// them, each by its own sphere grown with its frame's scale.
TEST_F(CulledModels, EachMeshOutOfViewIsLeftOutByItsPlacedSphere) {
    files_.write("convoy.x", R"(
      Frame Near { Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; } }
      Frame Far {
        FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 50,0,0,1;; }
        Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; } }
      Frame Grown {
        FrameTransformMatrix { 20,0,0,0, 0,20,0,0, 0,0,20,0, -25,-10,0,1;; }
        Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; } })");
    EXPECT_TRUE(sent("convoy.x", {0, 0, 10}));
    EXPECT_EQ(manager_.drawCounts().meshesLeftOut, 1) << "only the far mesh";
    EXPECT_FALSE(sent("convoy.x", {0, 0, -50}));
    EXPECT_EQ(manager_.drawCounts().meshesLeftOut, 1) << "a model culled whole counts no mesh";
}

TEST_F(CulledModels, AnAnimatedModelIsNeverSkippedAndStillAnimates) {
    files_.write("drifter.x", animated);
    EXPECT_TRUE(sent("drifter.x", {0, 0, -50}));
    EXPECT_EQ(manager_.drawCounts().culled, 0);
    EXPECT_NEAR(manager_.find("drifter.x")->animationController()->time(), 0.01, 1e-9);
}

TEST(ModelsWithoutDevice, NothingLoadsAndNothingIsRemembered) {
    ModelManager& manager = ModelManager::instance();
    manager.setDevice(nullptr);
    const std::size_t before = manager.failedNames().size();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(manager.load("nodevice.x"));
    manager.draw("nodevice.x", Vector3::ZERO, Quaternion::IDENTITY);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(manager.failedNames().size(), before);
    EXPECT_EQ(manager.find("nodevice.x"), nullptr);
    Model model("NoDevice.X");
    EXPECT_EQ(model.name(), "nodevice.x");
    EXPECT_FALSE(model.load(manager, nullptr));
}

}  // namespace
