// Tells what a captured run of the game played, second by second: which theme,
// and where effects rose above it. keelar-soundcheck CAPTURE WAVE_BANK
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/files/report.h"
#include "sound_capture.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: keelar-soundcheck CAPTURE WAVE_BANK\n");
        return 2;
    }
    Sound capture, menu, game;
    std::string error;
    if (!readCapture(argv[1], 2, 48000, capture, error) ||
        !readBankWave(argv[2], "Menu", menu, error) ||
        !readBankWave(argv[2], "Game", game, error)) {
        reportFault("keelar-soundcheck", error);
        return 1;
    }
    // Louder than either theme ever is: something else plays over it.
    const float musicPeak = std::max(peakOf(menu), peakOf(game));
    const LoudnessShape menuShape(menu);
    const LoudnessShape gameShape(game);
    std::size_t clipped = 0;
    for (const float sample : capture.samples) {
        clipped += std::fabs(sample) >= 1.0f ? 1 : 0;
    }
    std::printf(
        "%.1f s captured; the themes peak at %.3f; the capture peaks at %.3f with %zu "
        "samples at full scale\n",
        capture.seconds(), musicPeak, peakOf(capture), clipped);
    for (double at = 0.0; at + 1.0 <= capture.seconds(); at += 1.0) {
        const Sound second = capture.span(at, 1.0);
        const float peak = peakOf(second);
        const double asMenu = menuShape.likeness(second);
        const double asGame = gameShape.likeness(second);
        // A theme is named only where it is plain; effects over it blur its shape.
        std::string what = "silence";
        if (peak > 0.001f) {
            what = asMenu > 0.9 && asMenu > asGame + 0.2   ? "menu theme"
                   : asGame > 0.9 && asGame > asMenu + 0.2 ? "game theme"
                                                           : "?";
        }
        if (peak > 1.2f * musicPeak) {
            what += " + effects";
        }
        std::printf("%6.1f s  peak %.3f  rms %.3f  like menu %.2f  like game %.2f  %s\n", at, peak,
                    rmsOf(second), asMenu, asGame, what.c_str());
    }
    return 0;
}
