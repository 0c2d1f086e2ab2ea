#include "entities/weapon.h"

#include "entities/bullet.h"
#include "game/game_world.h"
#include "game/tuning.h"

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
    reloadTime = tuning::gunReload;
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
    world->playCue(GameCue::Cannon);
    createProjectile(position, direction, ownerId)->setOrientation(direction);
    world->effects().shotFired(shotLook, position, direction.forward());
}

Shotgun::Shotgun(GameWorld* world)
    : Weapon(world, false, tuning::shotgunDamage, tuning::shotgunSpeed, tuning::shotgunLifetime,
             "shotgun_shell.X") {
    reloadTime = tuning::gunReload;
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
    world->playCue(GameCue::ShotGun);
    for (int i = 0; i < tuning::shotgunPellets; ++i) {
        const float angle =
            static_cast<float>(i) * tuning::shotgunPelletSpacing - tuning::shotgunHalfFan;
        createProjectile(position, Quaternion(Vector3::UNIT_Y, angle) * direction, ownerId);
    }
    world->effects().shotFired(shotLook, position, direction.forward());
}

Flamethrower::Flamethrower(GameWorld* world, bool infinite)
    : Weapon(world, infinite, tuning::flameDamage, tuning::flameSpeed, tuning::flameLifetime,
             "flames.X") {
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
    if (reloadTimer.elapsed() > tuning::flameCueInterval) {
        reloadTimer.start();
        world->playCue(GameCue::Flamethrower);
    }
    const int step =
        world->random().next() % (2 * tuning::flameSpreadSteps + 1) - tuning::flameSpreadSteps;
    const float angle = static_cast<float>(step) * tuning::flameSpreadStep;
    createProjectile(position, Quaternion(Vector3::UNIT_Y, angle) * direction, ownerId)
        ->setOrientation(direction);
}
