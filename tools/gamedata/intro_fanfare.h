#pragma once

#include "avi_writer.h"

// The intro's sound, drawn from the menu theme: the second phrase of its tune,
// which climbs to its high note as the title lands and comes home on the
// tonic, brought up to half of full scale and faded out before the intro ends.
// Each bar lasts introBarSeconds(), the first starting with the intro.
SoundTrack introFanfare(double seconds, int sampleRate, int channels);
double introBarSeconds();
