#include <cmath>
#include <cstring>

#include "formats/format_fault.h"
#include "formats/x_tokens.h"

namespace {

enum BinaryToken : std::uint16_t {
    NameToken = 1,
    StringToken = 2,
    IntegerToken = 3,
    GuidToken = 5,
    IntegerListToken = 6,
    FloatListToken = 7,
    OpenBraceToken = 10,
    CloseBraceToken = 11,
    CommaToken = 19,
    SemicolonToken = 20,
    TemplateToken = 31,
};

// Stand-alone tokens other than braces and separators, spelled as the text
// encoding would, so template declarations read the same in both.
std::string_view keyword(std::uint16_t token) {
    switch (token) {
        case 12:
            return "(";
        case 13:
            return ")";
        case 14:
            return "[";
        case 15:
            return "]";
        case 16:
            return "<";
        case 17:
            return ">";
        case 18:
            return ".";
        case TemplateToken:
            return "template";
        case 40:
            return "WORD";
        case 41:
            return "DWORD";
        case 42:
            return "FLOAT";
        case 43:
            return "DOUBLE";
        case 44:
            return "CHAR";
        case 45:
            return "UCHAR";
        case 46:
            return "SWORD";
        case 47:
            return "SDWORD";
        case 48:
            return "VOID";
        case 49:
            return "LPSTR";
        case 50:
            return "UNICODE";
        case 51:
            return "CSTRING";
        case 52:
            return "ARRAY";
        default:
            return {};
    }
}

class BinaryReader {
  public:
    BinaryReader(std::span<const std::uint8_t> body, std::size_t base) : body_(body), base_(base) {}

    bool atEnd() const { return pos_ >= body_.size(); }
    std::uint32_t where() const { return static_cast<std::uint32_t>(base_ + pos_); }

    std::uint16_t u16() {
        need(2);
        const std::uint16_t v = static_cast<std::uint16_t>(body_[pos_] | (body_[pos_ + 1] << 8));
        pos_ += 2;
        return v;
    }
    std::uint32_t u32() {
        need(4);
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i) {
            v = (v << 8) | body_[pos_ + i];
        }
        pos_ += 4;
        return v;
    }
    double real(bool isDouble) {
        if (isDouble) {
            need(8);
            std::uint64_t bits = 0;
            for (int i = 7; i >= 0; --i) {
                bits = (bits << 8) | body_[pos_ + i];
            }
            pos_ += 8;
            double v;
            std::memcpy(&v, &bits, sizeof v);
            return v;
        }
        const std::uint32_t bits = u32();
        float v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    std::string_view bytes(std::size_t count) {
        need(count);
        const std::string_view view(reinterpret_cast<const char*>(body_.data() + pos_), count);
        pos_ += count;
        return view;
    }
    // A list count is checked against what is left before anything is built from it.
    std::uint32_t count(std::size_t itemSize) {
        const std::uint32_t n = u32();
        need(static_cast<std::size_t>(n) * itemSize);
        return n;
    }

  private:
    void need(std::size_t n) const {
        if (n > body_.size() - pos_) {
            refuseFormat("file ends inside a token at byte " + std::to_string(base_ + pos_));
        }
    }

    std::span<const std::uint8_t> body_;
    std::size_t base_;
    std::size_t pos_ = 0;
};

}  // namespace

XTokenStream tokenizeXBinary(std::span<const std::uint8_t> body, bool doubleFloats,
                             std::size_t headerSize) {
    XTokenStream stream;
    stream.unit = "byte";
    BinaryReader in(body, headerSize);
    while (!in.atEnd()) {
        const std::uint32_t where = in.where();
        const std::uint16_t token = in.u16();
        switch (token) {
            case NameToken:
                stream.tokens.push_back({XTokenKind::Name, where, 0.0, in.bytes(in.count(1))});
                break;
            case StringToken: {
                const std::string_view text = in.bytes(in.count(1));
                const std::uint32_t terminator = in.u32();
                if (terminator != CommaToken && terminator != SemicolonToken) {
                    refuseFormat("string without separator at byte " + std::to_string(where));
                }
                stream.tokens.push_back({XTokenKind::String, where, 0.0, text});
                break;
            }
            case IntegerToken:
                stream.tokens.push_back({XTokenKind::Integer, where, double(in.u32()), {}});
                break;
            case GuidToken:
                stream.tokens.push_back({XTokenKind::Guid, where, 0.0, in.bytes(16)});
                break;
            case IntegerListToken: {
                const std::uint32_t n = in.count(4);
                for (std::uint32_t i = 0; i < n; ++i) {
                    stream.tokens.push_back({XTokenKind::Integer, where, double(in.u32()), {}});
                }
                break;
            }
            case FloatListToken: {
                const std::uint32_t n = in.count(doubleFloats ? 8 : 4);
                for (std::uint32_t i = 0; i < n; ++i) {
                    const double v = in.real(doubleFloats);
                    if (!std::isfinite(v)) {
                        refuseFormat("non-finite float at byte " + std::to_string(where));
                    }
                    stream.tokens.push_back({XTokenKind::Float, where, v, {}});
                }
                break;
            }
            case OpenBraceToken:
            case CloseBraceToken:
                stream.tokens.push_back(
                    {token == OpenBraceToken ? XTokenKind::OpenBrace : XTokenKind::CloseBrace,
                     where,
                     0.0,
                     {}});
                break;
            case CommaToken:
            case SemicolonToken:
                break;
            default: {
                const std::string_view word = keyword(token);
                if (word.empty()) {
                    refuseFormat("unknown token " + std::to_string(token) + " at byte " +
                                 std::to_string(where));
                }
                const bool punctuation = token < TemplateToken;
                stream.tokens.push_back(
                    {punctuation ? XTokenKind::Punctuation : XTokenKind::Name, where, 0.0, word});
                break;
            }
        }
    }
    return stream;
}
