#pragma once

#include <vector>

// The weapons' sounds, mono, as samples between -1 and 1. Each starts from and
// falls back to silence, and is quiet enough that a broadside of six cannons
// over the loudest music stays inside full scale.
std::vector<float> cannonSound(int sampleRate);   // a deep boom with a long rumble
std::vector<float> shotgunSound(int sampleRate);  // a sharp, short blast
// A roar of a quarter of a second; the weapon starts it again every 0.2 s, so
// the copies overlap into one flame.
std::vector<float> flamethrowerSound(int sampleRate);
