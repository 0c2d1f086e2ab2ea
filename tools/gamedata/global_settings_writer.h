#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Writes the audio engine's global settings file: categories, variables,
// runtime parameter curves on those variables, and reverb effect presets.

struct SettingsCurve {
    std::uint16_t variable = 0;
    std::uint16_t parameter = 0;                  // 0 drives the volume, in hundredths of a decibel
    std::vector<std::pair<float, float>> points;  // the variable's value, what it drives
};

struct GlobalSettings {
    // Each category's name and the index of the one holding it, 0xFFFF for none.
    std::vector<std::pair<std::string, std::uint16_t>> categories;
    // Each variable's name and the value it starts at, from 0 to 1.
    std::vector<std::pair<std::string, float>> variables;
    std::vector<SettingsCurve> curves;
    int reverbPresets = 0;
};

struct WrittenSettings {
    std::vector<std::uint8_t> bytes;
    // Where each curve and each preset starts, as sound banks refer to them.
    std::vector<std::uint32_t> curvesAt;
    std::vector<std::uint32_t> presetsAt;
};

WrittenSettings encodeGlobalSettings(const GlobalSettings& settings);
