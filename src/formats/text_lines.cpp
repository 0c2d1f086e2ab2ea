#include "formats/text_lines.h"

bool TextLines::next(Line& line) {
    if (rest_.empty()) {
        return false;
    }
    const std::size_t end = rest_.find('\n');
    std::string_view text = rest_.substr(0, end);
    line.terminated = end != std::string_view::npos;
    rest_ = line.terminated ? rest_.substr(end + 1) : std::string_view();
    if (!text.empty() && text.back() == '\r') {
        text.remove_suffix(1);
    }
    line.tooLong = text.size() > limit_;
    line.text = text.substr(0, limit_);
    line.number = ++number_;
    return true;
}
