#include <set>
#include <string>
#include <string_view>

#include "asset_names.h"
#include "entities/entity_type.h"
#include "entities/player.h"
#include "game/type_templates.h"
#include "game/world_fixture.h"

namespace {

class TemplateModels : public WorldFixture {};

// The game's templates name their models beside their numbers, and the
// generator makes the models of its own list: a template whose model the list
// lacks would send the game looking for a file its folder does not hold.
TEST_F(TemplateModels, AreAllAmongTheModelsTheGeneratorMakes) {
    std::set<std::string> made;
    for (const std::string& name : requiredAssets().models) {
        made.insert(lowerCase(name));
    }
    GameWorld& world = start(playersOnly());
    struct ClassEntity {
        TemplateClass templateClass;
        StaticEntity* entity;
    };
    for (const ClassEntity& c : {ClassEntity{TemplateClass::Gate, world.spawn(GateType)},
                                 {TemplateClass::Building, world.spawn(BuildingType)},
                                 {TemplateClass::Player, world.player1()},
                                 {TemplateClass::Enemy, world.spawn(EnemyType)},
                                 {TemplateClass::Pickup, world.spawn(HealthPickupType)},
                                 {TemplateClass::Hazard, world.spawn(HazardType)}}) {
        ASSERT_NE(c.entity, nullptr);
        for (std::string_view name : templateNamesOf(c.templateClass)) {
            // A hazard takes one of its looks at random: enough draws see each.
            const int draws = c.templateClass == TemplateClass::Hazard ? 30 : 1;
            for (int draw = 0; draw < draws; ++draw) {
                c.entity->setModelName("");
                world.applyType(std::string(name), c.entity);
                EXPECT_TRUE(made.count(lowerCase(c.entity->getModelName())) == 1)
                    << name << " takes \"" << c.entity->getModelName() << "\"";
            }
        }
    }
}

}  // namespace
