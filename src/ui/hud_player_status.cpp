#include "entities/player.h"
#include "entities/weapon.h"
#include "entities/weapon_mount.h"
#include "ui/hud.h"

HudPlayerStatus hudStatusOf(Player& player) {
    HudPlayerStatus status;
    status.health = player.getHealth();
    status.stamina = player.getStamina();
    status.kills = player.getKills();
    status.hasKey = player.getHasKey();
    status.hasRam = player.getHasRam();
    // A player built without its seventh mount shows no special weapon.
    if (const WeaponMount* mount = player.specialMount()) {
        status.weaponKind = mount->getWeaponKind();
        if (const Weapon* weapon = mount->getWeapon()) {
            status.ammo = weapon->getAmmo();
        }
    }
    return status;
}
