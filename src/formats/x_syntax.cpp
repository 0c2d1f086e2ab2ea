#include "formats/x_syntax.h"

#include <string>

#include "formats/format_fault.h"

namespace {

// Objects nested in one another, at most; deeper than any hierarchy an exporter
// writes, it keeps hostile files off the stack.
constexpr int maxDepth = 128;

class Parser {
  public:
    explicit Parser(const XTokenStream& stream) : stream_(stream), tokens_(stream.tokens) {}

    std::vector<XObject> file() {
        std::vector<XObject> objects;
        while (pos_ < tokens_.size()) {
            const XToken& t = tokens_[pos_];
            if (t.kind == XTokenKind::Name && t.text == "template") {
                templateDeclaration();
            } else if (t.kind == XTokenKind::Name) {
                objects.push_back(object(0));
            } else {
                fail("expected a template or data object", t);
            }
        }
        return objects;
    }

  private:
    [[noreturn]] void fail(const std::string& what, const XToken& at) const {
        refuseFormat(what + " at " + stream_.unit + " " + std::to_string(at.where));
    }
    [[noreturn]] void failAtEnd(const std::string& inside) const {
        refuseFormat("file ends inside " + inside);
    }

    const XToken& next(const std::string& inside) {
        if (pos_ >= tokens_.size()) {
            failAtEnd(inside);
        }
        return tokens_[pos_++];
    }
    bool peekIs(XTokenKind kind) const {
        return pos_ < tokens_.size() && tokens_[pos_].kind == kind;
    }

    void templateDeclaration() {
        ++pos_;
        const XToken& name = next("a template");
        if (name.kind != XTokenKind::Name) {
            fail("template without a name", name);
        }
        const std::string inside = "template " + std::string(name.text);
        if (next(inside).kind != XTokenKind::OpenBrace) {
            fail(inside + " lacks its '{'", name);
        }
        if (next(inside).kind != XTokenKind::Guid) {
            fail(inside + " lacks its class id", name);
        }
        for (;;) {
            const XToken& t = next(inside);
            if (t.kind == XTokenKind::CloseBrace) {
                return;
            }
            if (t.kind == XTokenKind::OpenBrace) {
                fail("'{' inside " + inside, t);
            }
        }
    }

    // depth counts the objects around this one.
    XObject object(int depth) {
        if (depth >= maxDepth) {
            fail("objects nested too deeply", tokens_[pos_]);
        }
        XObject o;
        const XToken& type = tokens_[pos_++];
        o.type = type.text;
        o.where = type.where;
        if (peekIs(XTokenKind::Name)) {
            o.name = tokens_[pos_++].text;
        }
        const std::string inside =
            std::string(o.type) + (o.name.empty() ? "" : " ") + std::string(o.name);
        if (next(inside).kind != XTokenKind::OpenBrace) {
            fail(inside + " lacks its '{'", type);
        }
        for (;;) {
            const XToken& t = next(inside);
            switch (t.kind) {
                case XTokenKind::CloseBrace:
                    return o;
                case XTokenKind::Integer:
                case XTokenKind::Float:
                case XTokenKind::String:
                    o.values.push_back(t);
                    break;
                case XTokenKind::Guid:
                    break;
                case XTokenKind::OpenBrace:
                    reference(o, t, inside);
                    break;
                case XTokenKind::Name:
                    --pos_;
                    o.children.push_back(object(depth + 1));
                    break;
                case XTokenKind::Punctuation:
                    fail("unexpected '" + std::string(t.text) + "' in " + inside, t);
            }
        }
    }

    // "{ name }", "{ name <id> }" or "{ <id> }"; a bare class id cannot be
    // resolved and is dropped.
    void reference(XObject& parent, const XToken& open, const std::string& inside) {
        XObject ref;
        ref.isReference = true;
        ref.where = open.where;
        if (peekIs(XTokenKind::Name)) {
            ref.name = tokens_[pos_++].text;
        }
        if (peekIs(XTokenKind::Guid)) {
            ++pos_;
        }
        if (next(inside).kind != XTokenKind::CloseBrace) {
            fail("malformed reference in " + inside, open);
        }
        if (!ref.name.empty()) {
            parent.children.push_back(std::move(ref));
        }
    }

    const XTokenStream& stream_;
    const std::vector<XToken>& tokens_;
    std::size_t pos_ = 0;
};

}  // namespace

std::vector<XObject> parseXObjects(const XTokenStream& stream) {
    return Parser(stream).file();
}
