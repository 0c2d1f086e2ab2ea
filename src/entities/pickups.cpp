#include "entities/pickups.h"

#include <memory>

#include "entities/player.h"
#include "entities/weapon.h"
#include "game/game_world.h"
#include "game/tuning.h"

// Every pickup but the ammunition and the ram is used up before its effect;
// those two stay when they cannot give anything, so they check first.
void Pickup::collide(StaticEntity* other) {
    if (other->getType() != PlayerType) {
        return;
    }
    giveTo(*static_cast<Player*>(other));
}

void KeyPickup::giveTo(Player& p) {
    deactivate();
    p.setHasKey(true);
}

template <class MakeWeapon>
void Pickup::giveSpecialWeapon(Player& p, std::uint16_t rounds, MakeWeapon make) {
    deactivate();
    WeaponMount* m = p.specialMount();
    if (m == nullptr) {
        return;
    }
    m->setWeapon(make());
    m->getWeapon()->setAmmo(rounds);
}

void ShotgunPickup::giveTo(Player& p) {
    giveSpecialWeapon(p, tuning::shotgunRounds,
                      [this] { return std::make_unique<Shotgun>(world); });
}

void FlameCannonPickup::giveTo(Player& p) {
    giveSpecialWeapon(p, tuning::flameCannonRounds, [this] {
        auto cannon = std::make_unique<Cannon>(world, false, tuning::flameCannonDamage,
                                               tuning::flameCannonSpeed,
                                               tuning::flameCannonLifetime, "flaming_cannon.X");
        cannon->setShotLook(ShotLook::FireBall);
        return cannon;
    });
}

void FlamethrowerPickup::giveTo(Player& p) {
    giveSpecialWeapon(p, tuning::flamethrowerRounds,
                      [this] { return std::make_unique<Flamethrower>(world, false); });
}

void AmmoPickup::giveTo(Player& p) {
    WeaponMount* m = p.specialMount();
    Weapon* w = m != nullptr ? m->getWeapon() : nullptr;
    if (w == nullptr) {
        return;
    }
    if (w->getKind() == FlamethrowerKind) {
        w->setAmmo(tuning::flamethrowerRounds);
    } else {
        w->setAmmo(static_cast<std::uint16_t>(w->getAmmo() + tuning::ammoCrateRounds));
    }
    deactivate();
}

void HealthPickup::giveTo(Player& p) {
    deactivate();
    p.setHealth(p.getHealth() + tuning::healthCrateAmount);
}

void StaminaPickup::giveTo(Player& p) {
    deactivate();
    p.setStamina(tuning::fullStamina);
}

void TreasureChestPickup::giveTo(Player&) {
    deactivate();
    world->win();
}

void RamPickup::giveTo(Player& p) {
    if (p.getHasRam()) {
        return;
    }
    deactivate();
    p.setHasRam(true);
}
