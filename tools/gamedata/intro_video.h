#pragma once

#include <vector>

#include "image.h"

// The frames of the short intro the game plays before its menu.
std::vector<Image> introFrames(int framesPerSecond);
