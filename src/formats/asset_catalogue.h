#pragma once

#include <array>
#include <cstddef>

// The names of what the game opens in its folder and plays from its sound
// bank: the one list that the game, the game-data generator, its checker and
// the tests share, so that no name is spelled twice.
namespace assets {

inline constexpr const char* introVideo = "Intro.avi";
inline constexpr const char* windowIcon = "Keelar.ico";
// The two bank files are this and ".xwb" (the waves) or ".xsb" (the cues);
// the audio engine's global settings, which the game may go without, this
// and ".xgs".
inline constexpr const char* soundBanks = "Audio/Keelar";
inline constexpr const char* waveBankEnding = ".xwb";
inline constexpr const char* soundBankEnding = ".xsb";
inline constexpr const char* globalSettingsEnding = ".xgs";
// The stage a game starts on, under the stage folder.
inline constexpr const char* firstStage = "stage1.map";

// The menu's pictures, under "Textures/": the design's screens, then Options'
// Sound and Keys and the Sound screen's items.
inline constexpr std::array<const char*, 58> menuTextures = {"menu_back.jpg",
                                                             "menu2_back.jpg",
                                                             "credits_back.jpg",
                                                             "control_back.jpg",
                                                             "xboxcontrol_back.jpg",
                                                             "main_menu_tit.dds",
                                                             "start_game_tit.dds",
                                                             "options_tit.dds",
                                                             "credits_tit.dds",
                                                             "quit_tit.dds",
                                                             "controls_tit.dds",
                                                             "resolution_tit.dds",
                                                             "videomode_tit.dds",
                                                             "start_game.dds",
                                                             "start_gameb.dds",
                                                             "options.dds",
                                                             "optionsb.dds",
                                                             "credits.dds",
                                                             "creditsb.dds",
                                                             "quit.dds",
                                                             "quitb.dds",
                                                             "player1.dds",
                                                             "player1ready.dds",
                                                             "player2.dds",
                                                             "player2ready.dds",
                                                             "view_controls.dds",
                                                             "view_controlsb.dds",
                                                             "screenres.dds",
                                                             "screenresb.dds",
                                                             "video_mode.dds",
                                                             "video_modeb.dds",
                                                             "yes.dds",
                                                             "yesb.dds",
                                                             "no.dds",
                                                             "nob.dds",
                                                             "800x600.dds",
                                                             "800x600b.dds",
                                                             "1024x768.dds",
                                                             "1024x768b.dds",
                                                             "1280x960.dds",
                                                             "1280x960b.dds",
                                                             "1280x1024.dds",
                                                             "1280x1024b.dds",
                                                             "fullscreen.dds",
                                                             "fullscreenb.dds",
                                                             "windowed.dds",
                                                             "windowedb.dds",
                                                             "keys_back.jpg",
                                                             "sound_tit.dds",
                                                             "keys_tit.dds",
                                                             "sound.dds",
                                                             "soundb.dds",
                                                             "keys.dds",
                                                             "keysb.dds",
                                                             "music.dds",
                                                             "musicb.dds",
                                                             "effects.dds",
                                                             "effectsb.dds"};

// The heads-up display's pictures, under "Textures/".
inline constexpr const char* keyIcon = "key_icon.dds";
inline constexpr const char* ramIcon = "ram_icon.dds";
inline constexpr const char* skullIcon = "skull_icon.dds";
inline constexpr const char* shotgunIcon = "shotgun_icon.dds";
inline constexpr const char* flamingCannonIcon = "flaming_can_icon.dds";
inline constexpr const char* flamethrowerIcon = "flamethrower_icon.dds";
inline constexpr const char* bottleOutline = "bottles_l.dds";
inline constexpr const char* healthMask = "bottles_hpmask.dds";
inline constexpr const char* staminaMask = "bottles_spmask.dds";
inline constexpr const char* winScreen = "winscreen.dds";
inline constexpr std::array<const char*, 10> hudTextures = {
    keyIcon,          ramIcon,       skullIcon,  shotgunIcon, flamingCannonIcon,
    flamethrowerIcon, bottleOutline, healthMask, staminaMask, winScreen};

// The sea: the bed the world loads first and the water a stage's offset lays.
inline constexpr const char* seaBedModel = "sea_bed.x";
inline constexpr const char* waterModel = "water01.X";
// The islands a stage may place; each has its vegetation beside it, the same
// name ending in "T.X".
inline constexpr std::array<const char*, 17> islandModels = {
    "island01.x", "island02.x", "island03.x", "island04.x", "island05.x", "island06.x",
    "island07.x", "island08.x", "island09.x", "island10.x", "island11.x", "island12.x",
    "island13.x", "island14.x", "island15.x", "island16.x", "island201.x"};
// Loaded with the sea and the islands before the first stage, so that its
// first frames do not wait on them: the looks of the first stage's entities.
inline constexpr std::array<const char*, 6> firstStageModels = {
    "basic_gate.x",  "basic_gate_dead.x", "basic_tower.x",
    "basic_ships.x", "basic_shipb.x",     "basic_fortress.x"};
// The pictures the world's models name, loaded with them.
inline constexpr const char* islandTexture = "Textures/island_tex.dds";
inline constexpr const char* plantBTexture = "Textures/plantb_tex.dds";
inline constexpr const char* plantCTexture = "Textures/plantc_tex.dds";
inline constexpr const char* palmATexture = "Textures/palm_treea_tex.dds";
inline constexpr const char* palmCTexture = "Textures/palm_treec_tex.dds";
inline constexpr const char* gateTexture = "Textures/basic_gate.dds";
inline constexpr const char* towerTexture = "Textures/basic_tower_tex.dds";
inline constexpr const char* smallShipTexture = "Textures/basic_ships_tex.dds";
inline constexpr const char* bigShipTexture = "Textures/basic_shipb.dds";
inline constexpr const char* fortressTexture = "Textures/basic_fortress_tex.dds";
inline constexpr std::array<const char*, 10> worldTextures = {
    islandTexture, plantBTexture, plantCTexture,    palmATexture,   palmCTexture,
    gateTexture,   towerTexture,  smallShipTexture, bigShipTexture, fortressTexture};

}  // namespace assets

// The cues the game plays. Music loops until it is stopped; an effect plays
// once.
enum class GameCue { Menu, Game, Cannon, ShotGun, Flamethrower };

struct GameCueName {
    GameCue cue;
    const char* name;
    bool music;
};

inline constexpr std::array<GameCueName, 5> gameCues = {{
    {GameCue::Menu, "Menu", true},
    {GameCue::Game, "Game", true},
    {GameCue::Cannon, "Cannon", false},
    {GameCue::ShotGun, "ShotGun", false},
    {GameCue::Flamethrower, "Flamethrower", false},
}};

constexpr std::size_t indexOf(GameCue cue) {
    return static_cast<std::size_t>(cue);
}

constexpr bool cuesInOrder() {
    for (std::size_t i = 0; i < gameCues.size(); ++i) {
        if (indexOf(gameCues[i].cue) != i) {
            return false;
        }
    }
    return true;
}
static_assert(cuesInOrder(), "gameCues is indexed by GameCue");

constexpr const char* cueName(GameCue cue) {
    return gameCues[indexOf(cue)].name;
}
