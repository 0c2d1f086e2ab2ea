#include <charconv>
#include <cmath>

#include "formats/format_fault.h"
#include "formats/x_tokens.h"

namespace {

bool isWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '+' || c == '.';
}

bool isNameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

std::string describe(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
        return std::string("character '") + c + "'";
    }
    static const char hex[] = "0123456789ABCDEF";
    return std::string("byte 0x") + hex[byte >> 4] + hex[byte & 15];
}

std::string at(std::uint32_t line) {
    return " at line " + std::to_string(line);
}

bool hasNameChar(std::string_view word) {
    for (char c : word) {
        if (isNameStart(c)) {
            return true;
        }
    }
    return false;
}

// A word is a number when all of it reads as one; exporters write integers
// where floats belong and the reader accepts either. Any other word with a
// letter in it is a name, even one that starts with a digit ("1Box").
XToken classifyWord(std::string_view word, std::uint32_t line) {
    if (isNameStart(word.front())) {
        return {XTokenKind::Name, line, 0.0, word};
    }
    std::string_view digits = word;
    if (digits.front() == '+') {
        digits.remove_prefix(1);
    }
    const char* end = digits.data() + digits.size();
    long long integer = 0;
    auto [intEnd, intError] = std::from_chars(digits.data(), end, integer);
    if (intError == std::errc() && intEnd == end) {
        return {XTokenKind::Integer, line, static_cast<double>(integer), word};
    }
    double real = 0.0;
    auto [realEnd, realError] = std::from_chars(digits.data(), end, real);
    if (realError == std::errc() && realEnd == end && std::isfinite(real)) {
        return {XTokenKind::Float, line, real, word};
    }
    if (realError != std::errc::result_out_of_range && hasNameChar(word)) {
        return {XTokenKind::Name, line, 0.0, word};
    }
    refuseFormat("bad number '" + std::string(word) + "'" + at(line));
}

// A string from its opening quote; \" and \\ stand for the quote and the
// backslash, and any other backslash is kept, since file names are written
// with single ones too.
std::size_t readString(std::string_view body, std::size_t open, std::uint32_t& line,
                       XTokenStream& stream) {
    const std::uint32_t startLine = line;
    std::string text;
    bool escaped = false;
    for (std::size_t i = open + 1; i < body.size(); ++i) {
        const char c = body[i];
        if (c == '\n') {
            ++line;
        }
        if (c == '\\' && i + 1 < body.size() && (body[i + 1] == '"' || body[i + 1] == '\\')) {
            escaped = true;
            text += body[++i];
        } else if (c == '"') {
            std::string_view view = body.substr(open + 1, i - open - 1);
            if (escaped) {
                view = stream.unescaped.emplace_back(std::move(text));
            }
            stream.tokens.push_back({XTokenKind::String, startLine, 0.0, view});
            return i + 1;
        } else {
            text += c;
        }
    }
    refuseFormat("unterminated string" + at(startLine));
}

}  // namespace

XTokenStream tokenizeXText(std::string_view body) {
    XTokenStream stream;
    stream.unit = "line";
    std::uint32_t line = 1;
    std::size_t i = 0;
    const std::size_t n = body.size();
    while (i < n) {
        const char c = body[i];
        if (c == '\n' || c == '\r') {
            // "\r\n", "\n" and a lone "\r" each end one line.
            ++line;
            i += (c == '\r' && i + 1 < n && body[i + 1] == '\n') ? 2 : 1;
        } else if (c == ' ' || c == '\t' || c == ',' || c == ';' || c == '\0') {
            ++i;
        } else if (c == '#' || (c == '/' && i + 1 < n && body[i + 1] == '/')) {
            while (i < n && body[i] != '\n' && body[i] != '\r') {
                ++i;
            }
        } else if (c == '{' || c == '}') {
            stream.tokens.push_back(
                {c == '{' ? XTokenKind::OpenBrace : XTokenKind::CloseBrace, line, 0.0, {}});
            ++i;
        } else if (c == '"') {
            i = readString(body, i, line, stream);
        } else if (c == '<') {
            const std::size_t close = body.find('>', i + 1);
            if (close == std::string_view::npos || close - i > 64) {
                refuseFormat("unterminated class id" + at(line));
            }
            stream.tokens.push_back(
                {XTokenKind::Guid, line, 0.0, body.substr(i + 1, close - i - 1)});
            i = close + 1;
        } else if (c == '(' || c == ')' || c == '[' || c == ']') {
            stream.tokens.push_back({XTokenKind::Punctuation, line, 0.0, body.substr(i, 1)});
            ++i;
        } else if (isWordChar(c)) {
            std::size_t end = i;
            while (end < n && isWordChar(body[end])) {
                ++end;
            }
            const std::string_view word = body.substr(i, end - i);
            // Template restrictions use "..." which is no number.
            if (word.find_first_not_of('.') == std::string_view::npos) {
                stream.tokens.push_back({XTokenKind::Punctuation, line, 0.0, word});
            } else {
                stream.tokens.push_back(classifyWord(word, line));
            }
            i = end;
        } else {
            refuseFormat("unexpected " + describe(c) + at(line));
        }
    }
    return stream;
}
