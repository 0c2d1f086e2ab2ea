#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "formats/format_fault.h"

// Internal to the bank readers: little-endian reads inside a file's bytes. Any
// read or seek outside them, and any fault the readers find, refuses the file.
class BankCursor {
  public:
    BankCursor(const std::uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(size) {}

    std::size_t position() const { return position_; }
    std::size_t size() const { return size_; }

    // what names the part being read, for the reason: "ends inside <what>".
    void seek(std::uint64_t offset, const char* what) {
        if (offset > size_) {
            refuseFormat(std::string(what) + " starts past the end of the file");
        }
        position_ = static_cast<std::size_t>(offset);
    }
    void skip(std::uint64_t count, const char* what) {
        need(count, what);
        position_ += static_cast<std::size_t>(count);
    }
    std::uint8_t u8(const char* what) {
        need(1, what);
        return bytes_[position_++];
    }
    std::uint16_t u16(const char* what) {
        need(2, what);
        const auto value =
            static_cast<std::uint16_t>(bytes_[position_] | bytes_[position_ + 1] << 8);
        position_ += 2;
        return value;
    }
    std::uint32_t u32(const char* what) {
        const std::uint32_t low = u16(what);
        return low | static_cast<std::uint32_t>(u16(what)) << 16;
    }
    // The engine reads some tables where the one before ends and only asserts
    // that the header agrees; a file where it does not is refused.
    void expectAt(std::uint64_t offset, const std::string& table) const {
        if (position_ != offset) {
            refuseFormat("the header puts " + table + " at " + std::to_string(offset) +
                         ", not at " + std::to_string(position_) + " where it follows");
        }
    }
    // Bytes after the last table, which the engine never reads, are refused.
    void expectEnd() const {
        if (position_ != size_) {
            refuseFormat("has " + std::to_string(size_ - position_) +
                         " bytes after its last table");
        }
    }
    // A text in a field of fixed size, up to its first zero byte or the whole field.
    std::string field(std::size_t size, const char* what) {
        need(size, what);
        const char* start = reinterpret_cast<const char*>(bytes_ + position_);
        std::size_t length = 0;
        while (length < size && start[length] != '\0') {
            ++length;
        }
        position_ += size;
        return std::string(start, length);
    }
    // The same for a text the engine reads up to its zero byte: it must end in the field.
    std::string terminatedField(std::size_t size, const char* what) {
        std::string text = field(size, what);
        if (text.size() == size) {
            refuseFormat(std::string(what) + " does not end inside its field");
        }
        return text;
    }
    // A text that ends at its first zero byte, which must come before the end of the file.
    std::string text(const char* what) {
        const char* start = reinterpret_cast<const char*>(bytes_ + position_);
        std::size_t length = 0;
        while (position_ + length < size_ && start[length] != '\0') {
            ++length;
        }
        if (position_ + length == size_) {
            refuseFormat(std::string(what) + " runs to the end of the file");
        }
        position_ += length + 1;
        return std::string(start, length);
    }

  private:
    void need(std::uint64_t count, const char* what) const {
        if (count > size_ - position_) {
            refuseFormat(std::string("ends inside ") + what);
        }
    }

    const std::uint8_t* bytes_;
    std::size_t size_;
    std::size_t position_ = 0;
};

// The start the engine's sound banks and global settings share: the
// signature, a content version of 43 to 46, the version of the tool that wrote
// the file, a checksum and the time of the last change, then the platform.
// Returns the content version.
inline std::uint16_t readContentStart(BankCursor& cursor, const char (&signature)[5],
                                      const std::string& kind, std::uint16_t toolVersion,
                                      std::initializer_list<std::uint8_t> platforms) {
    constexpr std::uint16_t oldestVersion = 43;
    constexpr std::uint16_t newestVersion = 46;
    std::uint32_t little = 0;
    std::uint32_t big = 0;
    for (int i = 0; i < 4; ++i) {
        little |= std::uint32_t(std::uint8_t(signature[i])) << (8 * i);
        big |= std::uint32_t(std::uint8_t(signature[i])) << (8 * (3 - i));
    }
    const std::uint32_t read = cursor.u32("the header");
    if (read == big) {
        refuseFormat("is a big-endian " + kind);
    }
    if (read != little) {
        refuseFormat("is not a " + kind);
    }
    const std::uint16_t version = cursor.u16("the header");
    if (version < oldestVersion || version > newestVersion) {
        refuseFormat("has content version " + std::to_string(version) + ", not " +
                     std::to_string(oldestVersion) + " to " + std::to_string(newestVersion));
    }
    if (const std::uint16_t tool = cursor.u16("the header"); tool != toolVersion) {
        refuseFormat("has tool version " + std::to_string(tool) + ", not " +
                     std::to_string(toolVersion));
    }
    cursor.skip(2 + 8, "the header");  // checksum, time of the last change
    if (const std::uint8_t platform = cursor.u8("the header");
        std::find(platforms.begin(), platforms.end(), platform) == platforms.end()) {
        refuseFormat("is for platform " + std::to_string(platform));
    }
    return version;
}

// Reads a whole file into out with read(cursor, out); false, with out left
// empty and the reason in error, when it refuses the file.
template <typename File, typename Read>
bool readWholeFile(const std::uint8_t* bytes, std::size_t size, File& out, std::string& error,
                   Read read) {
    BankCursor cursor(bytes, size);
    out = {};
    if (!refusalOf([&] { read(cursor, out); }, error)) {
        out = {};
        return false;
    }
    return true;
}
