#pragma once

#include <string>
#include <vector>

// Follows the campaign from "stage1.map" through each stage's transition, in
// a game world of its own on the game folder's World/ files, and checks every
// stage: its words and gate numbers, its transition's file, its islands'
// boxes against their models' shores, that its walls and gates leave no way
// to the exit but through the gates, that each gate's guards all matter, and
// that the way on passes within every boss's reach.
struct LevelFault {
    std::string stage;
    std::string what;

    bool operator==(const LevelFault&) const = default;
    // "stage: what".
    std::string line() const { return stage + ": " + what; }
};

struct CampaignCheck {
    // The stage files in the order they are played.
    std::vector<std::string> stages;
    std::vector<LevelFault> faults;
};

CampaignCheck checkCampaign(const std::string& gameFolder, const std::string& modelsFolder);
