// Checks the campaign of a game folder: keelar-levelcheck GAME_FOLDER [MODELS_FOLDER]
#include <cstdio>

#include "level_check.h"
#include "platform/files/report.h"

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
    for (const LevelFault& fault : check.faults) {
        reportFault(fault.stage, fault.what);
    }
    return check.faults.empty() ? 0 : 1;
}
