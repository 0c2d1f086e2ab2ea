// Checks the campaign of a game folder: keelar-levelcheck GAME_FOLDER [MODELS_FOLDER]
#include <cstdio>

#include "level_check.h"

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: keelar-levelcheck GAME_FOLDER [MODELS_FOLDER]\n");
        return 2;
    }
    const std::string folder = argv[1];
    const CampaignCheck check = checkCampaign(folder, argc == 3 ? argv[2] : folder + "/Models");
    for (const std::string& stage : check.stages) {
        std::printf("%s\n", stage.c_str());
    }
    for (const std::string& fault : check.faults) {
        std::fprintf(stderr, "keelar-levelcheck: %s\n", fault.c_str());
    }
    return check.faults.empty() ? 0 : 1;
}
