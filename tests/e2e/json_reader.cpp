#include "json_reader.h"

#include <charconv>
#include <stdexcept>

namespace {

class Parser {
  public:
    explicit Parser(std::string_view text) : text_(text) {}

    bool parseDocument(JsonValue& out, std::string& error) {
        const bool ok = parseValue(out, 0) && (skipSpace(), at_ == text_.size());
        if (!ok) {
            error = (error_.empty() ? "trailing text" : error_) + " at byte " + std::to_string(at_);
        }
        return ok;
    }

  private:
    void skipSpace() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' ||
                                      text_[at_] == '\r' || text_[at_] == '\t')) {
            ++at_;
        }
    }

    bool fail(const char* reason) {
        error_ = reason;
        return false;
    }

    bool literal(std::string_view word) {
        if (text_.substr(at_, word.size()) != word) {
            return fail("unknown word");
        }
        at_ += word.size();
        return true;
    }

    bool parseValue(JsonValue& out, int depth) {
        if (depth > 64) {
            return fail("nested too deeply");
        }
        skipSpace();
        if (at_ >= text_.size()) {
            return fail("unexpected end");
        }
        const char c = text_[at_];
        if (c == '{') {
            return parseObject(out, depth);
        }
        if (c == '[') {
            return parseArray(out, depth);
        }
        if (c == '"') {
            out.kind = JsonValue::Kind::String;
            return parseString(out.text);
        }
        if (c == 't' || c == 'f') {
            out.kind = JsonValue::Kind::Bool;
            out.boolean = c == 't';
            return literal(out.boolean ? "true" : "false");
        }
        if (c == 'n') {
            out.kind = JsonValue::Kind::Null;
            return literal("null");
        }
        out.kind = JsonValue::Kind::Number;
        const auto [end, ec] =
            std::from_chars(text_.data() + at_, text_.data() + text_.size(), out.number);
        if (ec != std::errc()) {
            return fail("bad number");
        }
        at_ = static_cast<std::size_t>(end - text_.data());
        return true;
    }

    bool parseString(std::string& out) {
        ++at_;
        while (at_ < text_.size() && text_[at_] != '"') {
            char c = text_[at_++];
            if (c == '\\') {
                if (at_ >= text_.size()) {
                    return fail("unfinished escape");
                }
                const char e = text_[at_++];
                switch (e) {
                    case 'n':
                        c = '\n';
                        break;
                    case 't':
                        c = '\t';
                        break;
                    case 'r':
                        c = '\r';
                        break;
                    case 'u': {
                        unsigned code = 0;
                        const char* first = text_.data() + at_;
                        if (at_ + 4 > text_.size() ||
                            std::from_chars(first, first + 4, code, 16).ptr != first + 4 ||
                            code > 0x7F) {
                            return fail("unsupported \\u escape");
                        }
                        at_ += 4;
                        c = static_cast<char>(code);
                        break;
                    }
                    default:
                        c = e;
                }
            }
            out += c;
        }
        if (at_ >= text_.size()) {
            return fail("unfinished string");
        }
        ++at_;
        return true;
    }

    template <class Element>
    bool parseList(char closer, Element element) {
        ++at_;
        skipSpace();
        if (at_ < text_.size() && text_[at_] == closer) {
            ++at_;
            return true;
        }
        while (true) {
            if (!element()) {
                return false;
            }
            skipSpace();
            if (at_ < text_.size() && text_[at_] == ',') {
                ++at_;
                continue;
            }
            if (at_ < text_.size() && text_[at_] == closer) {
                ++at_;
                return true;
            }
            return fail("expected ',' or a closing bracket");
        }
    }

    bool parseArray(JsonValue& out, int depth) {
        out.kind = JsonValue::Kind::Array;
        return parseList(']', [&] {
            out.items.emplace_back();
            return parseValue(out.items.back(), depth + 1);
        });
    }

    bool parseObject(JsonValue& out, int depth) {
        out.kind = JsonValue::Kind::Object;
        return parseList('}', [&] {
            skipSpace();
            std::string key;
            if (at_ >= text_.size() || text_[at_] != '"' || !parseString(key)) {
                return fail("expected a member name");
            }
            skipSpace();
            if (at_ >= text_.size() || text_[at_] != ':') {
                return fail("expected ':'");
            }
            ++at_;
            out.members.emplace_back(key, JsonValue{});
            return parseValue(out.members.back().second, depth + 1);
        });
    }

    std::string_view text_;
    std::size_t at_ = 0;
    std::string error_;
};

}  // namespace

bool JsonValue::has(const std::string& key) const {
    for (const auto& member : members) {
        if (member.first == key) {
            return true;
        }
    }
    return false;
}

const JsonValue& JsonValue::operator[](const std::string& key) const {
    for (const auto& member : members) {
        if (member.first == key) {
            return member.second;
        }
    }
    throw std::out_of_range("no member \"" + key + "\"");
}

const JsonValue& JsonValue::operator[](std::size_t index) const {
    if (index >= items.size()) {
        throw std::out_of_range("no item " + std::to_string(index) + " of " +
                                std::to_string(items.size()));
    }
    return items[index];
}

bool parseJson(std::string_view text, JsonValue& out, std::string& error) {
    out = JsonValue{};
    return Parser(text).parseDocument(out, error);
}
