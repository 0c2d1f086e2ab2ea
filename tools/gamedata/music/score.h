#pragma once

#include <string>
#include <vector>

// The instruments of the game's music; each has its own synthesis.
enum class Instrument {
    Accordion,  // two reeds a few cents apart, the melody of the menu theme
    Brass,      // a bright lead that opens up as it is blown, the game theme's melody
    PluckBass,
    Strum,  // a plucked chord tone, for the afterbeats
    Pad,    // a soft sustained chord tone
    Kick,
    Snare,
    HiHat,
    Tom,
    FrameDrum,
    Shaker,
};

// One note as the score holds it, in seconds from the start of the theme.
struct Note {
    Instrument instrument = Instrument::Accordion;
    double start = 0.0;
    double length = 0.0;     // how long it is held; the instrument's release follows
    double frequency = 0.0;  // drums take it as their tuning
    float gain = 1.0f;
    float pan = 0.0f;  // -1 left, 0 centre, 1 right
};

// A theme: its notes and the length of one pass, after which it starts again.
struct Score {
    double seconds = 0.0;
    std::vector<Note> notes;
};

// "A4" is 440 Hz; sharps and flats are written "F#3", "Bb4".
double noteFrequency(const std::string& name);

// How a line of notes is voiced and where it starts.
struct LineStyle {
    Instrument instrument = Instrument::Accordion;
    double start = 0.0;        // seconds
    double stepSeconds = 0.0;  // the length of one step of the line
    float gain = 1.0f;
    float pan = 0.0f;
    float held = 1.0f;  // the part of each written length that is held
};

// Adds a line written as notes with their length in steps, "A4:2 D5:1 r:3", r a rest.
// Returns the steps the line took.
double addLine(Score& score, const LineStyle& style, const std::string& line);

// Repeats every note of an instrument later, quieter and elsewhere in the stereo field.
void addEcho(Score& score, Instrument instrument, double delay, float gain, float pan);
