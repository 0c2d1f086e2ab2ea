#pragma once

#include <string>
#include <vector>

// Follows the campaign from "stage1.map" through each stage's transition, in
// a game world of its own on the game folder's World/ files, and checks every
// stage: its words and gate numbers, its transition's file, its islands'
// boxes against their models' shores, that its walls and gates leave no way
// to the exit but through the gates, and that each gate's guards all matter.
struct CampaignCheck {
    // The stage files in the order they are played.
    std::vector<std::string> stages;
    // Each names its stage file first.
    std::vector<std::string> faults;
};

CampaignCheck checkCampaign(const std::string& gameFolder, const std::string& modelsFolder);
