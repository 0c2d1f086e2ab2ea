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
// An enemy fires its bow gun while the angle from its aim to the target,
// measured turning one way (0 to 2 pi), less enemyFireArcStart is below
// enemyFireArcWidth: from dead ahead to 3 pi/16 on that side only, so it shoots
// at a target nearly dead ahead. Single-precision pi/16 and pi/8 in
// double-precision arithmetic, as it was balanced.
inline constexpr double enemyFireArcStart = 0.19634955f;
inline constexpr double enemyFireArcWidth = 0.3926991f;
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

// --- Weapons ----------------------------------------------------------------

// Seconds between two shots of one cannon or shotgun: a broadside's three
// cannons fire twice a second with the key held.
inline constexpr float gunReload = 0.5f;
// A shotgun blast: shotgunPellets pellets fanned shotgunPelletSpacing rad
// apart, centred on the bow (pi/4 edge to edge), each shotgunDamage hit points,
// flying shotgunSpeed units/s for shotgunLifetime s (700 units): weak alone,
// a close target takes them all.
inline constexpr int shotgunPellets = 5;
inline constexpr float shotgunPelletSpacing = 0.19634955f;  // pi/16
inline constexpr float shotgunHalfFan = 0.3926991f;         // pi/8
inline constexpr float shotgunDamage = 25.0f;
inline constexpr float shotgunSpeed = 350.0f;
inline constexpr float shotgunLifetime = 2.0f;
// A flamethrower fires every frame the key is held, without reloading: each
// flame is flameDamage hit points, flameSpeed units/s, flameLifetime s (a reach
// of 140 units), and leaves within flameSpreadSteps steps of flameSpreadStep
// rad of the bow, drawn at random, so the stream flickers.
inline constexpr float flameDamage = 2.0f;
inline constexpr float flameSpeed = 200.0f;
inline constexpr float flameLifetime = 0.7f;
inline constexpr int flameSpreadSteps = 5;
inline constexpr float flameSpreadStep = 0.03141593f;  // pi/100
// Seconds between two of a flamethrower's cues, so the roar does not restart
// every frame.
inline constexpr float flameCueInterval = 0.2f;
// A flaming cannon's ball: flameCannonDamage hit points (a tower in three
// shots), flameCannonSpeed units/s, flameCannonLifetime s.
inline constexpr float flameCannonDamage = 135.0f;
inline constexpr float flameCannonSpeed = 250.0f;
inline constexpr float flameCannonLifetime = 1.0f;
// Share of a shot's damage a player takes from the other player's shot
// (rounded down to whole hit points): friendly fire stings, it does not kill.
inline constexpr float friendlyFireShare = 0.5f;

// --- Enemies and hazards ----------------------------------------------------

// One in randomDropOdds of the ships whose stage line asks for a random drop
// leaves its crate.
inline constexpr int randomDropOdds = 2;
// Hit points an oil patch, reef, rock, mine or whirlpool takes off a player
// each frame of contact, and the share of its velocity the player keeps: a
// hazard is mostly a brake.
inline constexpr float hazardDamage = 1.0f;
inline constexpr float hazardDrag = 0.4f;

// --- Bosses -----------------------------------------------------------------

// Seconds a boss's oil patch or whirlpool lasts.
inline constexpr float bossHazardLifetime = 10.0f;
// Units ahead of a boss (or behind, for an oil patch) where what it launches
// appears: clear of its own hull.
inline constexpr float bossLaunchDistance = 60.0f;
// Seconds of combat between two ships the Fortress launches.
inline constexpr float fortressLaunchInterval = 7.0f;
// Seconds between the Potshot's volleys (its six side guns), broadsides (its
// two shotguns) and barrages (every gun at once).
inline constexpr float potshotVolleyInterval = 2.0f;
inline constexpr float potshotBroadsideInterval = 5.0f;
inline constexpr float potshotBarrageInterval = 10.0f;
// Seconds between Overboard's whirlpools and between the shots of its aimed
// gun; each whirlpool rises overboardWhirlpoolNear to overboardWhirlpoolFar
// units away (whole units, drawn at random) in a random whole-degree direction.
inline constexpr float overboardWhirlpoolInterval = 2.0f;
inline constexpr float overboardGunInterval = 1.0f;
inline constexpr int overboardWhirlpoolNear = 100;
inline constexpr int overboardWhirlpoolFar = 300;
// Units/s added toward Overboard each frame of its attack: it drags player 1
// harder than player 2, whom it lets go once down to overboardReleaseHealth.
inline constexpr float overboardPullOnPlayer1 = 7.0f;
inline constexpr float overboardPullOnPlayer2 = 5.0f;
inline constexpr float overboardReleaseHealth = 1.0f;
// Hit points Overboard takes off a player each frame they touch.
inline constexpr float overboardContactDamage = 40.0f;
// Sunk, Overboard goes down overboardSinkSpeed units/s and leaves the chest
// once overboardSunkDepth under the surface (in under two seconds).
inline constexpr float overboardSinkSpeed = 30.0f;
inline constexpr float overboardSunkDepth = -50.0f;
// Seconds between Incinerate's oil patches and between the fire ships it
// launches.
inline constexpr float incinerateOilInterval = 5.0f;
inline constexpr float incinerateFireShipInterval = 20.0f;

}  // namespace tuning
