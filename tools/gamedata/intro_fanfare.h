#pragma once

#include "avi_writer.h"

// The intro's sound: a short brass fanfare over timpani that lands its long
// note as the title appears, ending in silence.
SoundTrack introFanfare(double seconds, int sampleRate, int channels);
