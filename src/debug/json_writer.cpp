#include "debug/json_writer.h"

#include <charconv>
#include <cmath>
#include <cstdio>

void JsonWriter::newline() {
    out_ += '\n';
    out_.append(levels_.size() * 2, ' ');
}

void JsonWriter::beforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (levels_.empty()) {
        return;
    }
    Level& level = levels_.back();
    if (!level.empty) {
        out_ += level.inlineLevel ? ", " : ",";
    }
    level.empty = false;
    if (!level.inlineLevel) {
        newline();
    }
}

void JsonWriter::key(const std::string& name) {
    beforeValue();
    writeString(name);
    out_ += ": ";
    afterKey_ = true;
}

// Inside an inline array everything stays on its line.
void JsonWriter::open(char opener, char closer, bool inlineLevel) {
    beforeValue();
    out_ += opener;
    const bool insideInline = !levels_.empty() && levels_.back().inlineLevel;
    levels_.push_back({closer, inlineLevel || insideInline, true});
}

void JsonWriter::close() {
    const Level level = levels_.back();
    levels_.pop_back();
    if (!level.empty && !level.inlineLevel) {
        newline();
    }
    out_ += level.closer;
    if (levels_.empty()) {
        out_ += '\n';
    }
}

void JsonWriter::beginObject() {
    open('{', '}', false);
}

void JsonWriter::endObject() {
    close();
}

void JsonWriter::beginArray(bool inlineArray) {
    open('[', ']', inlineArray);
}

void JsonWriter::endArray() {
    close();
}

// JSON has no infinities or not-a-number; they become null.
template <class Number>
void JsonWriter::writeFloat(Number number) {
    if (!std::isfinite(number)) {
        null();
        return;
    }
    beforeValue();
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    out_.append(buffer, result.ptr);
}

void JsonWriter::value(double number) {
    writeFloat(number);
}

void JsonWriter::value(float number) {
    writeFloat(number);
}

void JsonWriter::value(std::int64_t number) {
    beforeValue();
    out_ += std::to_string(number);
}

void JsonWriter::value(bool flag) {
    beforeValue();
    out_ += flag ? "true" : "false";
}

void JsonWriter::null() {
    beforeValue();
    out_ += "null";
}

void JsonWriter::value(const std::string& text) {
    beforeValue();
    writeString(text);
}

void JsonWriter::writeString(const std::string& text) {
    out_ += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out_ += "\\\"";
                break;
            case '\\':
                out_ += "\\\\";
                break;
            case '\n':
                out_ += "\\n";
                break;
            case '\t':
                out_ += "\\t";
                break;
            case '\r':
                out_ += "\\r";
                break;
            default:
                if (byte < 0x20) {
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\u%04x", byte);
                    out_ += escape;
                } else {
                    out_ += c;
                }
        }
    }
    out_ += '"';
}
