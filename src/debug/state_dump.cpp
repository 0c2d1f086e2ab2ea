#include "debug/state_dump.h"

#include "app/display_modes.h"
#include "app/settings.h"
#include "debug/debug_console.h"
#include "debug/json_writer.h"
#include "entities/building.h"
#include "entities/enemy.h"
#include "entities/gate.h"
#include "entities/player.h"
#include "formats/key_names.h"
#include "game/game_world.h"
#include "platform/files/report.h"
#include "platform/files/whole_file.h"
#include "render/render_system.h"
#include "ui/menu.h"

namespace {

void writeVector(JsonWriter& json, const std::string& name, const Vector3& v) {
    json.key(name);
    json.beginArray(true);
    json.value(v.x);
    json.value(v.y);
    json.value(v.z);
    json.endArray();
}

void writeQuaternion(JsonWriter& json, const std::string& name, const Quaternion& q) {
    json.key(name);
    json.beginArray(true);
    json.value(q.x);
    json.value(q.y);
    json.value(q.z);
    json.value(q.w);
    json.endArray();
}

void writeMenu(JsonWriter& json, const Menu& menu) {
    json.key("menu");
    json.beginObject();
    json.field("screen", menuScreenName(menu.screen()));
    json.field("selected", menu.selected());
    json.field("player1Ready", menu.player1Ready());
    json.field("player2Ready", menu.player2Ready());
    json.field("waitingForKey", menu.isWaitingForKey());
    json.field("hint", menu.hint());
    json.endObject();
}

void writeConsole(JsonWriter& json, const DebugConsole* console) {
    json.key("console");
    if (console == nullptr) {
        json.null();
        return;
    }
    json.beginObject();
    json.field("visible", console->isVisible());
    json.field("input", console->inputLine());
    json.key("history");
    json.beginArray(true);
    for (const std::string& line : console->history()) {
        json.value(line);
    }
    json.endArray();
    json.endObject();
}

void writePlayer(JsonWriter& json, Player& player) {
    json.beginObject();
    json.field("id", player.getId());
    json.field("active", !player.isInactive());
    writeVector(json, "position", player.getPosition());
    writeQuaternion(json, "orientation", player.getOrientation());
    writeVector(json, "velocity", player.getVelocity());
    json.field("health", player.getHealth());
    json.field("stamina", player.getStamina());
    json.field("kills", player.getKills());
    json.field("hasKey", player.getHasKey());
    json.field("hasRam", player.getHasRam());
    json.field("ramming", player.isRamming());
    json.field("respawnTimer", player.getRespawnTimer());
    json.field("rudder", player.getRudder());
    json.key("mounts");
    json.beginArray(true);
    for (std::size_t i = 0; i < player.mountCount(); ++i) {
        const Weapon* weapon = player.mount(i)->getWeapon();
        json.beginObject();
        json.field("kind", weapon ? weapon->getKind() : 0);
        json.field("ammo", weapon ? static_cast<int>(weapon->getAmmo()) : 0);
        json.endObject();
    }
    json.endArray();
    json.endObject();
}

// Only the fields that apply to the entity's class.
void writeEntity(JsonWriter& json, const StaticEntity& entity) {
    json.beginObject();
    json.field("id", entity.getId());
    json.field("type", entity.getType());
    json.field("modelName", entity.getModelName());
    writeVector(json, "position", entity.getPosition());
    json.field("linkedId", entity.getLinkedId());
    if (const auto* ship = dynamic_cast<const Ship*>(&entity)) {
        json.field("health", ship->getHealth());
    }
    if (const auto* building = dynamic_cast<const Building*>(&entity)) {
        json.field("health", building->getHealth());
        json.field("state", building->stateName());
    }
    if (const auto* enemy = dynamic_cast<const Enemy*>(&entity)) {
        json.field("state", enemy->stateName());
    }
    if (const auto* gate = dynamic_cast<const Gate*>(&entity)) {
        json.field("lockCount", static_cast<int>(gate->getLockCount()));
        json.field("needsKey", gate->getNeedsKey());
        json.field("ramProof", gate->getRamProof());
    }
    json.endObject();
}

void writeWindow(JsonWriter& json, const RenderWindow& window) {
    json.key("window");
    json.beginObject();
    json.field("width", static_cast<int>(window.getWidth()));
    json.field("height", static_cast<int>(window.getHeight()));
    json.field("fullscreen", window.isFullscreen());
    json.endObject();
}

void writeSettings(JsonWriter& json, const Settings& settings) {
    json.key("settings");
    json.beginObject();
    json.key("resolution");
    if (settings.display) {
        json.value(displayModeName(displayModes[std::size_t(settings.display->resolution)]));
    } else {
        json.null();
    }
    json.key("fullscreen");
    if (settings.display) {
        json.value(settings.display->fullscreen);
    } else {
        json.null();
    }
    json.field("musicVolume", settings.musicVolume);
    json.field("effectsVolume", settings.effectsVolume);
    json.key("keys");
    json.beginObject();
    for (int player : {1, 2}) {
        json.key("player" + std::to_string(player));
        json.beginObject();
        for (ShipAction action : shipActions) {
            json.field(std::string(shipActionName(action)),
                       virtualKeyName(settings.keys.key(player, action)));
        }
        json.endObject();
    }
    json.field("pause", virtualKeyName(settings.keys.pauseKey()));
    json.endObject();
    json.endObject();
}

const char* modeName(const DumpSource& source) {
    if (source.ended) {
        return "ended";
    }
    return source.inGame ? "game" : "menu";
}

}  // namespace

std::string stateDumpJson(const DumpSource& source) {
    JsonWriter json;
    GameWorld* world = source.world;
    json.beginObject();
    json.field("clock", source.clock);
    json.field("pass", source.pass);
    json.field("mode", modeName(source));
    if (source.menu != nullptr) {
        writeMenu(json, *source.menu);
    }
    json.key("stage");
    if (world != nullptr) {
        json.value(world->stageName());
    } else {
        json.null();
    }
    json.field("quitRequested", world != nullptr && world->isQuitRequested());
    json.field("paused", world != nullptr && world->isPaused());
    json.field("won", world != nullptr && world->isWon());
    if (source.withConsole) {
        writeConsole(json, world ? world->console() : nullptr);
    }

    json.key("players");
    json.beginArray();
    for (Player* player :
         {world ? world->player1() : nullptr, world ? world->player2() : nullptr}) {
        if (player != nullptr) {
            writePlayer(json, *player);
        }
    }
    json.endArray();

    json.key("entities");
    json.beginArray();
    if (world != nullptr) {
        for (const auto& [id, entity] : world->activeEntities()) {
            if (entity != world->player1() && entity != world->player2()) {
                writeEntity(json, *entity);
            }
        }
    }
    json.endArray();
    if (source.window != nullptr) {
        writeWindow(json, *source.window);
    }
    if (source.settings != nullptr) {
        writeSettings(json, *source.settings);
    }
    json.endObject();
    return json.text();
}

bool writeTextFile(const std::string& path, const std::string& text) {
    std::string reason;
    if (!replaceFile(path, text, reason)) {
        reportFault(path, "cannot write the file", reason);
        return false;
    }
    return true;
}
