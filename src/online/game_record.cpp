#include "online/game_record.h"

#include <cinttypes>
#include <cstdio>

#include "formats/key_names.h"
#include "game/fixed_step.h"
#include "game/local_controls.h"

namespace {

struct ButtonName {
    std::uint16_t bit;
    const char* name;
};

constexpr ButtonName buttonNames[] = {
    {gamepad::X, "X"}, {gamepad::B, "B"},         {gamepad::A, "A"},
    {gamepad::Y, "Y"}, {gamepad::Start, "START"}, {gamepad::Back, "BACK"},
};

void keyLine(std::string& out, const std::string& at, int code, bool down) {
    out += at + " key " + (down ? "down " : "up ") + virtualKeyName(code) + "\n";
}

// The keys the whole keyboard shares are held while either player's bit is.
void sharedKey(std::string& out, const std::string& at, const PassCommand& was,
               const PassCommand& now, ControlKey bit, int code) {
    if (was.anyHeld(bit) != now.anyHeld(bit)) {
        keyLine(out, at, code, now.anyHeld(bit));
    }
}

void padLines(std::string& out, const std::string& at, int pad, const PlayerCommand& was,
              const PlayerCommand& now) {
    const std::string prefix = at + " pad " + std::to_string(pad) + " ";
    if (was.padConnected != now.padConnected) {
        out += prefix + (now.padConnected ? "connect\n" : "disconnect\n");
    }
    if (!now.padConnected) {
        return;
    }
    // Connecting puts every button and axis at rest.
    const PlayerCommand rest = was.padConnected ? was : PlayerCommand{};
    for (const ButtonName& button : buttonNames) {
        const bool held = (now.padButtons & button.bit) != 0;
        if (held != ((rest.padButtons & button.bit) != 0)) {
            out += prefix + "button " + button.name + (held ? " down\n" : " up\n");
        }
    }
    if (now.padLeftTrigger != rest.padLeftTrigger) {
        out += prefix + "lt " + std::to_string(now.padLeftTrigger) + "\n";
    }
    if (now.padStickX != rest.padStickX) {
        out += prefix + "lx " + std::to_string(now.padStickX) + "\n";
    }
}

}  // namespace

std::string fixedStepTime(std::uint32_t pass) {
    const std::int64_t ticks = fixedStepTicks(pass);
    char text[32];
    std::snprintf(text, sizeof text, "%" PRId64 ".%09" PRId64, ticks / GameClock::ticksPerSecond,
                  ticks % GameClock::ticksPerSecond);
    return text;
}

void GameRecord::add(std::uint32_t pass, const PassCommand& command) {
    if (command == held_) {
        return;
    }
    const std::string at = fixedStepTime(pass);
    // In the standard keys, which a replay reads the script with.
    const KeyBindings keys = KeyBindings::standard();
    for (ShipAction action : shipActions) {
        for (int player = 0; player < 2; ++player) {
            const auto p = static_cast<std::size_t>(player);
            const ControlKey bit = controlKeyOf(action);
            const bool was = (held_.players[p].keys & bit) != 0;
            const bool now = (command.players[p].keys & bit) != 0;
            if (was != now) {
                keyLine(events_, at, keys.key(player + 1, action), now);
            }
        }
    }
    sharedKey(events_, at, held_, command, QuitKey, key::Escape);
    sharedKey(events_, at, held_, command, ConsoleKey, key::Oem3);
    sharedKey(events_, at, held_, command, PauseKey, keys.pauseKey());
    for (int pad = 0; pad < 2; ++pad) {
        padLines(events_, at, pad, held_.players[static_cast<std::size_t>(pad)],
                 command.players[static_cast<std::size_t>(pad)]);
    }
    held_ = command;
}

std::string GameRecord::text(std::uint32_t lastPass) const {
    return "# A game of Keelar, pass by pass; keelar-run replays it, keelar --replay shows it.\n"
           "option start game\n"
           "option seed " +
           std::to_string(seed_.seed) + "\noption start-time " +
           std::to_string(static_cast<long long>(seed_.startTime)) + "\n" + events_ +
           "option until " + fixedStepTime(lastPass) + "\n";
}

std::string recordDumpPath(const std::string& recordPath) {
    const std::string text = ".txt";
    if (recordPath.size() > text.size() && recordPath.ends_with(text)) {
        return recordPath.substr(0, recordPath.size() - text.size()) + ".json";
    }
    return recordPath + ".json";
}
