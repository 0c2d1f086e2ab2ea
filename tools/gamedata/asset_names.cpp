#include "asset_names.h"

#include <cctype>
#include <cstdio>

#include "formats/asset_catalogue.h"

namespace {

std::vector<std::string> islandNames() {
    std::vector<std::string> names;
    for (int i = 1; i <= 16; ++i) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "island%02d.x", i);
        names.push_back(buffer);
    }
    names.push_back("island201.x");
    return names;
}

AssetNames gather() {
    AssetNames a;
    a.models = {// The game world's preloads and its sea.
                "sea_bed.x", "water01.X",
                // Gates.
                "basic_gate.x", "basic_gate_open.x", "basic_gate_dead.x", "cannon_gate.x",
                "fire_gate.x", "water_gate.x",
                // Towers and boss buildings.
                "basic_tower.x", "cannon_tower.x", "fire_tower.x", "water_tower.x",
                "basic_fortress.x", "cannon_boss.x", "water_boss.x",
                // Ships.
                "Player_Shipa.X", "Player_Shipb.X", "basic_ships.x", "basic_shipb.x",
                "cannon_ships.x", "cannon_shipb.x", "fire_ships.x", "fire_shipb.x", "water_ships.x",
                "water_shipb.x", "fire_boss.x",
                // Pickups.
                "health_crate.x", "stamina_crate.x", "random_crate.x", "shotgun_crate.x",
                "flamethrower_crate.x", "flamecannon_crate.x", "ram_crate.x", "key.x",
                "ammo_crate.x", "treasurechest.x",
                // Hazards.
                "whirlpool_mesha.x", "oil_mesh.x", "coral_mesha.x", "rocksa_mesh.x",
                "rocksb_mesh.x", "rocksc_mesh.x", "mine.x",
                // Projectiles.
                "Cannon_Ball.X", "shotgun_shell.X", "flames.X", "flaming_cannon.X"};
    for (const std::string& island : islandNames()) {
        a.models.push_back(island);
        a.models.push_back(vegetationName(island));
    }

    a.textures = {"Textures/island_tex.dds",      "Textures/plantb_tex.dds",
                  "Textures/plantc_tex.dds",      "Textures/palm_treea_tex.dds",
                  "Textures/palm_treec_tex.dds",  "Textures/basic_gate.dds",
                  "Textures/basic_tower_tex.dds", "Textures/basic_ships_tex.dds",
                  "Textures/basic_shipb.dds",     "Textures/basic_fortress_tex.dds"};
    const char* menuAndHud[] = {
        "menu_back.jpg", "menu2_back.jpg", "credits_back.jpg", "control_back.jpg",
        "xboxcontrol_back.jpg", "main_menu_tit.dds", "start_game_tit.dds", "options_tit.dds",
        "credits_tit.dds", "quit_tit.dds", "controls_tit.dds", "resolution_tit.dds",
        "videomode_tit.dds", "start_game.dds", "start_gameb.dds", "options.dds", "optionsb.dds",
        "credits.dds", "creditsb.dds", "quit.dds", "quitb.dds", "player1.dds", "player1ready.dds",
        "player2.dds", "player2ready.dds", "view_controls.dds", "view_controlsb.dds",
        "screenres.dds", "screenresb.dds", "video_mode.dds", "video_modeb.dds", "yes.dds",
        "yesb.dds", "no.dds", "nob.dds", "800x600.dds", "800x600b.dds", "1024x768.dds",
        "1024x768b.dds", "1280x960.dds", "1280x960b.dds", "1280x1024.dds", "1280x1024b.dds",
        "fullscreen.dds", "fullscreenb.dds", "windowed.dds", "windowedb.dds",
        // The menu's Sound and Keys.
        "keys_back.jpg", "sound_tit.dds", "keys_tit.dds", "sound.dds", "soundb.dds", "keys.dds",
        "keysb.dds", "music.dds", "musicb.dds", "effects.dds", "effectsb.dds",
        // The heads-up display.
        "key_icon.dds", "ram_icon.dds", "skull_icon.dds", "shotgun_icon.dds",
        "flaming_can_icon.dds", "flamethrower_icon.dds", "bottles_l.dds", "bottles_hpmask.dds",
        "bottles_spmask.dds", "winscreen.dds"};
    for (const char* name : menuAndHud) {
        a.textures.push_back(std::string("Textures/") + name);
    }
    a.icon = assets::windowIcon;
    a.video = assets::introVideo;
    a.waveBank = std::string(assets::soundBanks) + assets::waveBankEnding;
    a.soundBank = std::string(assets::soundBanks) + assets::soundBankEnding;
    return a;
}

}  // namespace

const AssetNames& requiredAssets() {
    static const AssetNames names = gather();
    return names;
}

std::string vegetationName(const std::string& islandModel) {
    const std::size_t keep = islandModel.size() >= 2 ? islandModel.size() - 2 : 0;
    return islandModel.substr(0, keep) + "T.X";
}

std::string lowerCase(std::string s) {
    for (char& c : s) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return s;
}

std::string modelPath(const std::string& name) {
    return "Models/" + lowerCase(name);
}

bool isJpegName(const std::string& path) {
    const std::string tail = ".jpg";
    return path.size() >= tail.size() && lowerCase(path.substr(path.size() - tail.size())) == tail;
}
