#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The blank-separated fields of one stage-file data line, read left to right.
// The first fault is kept as a message naming the field; later reads fail too.
class StageFields {
  public:
    explicit StageFields(const std::string& line);

    bool word(std::string& out, const char* what);
    // Finite decimal numbers only, so no position can become infinite.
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
