#pragma once

#include <cstdint>

// The numbers that make the game play the way it does, in one place.
//
// "Per frame" values are applied once a frame whatever its length: the game
// was balanced for 60 frames a second, which presenting keeps (by the retrace,
// or by pacing where there is none), so one frame reads as 1/60 s. Only a move
// scales with the frame time.
namespace tuning {

// --- Controls -------------------------------------------------------------

// What a thrust or rudder key is worth. Thrust adds its square along the bow
// (25.25 units/s a frame); the rudder takes it times rudderPerControl.
inline constexpr float controlAmount = 5.025f;
// Stick units per control unit, in double precision as the pads are read. A
// full deflection (32768) is about controlAmount, so a stick turns like a key;
// the menu reads the same steps from the vertical axis.
inline constexpr double padStickStep = 6521.0;
// Control units a stick must pass before it counts: the first step of travel
// is dead zone, in the game and in the menu.
inline constexpr float stickDeadZone = 1.0f;

// --- Sailing ----------------------------------------------------------------

// Share of its velocity a ship keeps each frame: let go of thrust and it
// coasts to a stop in about a second.
inline constexpr float speedDamping = 0.9f;
// Share of its rudder a ship keeps each frame: the helm recentres over a few
// seconds, so a held key settles just under rudderLimit.
inline constexpr float rudderDamping = 0.99f;
// Radians of rudder per control unit: a key steps the rudder 0.005025 rad a
// frame.
inline constexpr float rudderPerControl = 0.001f;
// Radians. No step is added once the rudder has reached it, in either
// direction; the rudder is also the ship's bank, so this caps the heel.
inline constexpr float rudderLimit = 0.5f;
// An enemy's rudder step is (angle to target - pi) / 200 pi: at most 0.005 rad
// a frame, about what a player's key gives, and none for a target dead astern.
inline constexpr double enemyRudderDivisor = 628.3185622465289;
// Turning factors: yaw a frame is -rudder x (speed / maxSpeed) x turn rate, so
// a ship at rest does not turn. Players out-turn enemies fourfold.
inline constexpr float playerTurnRate = 0.292f;
inline constexpr float enemyTurnRate = 0.072f;
// Units a second, straight down, while a sunk ship's hit points are gone.
inline constexpr float sinkSpeed = 10.0f;
// Height under the surface at which a sinking ship is gone (3 s at sinkSpeed).
inline constexpr float sunkDepth = -30.0f;
// Units a second: a ship touching a building or another ship is sent
// straight away from it at this speed, its own velocity forgotten.
inline constexpr float bounceSpeed = 100.0f;

// --- Players ----------------------------------------------------------------

// Hit points of a fresh player ship; the heads-up display's bottle is full here.
inline constexpr float fullHealth = 500.0f;
// Stamina of a fresh player and its ceiling; the display's bottle is full here.
inline constexpr float fullStamina = 100.0f;
// Stamina regained each frame: empty to full in about 55 s.
inline constexpr float staminaRegeneration = 0.03f;
// Units a second: a player's speed limit, restored at the end of every update.
inline constexpr float cruiseSpeed = 75.0f;
// Units a second: a boost's speed limit. It is raised for the move of the frame
// it is issued in and lowered again at that update's end, so a boost lasts one
// frame and holding the key boosts every frame.
inline constexpr float boostSpeed = 170.0f;
// Stamina a frame of boosting costs: a full bar boosts for about 7 s.
inline constexpr float boostCost = 0.25f;
// Stamina below which a boost does nothing.
inline constexpr float boostMinStamina = 1.0f;
// Squared speed (units/s) a ship must exceed to boost: a ship at rest cannot ram.
inline constexpr float boostMinSpeedSquared = 0.25f;
// Hit points a boosting player holding the ram takes off, per frame of contact.
inline constexpr float ramBuildingDamage = 50.0f;
inline constexpr float ramShipDamage = 30.0f;
// Seconds a sunk player waits before it comes back where it sank.
inline constexpr float respawnDelay = 10.0f;
// Units the two ships may drift apart before both are put back this far apart
// about their midpoint: they must share one screen.
inline constexpr float leashDistance = 400.0f;
inline constexpr float leashDistanceSquared = leashDistance * leashDistance;
inline constexpr float leashHalfDistance = leashDistance * 0.5f;

// --- Pickups ----------------------------------------------------------------

// Hit points a health crate gives (clamped to the ship's maximum).
inline constexpr float healthCrateAmount = 200.0f;
// Rounds each special weapon comes with; an ammunition crate adds
// ammoCrateRounds, but fills a flamethrower back to its full load.
inline constexpr std::uint16_t shotgunRounds = 30;
inline constexpr std::uint16_t flameCannonRounds = 20;
inline constexpr std::uint16_t flamethrowerRounds = 999;
inline constexpr std::uint16_t ammoCrateRounds = 20;

// --- Bosses -----------------------------------------------------------------

// Seconds a boss's oil patch or whirlpool lasts.
inline constexpr float bossHazardLifetime = 10.0f;

}  // namespace tuning
