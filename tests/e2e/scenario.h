#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game_folder.h"
#include "json_reader.h"
#include "png_reader.h"
#include "runner_process.h"

// The menu steps every game scenario starts with: Enter opens the start
// screen, then both players get ready, so the game runs from about 0.5 s.
inline constexpr const char* startGameScript =
    "0.20 key tap RETURN\n"
    "0.50 key down U\n"
    "0.50 key down NUMPAD3\n"
    "0.60 key up U\n"
    "0.60 key up NUMPAD3\n";

// Open sea with the players 100 apart, both heading along -z.
inline constexpr const char* openSeaStage =
    "[Offset]\n0 0\n\n"
    "[Players]\n0 0 0\n100 0 0\n\n";

// Writes the script into the folder and runs it there with the folder as the
// game folder; args follow.
ProcessResult runScript(const GameFolder& folder, const std::string& script,
                        const std::vector<std::string>& args);
// The same, returning at once with the runner running.
std::unique_ptr<ChildProgram> startScript(const GameFolder& folder, const std::string& script,
                                          const std::vector<std::string>& args);

// Reads a screenshot the runner wrote; a missing or malformed one fails the test.
RgbaImage readShot(const GameFolder& folder, const std::string& name);

struct Vec3 {
    double x, y, z;
};
Vec3 vec3(const JsonValue& array);
double length(const Vec3& v);
// The forward direction (rotated -Z) of an [x, y, z, w] orientation.
Vec3 forwardOf(const JsonValue& orientation);

// The dump's active entities of one type code.
std::vector<const JsonValue*> entitiesOfType(const JsonValue& dump, int type);
const JsonValue* entityWithId(const JsonValue& dump, int id);
