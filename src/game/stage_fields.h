#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The most entities one stage file may place, an island counting two (its
// shore and its vegetation), and the most of them that are ships and bosses:
// far above a real stage, which places about 60 with a few ships, and few
// enough that the game keeps its pace even when all of them lie on one spot,
// where each touches all the others in every pass. Ships count apart: they
// sail into one pile around the players and fire into it, and a ball that
// spares its own side touches the whole pile for as long as it flies.
inline constexpr int maxStageEntities = 1000;
inline constexpr int maxStageShips = 100;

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

// The fields of the lines the game and the level check both read, in the
// order a stage file gives them; a fault is left in the StageFields.
struct IslandLine {
    std::string model;
    float x = 0, z = 0, ax = 0, az = 0, bx = 0, bz = 0;
    bool persistent = false;
};
IslandLine readIslandLine(StageFields& f);

struct GateLine {
    std::uint32_t number = 0;
    std::string word;
    float x = 0, z = 0, heading = 0;
    std::uint16_t locks = 0;
    bool ramProof = false, needsKey = false;
};
GateLine readGateLine(StageFields& f);

// The leading type word and place of building, enemy, boss, pickup and
// environment lines; only a building's gives a height.
struct Placement {
    std::string word;
    float x = 0, y = 0, z = 0, heading = 0;
};
enum class WithHeight : bool { No, Yes };
Placement readPlacement(StageFields& f, WithHeight height);

// True for a line that is empty or holds only blanks.
bool isBlankLine(const std::string& line);
// A stage name must stay inside the World folder: relative, without "..".
bool isSafeStageName(const std::string& name);
