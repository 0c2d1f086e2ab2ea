#pragma once

// A small repeatable generator, so every build makes the same data.
class Random {
  public:
    explicit Random(unsigned seed) : state_(seed) {}

    // 0 to 65535.
    unsigned next() {
        state_ = state_ * 1664525u + 1013904223u;
        return (state_ >> 8) & 0xFFFF;
    }
    float between(float low, float high) { return low + (high - low) * (next() / 65535.0f); }

  private:
    unsigned state_;
};
