#pragma once

#include "avi_writer.h"

// The intro's sound: the horns written over the menu theme's first bars. The
// game starts the menu music as the intro starts, so the two sound together as
// one piece; the horns fade out over the intro's last half second and the jig
// goes on alone under the menu. Each bar lasts introBarSeconds(), the first
// starting with the intro.
SoundTrack introFanfare(double seconds, int sampleRate, int channels);
double introBarSeconds();
