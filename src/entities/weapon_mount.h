#pragma once

#include <memory>
#include <utility>

#include "entities/weapon.h"
#include "math/quaternion.h"
#include "math/vector3.h"

class Ship;
class StaticEntity;

// Where a weapon sits on its carrier and which way it points; owns the weapon.
class WeaponMount {
  public:
    WeaponMount(const Vector3& offset, const Quaternion& rotation, std::unique_ptr<Weapon> weapon)
        : offset(offset), rotation(rotation), weapon(std::move(weapon)) {}

    Vector3& getOffset() { return offset; }
    Quaternion& getRotation() { return rotation; }
    void setRotation(const Quaternion& value) { rotation = value; }
    Weapon* getWeapon() const { return weapon.get(); }
    // The weapon held until now goes.
    void setWeapon(std::unique_ptr<Weapon> value) { weapon = std::move(value); }
    int getWeaponKind() const { return weapon ? weapon->getKind() : NoWeapon; }

    void fireFromShip(Ship& carrier);
    void fireFromStatic(StaticEntity& carrier);

  private:
    Vector3 offset;
    Quaternion rotation;
    std::unique_ptr<Weapon> weapon;
};
