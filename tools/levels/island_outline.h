#pragma once

#include <optional>
#include <string>

#include "sea_grid.h"

// Where a model meets the sea: the x-z bounds of its faces above height 0,
// cut at the waterline, in the model's own axes. Empty with a reason when the
// file cannot be read or nothing of the model rises above the water.
std::optional<SeaRect> waterlineOutline(const std::string& modelPath, std::string& error);
