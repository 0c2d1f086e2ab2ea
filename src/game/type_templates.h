#pragma once

#include <string>
#include <string_view>
#include <vector>

class GameWorld;
class StaticEntity;

// The class a named template was written for; the level loader checks it
// before it spawns anything.
enum class TemplateClass { None, Gate, Building, Player, Enemy, Pickup, Hazard, Bullet };

TemplateClass templateClassOf(const std::string& name);
// Every template name of the class, in table order.
std::vector<std::string_view> templateNamesOf(TemplateClass templateClass);

// Applies the named template to entity; an unknown name, or an entity of
// another class than the template's, is left unchanged.
void applyTypeTemplate(GameWorld& world, const std::string& name, StaticEntity& entity);
