#pragma once

#include <string>

#include "sound_capture.h"

class SoundEngine;

// While it lives, audio engines made in this process play into a file through
// SDL's disk driver, faster than real time: a test hears many seconds in one.
// Output is 48 kHz stereo. The engine starts a cue on its next update, which
// comes some milliseconds of real time later: at full speed that is a good part
// of a second of output; at the steady pace, about ten times real time, it is
// a tenth of one. At the real pace it writes as a sound card plays.
enum class Pace { Full, Steady, Real };

class DiskAudio {
  public:
    explicit DiskAudio(Pace pace = Pace::Full);
    ~DiskAudio();
    DiskAudio(const DiskAudio&) = delete;
    DiskAudio& operator=(const DiskAudio&) = delete;

    // How much audio the output has written so far.
    double secondsWritten() const;
    // Runs the engine's work until the output has written until seconds; an
    // output that stalls fails the test after twenty seconds of real time.
    bool waitUntil(double seconds, SoundEngine& engine) const;
    // Runs the engine's work until the output carries sound after from, and says
    // when it begins; -1 if none comes.
    double waitForSound(double from, SoundEngine& engine) const;
    // What was written; read it once the engine is gone and the file complete.
    Sound capture() const;

  private:
    std::string path_;
};

// The game's banks as the build generates them, without their endings.
std::string generatedBanks();
