#include "music/score.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/files/report.h"

namespace {

// A mistake in a theme's text is the programmer's: stop at once and say where.
[[noreturn]] void badNote(const std::string& token) {
    reportFault("keelar-gamedata", "bad note '" + token + "' in a theme");
    std::abort();
}

}  // namespace

double noteFrequency(const std::string& name) {
    static const int semitonesFromC[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') {
        badNote(name);
    }
    int semitone = semitonesFromC[name[0] - 'A'];
    std::size_t at = 1;
    if (name[at] == '#' || name[at] == 'b') {
        semitone += name[at] == '#' ? 1 : -1;
        ++at;
    }
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '9') {
        badNote(name);
    }
    const int octave = name[at] - '0';
    const int fromA4 = semitone - 9 + 12 * (octave - 4);
    return 440.0 * std::pow(2.0, fromA4 / 12.0);
}

double addLine(Score& score, const LineStyle& style, const std::string& line) {
    std::istringstream tokens(line);
    std::string token;
    double step = 0.0;
    while (tokens >> token) {
        const std::size_t colon = token.find(':');
        if (colon == std::string::npos || colon + 1 == token.size()) {
            badNote(token);
        }
        const std::string pitch = token.substr(0, colon);
        const double steps = std::atof(token.c_str() + colon + 1);
        if (steps <= 0.0) {
            badNote(token);
        }
        if (pitch != "r") {
            score.notes.push_back({style.instrument, style.start + step * style.stepSeconds,
                                   steps * style.stepSeconds * style.held, noteFrequency(pitch),
                                   style.gain, style.pan});
        }
        step += steps;
    }
    return step;
}

void addEcho(Score& score, Instrument instrument, double delay, float gain, float pan) {
    std::vector<Note> echoes;
    for (const Note& note : score.notes) {
        if (note.instrument == instrument) {
            Note echo = note;
            echo.start += delay;
            echo.gain *= gain;
            echo.pan = pan;
            echoes.push_back(echo);
        }
    }
    score.notes.insert(score.notes.end(), echoes.begin(), echoes.end());
}
