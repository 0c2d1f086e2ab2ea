#pragma once

#include <string>

// Internal to the platform layer: SDL is started on first use, one subsystem at a
// time, so a program that never opens a window never needs a display.
bool ensureSdlVideo();
// Starts SDL's video as ensureSdlVideo does, but tells the caller why it
// cannot instead of printing it; empty once video runs.
std::string sdlVideoFault();
bool ensureSdlControllers();

// Drains SDL's queue and hands each event to the key, controller and message
// state; in scripted mode it also applies the script's due events instead.
void pumpPlatformEvents();
// Sleeps until SDL has an event or the milliseconds have passed.
void waitForPlatformEvent(int milliseconds);
