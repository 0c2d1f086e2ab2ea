#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "model_test_files.h"
#include "platform/d3d9/x_hierarchy.h"
#include "render/model_manager.h"

namespace {

// Loads without a device: the meshes stay in memory, where the test can read them.
class Hierarchy : public testing::Test {
  protected:
    void TearDown() override {
        controller_.reset();
        frameDestroy(root_, allocator_);
    }

    DeviceResult load(const std::string& body) {
        return loadMeshHierarchyFromX(files_.write("model.x", body), meshManaged, nullptr,
                                      allocator_, &root_, controller_);
    }

    ModelFiles files_;
    KeelarAllocateHierarchy allocator_;
    Frame* root_ = nullptr;
    std::unique_ptr<AnimationController> controller_;
};

std::vector<std::string> chainNames(const Frame* frame) {
    std::vector<std::string> names;
    for (; frame != nullptr; frame = frame->sibling) {
        names.push_back(frame->name != nullptr ? frame->name : "(none)");
    }
    return names;
}

TEST_F(Hierarchy, FramesKeepTheirNamesMatricesAndOrder) {
    ASSERT_EQ(load(R"(
Frame A {
 FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 5,6,7,1;; }
 Frame A1 { } Frame A2 { Frame A2a { } } Frame A3 { }
}
Frame { }
Frame C { })"),
              deviceOk);
    EXPECT_EQ(chainNames(root_), (std::vector<std::string>{"A", "(none)", "C"}));
    EXPECT_EQ(root_->transformationMatrix[12], 5.0f);
    EXPECT_EQ(root_->transformationMatrix[14], 7.0f);
    EXPECT_EQ(root_->transformationMatrix[15], 1.0f);
    EXPECT_EQ(chainNames(root_->firstChild), (std::vector<std::string>{"A1", "A2", "A3"}));
    EXPECT_EQ(chainNames(root_->firstChild->sibling->firstChild),
              (std::vector<std::string>{"A2a"}));
    // A frame without a matrix in the file is the identity.
    EXPECT_EQ(root_->sibling->sibling->transformationMatrix[0], 1.0f);
    EXPECT_EQ(root_->sibling->sibling->transformationMatrix[12], 0.0f);
    EXPECT_EQ(frameFind(root_, "A2a"), root_->firstChild->sibling->firstChild);
    EXPECT_EQ(frameFind(root_, "B"), nullptr);
    EXPECT_EQ(controller_, nullptr);
}

TEST_F(Hierarchy, MeshesGetASubsetPerMaterialAndTheirMaterialsAsCopies) {
    ASSERT_EQ(load(R"(
Frame F {
 Mesh Deck {
  5; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;, 2;0;0;;
  2; 4;0,1,2,3;, 3;1,4,2;;
  MeshNormals { 2; 0;0;-1;, 0;1;0;; 2; 4;0,0,0,0;, 3;1,1,0;; }
  MeshMaterialList { 2; 2; 1, 0;;
   Material Wood { 0.5;0.25;0;1;; 8; 1;1;1;; 0;0;0;; TextureFilename { "Textures/wood.dds"; } }
   Material Rope { 0;0;1;0.5;; 2; 0;0;0;; 0.1;0.1;0.1;; }
  }
 }
})"),
              deviceOk);
    const MeshContainer* c = root_->meshContainer;
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->name, "Deck");
    EXPECT_EQ(c->next, nullptr);
    ASSERT_EQ(c->numMaterials, 2u);
    const Material& wood = c->materials[0].material;
    EXPECT_EQ(wood.diffuse.g, 0.25f);
    // The allocator lights every material by its diffuse colour.
    EXPECT_EQ(wood.ambient.r, 0.5f);
    EXPECT_EQ(wood.ambient.g, 0.25f);
    EXPECT_EQ(wood.power, 8.0f);
    EXPECT_STREQ(c->materials[0].textureFilename, "Textures/wood.dds");
    EXPECT_EQ(c->materials[1].textureFilename, nullptr);
    EXPECT_EQ(c->materials[1].material.diffuse.a, 0.5f);
    EXPECT_EQ(c->materials[1].material.emissive.r, 0.1f);

    const Mesh* mesh = c->meshData.mesh;
    ASSERT_NE(mesh, nullptr);
    // The quad fans into two triangles; the triangle of material 0 comes first.
    ASSERT_EQ(mesh->numFaces(), 3u);
    EXPECT_EQ(mesh->attributes(), (std::vector<std::uint32_t>{0, 1, 1}));
    ASSERT_EQ(mesh->attributeTable().size(), 2u);
    EXPECT_EQ(mesh->attributeTable()[1].faceStart, 1u);
    EXPECT_EQ(mesh->attributeTable()[1].faceCount, 2u);
    // Position 1 appears with two normals: six distinct corners.
    EXPECT_EQ(mesh->numVertices(), 6u);
    const auto& v = mesh->vertices();
    const auto& i = mesh->indices();
    EXPECT_EQ(v[i[0]].position[0], 1.0f);  // the triangle 1, 4, 2
    EXPECT_EQ(v[i[1]].position[0], 2.0f);
    EXPECT_EQ(v[i[0]].normal[1], 1.0f);
    EXPECT_EQ(v[i[2]].normal[2], -1.0f);
    EXPECT_EQ(v[i[3]].normal[2], -1.0f);  // the quad's first corner
    // The fanned quad's halves share the diagonal 0-2; the triangle touches
    // the quad's first half along 1-2.
    const std::uint32_t none = 0xFFFFFFFF;
    EXPECT_EQ(std::vector<std::uint32_t>(c->adjacency, c->adjacency + 9),
              (std::vector<std::uint32_t>{none, none, 1, none, 0, 2, 1, none, none}));
}

TEST_F(Hierarchy, TextureCoordinatesFollowTheirPositions) {
    ASSERT_EQ(load(R"(Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;2,1,0;;
 MeshTextureCoords { 3; 0.1;0.2;, 0.3;0.4;, 0.5;0.6;; } })"),
              deviceOk);
    // A mesh outside any frame gets an unnamed frame and a white material.
    EXPECT_EQ(root_->name, nullptr);
    const MeshContainer* c = root_->meshContainer;
    ASSERT_EQ(c->numMaterials, 1u);
    EXPECT_EQ(c->materials[0].material.diffuse.r, 1.0f);
    const Mesh* mesh = c->meshData.mesh;
    const MeshVertex& first = mesh->vertices()[mesh->indices()[0]];
    EXPECT_EQ(first.position[1], 1.0f);
    EXPECT_EQ(first.u, 0.5f);
    EXPECT_EQ(first.v, 0.6f);
}

TEST_F(Hierarchy, BadFilesFailWithOneLineNamingTheFile) {
    const struct {
        const char* name;
        std::string body;
        const char* reason;
    } cases[] = {
        {"damaged", "Frame F { Mesh { 3; 0;0;0;; } }", "exceeds the data"},
        {"empty", "", "holds no frame or mesh"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStderr();
        EXPECT_NE(load(c.body), deviceOk);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(root_, nullptr);
        EXPECT_NE(err.find("model.x: model not loaded: "), std::string::npos) << err;
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

// A model parsed away from the device keeps its triangles through a move, and
// gives them to the one load made from it.
TEST_F(Hierarchy, AParsedModelLoadsOnceWithTheTrianglesItWasParsedWith) {
    const std::string body = R"(xof 0303txt 0032
Frame F {
 Mesh Sail {
  4; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;;
  1; 4;0,1,2,3;;
 }
 Frame G { Mesh Mast { 3; 0;0;0;, 0;1;0;, 0;0;1;; 1; 3;0,1,2;; } }
})";
    ParsedModel parsed;
    std::string error;
    ASSERT_TRUE(parseModel(
        std::span(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()), parsed, error))
        << error;
    ParsedModel moved = std::move(parsed);
    ASSERT_EQ(loadMeshHierarchyFromParsedModel(moved, "model.x", meshManaged, nullptr, allocator_,
                                               &root_, controller_),
              deviceOk);
    ASSERT_NE(root_, nullptr);
    ASSERT_NE(root_->meshContainer, nullptr);
    EXPECT_EQ(root_->meshContainer->meshData.mesh->numFaces(), 2u) << "the sail fanned in two";
    ASSERT_NE(root_->firstChild, nullptr);
    ASSERT_NE(root_->firstChild->meshContainer, nullptr);
    EXPECT_EQ(root_->firstChild->meshContainer->meshData.mesh->numFaces(), 1u);

    Frame* again = nullptr;
    std::unique_ptr<AnimationController> controller;
    testing::internal::CaptureStderr();
    EXPECT_NE(loadMeshHierarchyFromParsedModel(moved, "model.x", meshManaged, nullptr, allocator_,
                                               &again, controller),
              deviceOk);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(again, nullptr);
    EXPECT_NE(err.find("model.x: model not loaded: "), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

// Counts what it makes and frees, and refuses the second mesh.
class CountingAllocator : public KeelarAllocateHierarchy {
  public:
    DeviceResult CreateFrame(const char* name, Frame** frame) override {
        ++live;
        return KeelarAllocateHierarchy::CreateFrame(name, frame);
    }
    DeviceResult CreateMeshContainer(const char* name, const MeshData* data,
                                     const MeshMaterial* materials, std::uint32_t count,
                                     const std::uint32_t* adjacency, MeshContainer** out) override {
        if (++meshes == 2) {
            return deviceOutOfMemory;
        }
        ++live;
        return KeelarAllocateHierarchy::CreateMeshContainer(name, data, materials, count, adjacency,
                                                            out);
    }
    DeviceResult DestroyFrame(Frame* frame) override {
        --live;
        return KeelarAllocateHierarchy::DestroyFrame(frame);
    }
    DeviceResult DestroyMeshContainer(MeshContainer* container) override {
        --live;
        return KeelarAllocateHierarchy::DestroyMeshContainer(container);
    }
    int live = 0;
    int meshes = 0;
};

TEST_F(Hierarchy, ARefusingAllocatorGetsBackEverythingItMade) {
    const std::string path =
        files_.write("model.x",
                     "Frame A { Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; } Frame B { } }"
                     "Frame C { Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; } }");
    CountingAllocator counting;
    testing::internal::CaptureStderr();
    EXPECT_EQ(loadMeshHierarchyFromX(path, meshManaged, nullptr, counting, &root_, controller_),
              deviceOutOfMemory);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("refused a mesh"), std::string::npos);
    EXPECT_EQ(root_, nullptr);
    EXPECT_EQ(counting.meshes, 2);
    EXPECT_EQ(counting.live, 0);
}

const char* const swayingMast = R"(
Frame Hull {
 Frame Mast {
  FrameTransformMatrix { 2,0,0,0, 0,2,0,0, 0,0,2,0, 0,10,0,1;; }
 }
}
%s
AnimationSet Sway {
 Animation {
  { Mast }
  AnimationKey { 0; 2;
   0; 4; 1,0,0,0;;,
   100; 4; 0,0,0,1;;; }
  AnimationKey { 2; 2;
   0; 3; 0,0,0;;,
   100; 3; 10,0,0;;; }
 }
 Animation { { Nowhere } AnimationKey { 2; 1; 0; 3; 1,1,1;;; } }
}
AnimationSet Still { }
)";

std::string withTicks(const char* ticks) {
    char buffer[1024];
    std::snprintf(buffer, sizeof buffer, swayingMast, ticks);
    return buffer;
}

class Animated : public Hierarchy {
  protected:
    Matrix4& mast() { return frameFind(root_, "Mast")->transformationMatrix; }
    void play() {
        ASSERT_NE(controller_, nullptr);
        ASSERT_EQ(controller_->numAnimationSets(), 2u);
        EXPECT_EQ(controller_->animationSet(0)->name(), "Sway");
        EXPECT_EQ(controller_->animationSet(2), nullptr);
        controller_->setTrackAnimationSet(0, controller_->animationSet(0));
    }
};

TEST_F(Animated, PoseFollowsTheKeysAndLoops) {
    ASSERT_EQ(load(withTicks("AnimTicksPerSecond { 100; }")), deviceOk);
    play();
    EXPECT_DOUBLE_EQ(controller_->animationSet(0)->period(), 1.0);
    // Before the first advance the file's pose holds.
    EXPECT_EQ(mast()[0], 2.0f);

    const float half = std::sqrt(0.5f);
    const struct {
        double step;
        float x;   // position key, linear
        float m0;  // the X axis: scale 2 from the rest pose, rotated about Z
        float m1;
    } poses[] = {
        {0.25, 2.5f, 2 * half, 2 * half},   // an eighth turn: w = cos 22.5
        {0.25, 5.0f, 0.0f, 2.0f},           // halfway: a quarter turn
        {0.5, 0.0f, 2.0f, 0.0f},            // one whole period: back to the start
        {1.75, 7.5f, -2 * half, 2 * half},  // wrapped into the period
    };
    for (const auto& p : poses) {
        controller_->advanceTime(p.step);
        SCOPED_TRACE(controller_->time());
        EXPECT_NEAR(mast()[12], p.x, 1e-4);
        // Position comes whole from its keys; without scale keys the rest
        // pose's scale of 2 holds.
        EXPECT_NEAR(mast()[13], 0.0f, 1e-4);
        EXPECT_NEAR(mast()[0], p.m0, 1e-4);
        EXPECT_NEAR(mast()[1], p.m1, 1e-4);
        EXPECT_NEAR(mast()[10], 2.0f, 1e-4);
    }
}

TEST_F(Animated, TicksDefaultTo4800ASecond) {
    ASSERT_EQ(load(withTicks("")), deviceOk);
    play();
    EXPECT_DOUBLE_EQ(controller_->animationSet(0)->period(), 100.0 / 4800.0);
    controller_->advanceTime(50.0 / 4800.0);
    EXPECT_NEAR(mast()[12], 5.0f, 1e-4);
}

TEST_F(Animated, NothingMovesWithoutASetOnTheTrack) {
    ASSERT_EQ(load(withTicks("")), deviceOk);
    controller_->advanceTime(0.01);
    EXPECT_EQ(mast()[12], 0.0f);
    EXPECT_EQ(mast()[13], 10.0f);
    EXPECT_EQ(controller_->setTrackAnimationSet(1, controller_->animationSet(0)),
              deviceInvalidCall);
}

TEST(FrameAnimation, MatrixKeysBlendLinearlyAndReplaceTheRest) {
    Matrix4 target;
    FrameAnimation a;
    a.target = &target;
    Matrix4 first = Matrix4::translation(0, 0, 0);
    Matrix4 last = Matrix4::translation(0, 8, 0);
    a.matrixKeys = {{0.0, first}, {4.0, last}};
    a.positionKeys = {{0.0, {100, 100, 100}}};
    EXPECT_EQ(a.poseAt(1.0)[13], 2.0f);
    EXPECT_EQ(a.poseAt(1.0)[12], 0.0f);
    EXPECT_EQ(a.poseAt(-5.0)[13], 0.0f);
    EXPECT_EQ(a.poseAt(99.0)[13], 8.0f);
}

}  // namespace
