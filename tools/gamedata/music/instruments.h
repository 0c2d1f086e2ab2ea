#pragma once

#include <vector>

#include "music/score.h"

// How long a note sounds from its start: its held length and the release after it.
// Drums ring for their own time whatever length is written.
double soundSeconds(const Note& note);

// A note's sound, mono, over soundSeconds(note), at sampleRate. It depends on
// nothing but the note and the seed, so any span of a theme can be rendered on its
// own and match the same span of the whole.
std::vector<float> renderNote(const Note& note, int sampleRate, unsigned seed);
