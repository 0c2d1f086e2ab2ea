#include "sound_capture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "formats/wave_bank_file.h"

namespace {

constexpr double envelopeStepSeconds = 0.005;

std::vector<std::uint8_t> readBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    std::vector<std::uint8_t> bytes(file ? static_cast<std::size_t>(file.tellg()) : 0);
    file.seekg(0);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// The RMS of the channels' mean over each whole step of the sound. A repeating
// sound's steps start at frame first and run on around its end: as many steps
// as fit in one pass.
std::vector<double> loudness(const Sound& sound, bool repeating = false, std::size_t first = 0) {
    const auto step = static_cast<std::size_t>(envelopeStepSeconds * sound.sampleRate);
    const std::size_t frames = sound.frames();
    std::vector<double> out(repeating || first >= frames ? frames / step : (frames - first) / step);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double sum = 0.0;
        for (std::size_t f = first + i * step; f < first + (i + 1) * step; ++f) {
            const float* frame = &sound.samples[(f % frames) * sound.channels];
            double mean = 0.0;
            for (int c = 0; c < sound.channels; ++c) {
                mean += frame[c];
            }
            mean /= sound.channels;
            sum += mean * mean;
        }
        out[i] = std::sqrt(sum / step);
    }
    return out;
}

// Removes the mean and scales to unit length; false for a flat stretch.
bool normalise(std::vector<double>& v) {
    double mean = 0.0;
    for (double x : v) {
        mean += x;
    }
    mean /= std::max<std::size_t>(1, v.size());
    double norm = 0.0;
    for (double& x : v) {
        x -= mean;
        norm += x * x;
    }
    norm = std::sqrt(norm);
    if (norm < 1e-9) {
        return false;
    }
    for (double& x : v) {
        x /= norm;
    }
    return true;
}

// The best correlation of a normalised shape with any stretch of a reference
// of length steps, given twice over.
double bestCorrelation(const std::vector<double>& shape, const std::vector<double>& reference,
                       std::size_t length) {
    const std::size_t n = shape.size();
    if (length < n) {
        return 0.0;
    }
    // The shape has no mean, so the reference's mean drops out of each product; its
    // spread over each window comes from running sums.
    double sum = 0.0;
    double squares = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        sum += reference[i];
        squares += reference[i] * reference[i];
    }
    double best = -1.0;
    for (std::size_t offset = 0; offset < length; ++offset) {
        const double spread = squares - sum * sum / n;
        if (spread > 1e-12) {
            double dot = 0.0;
            for (std::size_t i = 0; i < n; ++i) {
                dot += shape[i] * reference[offset + i];
            }
            best = std::max(best, dot / std::sqrt(spread));
        }
        sum += reference[offset + n] - reference[offset];
        squares +=
            reference[offset + n] * reference[offset + n] - reference[offset] * reference[offset];
    }
    return best;
}

}  // namespace

Sound Sound::span(double fromSeconds, double length) const {
    Sound out{channels, sampleRate, {}};
    const std::size_t first =
        std::min(frames(), static_cast<std::size_t>(std::max(0.0, fromSeconds) * sampleRate));
    const std::size_t last =
        std::min(frames(), first + static_cast<std::size_t>(std::max(0.0, length) * sampleRate));
    out.samples.assign(samples.begin() + first * channels, samples.begin() + last * channels);
    return out;
}

bool readCapture(const std::string& path, int channels, int sampleRate, Sound& out,
                 std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot open the capture";
        return false;
    }
    const std::vector<std::uint8_t> bytes = readBytes(path);
    out = {channels, sampleRate, std::vector<float>(bytes.size() / sizeof(float))};
    std::memcpy(out.samples.data(), bytes.data(), out.samples.size() * sizeof(float));
    out.samples.resize(out.frames() * channels);
    return true;
}

bool readBankWave(const std::string& bankPath, const std::string& waveName, Sound& out,
                  std::string& error) {
    const std::vector<std::uint8_t> bytes = readBytes(bankPath);
    WaveBankFile bank;
    if (!readWaveBankFile(bytes.data(), bytes.size(), bank, error)) {
        error = bankPath + ": " + error;
        return false;
    }
    for (const WaveBankEntry& entry : bank.entries) {
        if (entry.name != waveName) {
            continue;
        }
        if (entry.encoding != WaveEncoding::pcm) {
            error =
                bankPath + ": wave '" + waveName + "' is MS-ADPCM; the sound check reads PCM only";
            return false;
        }
        out = {entry.channels, entry.sampleRate, {}};
        const std::uint8_t* data = bytes.data() + entry.dataOffset;
        const std::size_t count = std::size_t(entry.frames) * entry.channels;
        for (std::size_t i = 0; i < count; ++i) {
            if (entry.bitsPerSample == 16) {
                const auto value = static_cast<std::int16_t>(data[2 * i] | data[2 * i + 1] << 8);
                out.samples.push_back(value / 32768.0f);
            } else {
                out.samples.push_back((data[i] - 128) / 128.0f);
            }
        }
        return true;
    }
    error = bankPath + ": has no wave '" + waveName + "'";
    return false;
}

float peakOf(const Sound& sound) {
    float peak = 0.0f;
    for (float s : sound.samples) {
        peak = std::max(peak, std::fabs(s));
    }
    return peak;
}

float rmsOf(const Sound& sound) {
    double sum = 0.0;
    for (float s : sound.samples) {
        sum += double(s) * s;
    }
    return static_cast<float>(std::sqrt(sum / std::max<std::size_t>(1, sound.samples.size())));
}

double firstSoundAt(const Sound& sound, float threshold) {
    for (std::size_t i = 0; i < sound.samples.size(); ++i) {
        if (std::fabs(sound.samples[i]) > threshold) {
            return double(i / sound.channels) / sound.sampleRate;
        }
    }
    return -1.0;
}

LoudnessShape::LoudnessShape(const Sound& wave) {
    const auto step = static_cast<std::size_t>(envelopeStepSeconds * wave.sampleRate);
    for (std::size_t phase = 0; phase < step; phase += step / 4) {
        std::vector<double> steps = loudness(wave, true, phase);
        steps_ = steps.size();
        steps.insert(steps.end(), steps.begin(), steps.end());
        shifted_.push_back(std::move(steps));
    }
}

double LoudnessShape::likeness(const Sound& stretch) const {
    std::vector<double> shape = loudness(stretch);
    // A stretch longer than the wave is matched by its first pass's worth.
    shape.resize(std::min(shape.size(), steps_));
    if (shape.empty() || !normalise(shape)) {
        return 0.0;
    }
    double best = -1.0;
    for (const std::vector<double>& reference : shifted_) {
        best = std::max(best, bestCorrelation(shape, reference, steps_));
    }
    return best;
}

float largestStep(const Sound& sound) {
    float largest = 0.0f;
    for (std::size_t i = std::size_t(sound.channels); i < sound.samples.size(); ++i) {
        largest =
            std::max(largest, std::fabs(sound.samples[i] - sound.samples[i - sound.channels]));
    }
    return largest;
}
