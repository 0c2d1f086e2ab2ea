#include "entities/weapon.h"

#include <numbers>

#include "entities/bullet.h"
#include "game/game_world.h"

namespace {

// A weapon made for no world (one a HUD shows, say) keeps time on a clock
// that never moves.
const GameClock& clockOf(const GameWorld* world) {
    static const GameClock idle;
    return world != nullptr ? world->clock() : idle;
}

}  // namespace

Weapon::Weapon(GameWorld* world, bool infinite, float damage, float speed, float lifetime,
               const char* model)
    : world(world),
      reloadTimer(clockOf(world)),
      damage(damage),
      projectileSpeed(speed),
      projectileLifetime(lifetime),
      projectileModel(model),
      infiniteAmmo(infinite) {
    reloadTimer.start();
}

Bullet* Weapon::createProjectile(const Vector3& position, const Quaternion& direction,
                                 int ownerId) {
    auto* bullet = static_cast<Bullet*>(world->spawn(BulletType, "Bullet", position));
    bullet->setVelocity(direction.forward() * projectileSpeed);
    bullet->setDamage(damage);
    bullet->setMaxSpeed(projectileSpeed);
    bullet->setLifetime(projectileLifetime);
    bullet->setLinkedId(ownerId);
    bullet->setModelName(projectileModel.c_str());
    bullet->setLook(shotLook);
    return bullet;
}

Cannon::Cannon(GameWorld* world, bool infinite, float damage, float speed, float lifetime,
               const char* model)
    : Weapon(world, infinite, damage, speed, lifetime, model) {
    reloadTime = 0.5f;
    kind = CannonKind;
}

void Cannon::fire(const Vector3& position, const Vector3&, const Quaternion& direction,
                  int ownerId) {
    if (isReloading() || isEmpty()) {
        return;
    }
    reloadTimer.start();
    if (!infiniteAmmo) {
        --ammo;
    }
    world->playCue("Cannon");
    createProjectile(position, direction, ownerId)->setOrientation(direction);
    world->effects().shotFired(shotLook, position, direction.forward());
}

Shotgun::Shotgun(GameWorld* world) : Weapon(world, false, 25.0f, 350.0f, 2.0f, "shotgun_shell.X") {
    reloadTime = 0.5f;
    kind = ShotgunKind;
    shotLook = ShotLook::Pellet;
}

void Shotgun::fire(const Vector3& position, const Vector3&, const Quaternion& direction,
                   int ownerId) {
    if (isReloading() || isEmpty()) {
        return;
    }
    reloadTimer.start();
    --ammo;
    world->playCue("ShotGun");
    constexpr float pi = std::numbers::pi_v<float>;
    for (int i = 0; i < 5; ++i) {
        const float angle = static_cast<float>(i) * pi / 16.0f - pi / 8.0f;
        createProjectile(position, Quaternion(Vector3::UNIT_Y, angle) * direction, ownerId);
    }
    world->effects().shotFired(shotLook, position, direction.forward());
}

Flamethrower::Flamethrower(GameWorld* world, bool infinite)
    : Weapon(world, infinite, 2.0f, 200.0f, 0.7f, "flames.X") {
    reloadTime = 0.0f;
    kind = FlamethrowerKind;
    shotLook = ShotLook::Flame;
    world->random().reseed(static_cast<unsigned>(world->startTime()));
}

void Flamethrower::fire(const Vector3& position, const Vector3&, const Quaternion& direction,
                        int ownerId) {
    if (isEmpty()) {
        return;
    }
    --ammo;
    if (reloadTimer.elapsed() > 0.2f) {
        reloadTimer.start();
        world->playCue("Flamethrower");
    }
    const int step = world->random().next() % 11 - 5;
    const float angle = static_cast<float>(step) * 0.03141593f;
    createProjectile(position, Quaternion(Vector3::UNIT_Y, angle) * direction, ownerId)
        ->setOrientation(direction);
}
