#include <algorithm>

#include "entities/player.h"
#include "entities/weapon.h"
#include "entities/weapon_mount.h"
#include "game/tuning.h"
#include "ui/hud.h"

namespace {

// Going down, then waiting below: the wait starts once it is gone.
float respawnSecondsOf(const Player& player) {
    if (player.isInactive()) {
        return std::max(0.0f, tuning::respawnDelay - player.getRespawnTimer());
    }
    if (player.getHealth() > 0.0f) {
        return 0.0f;
    }
    const float sinking = (player.getPosition().y - tuning::sunkDepth) / tuning::sinkSpeed;
    return std::max(0.0f, sinking) + tuning::respawnDelay;
}

}  // namespace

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
    status.respawnSeconds = respawnSecondsOf(player);
    return status;
}
