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

// Whether this process, as it is now, would put a new output in step.
bool outputWouldStep();

// From here on the engine's time is the output's, from 0. passFrames and
// channels are those of one pass of the mixer's output.
void beginOutputStep();
void setOutputStepFormat(std::uint32_t passFrames, std::uint32_t channels);
// The mixer's pass, in place of its own: rendered in step, silent once ended.
void FAUDIOCALL renderPassInStep(FAudioEngineCallEXT render, FAudio* mixer, float* output,
                                 void* user);
// Waits for the engine thread's first update, so that it never runs beside
// the caller's first calls.
void waitForEngineUpdate();
// Renders up to the virtual clock and waits until the engine thread has done
// the update due there. Does nothing out of step.
void keepOutputInStep();
// Renders up to the virtual clock, then lets everything go on freely; the
// mixer renders silence from then on, so the file ends with the run.
void endOutputStep();
