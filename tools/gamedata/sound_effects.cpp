#include "sound_effects.h"

#include <algorithm>
#include <cmath>

#include "random.h"

namespace {

constexpr double twoPi = 6.283185307179586;

struct LowPass {
    double coefficient;
    double state = 0.0;
    LowPass(double cutoff, int sampleRate)
        : coefficient(1.0 - std::exp(-twoPi * cutoff / sampleRate)) {}
    double operator()(double x) { return state += coefficient * (x - state); }
};

// Raised-cosine ramps in and out, so a sound never starts or stops on a step.
double edges(double t, double total, double in, double out) {
    const auto ramp = [](double x) { return 0.5 - 0.5 * std::cos(3.141592653589793 * x); };
    double level = t < in ? ramp(t / in) : 1.0;
    if (t > total - out) {
        level *= ramp(std::max(0.0, total - t) / out);
    }
    return level;
}

// Rounds off the loudest moments, so that more of the sound comes near its peak.
std::vector<double> saturated(std::vector<double> samples, double drive) {
    double loudest = 0.0;
    for (double s : samples) {
        loudest = std::max(loudest, std::fabs(s));
    }
    for (double& s : samples) {
        s = loudest > 0.0 ? std::tanh(drive * s / loudest) : 0.0;
    }
    return samples;
}

// Scales a sound so that its loudest sample has the given size.
std::vector<float> withPeak(std::vector<double> samples, double peak) {
    double loudest = 0.0;
    for (double s : samples) {
        loudest = std::max(loudest, std::fabs(s));
    }
    std::vector<float> out(samples.size());
    const double scale = loudest > 0.0 ? peak / loudest : 0.0;
    std::transform(samples.begin(), samples.end(), out.begin(),
                   [scale](double s) { return static_cast<float>(s * scale); });
    return out;
}

}  // namespace

std::vector<float> cannonSound(int sampleRate) {
    constexpr double seconds = 1.6;
    const auto total = static_cast<std::size_t>(seconds * sampleRate);
    std::vector<double> out(total);
    Random random(1776);
    LowPass rumble1(180.0, sampleRate);
    LowPass rumble2(180.0, sampleRate);
    LowPass crack(2500.0, sampleRate);
    for (std::size_t i = 0; i < total; ++i) {
        const double t = double(i) / sampleRate;
        const double noise = random.between(-1.0f, 1.0f);
        // The barrel's thump falls from 90 Hz to 32 Hz; the air rumbles on after it.
        const double phase = twoPi * (32.0 * t + 58.0 / 9.0 * (1.0 - std::exp(-9.0 * t)));
        const double thump = std::sin(phase) * std::exp(-2.4 * t);
        const double roll = rumble2(rumble1(noise)) * 9.0 * std::exp(-1.8 * t);
        const double blast = crack(noise) * std::exp(-45.0 * t);
        out[i] = (thump + 0.8 * roll + 0.6 * blast) * edges(t, seconds, 0.002, 0.25);
    }
    return withPeak(saturated(out, 2.5), 0.13);
}

std::vector<float> shotgunSound(int sampleRate) {
    constexpr double seconds = 0.5;
    const auto total = static_cast<std::size_t>(seconds * sampleRate);
    std::vector<double> out(total);
    Random random(1588);
    LowPass body(3500.0, sampleRate);
    LowPass low(300.0, sampleRate);
    const auto echo = static_cast<std::size_t>(0.055 * sampleRate);
    for (std::size_t i = 0; i < total; ++i) {
        const double t = double(i) / sampleRate;
        const double noise = random.between(-1.0f, 1.0f);
        const double bright = body(noise);
        const double punch =
            std::sin(twoPi * (60.0 * t + 60.0 / 25.0 * (1.0 - std::exp(-25.0 * t))));
        out[i] = (bright * std::exp(-16.0 * t) + 0.9 * punch * std::exp(-20.0 * t) +
                  0.5 * low(noise) * std::exp(-9.0 * t)) *
                 edges(t, seconds, 0.001, 0.12);
        // A deck's-length echo of the shot.
        if (i >= echo) {
            out[i] += 0.3 * out[i - echo] * edges(t, seconds, 0.0, 0.12);
        }
    }
    return withPeak(out, 0.35);
}

std::vector<float> flamethrowerSound(int sampleRate) {
    constexpr double seconds = 0.25;
    const auto total = static_cast<std::size_t>(seconds * sampleRate);
    std::vector<double> out(total);
    Random random(451);
    LowPass roar1(900.0, sampleRate);
    LowPass roar2(900.0, sampleRate);
    LowPass flicker(18.0, sampleRate);
    LowPass hiss(6000.0, sampleRate);
    for (std::size_t i = 0; i < total; ++i) {
        const double t = double(i) / sampleRate;
        const double noise = random.between(-1.0f, 1.0f);
        // The flame's loudness wavers a few times in its quarter second.
        const double waver = 1.0 + 6.0 * flicker(random.between(-1.0f, 1.0f));
        const double body = roar2(roar1(noise)) * 4.0;
        const double crackle = (noise - hiss(noise)) * 0.15;
        out[i] = (body * waver + crackle) * edges(t, seconds, 0.05, 0.05);
    }
    return withPeak(saturated(out, 2.0), 0.25);
}
