#pragma once

#include <cstdint>
#include <functional>
#include <map>

// One reader's view of key presses: which keys went down since the reader
// last took them, from the platform's counts of presses, so a key pressed and
// released between two looks still counts once.
class KeyPresses {
  public:
    using PressCount = std::function<std::uint32_t(int virtualKey)>;

    explicit KeyPresses(PressCount count);

    // Whether the key went down since it was last taken, and takes that.
    // A key's first look only marks where its count stands.
    bool take(int virtualKey);
    // The same without taking.
    bool waiting(int virtualKey) const;
    // Every press so far counts as taken: what happened before a reader's new
    // start is not its business.
    void takeAll();

  private:
    PressCount count_;
    std::map<int, std::uint32_t> taken_;
};
