#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Enough JSON to read the runner's dumps back. Looking up a missing member or
// index throws std::out_of_range naming it, which fails the test with that name.
class JsonValue {
  public:
    enum class Kind { Null, Bool, Number, String, Array, Object };

    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0.0;
    std::string text;
    std::vector<JsonValue> items;
    std::vector<std::pair<std::string, JsonValue>> members;

    bool has(const std::string& key) const;
    const JsonValue& operator[](const std::string& key) const;
    const JsonValue& operator[](std::size_t index) const;
    std::size_t size() const { return kind == Kind::Object ? members.size() : items.size(); }
    bool isNull() const { return kind == Kind::Null; }
};

// False with a reason (and the byte offset) for text that is not one JSON value.
bool parseJson(std::string_view text, JsonValue& out, std::string& error);
