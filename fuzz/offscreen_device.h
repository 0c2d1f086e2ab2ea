#pragma once

#include "platform/d3d9/device.h"

// One small device on SDL's offscreen driver, made on first use and kept for
// the whole run: every input of a target draws on the same device.
Device& offscreenDevice();
