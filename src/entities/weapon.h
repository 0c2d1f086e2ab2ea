#pragma once

#include <cstdint>
#include <string>

#include "game/game_clock.h"
#include "game/world_effects.h"
#include "math/quaternion.h"
#include "math/vector3.h"

class Bullet;
class GameWorld;

enum WeaponKind : int { NoWeapon = 0, CannonKind = 1, ShotgunKind = 2, FlamethrowerKind = 4 };

// Fires Bullet entities through the game world; the reload timer runs on the
// world's clock.
class Weapon {
  public:
    Weapon(GameWorld* world, bool infinite, float damage, float speed, float lifetime,
           const char* model);
    virtual ~Weapon() = default;
    Weapon(const Weapon&) = delete;
    Weapon& operator=(const Weapon&) = delete;

    // carrierVelocity is part of the interface but no weapon uses it.
    virtual void fire(const Vector3& position, const Vector3& carrierVelocity,
                      const Quaternion& direction, int ownerId) = 0;

    int getKind() const { return kind; }
    std::uint16_t getAmmo() const { return ammo; }
    void setAmmo(std::uint16_t value) { ammo = value; }
    bool isInfinite() const { return infiniteAmmo; }
    float getDamage() const { return damage; }
    float getProjectileSpeed() const { return projectileSpeed; }
    float getProjectileLifetime() const { return projectileLifetime; }
    const std::string& getProjectileModel() const { return projectileModel; }
    // Drawing only: how its shots look.
    void setShotLook(ShotLook value) { shotLook = value; }

  protected:
    // Spawns one configured projectile travelling along direction's forward.
    Bullet* createProjectile(const Vector3& position, const Quaternion& direction, int ownerId);
    bool isReloading() { return !(reloadTimer.elapsed() > reloadTime); }
    bool isEmpty() const { return ammo == 0 && !infiniteAmmo; }

    GameWorld* world;
    int kind = NoWeapon;
    GameTimer reloadTimer;
    // Each weapon sets its own.
    float reloadTime = 0.0f;
    float damage;
    float projectileSpeed;
    float projectileLifetime;
    std::string projectileModel;
    std::uint16_t ammo = 0;
    bool infiniteAmmo;
    ShotLook shotLook = ShotLook::Ball;
};

class Cannon : public Weapon {
  public:
    Cannon(GameWorld* world, bool infinite, float damage, float speed, float lifetime,
           const char* model);
    void fire(const Vector3& position, const Vector3& carrierVelocity, const Quaternion& direction,
              int ownerId) override;
};

class Shotgun : public Weapon {
  public:
    explicit Shotgun(GameWorld* world);
    void fire(const Vector3& position, const Vector3& carrierVelocity, const Quaternion& direction,
              int ownerId) override;
};

class Flamethrower : public Weapon {
  public:
    Flamethrower(GameWorld* world, bool infinite);
    void fire(const Vector3& position, const Vector3& carrierVelocity, const Quaternion& direction,
              int ownerId) override;
};
