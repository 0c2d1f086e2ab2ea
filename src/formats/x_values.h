#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "formats/format_fault.h"
#include "formats/x_syntax.h"

// Internal: reads an object's values in template order and names the object
// in every error.
class XValues {
  public:
    XValues(const XObject& object, const char* unit) : object_(object), unit_(unit) {}

    [[noreturn]] void fail(const std::string& what) const {
        std::string where = std::string(object_.type);
        if (!object_.name.empty()) {
            where += " '" + std::string(object_.name) + "'";
        }
        refuseFormat(where + " at " + unit_ + " " + std::to_string(object_.where) + ": " + what);
    }

    std::uint32_t whole(const char* what) {
        const XToken& t = take(what);
        if (t.kind != XTokenKind::Integer || t.number < 0 || t.number > 4294967295.0) {
            fail(std::string(what) + " is not a whole number");
        }
        return static_cast<std::uint32_t>(t.number);
    }
    // A count of items that take at least `valuesEach` values: one larger than
    // what is left cannot be right, and is refused before anything is built.
    std::uint32_t count(const char* what, std::size_t valuesEach) {
        const std::uint32_t n = whole(what);
        if (static_cast<std::uint64_t>(n) * valuesEach > left()) {
            fail(std::string(what) + " " + std::to_string(n) + " exceeds the data that follows");
        }
        return n;
    }
    float real(const char* what) {
        const XToken& t = take(what);
        if (t.kind == XTokenKind::String) {
            fail(std::string(what) + " is not a number");
        }
        if (std::fabs(t.number) > std::numeric_limits<float>::max()) {
            fail(std::string(what) + " is out of a float's range");
        }
        return static_cast<float>(t.number);
    }
    template <std::size_t N>
    std::array<float, N> reals(const char* what) {
        std::array<float, N> out;
        for (float& v : out) {
            v = real(what);
        }
        return out;
    }
    std::string text(const char* what) {
        const XToken& t = take(what);
        if (t.kind != XTokenKind::String) {
            fail(std::string(what) + " is not a string");
        }
        return std::string(t.text);
    }
    void end() const {
        if (left() != 0) {
            fail(std::to_string(left()) + " values more than its counts allow");
        }
    }
    std::size_t left() const { return object_.values.size() - next_; }

  private:
    const XToken& take(const char* what) {
        if (next_ >= object_.values.size()) {
            fail("data ends before " + std::string(what));
        }
        return object_.values[next_++];
    }

    const XObject& object_;
    const char* unit_;
    std::size_t next_ = 0;
};
