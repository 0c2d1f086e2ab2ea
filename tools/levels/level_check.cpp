#include "level_check.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>

#include "boss_reach.h"
#include "entities/entity_type.h"
#include "entities/gate.h"
#include "entities/player.h"
#include "formats/asset_catalogue.h"
#include "game/game_world.h"
#include "island_outline.h"
#include "platform/files/file_names.h"
#include "platform/files/file_reader.h"
#include "platform/files/game_files.h"
#include "stage_rules.h"
#include "stage_survey.h"
#include "stage_text.h"

namespace fs = std::filesystem;

namespace {

// A shore may lie this share of the island's half size off its box.
constexpr float shoreTolerance = 0.12f;

// The game finds a stage's file whatever the case of its name.
bool stageFileExists(const std::string& name) {
    return probeFile(findGameFile("World/" + name).path) == FileFault::None;
}

bool shoreMatches(const SeaRect& box, const SeaRect& shore) {
    const float toleranceX = shoreTolerance * (shore.maxX - shore.minX) / 2;
    const float toleranceZ = shoreTolerance * (shore.maxZ - shore.minZ) / 2;
    return std::fabs(box.minX - shore.minX) <= toleranceX &&
           std::fabs(box.maxX - shore.maxX) <= toleranceX &&
           std::fabs(box.minZ - shore.minZ) <= toleranceZ &&
           std::fabs(box.maxZ - shore.maxZ) <= toleranceZ;
}

class CampaignChecker {
  public:
    explicit CampaignChecker(std::string modelsFolder) : modelsFolder_(std::move(modelsFolder)) {}

    CampaignCheck run() {
        world_ = std::make_unique<GameWorld>(nullptr, 800, 600, nullptr);
        std::string name = assets::firstStage;
        std::set<int> carried;
        while (true) {
            result_.stages.push_back(name);
            stage_ = name;
            checkText();
            const FaultReport report = [this](const std::string& f) { fault(f); };
            checkWays(*world_, carried, report);
            // What the ships hold as they come in; the crates of this stage
            // they must still fetch.
            const Openers held = openers_;
            openers_.key = openers_.key || !activeOfType(*world_, KeyPickupType).empty();
            openers_.ram = openers_.ram || !activeOfType(*world_, RamPickupType).empty();
            checkGuards(*world_, carried, openers_, report);
            checkAfloat(*world_, report);
            checkBossReach(*world_, carried, held, report);
            Transition* exit = firstExit();
            if (exit == nullptr) {
                break;
            }
            const std::string next = exit->getNextStage();
            if (!stageFileExists(next) || visited(next)) {
                break;
            }
            carried = activeIds();
            // Players keep their places into a stage without a start of its own.
            const SeaRect box = worldBox(*exit);
            for (Player* p : {world_->player1(), world_->player2()}) {
                p->setPosition({(box.minX + box.maxX) / 2, 0.0f, (box.minZ + box.maxZ) / 2});
            }
            exit->collide(world_->player1());
            name = next;
        }
        world_->teardown();
        return result_;
    }

  private:
    void fault(const std::string& what) { result_.faults.push_back({stage_, what}); }

    bool visited(const std::string& name) const {
        for (const std::string& s : result_.stages) {
            if (s == name) {
                return true;
            }
        }
        return false;
    }

    std::set<int> activeIds() const {
        std::set<int> ids;
        for (const auto& [id, entity] : world_->activeEntities()) {
            ids.insert(id);
        }
        return ids;
    }

    Transition* firstExit() const {
        const auto exits = activeOfType(*world_, TransitionType);
        return exits.empty() ? nullptr : static_cast<Transition*>(exits.front());
    }

    void checkText() {
        const StageText text = readStageText("World/" + stage_);
        for (const std::string& f : text.faults) {
            fault(f);
        }
        for (const StageText::Exit& exit : text.exits) {
            if (exit.file.empty()) {
                fault("line " + std::to_string(exit.line) + ": [Transitions] names no file");
            } else if (!stageFileExists(exit.file)) {
                fault("line " + std::to_string(exit.line) + ": [Transitions] names " + exit.file +
                      ", which is not in World/");
            }
        }
        for (const StageText::Island& island : text.islands) {
            checkShore(island);
        }
    }

    void checkShore(const StageText::Island& island) {
        const std::string where = "line " + std::to_string(island.line) + ": " + island.model;
        // The game opens no model outside its folder; nor does the check.
        if (!isInsideGameFolder(island.model)) {
            fault(where + ": model name leaves the models folder");
            return;
        }
        std::string error;
        const std::optional<SeaRect> shore =
            waterlineOutline(modelsFolder_ + "/" + island.model, error);
        if (!shore) {
            fault(where + ": " + error);
        } else if (!shoreMatches(island.box, *shore)) {
            fault(where + ": the box " + describe(island.box) +
                  " around the island does not match its model's shore " + describe(*shore));
        }
    }

    static SeaPoint start(const Player& p) { return {p.getPosition().x, p.getPosition().z}; }

    std::string modelsFolder_;
    std::unique_ptr<GameWorld> world_;
    CampaignCheck result_;
    std::string stage_;
    Openers openers_;
};

// The game world finds its stages relative to the working folder.
class WorkingFolder {
  public:
    explicit WorkingFolder(const fs::path& folder) : previous_(fs::current_path()) {
        fs::current_path(folder);
    }
    ~WorkingFolder() { fs::current_path(previous_); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

  private:
    fs::path previous_;
};

}  // namespace

CampaignCheck checkCampaign(const std::string& gameFolder, const std::string& modelsFolder) {
    const std::string models = fs::absolute(modelsFolder).string();
    WorkingFolder inside(gameFolder);
    return CampaignChecker(models).run();
}
