#include "entities/weapon_mount.h"

#include "entities/ship.h"

void WeaponMount::fireFromShip(Ship& carrier) {
    if (!weapon || !(carrier.getHealth() > 0.0f)) {
        return;
    }
    const Quaternion banked = carrier.bankedOrientation();
    const Vector3 muzzle = banked.rotate(offset) + carrier.getPosition();
    weapon->fire(muzzle, carrier.getVelocity(), rotation * banked, carrier.getId());
}

void WeaponMount::fireFromStatic(StaticEntity& carrier) {
    if (!weapon) {
        return;
    }
    const Quaternion& q = carrier.getOrientation();
    const Vector3 muzzle = q.rotate(offset) + carrier.getPosition();
    weapon->fire(muzzle, Vector3::ZERO, rotation * q, carrier.getId());
}
