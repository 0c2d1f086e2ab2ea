#include "asset_names.h"

#include <cctype>
#include <span>

#include "formats/asset_catalogue.h"

namespace {

AssetNames gather() {
    AssetNames a;
    a.models = {assets::seaBedModel, assets::waterModel,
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
    for (const char* island : assets::islandModels) {
        a.models.push_back(island);
        a.models.push_back(vegetationName(island));
    }

    a.textures.assign(assets::worldTextures.begin(), assets::worldTextures.end());
    for (const std::span<const char* const> pictures :
         {std::span<const char* const>(assets::menuTextures),
          std::span<const char* const>(assets::hudTextures)}) {
        for (const char* name : pictures) {
            a.textures.push_back(std::string("Textures/") + name);
        }
    }
    a.icon = assets::windowIcon;
    a.video = assets::introVideo;
    a.waveBank = std::string(assets::soundBanks) + assets::waveBankEnding;
    a.soundBank = std::string(assets::soundBanks) + assets::soundBankEnding;
    a.globalSettings = std::string(assets::soundBanks) + assets::globalSettingsEnding;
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
