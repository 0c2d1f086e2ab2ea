#pragma once

#include "global_settings_writer.h"

// The global settings the bank fuzz target's engine runs with, which its
// seeds use: two variables, a curve on each of volume, pitch, filter
// frequency and a reverb parameter, and one reverb preset.
inline const WrittenSettings& fuzzGlobalSettings() {
    static const WrittenSettings written = [] {
        GlobalSettings settings;
        settings.categories = {{"Global", 0xFFFF}, {"Default", 0}, {"Music", 0}};
        settings.variables = {{"Distance", 0.3f}, {"Mood", 0.7f}};
        const std::vector<std::pair<float, float>> rising = {{0.0f, 0.0f}, {1.0f, 100.0f}};
        settings.curves = {{0, 0, {{0.0f, 0.0f}, {1.0f, -1200.0f}}},
                           {1, 1, rising},
                           {0, 3, {{0.0f, 8000.0f}, {1.0f, 400.0f}}},
                           {1, 5 + 21, rising}};
        settings.reverbPresets = 1;
        return encodeGlobalSettings(settings);
    }();
    return written;
}
