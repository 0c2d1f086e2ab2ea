#pragma once

// Builds the other encodings of a text fixture, independently of the reader:
// the binary one token by token, the compressed ones block by block with zlib.

#include <zlib.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace xtest {

using Bytes = std::vector<std::uint8_t>;

inline Bytes bytesOf(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

inline Bytes textFile(std::string_view body) {
    return bytesOf(std::string("xof 0303txt 0032") + std::string(body));
}

class BinaryWriter {
  public:
    explicit BinaryWriter(bool doubles) : doubles_(doubles) {}

    void u16(std::uint16_t v) {
        out_.push_back(v & 0xFF);
        out_.push_back(v >> 8);
    }
    void u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out_.push_back((v >> (8 * i)) & 0xFF);
        }
    }
    void name(std::string_view s) {
        flush();
        u16(1);
        u32(static_cast<std::uint32_t>(s.size()));
        out_.insert(out_.end(), s.begin(), s.end());
    }
    void string(std::string_view s) {
        flush();
        u16(2);
        u32(static_cast<std::uint32_t>(s.size()));
        out_.insert(out_.end(), s.begin(), s.end());
        u32(20);
    }
    void guid() {
        flush();
        u16(5);
        out_.insert(out_.end(), 16, 0xAB);
    }
    void token(std::uint16_t t) {
        flush();
        u16(t);
    }
    // Consecutive numbers of one kind share a list, as writers do.
    void integer(std::uint32_t v) {
        if (!floats_.empty()) {
            flush();
        }
        ints_.push_back(v);
    }
    void real(double v) {
        if (!ints_.empty()) {
            flush();
        }
        floats_.push_back(v);
    }
    Bytes finish() {
        flush();
        return out_;
    }

  private:
    void flush() {
        if (!ints_.empty()) {
            u16(6);
            u32(static_cast<std::uint32_t>(ints_.size()));
            for (std::uint32_t v : ints_) {
                u32(v);
            }
            ints_.clear();
        }
        if (!floats_.empty()) {
            u16(7);
            u32(static_cast<std::uint32_t>(floats_.size()));
            for (double v : floats_) {
                if (doubles_) {
                    std::uint64_t bits;
                    std::memcpy(&bits, &v, 8);
                    u32(static_cast<std::uint32_t>(bits));
                    u32(static_cast<std::uint32_t>(bits >> 32));
                } else {
                    const float f = static_cast<float>(v);
                    std::uint32_t bits;
                    std::memcpy(&bits, &f, 4);
                    u32(bits);
                }
            }
            floats_.clear();
        }
    }

    bool doubles_;
    Bytes out_;
    std::vector<std::uint32_t> ints_;
    std::vector<double> floats_;
};

inline std::uint16_t keywordToken(std::string_view w) {
    static const std::pair<std::string_view, std::uint16_t> table[] = {
        {"template", 31}, {"WORD", 40},  {"DWORD", 41},   {"FLOAT", 42},   {"DOUBLE", 43},
        {"CHAR", 44},     {"UCHAR", 45}, {"SWORD", 46},   {"SDWORD", 47},  {"VOID", 48},
        {"STRING", 49},   {"LPSTR", 49}, {"UNICODE", 50}, {"CSTRING", 51}, {"array", 52}};
    for (const auto& [word, token] : table) {
        if (w == word) {
            return token;
        }
    }
    return 0;
}

// The binary body of a text body; handles what the fixtures use.
inline Bytes binaryBody(std::string_view text, bool doubles = false) {
    BinaryWriter w(doubles);
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (std::isspace(static_cast<unsigned char>(c)) || c == ',' || c == ';') {
            ++i;
        } else if (c == '#' || (c == '/' && text[i + 1] == '/')) {
            i = text.find('\n', i);
        } else if (c == '{' || c == '}') {
            w.token(c == '{' ? 10 : 11);
            ++i;
        } else if (c == '[' || c == ']') {
            w.token(c == '[' ? 14 : 15);
            ++i;
        } else if (c == '<') {
            w.guid();
            i = text.find('>', i) + 1;
        } else if (c == '"') {
            const std::size_t close = text.find('"', i + 1);
            w.string(text.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            std::size_t end = i;
            while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) &&
                   std::string_view(",;{}[]<\"").find(text[end]) == std::string_view::npos) {
                ++end;
            }
            const std::string word(text.substr(i, end - i));
            if (std::isalpha(static_cast<unsigned char>(word[0])) || word[0] == '_') {
                const std::uint16_t keyword = keywordToken(word);
                if (keyword != 0) {
                    w.token(keyword);
                } else {
                    w.name(word);
                }
            } else if (word == "...") {
                w.token(18);
                w.token(18);
                w.token(18);
            } else if (word.find_first_of(".eE-") == std::string::npos) {
                // Integer lists hold unsigned values; a negative number can only be a float.
                w.integer(static_cast<std::uint32_t>(std::stoll(word)));
            } else {
                w.real(std::stod(word));
            }
            i = end;
        }
    }
    return w.finish();
}

inline Bytes binaryFile(std::string_view text, bool doubles = false) {
    Bytes out = bytesOf(doubles ? "xof 0303bin 0064" : "xof 0303bin 0032");
    const Bytes body = binaryBody(text, doubles);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Blocks of `blockSize` plain bytes, each deflated against the whole window
// before it, as a writer with small blocks does.
inline Bytes compressedFile(const char* header, const Bytes& body, std::size_t blockSize) {
    Bytes out = bytesOf(header);
    const std::uint32_t total = static_cast<std::uint32_t>(body.size() + 16);
    for (int i = 0; i < 4; ++i) {
        out.push_back((total >> (8 * i)) & 0xFF);
    }
    for (std::size_t start = 0; start < body.size(); start += blockSize) {
        const std::size_t plain = std::min(blockSize, body.size() - start);
        z_stream z{};
        if (deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
            throw std::runtime_error("deflateInit2");
        }
        if (start > 0) {
            const std::size_t previous = std::min<std::size_t>(32768, start);
            deflateSetDictionary(&z, body.data() + start - previous, static_cast<uInt>(previous));
        }
        Bytes packed(deflateBound(&z, plain) + 16);
        z.next_in = const_cast<Bytef*>(body.data() + start);
        z.avail_in = static_cast<uInt>(plain);
        z.next_out = packed.data();
        z.avail_out = static_cast<uInt>(packed.size());
        if (deflate(&z, Z_FINISH) != Z_STREAM_END) {
            throw std::runtime_error("deflate");
        }
        packed.resize(z.total_out);
        deflateEnd(&z);
        const std::size_t withMarker = packed.size() + 2;
        out.push_back(plain & 0xFF);
        out.push_back(plain >> 8);
        out.push_back(withMarker & 0xFF);
        out.push_back(withMarker >> 8);
        out.push_back('C');
        out.push_back('K');
        out.insert(out.end(), packed.begin(), packed.end());
    }
    return out;
}

inline Bytes compressedText(std::string_view text, std::size_t blockSize) {
    return compressedFile("xof 0303tzip0032", bytesOf(text), blockSize);
}

inline Bytes compressedBinary(std::string_view text, std::size_t blockSize) {
    return compressedFile("xof 0303bzip0032", binaryBody(text), blockSize);
}

}  // namespace xtest
