#include "music/themes.h"

#include <sstream>
#include <string>

#include "music/mixdown.h"

namespace {

struct Chord {
    const char* tones;  // the chord's notes as the afterbeats and pads play them
    const char* root;
    const char* fifth;
};

const Chord Dm{"D4 F4 A4", "D3", "A2"};
const Chord Am{"A3 C4 E4", "A2", "E2"};
const Chord C{"G3 C4 E4", "C3", "G2"};
const Chord F{"A3 C4 F4", "F2", "C3"};
const Chord G{"G3 B3 D4", "G2", "D3"};
const Chord E{"G#3 B3 E4", "E2", "B2"};
const Chord Dm6{"A3 D4 F4", "D3", "A2"};

// The menu theme's pulse and its harmony, bar by bar; the intro's fanfare is
// written over its first bars.
constexpr double menuStep = 0.25;  // an eighth: a dotted quarter is 80 a minute
constexpr int menuStepsPerBar = 6;
const Chord menuBars[16] = {Dm, Dm, Am, C, Dm, F, C, Dm, F, Dm, C, Am, Dm, Am, C, Dm};

// The same notes sounding together, each as a line of one note.
void addChord(Score& score, LineStyle style, const Chord& chord, double steps) {
    std::istringstream tones(chord.tones);
    std::string tone;
    while (tones >> tone) {
        addLine(score, style, tone + ":" + std::to_string(steps));
    }
}

// The levels below put the loudest moment of either theme near a sixth of full
// scale: the effects sound above the music, and six cannons at once still fit.
constexpr float menuLevel = 0.12f;
constexpr float gameLevel = 0.106f;

Score makeMenuTheme() {
    constexpr double step = menuStep;
    constexpr int stepsPerBar = menuStepsPerBar;
    Score score;
    score.seconds = 16 * stepsPerBar * step;

    const char* melody =
        "A4:2 D5:1 D5:2 E5:1  F5:2 E5:1 D5:2 C5:1  A4:2 C5:1 C5:2 D5:1  E5:3 C5:3 "
        "A4:2 D5:1 D5:2 E5:1  F5:2 G5:1 A5:2 F5:1  G5:2 E5:1 C5:2 E5:1  D5:6 "
        "F5:2 A5:1 A5:2 G5:1  F5:2 D5:1 D5:3       E5:2 G5:1 G5:2 F5:1  E5:2 C5:1 C5:3 "
        "D5:2 F5:1 A5:2 F5:1  G5:2 E5:1 C5:2 A4:1  C5:2 E5:1 G5:2 E5:1  D5:4 r:2";
    addLine(score, {Instrument::Accordion, 0.0, step, 0.5f * menuLevel, 0.15f, 0.92f}, melody);
    addEcho(score, Instrument::Accordion, 3 * step, 0.22f, -0.45f);

    for (int bar = 0; bar < 16; ++bar) {
        const double start = bar * stepsPerBar * step;
        const Chord& chord = menuBars[bar];
        const LineStyle bass{Instrument::PluckBass, start, step, 0.45f * menuLevel, 0.0f, 0.8f};
        addLine(score, bass, std::string(chord.root) + ":3 " + chord.fifth + ":3");
        // Oom-pah-pah: the chord answers the bass on the second and third eighths.
        for (int beat : {1, 2, 4, 5}) {
            addChord(
                score,
                {Instrument::Strum, start + beat * step, step, 0.11f * menuLevel, -0.25f, 0.6f},
                chord, 1);
        }
        const float drum[stepsPerBar] = {1.0f, 0.0f, 0.35f, 0.7f, 0.0f, 0.4f};
        const float shaker[stepsPerBar] = {0.6f, 0.3f, 0.4f, 0.55f, 0.3f, 0.4f};
        for (int s = 0; s < stepsPerBar; ++s) {
            const double at = start + s * step;
            if (drum[s] > 0.0f) {
                score.notes.push_back(
                    {Instrument::FrameDrum, at, step, 75.0, drum[s] * 0.6f * menuLevel, 0.0f});
            }
            score.notes.push_back(
                {Instrument::Shaker, at, step, 0.0, shaker[s] * 0.3f * menuLevel, 0.35f});
        }
    }
    return score;
}

// Horns over the jig's first five bars, on its chords and in its pulse: three
// calls on the tonic, a climb to the high A as the title lands, three stabs
// for the broadside, home on D. A low horn holds each bar's root beneath.
Score makeMenuFanfare() {
    constexpr int bars = 5;
    Score score;
    score.seconds = bars * menuStepsPerBar * menuStep;
    const char* call =
        "D4:1 D4:1 D4:1 A4:3  F4:1 A4:1 D5:1 A5:3  E5:2 C5:1 A4:2 C5:1  "
        "G4:1 G4:1 G4:1 C5:2 E5:1  D5:6";
    addLine(score, {Instrument::Brass, 0.0, menuStep, 0.7f * menuLevel, -0.15f, 0.85f}, call);
    for (int bar = 0; bar < bars; ++bar) {
        const LineStyle low{Instrument::Brass,
                            bar * menuStepsPerBar * menuStep,
                            menuStep,
                            0.35f * menuLevel,
                            0.2f,
                            0.95f};
        addLine(score, low,
                std::string(menuBars[bar].root) + ":" + std::to_string(menuStepsPerBar));
    }
    return score;
}

Score makeGameTheme() {
    constexpr double step = 60.0 / 126.0 / 4.0;  // a sixteenth at 126 crotchets a minute
    constexpr int stepsPerBar = 16;
    Score score;
    score.seconds = 16 * stepsPerBar * step;

    const char* melody =
        "A4:3 A4:1 C5:2 E5:2 A5:4 G5:2 E5:2  F5:2 E5:2 D5:2 C5:2 B4:4 A4:2 B4:2 "
        "C5:3 C5:1 E5:2 G5:2 C6:4 B5:2 G5:2  A5:2 G5:2 F5:2 E5:2 D5:6 E5:2 "
        "A4:3 A4:1 C5:2 E5:2 A5:4 G5:2 E5:2  F5:2 G5:2 A5:2 B5:2 C6:4 B5:2 A5:2 "
        "G5:2 F5:2 E5:2 D5:2 E5:4 G#5:4      A5:12 r:4 "
        "D5:2 F5:2 A5:4 F5:2 A5:2 D6:4       C6:2 B5:2 G5:4 E5:2 G5:2 C6:4 "
        "A5:2 F5:2 C5:4 F5:2 A5:2 C6:4       B5:2 G#5:2 E5:4 G#5:2 B5:2 E6:4 "
        "A5:3 A5:1 G5:2 E5:2 A5:3 A5:1 G5:2 E5:2  F5:3 F5:1 E5:2 C5:2 F5:3 F5:1 E5:2 C5:2 "
        "E5:2 F5:2 G#5:2 A5:2 B5:4 G#5:4     A5:8 E5:4 A4:4";
    addLine(score, {Instrument::Brass, 0.0, step, 0.3f * gameLevel, -0.1f, 0.9f}, melody);
    addEcho(score, Instrument::Brass, 3 * step, 0.2f, 0.45f);

    const Chord bars[16] = {Am, G, C, G, Am, F, E, Am, Dm6, C, F, E, Am, F, E, Am};
    for (int bar = 0; bar < 16; ++bar) {
        const double start = bar * stepsPerBar * step;
        const Chord& chord = bars[bar];
        addChord(score, {Instrument::Pad, start, step, 0.07f * gameLevel, 0.3f, 0.95f}, chord,
                 stepsPerBar);
        // The gallop: an eighth and two sixteenths on every beat.
        const std::string root = chord.root;
        const LineStyle bass{Instrument::PluckBass, start, step, 0.5f * gameLevel, 0.0f, 0.75f};
        addLine(score, bass,
                root + ":2 " + root + ":1 " + root + ":1 " + root + ":2 " + root + ":1 " + root +
                    ":1 " + root + ":2 " + root + ":1 " + root + ":1 " + chord.fifth + ":2 " +
                    chord.fifth + ":1 " + chord.fifth + ":1");

        const bool fill = bar % 8 == 7;
        const auto drum = [&](Instrument instrument, int at, double tuning, float gain, float pan) {
            score.notes.push_back(
                {instrument, start + at * step, step, tuning, gain * gameLevel, pan});
        };
        for (int at : {0, 8, 10}) {
            drum(Instrument::Kick, at, 48.0, 0.8f, 0.0f);
        }
        drum(Instrument::Snare, 4, 190.0, 0.45f, 0.05f);
        const float hats[4] = {0.5f, 0.2f, 0.35f, 0.2f};
        for (int at = 0; at < (fill ? 12 : stepsPerBar); ++at) {
            drum(Instrument::HiHat, at, 0.0, hats[at % 4] * 0.3f, -0.3f);
        }
        if (fill) {
            const double toms[4] = {165.0, 140.0, 118.0, 98.0};
            for (int i = 0; i < 4; ++i) {
                drum(Instrument::Tom, 12 + i, toms[i], 0.55f, -0.4f + 0.27f * i);
            }
        } else {
            drum(Instrument::Snare, 12, 190.0, 0.45f, 0.05f);
        }
    }
    return score;
}

}  // namespace

const Score& menuTheme() {
    static const Score score = makeMenuTheme();
    return score;
}

const Score& menuFanfare() {
    static const Score score = makeMenuFanfare();
    return score;
}

double menuBarSeconds() {
    return menuStepsPerBar * menuStep;
}

const Score& gameTheme() {
    static const Score score = makeGameTheme();
    return score;
}

std::vector<std::int16_t> renderMenuTheme(double fromSeconds, double seconds, int sampleRate,
                                          int channels) {
    return toPcm16(renderScore(menuTheme(), fromSeconds, seconds, sampleRate, channels));
}

std::vector<std::int16_t> renderGameTheme(double fromSeconds, double seconds, int sampleRate,
                                          int channels) {
    return toPcm16(renderScore(gameTheme(), fromSeconds, seconds, sampleRate, channels));
}
