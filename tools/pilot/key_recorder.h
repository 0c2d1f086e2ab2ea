#pragma once

#include <set>
#include <string>
#include <vector>

// Holds keys on the scripted platform for the pilot and writes each press and
// release down as a line of an input script.
class KeyRecorder {
  public:
    // From now on exactly these keys are held; the lines carry this time.
    void hold(const std::vector<int>& keys, double seconds);
    void line(const std::string& text) { text_ += text + "\n"; }
    const std::string& text() const { return text_; }

  private:
    void write(double seconds, int key, bool down);

    std::set<int> held_;
    std::string text_;
};
