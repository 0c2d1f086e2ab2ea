#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "sea_grid.h"

// A stage file read as text against the level format's vocabulary: what the
// loader would refuse or quietly leave unlinked is a fault here.
struct StageText {
    // "line N: ..." for each fault, in file order.
    std::vector<std::string> faults;
    // The headers present, and the type words used under each; the drop
    // words of [Enemies] are kept under "drop".
    std::map<std::string, std::set<std::string>> words;

    struct Island {
        int line = 0;
        std::string model;
        // The file's box around the island's own position.
        SeaRect box;
    };
    std::vector<Island> islands;
    // The file a [Transitions] line names, empty for none.
    struct Exit {
        int line = 0;
        std::string file;
    };
    std::vector<Exit> exits;
    // The model a [Seafloor] line names.
    struct Model {
        int line = 0;
        std::string name;
    };
    std::vector<Model> seaFloors;
};

// The file is found and read as the game finds and reads stages; one that
// cannot be read gives its reason as the one fault.
StageText readStageText(const std::string& path);

// Every type word the level format knows, by section header, with the drop
// words of [Enemies] under "drop".
const std::map<std::string, std::set<std::string>>& stageVocabulary();
