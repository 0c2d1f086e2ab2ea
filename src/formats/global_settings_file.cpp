#include "formats/global_settings_file.h"

#include <algorithm>

#include "formats/bank_cursor.h"

namespace {

constexpr std::uint16_t toolVersion = 42;

// What a curve drives: volume, pitch, reverb send, filter frequency and
// filter Q, then each effect parameter in turn.
constexpr std::uint16_t soundParameters = 5;
// The reverb the engine makes for its effect presets reads this many
// parameters of the first one.
constexpr std::uint32_t reverbParameters = 22;

constexpr std::size_t variableSize = 1 + 4 + 4 + 4;
constexpr std::size_t pointSize = 4 + 4 + 1;
constexpr std::size_t effectParameterSize = 1 + 4 + 4 + 4 + 2;
constexpr std::size_t nameIndexEntrySize = 6;

enum Table {
    Categories,
    Variables,
    FirstSkipped,
    CategoryNameIndex,
    SecondSkipped,
    VariableNameIndex,
    CategoryNames,
    VariableNames,
    Curves,
    EffectPresets,
    EffectParameters,
    TableCount
};

struct Counts {
    std::uint16_t categories, variables, firstSkipped, secondSkipped, curves, effectPresets,
        effectParameters;
};

void readHeader(BankCursor& cursor, Counts& counts, std::uint32_t (&at)[TableCount]) {
    readContentStart(cursor, "XGSF", "global settings file", toolVersion, {3, 7});
    counts.categories = cursor.u16("the header");
    counts.variables = cursor.u16("the header");
    counts.firstSkipped = cursor.u16("the header");
    counts.secondSkipped = cursor.u16("the header");
    counts.curves = cursor.u16("the header");
    counts.effectPresets = cursor.u16("the header");
    counts.effectParameters = cursor.u16("the header");
    for (std::uint32_t& offset : at) {
        offset = cursor.u32("the header");
    }
}

void readCategories(BankCursor& cursor, std::uint16_t count, GlobalSettingsFile& out) {
    for (std::uint16_t i = 0; i < count; ++i) {
        cursor.skip(1 + 2 + 2 + 1, "the categories");  // instances, fades, behaviour
        AudioCategory category;
        category.parent = cursor.u16("the categories");
        cursor.skip(1 + 1, "the categories");  // volume, visibility
        if (category.parent != noParentCategory && category.parent >= count) {
            refuseFormat("category " + std::to_string(i) + " is held by category " +
                         std::to_string(category.parent) + " of " + std::to_string(count));
        }
        out.categories.push_back(category);
    }
    // The engine climbs from a category to its holders until none is left.
    for (std::size_t i = 0; i < out.categories.size(); ++i) {
        std::uint16_t holder = out.categories[i].parent;
        for (std::size_t steps = 0; holder != noParentCategory; ++steps) {
            if (steps == out.categories.size()) {
                refuseFormat("category " + std::to_string(i) + " is held by itself in a ring");
            }
            holder = out.categories[holder].parent;
        }
    }
}

// The curves, each mapping a variable onto what it drives through its
// points. Returns the curve that drives the highest effect parameter, and
// that parameter, for the presets to be checked against.
struct EffectDriven {
    std::size_t curve = 0;
    std::int32_t parameter = -1;  // none
};

EffectDriven readCurves(BankCursor& cursor, const Counts& counts, GlobalSettingsFile& out) {
    EffectDriven highest;
    for (std::uint16_t i = 0; i < counts.curves; ++i) {
        const std::string label = "runtime parameter curve " + std::to_string(i);
        out.curves.push_back(static_cast<std::uint32_t>(cursor.position()));
        const std::uint16_t variable = cursor.u16("the runtime parameter curves");
        const std::uint8_t points = cursor.u8("the runtime parameter curves");
        const std::uint16_t parameter = cursor.u16("the runtime parameter curves");
        cursor.skip(std::uint64_t(points) * pointSize, "the runtime parameter curves");
        if (variable >= counts.variables) {
            refuseFormat(label + " follows variable " + std::to_string(variable) + " of " +
                         std::to_string(counts.variables));
        }
        if (points == 0) {
            refuseFormat(label + " has no points");
        }
        if (parameter >= soundParameters && parameter - soundParameters > highest.parameter) {
            highest = {i, parameter - soundParameters};
        }
    }
    return highest;
}

// The presets, each with its count of parameters, then all their parameters.
std::uint32_t readEffectPresets(BankCursor& cursor, const Counts& counts, GlobalSettingsFile& out) {
    std::uint32_t fewest = 0xFFFFFFFF;
    std::uint64_t total = 0;
    for (std::uint16_t i = 0; i < counts.effectPresets; ++i) {
        out.effectPresets.push_back(static_cast<std::uint32_t>(cursor.position()));
        cursor.skip(1, "the effect presets");  // who may change it
        const std::uint32_t parameters = cursor.u32("the effect presets");
        if (parameters < reverbParameters || parameters > 0xFFFF) {
            refuseFormat("effect preset " + std::to_string(i) + " has " +
                         std::to_string(parameters) + " parameters, not the reverb's " +
                         std::to_string(reverbParameters));
        }
        fewest = std::min(fewest, parameters);
        total += parameters;
    }
    if (total != counts.effectParameters) {
        refuseFormat("counts " + std::to_string(counts.effectParameters) +
                     " effect parameters but its presets have " + std::to_string(total));
    }
    return fewest;
}

void readSettings(BankCursor& cursor, GlobalSettingsFile& out) {
    Counts counts{};
    std::uint32_t at[TableCount];
    readHeader(cursor, counts, at);
    cursor.expectAt(at[Categories], "the categories");
    readCategories(cursor, counts.categories, out);
    cursor.expectAt(at[Variables], "the variables");
    cursor.skip(std::uint64_t(counts.variables) * variableSize, "the variables");
    EffectDriven driven;
    if (counts.curves > 0) {
        cursor.expectAt(at[Curves], "the runtime parameter curves");
        driven = readCurves(cursor, counts, out);
    }
    // Every preset takes what a curve drives.
    std::uint32_t fewestEffectParameters = 0;
    if (counts.effectPresets > 0) {
        cursor.expectAt(at[EffectPresets], "the effect presets");
        fewestEffectParameters = readEffectPresets(cursor, counts, out);
        cursor.expectAt(at[EffectParameters], "the effect parameters");
        cursor.skip(std::uint64_t(counts.effectParameters) * effectParameterSize,
                    "the effect parameters");
    }
    if (driven.parameter >= 0 && std::uint32_t(driven.parameter) >= fewestEffectParameters) {
        refuseFormat("runtime parameter curve " + std::to_string(driven.curve) +
                     " drives effect parameter " + std::to_string(driven.parameter) +
                     ", which an effect preset lacks");
    }
    cursor.expectAt(at[FirstSkipped], "the first table the engine skips");
    cursor.skip(2u * counts.firstSkipped, "the first table the engine skips");
    cursor.expectAt(at[CategoryNameIndex], "the category name index");
    cursor.skip(nameIndexEntrySize * counts.categories, "the category name index");
    cursor.expectAt(at[CategoryNames], "the category names");
    for (AudioCategory& category : out.categories) {
        category.name = cursor.text("a category's name");
    }
    cursor.expectAt(at[SecondSkipped], "the second table the engine skips");
    cursor.skip(2u * counts.secondSkipped, "the second table the engine skips");
    cursor.expectAt(at[VariableNameIndex], "the variable name index");
    cursor.skip(nameIndexEntrySize * counts.variables, "the variable name index");
    cursor.expectAt(at[VariableNames], "the variable names");
    for (std::uint16_t i = 0; i < counts.variables; ++i) {
        out.variables.push_back(cursor.text("a variable's name"));
    }
    cursor.expectEnd();
}

}  // namespace

bool readGlobalSettingsFile(const std::uint8_t* bytes, std::size_t size, GlobalSettingsFile& out,
                            std::string& error) {
    return readWholeFile(bytes, size, out, error, readSettings);
}

const GlobalSettingsFile& engineDefaultSettings() {
    static const GlobalSettingsFile settings{
        {{"Global", noParentCategory}, {"Default", 0}, {"Music", 0}}, {}, {}, {}};
    return settings;
}
