#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The most entities one stage file may place, an island counting two (its
// shore and its vegetation), and the most of them that are ships, bosses and
// pickups: far above a real stage, which places about 60 with a few ships and
// crates, and few enough that the game keeps its pace even when all of them
// lie on one spot, where each touches all the others in every pass. Ships,
// bosses and pickups count apart because the collision pass walks each of
// them against the whole pile of buildings, gates and islands, while those
// are never walked against each other; ships also sail into one pile around
// the players and fire into it, and a ball that spares its own side touches
// the whole pile for as long as it flies.
inline constexpr int maxStageEntities = 1000;
inline constexpr int maxStageShipsAndPickups = 100;

// The largest magnitude a number of a stage file may have. No stage needs
// more, and past it the sums and products the game makes of positions lose
// their precision or leave the floats.
inline constexpr float maxStageNumber = 1e6f;

// The blank-separated fields of one stage-file data line, read left to right.
// The first fault is kept as a message naming the field; later reads fail too.
class StageFields {
  public:
    explicit StageFields(const std::string& line);

    bool word(std::string& out, const char* what);
    // Decimal numbers within maxStageNumber only, so that no position can
    // become infinite.
    bool real(float& out, const char* what);
    bool number(std::uint32_t& out, const char* what);
    bool count(std::uint16_t& out, const char* what);
    bool flag(bool& out, const char* what);
    // Sets the fault message without consuming a field.
    void fail(const std::string& message);

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

  private:
    const std::string* take(const char* what);
    bool unsignedValue(std::uint64_t limit, std::uint64_t& out, const char* what);

    std::vector<std::string> tokens_;
    std::size_t next_ = 0;
    std::string error_;
};

// True for a line that is empty or holds only blanks.
bool isBlankLine(const std::string& line);
// A stage name must stay inside the World folder: relative, without "..".
bool isSafeStageName(const std::string& name);
