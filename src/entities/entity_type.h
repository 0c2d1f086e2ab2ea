#pragma once

// Codes of the concrete entity classes; spawn takes the same numbers.
enum EntityType : int {
    KeyPickupType = 1,
    ShotgunPickupType = 2,
    FlameCannonPickupType = 3,
    FlamethrowerPickupType = 4,
    AmmoPickupType = 5,
    HealthPickupType = 6,
    StaminaPickupType = 7,
    TreasureChestPickupType = 8,
    RamPickupType = 9,
    GateType = 10,
    ObstacleType = 11,
    HazardType = 12,
    TransitionType = 13,
    BuildingType = 14,
    FortressType = 15,
    PotshotType = 16,
    // Spawn code only: an Overboard stores FortressType.
    OverboardType = 17,
    BulletType = 18,
    PlayerType = 19,
    EnemyType = 20,
    IncinerateType = 21,
    SceneryType = 22,
};

inline bool isPickupType(int type) {
    return type >= KeyPickupType && type <= RamPickupType;
}

inline bool isBuildingType(int type) {
    return type >= BuildingType && type <= OverboardType;
}

inline bool isShipType(int type) {
    return type >= PlayerType && type <= IncinerateType;
}
