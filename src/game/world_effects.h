#pragma once

#include <cstdint>
#include <memory>

#include "math/vector3.h"

class Device;
class ParticleSystem;

// How a shot looks in flight; it only chooses the particles.
enum class ShotLook : std::uint8_t { Ball, FireBall, Pellet, Flame };

// What the entities show of their shots and ships, through the world: the
// flashes, smoke, splashes, splinters, fire and wakes. Drawing only: nothing
// here is game state.
class WorldEffects {
  public:
    WorldEffects();
    ~WorldEffects();
    WorldEffects(const WorldEffects&) = delete;
    WorldEffects& operator=(const WorldEffects&) = delete;

    void shotFired(ShotLook look, const Vector3& muzzle, const Vector3& direction);
    // Every frame of a shot's flight.
    void shotFlying(ShotLook look, const Vector3& at, const Vector3& velocity);
    // Its life ran out over the sea.
    void shotFell(ShotLook look, const Vector3& at);
    // It struck a ship, a building, a gate or an island.
    void shotStruck(ShotLook look, const Vector3& at);
    // Every frame of a ship under way; the foam shows it sailing.
    void shipSailing(const Vector3& stern, const Vector3& velocity, float dt);
    // Every frame of a ship going down.
    void shipFoundering(const Vector3& at);

    void update(float dt);
    void draw(Device& device);
    const ParticleSystem& particles() const { return *particles_; }

  private:
    std::unique_ptr<ParticleSystem> particles_;
};
