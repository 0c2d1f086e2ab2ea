#include "util/engine_string.h"

#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

char* allocate(int capacity) {
    return static_cast<char*>(std::malloc(capacity));
}

}  // namespace

EngineString::EngineString() : data_(allocate(1)), length_(0), capacity_(1) {
    data_[0] = 0;
}

EngineString::EngineString(int capacity)
    : data_(nullptr), length_(0), capacity_((capacity < 0 ? 0 : capacity) + 1) {
    data_ = allocate(capacity_);
}

EngineString::EngineString(const char* text) : EngineString(text, int(std::strlen(text))) {}

EngineString::EngineString(const char* bytes, int count)
    : data_(nullptr), length_(count < 0 ? 0 : count), capacity_(length_ + 1) {
    data_ = allocate(capacity_);
    if (length_ > 0) {
        std::memcpy(data_, bytes, length_);
    }
}

EngineString::EngineString(const EngineString& other) : EngineString(other.data_, other.length_) {}

EngineString& EngineString::operator=(const EngineString& other) {
    assign(other);
    return *this;
}

EngineString::~EngineString() {
    std::free(data_);
}

void EngineString::assign(const EngineString& other) {
    if (capacity_ < other.length_ + 1) {
        // Not kept: the other's characters replace them all. other cannot be
        // this string, whose capacity always fits its own length.
        std::free(data_);
        capacity_ = other.length_ + 255;
        data_ = allocate(capacity_);
    }
    if (other.length_ > 0) {
        std::memmove(data_, other.data_, other.length_);
    }
    length_ = other.length_;
}

void EngineString::grow(int needed) {
    if (capacity_ >= needed + 1) {
        return;
    }
    const int capacity = needed + 255;
    char* replacement = allocate(capacity);
    std::memcpy(replacement, data_, length_);
    std::free(data_);
    data_ = replacement;
    capacity_ = capacity;
}

EngineString& EngineString::append(const EngineString& other) {
    // Copy the other's characters out first: other may be this string.
    const EngineString source(other.data_, other.length_);
    grow(length_ + source.length_);
    std::memcpy(data_ + length_, source.data_, source.length_);
    length_ += source.length_;
    return *this;
}

EngineString& EngineString::append(const char* text) {
    return append(EngineString(text, int(std::strlen(text))));
}

EngineString& EngineString::append(char c) {
    if (capacity_ < length_ + 2) {
        const int capacity = length_ + 256;
        char* replacement = allocate(capacity);
        std::memcpy(replacement, data_, length_);
        std::free(data_);
        data_ = replacement;
        capacity_ = capacity;
    }
    data_[length_++] = c;
    return *this;
}

EngineString& EngineString::operator<<(int value) {
    std::ostringstream text;
    text << value;
    return append(text.str().c_str());
}

EngineString EngineString::mid(int start, int count) const {
    if (start < 0 || count < 0 || std::int64_t(start) + count > length_) {
        return EngineString("Error");
    }
    return EngineString(data_ + start, count);
}

const char* EngineString::c_str() const {
    data_[length_] = 0;
    return data_;
}

bool EngineString::operator==(const EngineString& other) const {
    return length_ == other.length_ && std::memcmp(data_, other.data_, length_) == 0;
}

bool EngineString::operator==(const char* text) const {
    return *this == EngineString(text, int(std::strlen(text)));
}

EngineString EngineString::toLower() const {
    EngineString copy(*this);
    for (int i = 0; i < copy.length_; ++i) {
        copy.data_[i] = char(std::tolower(static_cast<unsigned char>(copy.data_[i])));
    }
    return copy;
}

EngineString EngineString::toUpper() const {
    EngineString copy(*this);
    for (int i = 0; i < copy.length_; ++i) {
        copy.data_[i] = char(std::toupper(static_cast<unsigned char>(copy.data_[i])));
    }
    return copy;
}

EngineString EngineString::word(int index) const {
    int i = 0;
    for (int current = 0; i < length_; ++current) {
        while (i < length_ && data_[i] == ' ') {
            ++i;
        }
        const int start = i;
        while (i < length_ && data_[i] != ' ') {
            ++i;
        }
        if (i > start && current == index) {
            return EngineString(data_ + start, i - start);
        }
    }
    return EngineString();
}

int EngineString::toInt() const {
    int i = 0;
    const bool negative = length_ > 0 && data_[0] == '-';
    if (negative) {
        i = 1;
    }
    std::int64_t value = 0;
    for (; i < length_ && std::isdigit(static_cast<unsigned char>(data_[i])); ++i) {
        value = value * 10 + (data_[i] - '0');
        if (value > std::int64_t(INT_MAX) + 1) {
            value = std::int64_t(INT_MAX) + 1;
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > INT_MAX) {
        value = INT_MAX;
    }
    return int(value);
}

EngineString operator+(const EngineString& a, const EngineString& b) {
    EngineString sum(a.length_ + b.length_);
    std::memcpy(sum.data_, a.data_, a.length_);
    std::memcpy(sum.data_ + a.length_, b.data_, b.length_);
    sum.length_ = a.length_ + b.length_;
    return sum;
}
