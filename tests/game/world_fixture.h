#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "entities/player.h"
#include "formats/input_script.h"
#include "game/game_world.h"
#include "platform/win32/clock.h"
#include "platform/win32/messages.h"
#include "platform/win32/scripted_platform.h"

// A headless game world in a temporary game folder with a World/ subfolder.
// Stage files are written by the test; "stage1.map" is loaded at construction.
class WorldFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        folder_ = std::filesystem::temp_directory_path() /
                  ("keelar-world-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "World");
        std::filesystem::current_path(folder_);
    }

    void TearDown() override {
        if (world) {
            world->teardown();
            world.reset();
        }
        if (inScriptedMode()) {
            leaveScriptedMode();
        }
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder_);
    }

    static void writeStage(const std::string& name, const std::string& text) {
        std::ofstream("World/" + name, std::ios::binary) << text;
    }

    // Builds the world on the given first stage.
    GameWorld& start(const std::string& stage1, unsigned seed = 1) {
        writeStage("stage1.map", stage1);
        world =
            std::make_unique<GameWorld>(nullptr, 800, 600, nullptr, GameSeed{seed, calendarTime()});
        return *world;
    }

    // Two players far apart at the origin's east and west, and nothing else.
    static std::string playersOnly(float x1 = 0, float z1 = 0, float x2 = 100, float z2 = 0) {
        return "[Players]\n" + std::to_string(x1) + " " + std::to_string(z1) + " 0\n" +
               std::to_string(x2) + " " + std::to_string(z2) + " 0\n\n";
    }

    template <class T>
    T& spawnAs(int code, const char* templateName = nullptr) {
        StaticEntity* e = world->spawn(code);
        if (templateName != nullptr) {
            world->applyType(templateName, e);
        }
        return *static_cast<T*>(e);
    }

    // Input and the performance counter from a script on a virtual clock that
    // moves by step at every pass(), and the world's clock with it.
    static void useScript(const std::string& text, double step = 1.0 / 60.0) {
        InputScript script;
        ScriptError error;
        ASSERT_TRUE(parseInputScript(text, script, error));
        ASSERT_TRUE(enterScriptedMode(script, step, 1e6));
    }
    void pass(int count = 1) {
        for (int i = 0; i < count; ++i) {
            const double before = virtualClockSeconds();
            peek();
            if (world) {
                world->clock().advance(
                    std::llround((virtualClockSeconds() - before) * GameClock::ticksPerSecond));
            }
        }
    }
    // A pass and an update, which moves the world's clock by dt.
    void frame(float dt = 1.0f / 60.0f) {
        peek();
        world->update(dt);
    }
    static void peek() {
        Message message;
        peekMessage(message);
    }

    std::size_t activeCount(int type) const {
        std::size_t n = 0;
        for (const auto& [id, e] : world->activeEntities()) {
            n += e->getType() == type ? 1 : 0;
        }
        return n;
    }

    Player& p1() { return *world->player1(); }
    Player& p2() { return *world->player2(); }

    std::unique_ptr<GameWorld> world;

  private:
    std::filesystem::path previous_;
    std::filesystem::path folder_;
};
