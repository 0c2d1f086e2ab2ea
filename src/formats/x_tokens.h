#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The text and binary encodings both become this one token stream, so the
// grammar is parsed once. List separators carry no meaning for the reader and
// are dropped, which is what makes their exporter-to-exporter variations harmless.
enum class XTokenKind : std::uint8_t {
    Name,  // identifiers and keywords ("template", "DWORD", ...)
    String,
    Integer,
    Float,
    Guid,
    OpenBrace,
    CloseBrace,
    Punctuation,  // ( ) [ ] < > . inside template declarations
};

struct XToken {
    XTokenKind kind;
    // Where the token starts, for error messages: a line for text, a byte for binary.
    std::uint32_t where;
    double number = 0.0;
    // Points into the decoded file, at a static keyword or at the stream's own
    // copy of a string that had escapes.
    std::string_view text;
};

struct XTokenStream {
    std::vector<XToken> tokens;
    // Strings with their escapes resolved; a deque keeps each in place.
    std::deque<std::string> unescaped;
    // "line" or "byte", naming what XToken::where counts.
    const char* unit = "line";
};

// The most a file may hold, as read or once inflated: far beyond any model,
// and it keeps the tokens of a hostile file within reason.
inline constexpr std::size_t maxXBodySize = 32u << 20;

// The bytes after the 16-byte header. Both refuse with FormatFault.
XTokenStream tokenizeXText(std::string_view body);
XTokenStream tokenizeXBinary(std::span<const std::uint8_t> body, bool doubleFloats,
                             std::size_t headerSize);
