#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "app/application.h"
#include "formats/input_script.h"
#include "platform/win32/scripted_platform.h"
#include "render/model_manager.h"
#include "render/texture_manager.h"

// The whole program on the generated game's models, textures and stages (the
// intro left out), driven through the menu into stage 1 with both ships under
// way and turning, so the camera and what is in view change every pass.
class GameInPlay : public testing::Test {
  protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        folder_ = fs::temp_directory_path() / ("keelar-scene-" + std::to_string(getpid()));
        previous_ = fs::current_path();
        fs::create_directories(folder_);
        for (const char* entry : {"Models", "Textures", "World"}) {
            fs::create_directory_symlink(fs::path(KEELAR_GAME_PATH) / entry, folder_ / entry);
        }
        fs::current_path(folder_);
        InputScript script;
        ScriptError error;
        ASSERT_TRUE(
            parseInputScript("0.20 key tap RETURN\n0.50 key down U\n"
                             "0.50 key down NUMPAD3\n0.60 key up U\n0.60 key up NUMPAD3\n"
                             "1.00 key down W\n1.00 key down UP\n1.00 key down A\n"
                             "1.00 key down RIGHT\n",
                             script, error))
            << error.message();
        ASSERT_TRUE(enterScriptedMode(script, 1.0 / 60.0, 1e6));
        app = std::make_unique<Application>();
        for (int pass = 0; pass < 600 && !app->isInGame(); ++pass) {
            app->runPass();
        }
        ASSERT_TRUE(app->isInGame());
        ASSERT_NE(app->gameWorld(), nullptr);
    }

    void TearDown() override {
        if (app) {
            app->shutdown();
            app.reset();
        }
        ModelManager::instance().releaseAll();
        TextureManager::instance().releaseAll();
        if (inScriptedMode()) {
            leaveScriptedMode();
        }
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder_);
    }

    void passes(int count) {
        for (int pass = 0; pass < count; ++pass) {
            app->runPass();
        }
    }

    std::unique_ptr<Application> app;

  private:
    std::filesystem::path folder_;
    std::filesystem::path previous_;
};
