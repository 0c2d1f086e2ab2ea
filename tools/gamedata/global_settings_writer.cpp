#include "global_settings_writer.h"

#include <iterator>

#include "output_file.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t contentVersion = 46;
constexpr std::uint16_t toolVersion = 42;
constexpr std::uint8_t windowsPlatform = 3;
constexpr std::uint32_t headerSize = 4 + 2 + 2 + 2 + 8 + 1 + 7 * 2 + 11 * 4;
constexpr std::uint8_t mostInstances = 255;
constexpr std::uint8_t unityVolume = 180;
constexpr std::uint8_t visible = 1;
constexpr std::uint8_t globalVariable = 0x04;
constexpr std::uint8_t linearPoint = 0;
// The reverb's parameters in the order the engine reads them: delays,
// positions, diffusions, filters and gains, decay, density, size, wet share.
constexpr float reverbParameters[] = {5, 5, 6,    6, 27, 27, 8, 8, 8,   4,   8,
                                      4, 5, 5000, 0, 0,  0,  0, 1, 100, 100, 100};
constexpr std::uint32_t reverbParameterCount = std::size(reverbParameters);

}  // namespace

WrittenSettings encodeGlobalSettings(const GlobalSettings& settings) {
    WrittenSettings written;
    Bytes tables;
    const auto here = [&] { return headerSize + static_cast<std::uint32_t>(tables.size()); };
    std::uint32_t at[11];  // in the order the header lists them
    enum {
        categories,
        variables,
        first,
        categoryIndex,
        second,
        variableIndex,
        categoryNames,
        variableNames,
        curves,
        presets,
        parameters
    };

    at[categories] = here();
    for (const auto& [name, holder] : settings.categories) {
        put8(tables, mostInstances);
        put16(tables, 0);  // no fade in
        put16(tables, 0);  // no fade out
        put8(tables, 0);   // past the limit, fail
        put16(tables, holder);
        put8(tables, unityVolume);
        put8(tables, visible);
    }
    at[variables] = here();
    for (const auto& [name, initial] : settings.variables) {
        put8(tables, globalVariable);
        putFloat(tables, initial);
        putFloat(tables, 0.0f);
        putFloat(tables, 1.0f);
    }
    at[curves] = here();
    for (const SettingsCurve& curve : settings.curves) {
        written.curvesAt.push_back(here());
        put16(tables, curve.variable);
        put8(tables, static_cast<std::uint32_t>(curve.points.size()));
        put16(tables, curve.parameter);
        for (const auto& [x, y] : curve.points) {
            putFloat(tables, x);
            putFloat(tables, y);
            put8(tables, linearPoint);
        }
    }
    at[presets] = here();
    for (int i = 0; i < settings.reverbPresets; ++i) {
        written.presetsAt.push_back(here());
        put8(tables, 0);  // changed by no one
        put32(tables, reverbParameterCount);
    }
    at[parameters] = here();
    for (int i = 0; i < settings.reverbPresets; ++i) {
        for (const float value : reverbParameters) {
            put8(tables, 0);
            putFloat(tables, value);
            putFloat(tables, value);  // no curve moves it
            putFloat(tables, value);
            put16(tables, 0);
        }
    }
    at[first] = here();
    at[categoryIndex] = here();
    std::uint32_t nameAt = here() + 6 * static_cast<std::uint32_t>(settings.categories.size());
    for (const auto& [name, holder] : settings.categories) {
        put32(tables, nameAt);
        put16(tables, 0xFFFF);  // no next
        nameAt += static_cast<std::uint32_t>(name.size() + 1);
    }
    at[categoryNames] = here();
    for (const auto& [name, holder] : settings.categories) {
        tables.insert(tables.end(), name.begin(), name.end());
        tables.push_back(0);
    }
    at[second] = here();
    at[variableIndex] = here();
    nameAt = here() + 6 * static_cast<std::uint32_t>(settings.variables.size());
    for (const auto& [name, initial] : settings.variables) {
        put32(tables, nameAt);
        put16(tables, 0xFFFF);
        nameAt += static_cast<std::uint32_t>(name.size() + 1);
    }
    at[variableNames] = here();
    for (const auto& [name, initial] : settings.variables) {
        tables.insert(tables.end(), name.begin(), name.end());
        tables.push_back(0);
    }

    Bytes& out = written.bytes;
    out.insert(out.end(), {'X', 'G', 'S', 'F'});
    put16(out, contentVersion);
    put16(out, toolVersion);
    put16(out, 0);  // checksum, which the engine does not read
    put32(out, 0);  // last modified, left out so that every build writes the same bytes
    put32(out, 0);
    put8(out, windowsPlatform);
    put16(out, static_cast<std::uint32_t>(settings.categories.size()));
    put16(out, static_cast<std::uint32_t>(settings.variables.size()));
    put16(out, 0);  // the two tables the engine skips
    put16(out, 0);
    put16(out, static_cast<std::uint32_t>(settings.curves.size()));
    put16(out, static_cast<std::uint32_t>(settings.reverbPresets));
    put16(out, static_cast<std::uint32_t>(settings.reverbPresets) * reverbParameterCount);
    for (const std::uint32_t offset : at) {
        put32(out, offset);
    }
    out.insert(out.end(), tables.begin(), tables.end());
    return written;
}
