#pragma once

#include <cstdint>
#include <string>

class GameWorld;
class Menu;
class RenderWindow;
struct Settings;

// What one state dump shows; null pointers for what does not exist (yet).
struct DumpSource {
    double clock = 0.0;
    std::int64_t pass = 0;
    bool ended = false;
    bool inGame = false;
    const Menu* menu = nullptr;
    GameWorld* world = nullptr;
    // The console is this machine's alone: two machines in step may differ in it.
    bool withConsole = true;
    // This machine's own, like the console; null for none.
    const RenderWindow* window = nullptr;
    const Settings* settings = nullptr;
};

// The dump as one JSON object; the same state always gives the same bytes.
std::string stateDumpJson(const DumpSource& source);

// Writes the whole file or leaves what was there (replaceFile); false, with one
// line on stderr naming the file, when it cannot be written.
bool writeTextFile(const std::string& path, const std::string& text);
