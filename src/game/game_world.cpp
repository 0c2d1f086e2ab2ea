#include "game/game_world.h"

#include <cmath>

#include "app/key_input.h"
#include "app/program_objects.h"
#include "debug/debug_console.h"
#include "entities/obstacle.h"
#include "entities/player.h"
#include "formats/input_codes.h"
#include "game/collision_pass.h"
#include "game/entity_factory.h"
#include "game/hud_scene.h"
#include "game/local_controls.h"
#include "game/sinking_look.h"
#include "game/stage_fields.h"
#include "game/stage_loader.h"
#include "game/tuning.h"
#include "game/type_templates.h"
#include "game/world_graphics.h"
#include "media/sound_engine.h"
#include "platform/files/file_reader.h"
#include "platform/files/game_files.h"
#include "platform/files/report.h"
#include "platform/win32/clock.h"
#include "render/render_system.h"
#include "ui/hud.h"

namespace {

// What each held key does, in the order the keys are tested.
struct KeyControl {
    ControlKey key;
    // A control call when action >= 0, otherwise fire(group).
    int action;
    float amount;
    int group;
};

constexpr KeyControl keyControls[] = {
    {ThrustKey, ThrustAction, tuning::controlAmount, 0},
    {TurnLeftKey, RudderAction, tuning::controlAmount, 0},
    {TurnRightKey, RudderAction, -tuning::controlAmount, 0},
    {StarboardKey, -1, 0.0f, StarboardGroup},
    {PortKey, -1, 0.0f, PortGroup},
    {SpecialKey, -1, 0.0f, SpecialGroup},
    {BoostKey, BoostAction, 0.0f, 0},
};

bool startHeld(const PlayerCommand& command) {
    return command.padConnected && (command.padButtons & gamepad::Start) != 0;
}

bool backHeld(const PlayerCommand& command) {
    return command.padConnected && (command.padButtons & gamepad::Back) != 0;
}

// Ships are drawn as they look when sinking; everything else where it is.
void drawEntity(StaticEntity& entity, Device* device) {
    if (!isShipType(entity.getType())) {
        entity.draw(device);
        return;
    }
    const DrawnPose pose = drawnPoseOf(static_cast<const Ship&>(entity));
    drawModel(entity.getModelName(), pose.position, pose.orientation);
}

}  // namespace

GameWorld::GameWorld(RenderSystem* renderSystem, std::uint16_t width, std::uint16_t height,
                     Device* device)
    : GameWorld(renderSystem, width, height, device, GameSeed{1, calendarTime()}) {}

GameWorld::GameWorld(RenderSystem* renderSystem, std::uint16_t width, std::uint16_t height,
                     Device* device, const GameSeed& seed)
    : renderSystem_(renderSystem),
      device_(device),
      random_(seed.seed),
      startTime_(seed.startTime),
      localPresses_(keyPressCount),
      hud_(std::make_unique<Hud>(width, height, device)) {
    camera_.setFollowDistances(250.0f, 300.0f);
    console_ = std::make_unique<DebugConsole>(this, width, height, device);
    prepareWorldRendering(renderSystem_, device_);
    loadStage(assets::firstStage);
    setUpWorldLight(device_);
    if (device_ != nullptr) {
        preloadWorldResources();
    }
}

GameWorld::~GameWorld() {
    teardown();
}

int GameWorld::nextId() {
    return ids_.next(idMap_);
}

void GameWorld::registerEntity(StaticEntity& entity) {
    idMap_[entity.getId()] = &entity;
}

StaticEntity* GameWorld::spawn(int code) {
    ++pools_.revision;
    SpawnRule rule;
    if (!spawnRuleFor(code, rule)) {
        reportFault("GameWorld", "no entity class for spawn code " + std::to_string(code));
        return nullptr;
    }
    EntityPool& pool = pools_[rule.pool];
    StaticEntity* entity = nullptr;
    for (std::size_t index = 0; entity == nullptr && slots_.takeFirst(code, index);) {
        if (index >= pool.size() || !pool[index]->isInactive()) {
            continue;
        }
        if (!rule.reusable) {
            // A boss starts afresh in the entry a boss of an earlier stage left.
            slots_.forget(*pool[index]);
            pool[index] = constructEntity(code, this);
            slots_.placed(*pool[index], code, index);
        }
        entity = pool[index].get();
    }
    if (entity == nullptr) {
        pool.push_back(constructEntity(code, this));
        entity = pool.back().get();
        slots_.placed(*entity, code, pool.size() - 1);
    }
    entity->reset();
    entity->activate();
    entity->setId(nextId());
    registerEntity(*entity);
    return entity;
}

StaticEntity* GameWorld::spawn(int code, const std::string& typeName, const Vector3& position) {
    StaticEntity* entity = spawn(code);
    if (entity != nullptr) {
        applyType(typeName, entity);
        entity->setPosition(position);
    }
    return entity;
}

void GameWorld::applyType(const std::string& name, StaticEntity* entity) {
    if (entity != nullptr) {
        ++pools_.revision;
        applyTypeTemplate(*this, name, *entity);
    }
}

void GameWorld::playCue(GameCue cue) {
    soundEngine().playCue(cue);
}

void GameWorld::win() {
    hud_->setWon(true);
}

bool GameWorld::isWon() const {
    return hud_->isWon();
}

StaticEntity* GameWorld::findEntity(int id) const {
    const auto found = idMap_.find(id);
    if (found == idMap_.end() || found->second->isInactive()) {
        return nullptr;
    }
    return found->second;
}

void GameWorld::unregisterEntity(int id) {
    const auto found = idMap_.find(id);
    if (found != idMap_.end()) {
        slots_.released(*found->second);
        idMap_.erase(found);
    }
}

void GameWorld::clearStage() {
    ++pools_.revision;
    for (auto it = idMap_.begin(); it != idMap_.end();) {
        StaticEntity* entity = it->second;
        ++it;
        if (!entity->isPersistent()) {
            entity->deactivate();
        }
    }
    for (const auto& [id, entity] : idMap_) {
        if (entity->getType() != PlayerType) {
            entity->setPersistent(false);
        }
    }
    seaFloor_.reset();
    slots_.stageChanged();
}

void GameWorld::loadStage(const std::string& name) {
    const std::string path = stageFolder + name;
    const bool safe = isSafeStageName(name);
    if (!mayLoadNow(safe ? findGameFile(path).path : path)) {
        return;
    }
    clearStage();
    stageName_ = name;
    if (!safe) {
        reportFault(path, "stage name refused", "it must stay inside " + stageFolder);
    } else if (const FileContents file = readGameFile(path, FileKind::Stage); !file.ok()) {
        reportFault(file.path, file.reason);
    } else {
        buildStage(*this, file, isFirstLoadOf(file.path));
    }
    // An unreadable first stage has said so already; its players start at the
    // origin.
    ensurePlayer(1);
    ensurePlayer(2);
    if (device_ != nullptr) {
        preloadModels(modelNamesInUse());
    }
}

void GameWorld::setStart(int player, const Vector3& position, float heading) {
    startPositions_[player == 2] = position;
    startHeadings_[player == 2] = heading;
}

Player* GameWorld::ensurePlayer(int player) {
    Player*& slot = player == 2 ? player2_ : player1_;
    if (slot == nullptr) {
        slot = static_cast<Player*>(spawn(PlayerType));
        applyType(player == 2 ? "Player2" : "Player1", slot);
    }
    return slot;
}

void GameWorld::setSeaFloor(std::unique_ptr<Obstacle> floor) {
    seaFloor_ = std::move(floor);
}

void GameWorld::setWater(std::unique_ptr<Obstacle> water) {
    water_ = std::move(water);
}

void GameWorld::control(Player& player, const PlayerCommand& command) {
    if (command.padConnected) {
        controlFromPad(player, command);
        return;
    }
    for (const KeyControl& binding : keyControls) {
        if ((command.keys & binding.key) == 0) {
            continue;
        }
        if (binding.action >= 0) {
            player.control(binding.action, binding.amount);
        } else {
            player.fire(binding.group);
        }
    }
}

void GameWorld::controlFromPad(Player& player, const PlayerCommand& pad) {
    if (pad.padLeftTrigger != 0) {
        player.control(ThrustAction, tuning::controlAmount);
    }
    const auto stick =
        static_cast<float>(static_cast<double>(pad.padStickX) / -tuning::padStickStep);
    if (std::fabs(stick) > tuning::stickDeadZone) {
        player.control(RudderAction, stick);
    }
    if (pad.padButtons & gamepad::X) {
        player.fire(StarboardGroup);
    }
    if (pad.padButtons & gamepad::B) {
        player.fire(PortGroup);
    }
    if (pad.padButtons & gamepad::A) {
        player.fire(SpecialGroup);
    }
    if (pad.padButtons & gamepad::Y) {
        player.control(BoostAction, 0.0f);
    }
}

void GameWorld::restartBothPlayers() {
    for (int which : {1, 2}) {
        Player* p = which == 1 ? player1_ : player2_;
        p->clearRespawn(true);
        p->setHealth(tuning::fullHealth);
        p->setStamina(tuning::fullStamina);
        p->setPosition(startPosition(which));
        p->setOrientation(Quaternion(Vector3::UNIT_Y, startHeading(which)));
        p->activate();
        registerEntity(*p);
    }
}

void GameWorld::readControls(float dt, const PassCommand& command) {
    if (console_->isVisible()) {
        console_->update(dt);
        return;
    }
    readQuit(command);
    if (!player1_->isInactive()) {
        control(*player1_, command.players[0]);
    }
    if (!player2_->isInactive()) {
        control(*player2_, command.players[1]);
    } else if (player1_->isInactive()) {
        restartBothPlayers();
    }
}

void GameWorld::readQuit(const PassCommand& command) {
    if (command.anyHeld(QuitKey) || startHeld(command.players[0]) ||
        startHeld(command.players[1])) {
        quitRequested_ = true;
    }
}

bool GameWorld::pausePressed(const PassCommand& command) {
    const bool down =
        command.anyHeld(PauseKey) || backHeld(command.players[0]) || backHeld(command.players[1]);
    const bool pressed = down && !pauseHeld_;
    pauseHeld_ = down;
    // The console takes the keyboard, its P included.
    return pressed && !console_->isVisible();
}

void GameWorld::updateEntities(float dt) {
    // Resuming after the last visited id keeps the walk valid whatever the
    // updates add to or remove from the map.
    auto it = idMap_.begin();
    while (it != idMap_.end()) {
        const int id = it->first;
        it->second->update(dt);
        it = idMap_.upper_bound(id);
    }
}

bool GameWorld::mayLoadNow(const std::string& file) {
    if (!inCollisionPass_ || loadedThisPass_.insert(file).second) {
        return true;
    }
    if (toldLoadedTwice_.insert(file).second) {
        reportFault(file, "loads again in the pass that loaded it",
                    "it waits for the next pass, once a pass at most");
    }
    return false;
}

bool GameWorld::isFirstLoadOf(const std::string& file) {
    return loadedOnce_.insert(file).second;
}

void GameWorld::update(float dt) {
    update(PassInput{dt, std::llround(static_cast<double>(dt) * GameClock::ticksPerSecond),
                     readLocalCommand(KeyBindings::standard(), localPresses_)});
}

void GameWorld::update(const PassInput& input) {
    if (pausePressed(input.command)) {
        paused_ = !paused_;
    }
    // Paused, the world keeps still and its clock with it: only the end of
    // the game and the pause key are heard.
    if (paused_) {
        if (!console_->isVisible()) {
            readQuit(input.command);
        }
        return;
    }
    const bool consoleKey = input.command.anyHeld(ConsoleKey);
    // Time goes on while the console key is held, as the counter went on
    // while the frame waited for its release.
    clock_.advance(input.clockTicks);
    if (!consoleKeyHeld_) {
        readControls(input.dt, input.command);
        frameDt_ = input.dt;
        consoleKeyHeld_ = consoleKey;
    }
    // The console opens or closes once its key is up again. Until then the
    // world stands still, as if the frame the key went down in had not ended,
    // while the frames go on being drawn.
    if (consoleKeyHeld_) {
        if (consoleKey) {
            return;
        }
        consoleKeyHeld_ = false;
        console_->toggle();
    }
    const float dt = frameDt_;

    // On the sea's plane: a sinking ship must not pull the other under.
    Vector3 d = player1_->getPosition() - player2_->getPosition();
    d.y = 0.0f;
    if (dot(d, d) > tuning::leashDistanceSquared) {
        d.normalise();
        const Vector3 mid = (player1_->getPosition() + player2_->getPosition()) * 0.5f;
        const auto place = [&mid](Player& player, const Vector3& offset) {
            Vector3 position = mid + offset;
            position.y = player.getPosition().y;
            player.setPosition(position);
        };
        place(*player1_, d * tuning::leashHalfDistance);
        place(*player2_, d * -tuning::leashHalfDistance);
    }

    camera_.follow(player1_->getPosition(), player2_->getPosition());
    camera_.update(1.0f);

    for (Player* p : {player1_, player2_}) {
        if (p->isInactive()) {
            p->update(dt);
            if (!p->isInactive()) {
                registerEntity(*p);
            }
        }
    }

    updateEntities(dt);
    runCollisions();
    effects_.update(dt);
}

void GameWorld::runCollisions() {
    // Transitions load stages inside the pass. A stage that loads itself
    // again at once, or two that load each other, load once a pass each
    // instead of for ever.
    loadedThisPass_.clear();
    inCollisionPass_ = true;
    collisionPass_.run(pools_);
    inCollisionPass_ = false;
}

void GameWorld::draw() {
    if (renderSystem_ == nullptr || device_ == nullptr) {
        return;
    }
    renderSystem_->setView(camera_.getView());
    // Below the water's surface all is seen through the water.
    const bool sea = seaFloor_ && water_;
    if (sea) {
        enterSea(*seaFloor_, *water_);
    } else if (seaFloor_) {
        seaFloor_->draw(device_);
    }
    for (PoolKind kind :
         {PoolKind::Obstacles, PoolKind::Transitions, PoolKind::Hazards, PoolKind::Buildings,
          PoolKind::Gates, PoolKind::Projectiles, PoolKind::Enemies, PoolKind::PickupsAndBosses}) {
        for (const auto& entity : pools_[kind]) {
            if (!entity->isInactive()) {
                drawEntity(*entity, device_);
            }
        }
    }
    // Sunk players lie below the water surface.
    for (const auto& player : pools_[PoolKind::Players]) {
        drawEntity(*player, device_);
    }
    if (sea) {
        drawSeaFloor(*seaFloor_);
    } else if (water_) {
        water_->draw(device_);
    }
    // Vegetation of islands cleared with an earlier stage stays in view.
    for (const auto& scenery : pools_[PoolKind::Scenery]) {
        scenery->draw(device_);
    }
    effects_.draw(*device_);
    if (sea) {
        leaveSea();
    }
    hud_->draw(device_, player1_, player2_,
               hudSceneOf(*this, screenProjectionOf(*device_), hud_->halves()));
    console_->draw(device_);
}

std::vector<std::string> GameWorld::modelNamesInUse() const {
    std::vector<std::string> names;
    for (const EntityPool& pool : pools_.pools) {
        for (const auto& entity : pool) {
            names.push_back(entity->getModelName());
        }
    }
    for (const Obstacle* floor : {seaFloor_.get(), water_.get()}) {
        if (floor != nullptr) {
            names.push_back(floor->getModelName());
        }
    }
    return names;
}

void GameWorld::teardown() {
    if (tornDown_) {
        return;
    }
    tornDown_ = true;
    for (PoolKind kind : {PoolKind::Gates, PoolKind::Enemies, PoolKind::Projectiles,
                          PoolKind::Hazards, PoolKind::Buildings, PoolKind::Obstacles,
                          PoolKind::Transitions, PoolKind::PickupsAndBosses, PoolKind::Scenery}) {
        pools_[kind].clear();
    }
    pools_[PoolKind::Players].clear();
    player1_ = player2_ = nullptr;
    seaFloor_.reset();
    water_.reset();
    if (console_) {
        console_->release();
        console_.reset();
    }
    device_ = nullptr;
    idMap_.clear();
    slots_.clear();
    hud_->release();
}
