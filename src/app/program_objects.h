#pragma once

#include <string>

class DebugManager;
class IntroVideo;
class SoundEngine;

// The three program-wide objects. constructProgramObjects() builds them in the
// order sound engine, log, intro video; they are destroyed in reverse after
// main returns. An entry point calls it first, once it is in the game folder,
// with where the log goes.
void constructProgramObjects(const std::string& logPath = "log.htm");

SoundEngine& soundEngine();
DebugManager& debugLog();
IntroVideo& introVideo();
