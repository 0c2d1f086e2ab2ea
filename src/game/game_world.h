#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "entities/entity_type.h"
#include "formats/asset_catalogue.h"
#include "game/collision_pass.h"
#include "game/entity_ids.h"
#include "game/entity_pools.h"
#include "game/entity_slots.h"
#include "game/game_clock.h"
#include "game/game_random.h"
#include "game/local_controls.h"
#include "game/pass_command.h"
#include "game/world_effects.h"
#include "math/vector3.h"
#include "render/camera.h"

// Everything one update of the world is given.
struct PassInput {
    // The frame time: what movement scales with.
    float dt = 0.0f;
    // How far the game clock moves: the time since the last update, which
    // the frame time need not cover.
    std::int64_t clockTicks = 0;
    PassCommand command;
};

class DebugConsole;
class Device;
class Hud;
class Obstacle;
class Player;
class RenderSystem;
class StaticEntity;

// One running game: the entity pools and the id map of the active entities,
// both players' controls, the per-frame update and draw order, and stages.
// Without a render system or device (headless runs) drawing and render
// settings are skipped.
class GameWorld {
  public:
    // Without a seed: seed 1 and the calendar time now.
    GameWorld(RenderSystem* renderSystem, std::uint16_t width, std::uint16_t height,
              Device* device);
    GameWorld(RenderSystem* renderSystem, std::uint16_t width, std::uint16_t height, Device* device,
              const GameSeed& seed);
    ~GameWorld();
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    // On this machine's controls; the clock moves by dt, rounded to its ticks.
    void update(float dt);
    void update(const PassInput& input);
    void draw();
    bool isQuitRequested() const { return quitRequested_; }
    // The pause key or a pad's Back stops the world until pressed again.
    bool isPaused() const { return paused_; }
    void teardown();

    // Null for a code no class serves.
    StaticEntity* spawn(int code);
    // Spawns the code, applies the named template to it and puts it at the
    // position: how everything made during play comes into the world.
    StaticEntity* spawn(int code, const std::string& typeName, const Vector3& position);
    void applyType(const std::string& name, StaticEntity* entity);
    StaticEntity* findEntity(int id) const;
    void unregisterEntity(int id);
    void loadStage(const std::string& name);
    void clearStage();
    int nextId();
    // The collision pass over the pools; the last step of update.
    void runCollisions();

    // What the gameplay timers read.
    GameClock& clock() { return clock_; }
    const GameClock& clock() const { return clock_; }
    // The one source of chance in the game.
    GameRandom& random() { return random_; }
    std::time_t startTime() const { return startTime_; }

    Player* player1() const { return player1_; }
    Player* player2() const { return player2_; }
    Hud& hud() { return *hud_; }
    // What the entities tell the players, through the world: a cue of the
    // sound bank, and the win, which the HUD shows from then on.
    void playCue(GameCue cue);
    void win();
    bool isWon() const;
    DebugConsole* console() { return console_.get(); }
    Camera& camera() { return camera_; }
    // What the entities show of their shots and ships: drawing only.
    WorldEffects& effects() { return effects_; }

    // What the stage loader fills in.
    void setStart(int player, const Vector3& position, float heading);
    const Vector3& startPosition(int player) const { return startPositions_[player == 2]; }
    float startHeading(int player) const { return startHeadings_[player == 2]; }
    // Creates the player from its template if it does not exist yet.
    Player* ensurePlayer(int player);
    Obstacle* seaFloor() const { return seaFloor_.get(); }
    Obstacle* water() const { return water_.get(); }
    void setSeaFloor(std::unique_ptr<Obstacle> floor);
    void setWater(std::unique_ptr<Obstacle> water);
    // The last stage file asked for.
    const std::string& stageName() const { return stageName_; }

    const EntityPool& pool(PoolKind kind) const { return pools_[kind]; }
    // The active entities, ordered by id.
    const std::map<int, StaticEntity*>& activeEntities() const { return idMap_; }

  private:
    // Quit, the players' controls, or the console while it is open.
    void readControls(float dt, const PassCommand& command);
    // Escape, or a pad's Start: the game is to end.
    void readQuit(const PassCommand& command);
    // The pause key or a pad's Back went down with this command.
    bool pausePressed(const PassCommand& command);
    void control(Player& player, const PlayerCommand& command);
    void controlFromPad(Player& player, const PlayerCommand& pad);
    void restartBothPlayers();
    void registerEntity(StaticEntity& entity);
    void updateEntities(float dt);
    // False for a stage file already loaded in this collision pass: it loads
    // at the earliest in the next pass.
    bool mayLoadNow(const std::string& file);
    // True the first time a stage file loads in this game.
    bool isFirstLoadOf(const std::string& file);
    // Every model an entity of any pool, or the sea floor or the water, shows.
    std::vector<std::string> modelNamesInUse() const;

    RenderSystem* renderSystem_;
    Device* device_;
    GameClock clock_;
    GameRandom random_;
    std::time_t startTime_;
    bool quitRequested_ = false;
    KeyPresses localPresses_;
    // The console key went down and the world waits for its release.
    bool consoleKeyHeld_ = false;
    bool paused_ = false;
    bool pauseHeld_ = false;
    // The time step of the frame under way, which a wait for the console key
    // draws out.
    float frameDt_ = 0.0f;
    Camera camera_;
    std::unique_ptr<DebugConsole> console_;
    std::unique_ptr<Hud> hud_;
    WorldEffects effects_;
    Vector3 startPositions_[2];
    float startHeadings_[2] = {0.0f, 0.0f};
    Player* player1_ = nullptr;
    Player* player2_ = nullptr;
    std::unique_ptr<Obstacle> seaFloor_;
    std::unique_ptr<Obstacle> water_;
    EntityPools pools_;
    EntitySlots slots_;
    CollisionPass collisionPass_;
    EntityIds ids_;
    // Ordered so that every run updates entities in the same order, and so a
    // walk can resume after the last id it visited whatever was added or removed.
    std::map<int, StaticEntity*> idMap_;
    std::string stageName_;
    bool inCollisionPass_ = false;
    std::set<std::string> loadedThisPass_;
    std::set<std::string> toldLoadedTwice_;
    std::set<std::string> loadedOnce_;
    bool tornDown_ = false;
};
