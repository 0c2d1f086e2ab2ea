#pragma once

#include <string>

#include "json_reader.h"

// A game folder of the test's own under the system's temporary folder, removed
// again when the test is done. Models, textures, sound and video are absent:
// the game's logic does not need them.
class GameFolder {
  public:
    GameFolder();
    ~GameFolder();
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }
    // Creates the file and its folders.
    void write(const std::string& relative, const std::string& text) const;
    std::string read(const std::string& relative) const;
    bool exists(const std::string& relative) const;
    // Parses a dump the runner wrote; a missing or malformed one fails the test.
    JsonValue dump(const std::string& relative) const;

  private:
    std::string path_;
};
