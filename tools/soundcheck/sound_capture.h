#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Reading back what the game played: the output SDL's disk audio driver writes
// (interleaved 32-bit floats at the output's rate) and the waves of a wave bank,
// with the few measures the checks need.

struct Sound {
    int channels = 2;
    int sampleRate = 48000;
    std::vector<float> samples;  // interleaved

    std::size_t frames() const { return samples.size() / channels; }
    double seconds() const { return double(frames()) / sampleRate; }
    // The part from fromSeconds on, cut to what there is.
    Sound span(double fromSeconds, double seconds) const;
};

bool readCapture(const std::string& path, int channels, int sampleRate, Sound& out,
                 std::string& error);

// A wave of a wave bank file, by the name its entry gives.
bool readBankWave(const std::string& bankPath, const std::string& waveName, Sound& out,
                  std::string& error);

float peakOf(const Sound& sound);
float rmsOf(const Sound& sound);
// The largest step between one frame and the next, over all channels.
float largestStep(const Sound& sound);

// Seconds from the start to the first sample louder than threshold; -1 if none.
double firstSoundAt(const Sound& sound, float threshold);

// A wave's loudness over time, in steps of 5 ms, kept to be matched against
// stretches of output: the wave repeats without end, and the output's steps
// may fall anywhere between the wave's.
class LoudnessShape {
  public:
    explicit LoudnessShape(const Sound& wave);

    // How closely a stretch of output follows the wave somewhere along it: the
    // best correlation of their loudness. 1 is the same shape; unrelated music
    // gives much less.
    double likeness(const Sound& stretch) const;

  private:
    // The wave's steps started at a few points within one step, each twice over.
    std::vector<std::vector<double>> shifted_;
    std::size_t steps_ = 0;
};
