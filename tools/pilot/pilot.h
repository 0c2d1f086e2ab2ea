#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "helm.h"
#include "navigator.h"

class GameWorld;
class Player;
class StaticEntity;

// Plays the campaign with both ships: it finds what bars the way to the
// stage's exit and sets about it (sinking a gate's guards, fetching a key or
// the ram, ramming), fights the boss that leaves the treasure chest, fires
// whichever broadside bears on an enemy, and collects the chest.
class Pilot {
  public:
    explicit Pilot(GameWorld& world) : world_(world) {}

    // The keys both players hold during the coming update.
    std::vector<int> keys();
    // What the pilot is about, in a few words.
    const std::string& intent() const { return intent_; }

  private:
    enum class Aim { Sail, Attack, Ram, Unlock };
    struct Objective {
        Aim aim = Aim::Sail;
        SeaPoint at;
        int targetId = 0;
        // The one player who carries the ram or the key; -1 for both.
        int actor = -1;
    };

    void resurvey();
    Objective chooseObjective();
    Objective toOpen(const Gate& gate, int depth);
    // Sails for the point, or opens the gate that bars the way to it first.
    Objective toReach(SeaPoint point, float reach, int depth);
    HelmOrder orderFor(Player& ship, int which);
    HelmOrder attack(Player& ship, int which, const StaticEntity& target);
    HelmOrder atGate(Player& ship, int which);
    void fireAtWill(Player& ship, const Player& other, HelmOrder& order) const;
    std::vector<StaticEntity*> hostiles() const;
    // Where the first ship afloat is.
    SeaPoint lead() const;
    // The nearest of a kind that a way leads to, closer than `within`.
    const StaticEntity* nearest(int type, SeaPoint from, float within) const;
    // The point to steer for next on a way to the destination, kept between
    // surveys.
    SeaPoint steerFor(int which, SeaPoint from, SeaPoint to, float reach);

    GameWorld& world_;
    Navigator navigator_;
    Objective objective_;
    std::string intent_;
    std::string stage_;
    std::set<int> gateIds_;
    std::set<int> carriedGates_;
    long frame_ = 0;
    Route routes_[2];
    bool routesStale_[2] = {true, true};
    // A health crate a hurt ship turns aside for.
    std::optional<SeaPoint> detours_[2];
    // Which way each ship rounds its target: 1 with it to starboard, -1 to port.
    float circling_[2] = {1.0f, 1.0f};
};
