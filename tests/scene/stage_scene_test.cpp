#include <string>

#include "entities/obstacle.h"
#include "entities/player.h"
#include "game/game_world.h"
#include "game_in_play.h"

namespace {

TEST_F(GameInPlay, ModelsOutOfViewAreSkippedAndTheRestDrawn) {
    passes(10);
    ModelManager& models = ModelManager::instance();
    models.resetDrawCounts();
    passes(30);
    // Stage 1 has islands, towers and ships all around the two players.
    EXPECT_GT(models.drawCounts().drawn, 30 * 3);
    EXPECT_GT(models.drawCounts().culled, 30);
}

// Every model a new stage shows, and every texture those models name, is in
// the caches as soon as the stage has loaded, before anything is drawn.
TEST_F(GameInPlay, AStageChangeFindsEveryModelAndTextureLoaded) {
    GameWorld& world = *app->gameWorld();
    for (const char* stage : {"stage2.map", "stage3.map", "stage4.map", "stage5.map"}) {
        SCOPED_TRACE(stage);
        world.loadStage(stage);
        std::vector<std::string> names;
        for (std::size_t kind = 0; kind < poolCount; ++kind) {
            for (const auto& entity : world.pool(static_cast<PoolKind>(kind))) {
                names.push_back(entity->getModelName());
            }
        }
        for (const Obstacle* floor : {world.seaFloor(), world.water()}) {
            ASSERT_NE(floor, nullptr);
            names.push_back(floor->getModelName());
        }
        int checked = 0;
        for (const std::string& name : names) {
            if (name.empty()) {
                continue;
            }
            const Model* model = ModelManager::instance().find(name);
            ASSERT_NE(model, nullptr) << name;
            for (const Model::DrawNode& node : model->drawNodes()) {
                for (const MeshContainer* c = node.frame->meshContainer; c; c = c->next) {
                    for (std::uint32_t i = 0; i < c->numMaterials; ++i) {
                        if (const char* texture = c->materials[i].textureFilename) {
                            EXPECT_NE(TextureManager::instance().find(texture), nullptr)
                                << name << " names " << texture;
                        }
                    }
                }
            }
            ++checked;
        }
        EXPECT_GT(checked, 20);
        passes(2);
    }
}

}  // namespace

namespace {

// Pixels of player 2's blue sails, bluer than any sea, sky or island, between
// the HUD's halves (whose right one flies player 2's blue pennant): the
// camera keeps both ships in the middle.
int sailPixels(Device& device) {
    std::vector<std::uint8_t> rgba;
    int width = 0;
    int height = 0;
    device.readBackBuffer(rgba, width, height);
    int count = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = width / 4; x < width * 3 / 4; ++x) {
            const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            count += p[2] > 190 && p[0] < 70 && p[1] < 110 ? 1 : 0;
        }
    }
    return count;
}

// A sunk ship goes under, sails and all, and stays out of sight until it
// comes back.
TEST_F(GameInPlay, ASunkShipsSailsGoUnderWithIt) {
    passes(30);
    ASSERT_NE(app->device(), nullptr);
    EXPECT_GT(sailPixels(*app->device()), 200) << "afloat, its sails show";
    Player& ship = *app->gameWorld()->player2();
    ship.setHealth(0.0f);
    passes(200);
    ASSERT_TRUE(ship.isInactive());
    EXPECT_EQ(sailPixels(*app->device()), 0) << "gone, nothing of it shows";
}

}  // namespace
