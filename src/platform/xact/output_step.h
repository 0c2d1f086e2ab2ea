#pragma once

#include <FAudio.h>

#include <cstdint>

// Internal to the audio engine: the clock its timers and its update thread
// read. Normally the machine's. Under the scripted platform, with an output
// that only writes a file (SDL's disk driver), the output goes in step with
// the virtual clock instead: the mixer renders a 10 ms pass only once the
// virtual clock has reached its start, the engine's time is the time rendered,
// and before each pass the engine's thread does the update due at its start.
// Every engine call first lets the output catch up with the virtual clock, so
// what a file holds depends on the calls and their virtual times alone, never
// on how fast the machine runs: a scripted run writes the same sound each time.
// In step the file the disk driver is given (SDL_DISKAUDIOFILE) is written
// here, a pass at a time as rendered, in the driver's own format: the driver
// itself writes silence, at random, while its output opens.

// Whether this process, as it is now, would put a new output in step.
bool outputWouldStep();

// From here on the engine's time is the output's, from 0, and the disk
// driver's file is this program's to write. One mixer is in step at a time:
// an older engine in step leaves it and goes on with the machine's clock.
void beginOutputStep(FAudio* mixer);
// Once the output is open: passFrames and channels are those of one pass of
// the mixer's output.
void setOutputStepFormat(std::uint32_t passFrames, std::uint32_t channels);
// The mixer's pass, in place of its own: rendered in step, silent once ended.
void FAUDIOCALL renderPassInStep(FAudioEngineCallEXT render, FAudio* mixer, float* output,
                                 void* user);
// Waits for the engine thread's first update, so that it never runs beside
// the caller's first calls.
void waitForEngineUpdate();
// Renders up to the virtual clock and waits until the engine thread has done
// the update due there. Does nothing for a mixer out of step.
void keepOutputInStep(FAudio* mixer);
// Renders up to the virtual clock, then lets everything go on freely; the
// file ends there, with the run.
void endOutputStep(FAudio* mixer);
