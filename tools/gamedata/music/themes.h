#pragma once

#include <cstdint>
#include <vector>

#include "music/score.h"

// The game's two themes. The menu's is a jig in D dorian, 6/8, sixteen bars on an
// accordion over plucked bass, afterbeat chords and a frame drum; the game's is a
// galloping march in A minor, sixteen bars of brass over drums. Both repeat
// without end: their last bar leads back into the first.
const Score& menuTheme();
const Score& gameTheme();
double menuBarSeconds();

// Horns written over the menu theme's first bars, in its pulse and on its
// chords, to sound with it from its start: the intro plays them while the menu
// music begins. One pass, not repeated.
const Score& menuFanfare();

// Seconds of the menu theme from fromSeconds on (counted around its repeats), as
// interleaved 16-bit samples for 1 or 2 channels at sampleRate. The same span
// always gives the same samples: a fanfare can be drawn from any part of it.
std::vector<std::int16_t> renderMenuTheme(double fromSeconds, double seconds, int sampleRate,
                                          int channels);
std::vector<std::int16_t> renderGameTheme(double fromSeconds, double seconds, int sampleRate,
                                          int channels);
