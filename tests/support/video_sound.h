#pragma once

#include <string>

#include "sound_capture.h"

// The sound track of a video file as the game's video player reads it: 16-bit
// stereo at the track's rate, here as floats. False with the reason when the
// file has none.
bool readVideoSound(const std::string& path, Sound& out, std::string& error);

// Where in a mix, within `range` seconds either side of `around`, the first half
// second of `sound` lines up best with it: the mix's other sounds only blur the
// match. Both at the same rate.
double startInMix(const Sound& mix, const Sound& sound, double around, double range);

// The output with its stretches of silence taken out: a device that runs dry
// between a player's steps plays silence, then goes on where it was. Sixteen
// frames of nothing in all channels count as a stretch: a sound panned apart
// never rounds to nothing in both for so long.
Sound withoutSilences(const Sound& sound);
