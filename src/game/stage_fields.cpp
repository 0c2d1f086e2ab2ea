#include "game/stage_fields.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "platform/files/file_names.h"

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

StageFields::StageFields(const std::string& line) {
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i])) {
            ++i;
        }
        const std::size_t start = i;
        while (i < line.size() && !isBlank(line[i])) {
            ++i;
        }
        if (i > start) {
            tokens_.push_back(line.substr(start, i - start));
        }
    }
}

void StageFields::fail(const std::string& message) {
    if (error_.empty()) {
        error_ = message;
    }
}

const std::string* StageFields::take(const char* what) {
    if (!ok()) {
        return nullptr;
    }
    if (next_ >= tokens_.size()) {
        fail(std::string("missing field ") + what);
        return nullptr;
    }
    return &tokens_[next_++];
}

bool StageFields::word(std::string& out, const char* what) {
    const std::string* token = take(what);
    if (token == nullptr) {
        return false;
    }
    out = *token;
    return true;
}

bool StageFields::real(float& out, const char* what) {
    const std::string* token = take(what);
    if (token == nullptr) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    float value = std::strtof(token->c_str(), &end);
    if (end == token->c_str() || *end != '\0' || std::isnan(value)) {
        fail(std::string("field ") + what + " is not a number: \"" + *token + "\"");
        return false;
    }
    // Too small for a float is nothing at all.
    if (errno == ERANGE && std::fabs(value) < 1.0f) {
        value = 0.0f;
    } else if (errno == ERANGE || !(std::fabs(value) <= maxStageNumber)) {
        fail(std::string("field ") + what + " is out of range: \"" + *token +
             "\", beyond what a stage may hold (" + std::to_string(int(maxStageNumber)) + ")");
        return false;
    }
    out = value;
    return true;
}

bool StageFields::unsignedValue(std::uint64_t limit, std::uint64_t& out, const char* what) {
    const std::string* token = take(what);
    if (token == nullptr) {
        return false;
    }
    std::uint64_t value = 0;
    bool valid = !token->empty() && token->size() <= 20;
    for (char c : *token) {
        if (c < '0' || c > '9') {
            valid = false;
            break;
        }
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > limit) {
            valid = false;
            break;
        }
    }
    if (!valid) {
        fail(std::string("field ") + what + " is not a whole number up to " +
             std::to_string(limit) + ": \"" + *token + "\"");
        return false;
    }
    out = value;
    return true;
}

bool StageFields::number(std::uint32_t& out, const char* what) {
    std::uint64_t value = 0;
    if (!unsignedValue(UINT32_MAX, value, what)) {
        return false;
    }
    out = static_cast<std::uint32_t>(value);
    return true;
}

bool StageFields::count(std::uint16_t& out, const char* what) {
    std::uint64_t value = 0;
    if (!unsignedValue(UINT16_MAX, value, what)) {
        return false;
    }
    out = static_cast<std::uint16_t>(value);
    return true;
}

bool StageFields::flag(bool& out, const char* what) {
    std::uint64_t value = 0;
    if (!unsignedValue(1, value, what)) {
        return false;
    }
    out = value == 1;
    return true;
}

bool isBlankLine(const std::string& line) {
    for (char c : line) {
        if (!isBlank(c)) {
            return false;
        }
    }
    return true;
}

bool isSafeStageName(const std::string& name) {
    return !name.empty() && isInsideGameFolder(name);
}
