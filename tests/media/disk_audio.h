#pragma once

#include <string>

#include "sound_capture.h"

class SoundEngine;

// While it lives, the process runs on the scripted clock, and audio engines made
// in it play into a file through SDL's disk driver in step with that clock: the
// file holds exactly what played up to the clock's time, wherever the machine's
// own time went. Output is 48 kHz stereo, rendered in passes of 10 ms; a cue
// played at a time sounds from the next pass on.
class DiskAudio {
  public:
    DiskAudio();
    ~DiskAudio();
    DiskAudio(const DiskAudio&) = delete;
    DiskAudio& operator=(const DiskAudio&) = delete;

    // The virtual clock, in seconds.
    double now() const;
    // Moves the clock on by seconds, a pass of the main loop at a time, giving
    // the engine its work each pass as the game does.
    void advance(double seconds, SoundEngine& engine) const;
    // What was written; read it once the engine is gone and the file complete.
    Sound capture() const;

  private:
    std::string path_;
};

// The game's banks as the build generates them, without their endings.
std::string generatedBanks();
