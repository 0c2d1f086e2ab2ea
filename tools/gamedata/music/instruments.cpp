#include "music/instruments.h"

#include <algorithm>
#include <cmath>

#include "random.h"

namespace {

constexpr double twoPi = 6.283185307179586;

bool isDrum(Instrument instrument) {
    switch (instrument) {
        case Instrument::Kick:
        case Instrument::Snare:
        case Instrument::HiHat:
        case Instrument::Tom:
        case Instrument::FrameDrum:
        case Instrument::Shaker:
            return true;
        default:
            return false;
    }
}

double releaseOf(Instrument instrument) {
    switch (instrument) {
        case Instrument::Accordion:
            return 0.10;
        case Instrument::Brass:
            return 0.09;
        case Instrument::PluckBass:
            return 0.08;
        case Instrument::Strum:
            return 0.06;
        case Instrument::Pad:
            return 0.45;
        case Instrument::Kick:
            return 0.45;
        case Instrument::Snare:
            return 0.28;
        case Instrument::HiHat:
            return 0.09;
        case Instrument::Tom:
            return 0.45;
        case Instrument::FrameDrum:
            return 0.35;
        case Instrument::Shaker:
            return 0.10;
    }
    return 0.1;
}

// Rises over attack and, once the note is let go, falls to nothing over release,
// so that no note starts or ends with a step.
double envelope(double t, double length, double attack, double release) {
    double level = t < attack ? t / attack : 1.0;
    if (t > length) {
        const double r = std::min(1.0, (t - length) / release);
        level *= (1.0 - r) * (1.0 - r);
    }
    return level;
}

// The sum of amplitude[n - 1] * sin(n * phase) from the sine and cosine of the
// phase, turning the first harmonic step by step instead of calling sin for each.
double harmonics(double s1, double c1, const double* amplitude, int count) {
    double s = s1;
    double c = c1;
    double sum = amplitude[0] * s1;
    for (int n = 1; n < count; ++n) {
        const double next = s * c1 + c * s1;
        c = c * c1 - s * s1;
        s = next;
        sum += amplitude[n] * s;
    }
    return sum;
}

double harmonicsAt(double phase, const double* amplitude, int count) {
    return harmonics(std::sin(phase), std::cos(phase), amplitude, count);
}

// A steady pitch as a turning pair of sine and cosine, set right again from
// time to time so that rounding never piles up.
class Phasor {
  public:
    Phasor(double frequency, int sampleRate, double phase = 0.0)
        : step_(twoPi * frequency / sampleRate), phase_(phase) {
        reset();
    }
    double sine() const { return s_; }
    double cosine() const { return c_; }
    void advance() {
        if (++count_ % 1024 == 0) {
            reset();
            return;
        }
        const double next = s_ * cs_ + c_ * ss_;
        c_ = c_ * cs_ - s_ * ss_;
        s_ = next;
    }

  private:
    void reset() {
        const double phase = phase_ + step_ * count_;
        s_ = std::sin(phase);
        c_ = std::cos(phase);
        ss_ = std::sin(step_);
        cs_ = std::cos(step_);
    }
    double step_;
    double phase_;
    long count_ = 0;
    double s_ = 0.0, c_ = 1.0, ss_ = 0.0, cs_ = 1.0;
};

// No harmonic at or above most of the Nyquist frequency: they would fold back.
int harmonicsBelowNyquist(double frequency, int sampleRate, int wanted) {
    const int fit = static_cast<int>(0.45 * sampleRate / std::max(frequency, 1.0));
    return std::clamp(fit, 1, wanted);
}

// Phase of a pitch that glides from start to end at rate per second.
double glidePhase(double t, double start, double end, double rate) {
    return twoPi * (end * t + (start - end) / rate * (1.0 - std::exp(-rate * t)));
}

float noiseSample(Random& random) {
    return random.between(-1.0f, 1.0f);
}

struct OnePole {
    double coefficient;
    double state = 0.0;
    OnePole(double cutoff, int sampleRate)
        : coefficient(1.0 - std::exp(-twoPi * cutoff / sampleRate)) {}
    double lowPass(double x) { return state += coefficient * (x - state); }
};

std::vector<float> accordion(const Note& note, int rate) {
    const int count = harmonicsBelowNyquist(note.frequency * 1.003, rate, 9);
    double amplitude[9];
    for (int n = 0; n < count; ++n) {
        amplitude[n] = 1.0 / std::pow(n + 1.0, 1.15);
    }
    const std::size_t total = static_cast<std::size_t>(soundSeconds(note) * rate);
    std::vector<float> out(total);
    // The two reeds, a few cents apart, beat slowly against each other.
    Phasor low(note.frequency * 0.9977, rate);
    Phasor high(note.frequency * 1.0023, rate);
    const double settle = std::exp(-1.0 / (0.12 * rate));
    double swell = 0.15;
    for (std::size_t i = 0; i < total; ++i) {
        const double t = double(i) / rate;
        const double value = harmonics(low.sine(), low.cosine(), amplitude, count) +
                             harmonics(high.sine(), high.cosine(), amplitude, count);
        out[i] = float(0.5 * value * (0.85 + swell) * envelope(t, note.length, 0.03, 0.10));
        swell *= settle;
        low.advance();
        high.advance();
    }
    return out;
}

std::vector<float> brass(const Note& note, int rate) {
    const int count = harmonicsBelowNyquist(note.frequency, rate, 10);
    const std::size_t total = static_cast<std::size_t>(soundSeconds(note) * rate);
    std::vector<float> out(total);
    double amplitude[10];
    for (std::size_t i = 0; i < total; ++i) {
        const double t = double(i) / rate;
        // Bright as the note is blown, mellower as it is held; the tone changes
        // slowly enough to be worked out every few samples.
        if (i % 16 == 0) {
            const double open =
                0.3 + 0.55 * (1.0 - std::exp(-t / 0.035)) - 0.12 * (1.0 - std::exp(-t / 0.25));
            double weight = 1.0;
            for (int n = 0; n < count; ++n) {
                amplitude[n] = weight / (n + 1);
                weight *= open;
            }
        }
        const double vibrato = t > 0.25 ? 0.003 * std::sin(twoPi * 5.5 * (t - 0.25)) : 0.0;
        const double scoop = -0.012 * std::exp(-t / 0.03);
        const double phase = twoPi * note.frequency * t * (1.0 + scoop + vibrato);
        out[i] =
            float(harmonicsAt(phase, amplitude, count) * envelope(t, note.length, 0.025, 0.09));
    }
    return out;
}

// Plucked strings: every harmonic dies away, the higher ones sooner.
std::vector<float> plucked(const Note& note, int rate, int wanted, double damping,
                           double brightness) {
    const int count = harmonicsBelowNyquist(note.frequency, rate, wanted);
    const std::size_t total = static_cast<std::size_t>(soundSeconds(note) * rate);
    std::vector<float> out(total);
    double amplitude[12];
    double decay[12];
    for (int n = 0; n < count; ++n) {
        amplitude[n] = std::pow(n + 1.0, -brightness);
        decay[n] = std::exp(-damping * (1.0 + n) / rate);
    }
    Phasor pitch(note.frequency, rate);
    for (std::size_t i = 0; i < total; ++i) {
        const double t = double(i) / rate;
        const double value = harmonics(pitch.sine(), pitch.cosine(), amplitude, count);
        out[i] = float(value * envelope(t, note.length, 0.004, releaseOf(note.instrument)));
        for (int n = 0; n < count; ++n) {
            amplitude[n] *= decay[n];
        }
        pitch.advance();
    }
    return out;
}

std::vector<float> pad(const Note& note, int rate) {
    const int count = harmonicsBelowNyquist(note.frequency * 1.004, rate, 6);
    double amplitude[6];
    for (int n = 0; n < count; ++n) {
        amplitude[n] = 0.8 / (n + 1);
    }
    const std::size_t total = static_cast<std::size_t>(soundSeconds(note) * rate);
    std::vector<float> out(total);
    Phasor low(note.frequency * 0.9965, rate);
    Phasor high(note.frequency * 1.0035, rate, 1.0);
    for (std::size_t i = 0; i < total; ++i) {
        const double t = double(i) / rate;
        const double value = harmonics(low.sine(), low.cosine(), amplitude, count) +
                             harmonics(high.sine(), high.cosine(), amplitude, count);
        out[i] = float(0.5 * value * envelope(t, note.length, 0.25, 0.45));
        low.advance();
        high.advance();
    }
    return out;
}

std::vector<float> drum(const Note& note, int rate, unsigned seed) {
    Random random(seed);
    const std::size_t total = static_cast<std::size_t>(soundSeconds(note) * rate);
    std::vector<float> out(total);
    OnePole body(note.frequency * 6.0, rate);
    OnePole air(4000.0, rate);
    double last = 0.0;
    for (std::size_t i = 0; i < total; ++i) {
        const double t = double(i) / rate;
        const double noise = noiseSample(random);
        const double fadeIn = std::min(1.0, t / 0.002);
        const double fadeOut = std::min(1.0, (soundSeconds(note) - t) / 0.02);
        double value = 0.0;
        switch (note.instrument) {
            case Instrument::Kick:
                value = std::sin(glidePhase(t, note.frequency * 3.0, note.frequency, 28.0)) *
                            std::exp(-t * 7.0) +
                        0.25 * noise * std::exp(-t * 300.0);
                break;
            case Instrument::Snare: {
                const double bright = noise - air.lowPass(noise) * 0.5;
                value = 0.7 * bright * std::exp(-t * 17.0) +
                        0.5 * std::sin(twoPi * note.frequency * t) * std::exp(-t * 28.0);
                break;
            }
            case Instrument::HiHat: {
                const double hiss = noise - last;
                value = 0.5 * hiss * std::exp(-t * 48.0);
                break;
            }
            case Instrument::Tom:
                value = std::sin(glidePhase(t, note.frequency * 1.6, note.frequency, 12.0)) *
                        std::exp(-t * 8.0);
                break;
            case Instrument::FrameDrum:
                value = std::sin(glidePhase(t, note.frequency * 1.5, note.frequency, 20.0)) *
                            std::exp(-t * 10.0) +
                        0.35 * body.lowPass(noise) * std::exp(-t * 25.0);
                break;
            case Instrument::Shaker: {
                const double hiss = noise - last;
                value = 0.45 * hiss * std::min(1.0, t / 0.015) * std::exp(-t * 32.0);
                break;
            }
            default:
                break;
        }
        last = noise;
        out[i] = float(value * fadeIn * fadeOut);
    }
    return out;
}

}  // namespace

double soundSeconds(const Note& note) {
    return isDrum(note.instrument) ? releaseOf(note.instrument)
                                   : note.length + releaseOf(note.instrument);
}

std::vector<float> renderNote(const Note& note, int sampleRate, unsigned seed) {
    std::vector<float> sound;
    switch (note.instrument) {
        case Instrument::Accordion:
            sound = accordion(note, sampleRate);
            break;
        case Instrument::Brass:
            sound = brass(note, sampleRate);
            break;
        case Instrument::PluckBass:
            sound = plucked(note, sampleRate, 7, 1.6, 1.0);
            break;
        case Instrument::Strum:
            sound = plucked(note, sampleRate, 10, 3.5, 0.8);
            break;
        case Instrument::Pad:
            sound = pad(note, sampleRate);
            break;
        default:
            sound = drum(note, sampleRate, seed);
            break;
    }
    for (float& s : sound) {
        s *= note.gain;
    }
    return sound;
}
