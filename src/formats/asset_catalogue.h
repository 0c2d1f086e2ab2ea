#pragma once

#include <array>
#include <cstddef>

// The names of what the game opens in its folder and plays from its sound
// bank: the one list that the game, the game-data generator, its checker and
// the tests share, so that no name is spelled twice.
namespace assets {

inline constexpr const char* introVideo = "Intro.avi";
inline constexpr const char* windowIcon = "Keelar.ico";
// The two bank files are this and ".xwb" (the waves) or ".xsb" (the cues).
inline constexpr const char* soundBanks = "Audio/Keelar";
inline constexpr const char* waveBankEnding = ".xwb";
inline constexpr const char* soundBankEnding = ".xsb";
// The stage a game starts on, under the stage folder.
inline constexpr const char* firstStage = "stage1.map";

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
