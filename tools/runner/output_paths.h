#pragma once

#include <optional>
#include <string>

#include "runner_options.h"

// Why a file could not be written at path, or empty if it looks writable.
// Checked before the run so a long run is not lost to a typo.
std::string outputPathProblem(const std::string& path);

// Makes every path in options absolute against the current folder, so they keep
// their meaning once the runner has moved into the game folder.
void anchorPaths(RunnerOptions& options);

struct UnwritableOutput {
    std::string path;
    std::string problem;
};
// The first output path that cannot be written, or that names the input
// script, if any.
std::optional<UnwritableOutput> firstUnwritableOutput(const RunnerOptions& options);
