#include "check/folder_check.h"

#include <gmock/gmock.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "asset_names.h"
#include "bank_writer.h"
#include "formats/asset_catalogue.h"
#include "global_settings_writer.h"
#include "support/test_video.h"

namespace {

namespace fs = std::filesystem;

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Banks whose "Menu" theme plays once, and stops, where it should loop.
void writeBanksWithAMenuThatStops(const fs::path& audio) {
    std::vector<BankWave> waves;
    std::vector<BankCue> cues;
    for (const GameCueName& cue : gameCues) {
        const bool loops = cue.music && cue.cue != GameCue::Menu;
        cues.push_back({cue.name, std::uint16_t(waves.size()), loops, 50});
        waves.push_back({cue.name, 48000, 1, std::vector<std::int16_t>(4800, 5000), loops});
    }
    writeBytes((audio / "Keelar.xwb").string(), encodeWaveBank("Keelar", waves));
    writeBytes((audio / "Keelar.xsb").string(), encodeSoundBank("Keelar", "Keelar", cues));
}

}  // namespace

// A game folder of the test's own whose files link to the generated game
// folder's, so that a test replaces only what it damages.
class FolderCheck : public testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("keelar-check-" + std::to_string(::getpid()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        const fs::path game = KEELAR_GAME_PATH;
        for (const auto& entry : fs::recursive_directory_iterator(game)) {
            const fs::path to = folder_ / fs::relative(entry.path(), game);
            if (entry.is_directory()) {
                fs::create_directories(to);
            } else if (entry.path().filename() != "log.htm") {
                fs::create_directories(to.parent_path());
                fs::create_symlink(entry.path(), to);
            }
        }
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path at(const std::string& relative) const { return folder_ / relative; }
    // The generated file's bytes, to damage a copy of.
    static std::string generated(const std::string& relative) {
        return readText(fs::path(KEELAR_GAME_PATH) / relative);
    }
    void replace(const std::string& relative, const std::string& bytes) const {
        fs::remove(at(relative));
        writeText(at(relative), bytes);
    }

    // Every fault as "file: what".
    std::vector<std::string> check() const {
        std::vector<std::string> lines;
        for (const GameFolderFault& f : checkGameFolder(folder_.string())) {
            lines.push_back(f.file + ": " + f.what);
        }
        return lines;
    }

    fs::path folder_;
};

// Each damage is one the game refuses, and the check with it: the names are
// refused as the game refuses them, before anything is opened.
TEST_F(FolderCheck, WhatTheGameRefusesTheCheckFails) {
    std::string stage = generated("World/stage1.map");
    const std::size_t exit = stage.find("stage2.map");
    ASSERT_NE(exit, std::string::npos);
    stage.replace(exit, 10, "nowhere.map");
    const auto lineOf = [&stage](std::size_t at) {
        return std::to_string(std::count(stage.begin(), stage.begin() + at, '\n') + 1);
    };
    const std::string exitLine = lineOf(exit);
    stage += "\n[Islands]\n";
    const std::string islandLine = lineOf(stage.size());
    stage += "../../../../etc/passwd 0 0 -5 -5 5 5 0\n";
    replace("World/stage1.map", stage);
    for (const auto& [model, texture] :
         {std::pair{"ammo_crate.x", "../../../../etc/passwd"}, {"health_crate.x", "/etc/passwd"}}) {
        std::string text = generated(std::string("Models/") + model);
        const std::size_t name = text.find("Textures/");
        ASSERT_NE(name, std::string::npos) << model;
        text.replace(name, text.find('"', name) - name, texture);
        replace(std::string("Models/") + model, text);
    }
    // A header claiming 65500 by 65500 pixels.
    std::string jpeg = generated("Textures/menu_back.jpg");
    const std::size_t frame = jpeg.find("\xFF\xC0");
    ASSERT_NE(frame, std::string::npos);
    jpeg.replace(frame + 5, 4, "\xFF\xDC\xFF\xDC");
    replace("Textures/menu_back.jpg", jpeg);
    // The health bottle's mask marks a pixel on row 5, far above its band.
    std::string mask = generated("Textures/bottles_hpmask.dds");
    mask[128 + 5 * 256 * 4 + 3] = '\xFF';
    replace("Textures/bottles_hpmask.dds", mask);
    fs::remove(at("Audio/Keelar.xwb"));
    fs::remove(at("Audio/Keelar.xsb"));
    writeBanksWithAMenuThatStops(at("Audio"));
    fs::remove(at("Intro.avi"));
    writeBytes(at("Intro.avi").string(), colourVideo({{0x204080, 1.0, 0.0}}));

    const std::vector<std::string> faults = check();
    const std::vector<std::string> expected = {
        "World/stage1.map: line " + exitLine +
            ": [Transitions] names nowhere.map, which is not in World/",
        "World/stage1.map: line " + islandLine +
            ": ../../../../etc/passwd: model name leaves the models folder",
        "../../../../etc/passwd: texture name leaves the game folder",
        "/etc/passwd: texture name leaves the game folder",
        "Textures/menu_back.jpg: bad JPEG texture: picture too large (65500x65500)",
        "Textures/bottles_hpmask.dds: chamber reaches row 5, outside its fill's rows 91..241",
        "Audio/Keelar.xsb: cue \"Menu\" does not loop over its whole wave",
        "Intro.avi: its sound track is silent",
    };
    for (const std::string& fault : expected) {
        EXPECT_THAT(faults, testing::Contains(fault));
    }
    for (const std::string& fault : faults) {
        if (fault.find("passwd") != std::string::npos) {
            EXPECT_THAT(fault, testing::HasSubstr("leaves the")) << "opened outside the folder";
        }
    }
}

// Global settings are optional; when the folder has them they are checked as
// the game checks them, and the banks may use what they declare.
TEST_F(FolderCheck, GlobalSettingsAreCheckedAndTheBanksMayUseThem) {
    GlobalSettings settings;
    settings.categories = {{"Global", 0xFFFF}, {"Default", 0}, {"Music", 0}};
    settings.variables = {{"Distance", 0.5f}};
    settings.curves = {{0, 0, {{0.0f, 0.0f}, {1.0f, -600.0f}}}};
    const WrittenSettings written = encodeGlobalSettings(settings);
    std::vector<BankWave> waves;
    std::vector<BankCue> cues;
    for (const GameCueName& game : gameCues) {
        BankCue cue{game.name, std::uint16_t(waves.size()), game.music, 50};
        cue.curves = {written.curvesAt[0]};
        cues.push_back(cue);
        waves.push_back({game.name, 48000, 1, std::vector<std::int16_t>(4800, 5000), game.music});
    }
    fs::remove(at("Audio/Keelar.xwb"));
    fs::remove(at("Audio/Keelar.xsb"));
    writeBytes(at("Audio/Keelar.xwb").string(), encodeWaveBank("Keelar", waves));
    writeBytes(at("Audio/Keelar.xsb").string(), encodeSoundBank("Keelar", "Keelar", cues));
    writeBytes(at("Audio/Keelar.xgs").string(), written.bytes);
    for (const std::string& fault : check()) {
        EXPECT_EQ(fault.find("Audio/"), std::string::npos) << fault;
    }

    std::vector<std::uint8_t> cut = written.bytes;
    cut.resize(20);
    writeBytes(at("Audio/Keelar.xgs").string(), cut);
    const std::vector<std::string> faults = check();
    EXPECT_THAT(faults, testing::Contains("Audio/Keelar.xgs: ends inside the header"));
    EXPECT_THAT(faults, testing::Contains("Audio/Keelar.xsb: sound 0 uses the runtime parameter "
                                          "curve at " +
                                          std::to_string(written.curvesAt[0]) +
                                          ", which the global settings do not declare"));
}

// Where the level rules find nothing, what the game says as it loads a stage
// still fails it: here the bound on what one stage places.
TEST_F(FolderCheck, WhatTheGameSaysOfAStageCountsWhereTheLevelRulesPassIt) {
    std::string stage = generated("World/stage1.map");
    stage += "\n[Pickups]\n";
    for (int i = 0; i < 1000; ++i) {
        stage += "Health 0 0 0\n";
    }
    replace("World/stage1.map", stage);
    EXPECT_THAT(check(), testing::ElementsAre(testing::StartsWith(
                             "World/stage1.map: places more than a stage may (1000 entities, 100 "
                             "of them ships, bosses and pickups): left out ")));
}

// A first stage that no game could play fails, whatever stands in its place.
TEST_F(FolderCheck, AFirstStageTheGameCannotPlayFails) {
    const struct {
        const char* name;
        void (*make)(const fs::path&);
        const char* fault;
    } cases[] = {
        {"missing", [](const fs::path&) {}, "World/stage1.map: cannot open the file: no such file"},
        {"empty", [](const fs::path& p) { writeText(p, ""); }, "World/stage1.map: "},
        {"random bytes",
         [](const fs::path& p) {
             std::string bytes;
             for (int i = 0; i < 3000; ++i) {
                 bytes += char(i * 7919 % 251);
             }
             writeText(p, bytes);
         },
         "World/stage1.map: "},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); },
         "World/stage1.map: is a folder, not a file"},
        {"/dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         "World/stage1.map: is not a regular file"},
    };
    // Only the stages matter here: the rest, missing, is quickly told.
    for (const char* other : {"Models", "Textures", "Audio", "Intro.avi", "Keelar.ico"}) {
        fs::remove_all(at(other));
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(at("World"));
        fs::create_directories(at("World"));
        c.make(at("World/stage1.map"));
        EXPECT_THAT(check(), testing::Contains(testing::StartsWith(c.fault)));
    }
}
