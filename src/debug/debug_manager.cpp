#include "debug/debug_manager.h"

#include <cstdio>

#include "platform/files/report.h"

namespace {

const char* const header[] = {
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>",
    ("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" "
     "\"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">"),
    "<html>",
    "  <head>",
    "    <title>DebugManager Test</title>",
    "    <link rel=\"stylesheet\" title=\"primary\" href=\"log.css\" type=\"text/css\"/>",
    "  </head>",
    "  <body>",
};

const char* const stars = "*********************************";

// Text as it must stand in the page: printable, with the characters that
// would start markup written as references, so that no message can break
// the page. In an attribute's quotes the quote is one of them; in text ">"
// is only where it would close "]]".
std::string pageText(std::string_view text, bool inQuotes = false) {
    std::string out;
    for (char c : printable(text)) {
        if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>' && out.ends_with("]]")) {
            out += "&gt;";
        } else if (c == '"' && inQuotes) {
            out += "&quot;";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

DebugManager::DebugManager(const std::string& path, LocalClock clock)
    : path_(path), clock_(std::move(clock)) {
    if (std::string reason; !file_.open(path, reason)) {
        giveUp(reason);
    }
    setClass("__sys");
    for (const char* line : header) {
        message_ << line;
        endMessage();
    }
    setClass("");
    writeBanner("Log Started ");
}

DebugManager::~DebugManager() {
    writeBanner("Log Ended ");
    setClass("__sys");
    message_ << "  </body>";
    endMessage();
    message_ << "</html>";
    endMessage();
    file_.close();
}

void DebugManager::writeBanner(const char* title) {
    const std::string stamp = timeStamp(clock_);
    setClass("h1");
    message_ << stars;
    endMessage();
    message_ << title << stamp;
    endMessage();
    message_ << stars;
    endMessage();
    setClass("");
}

void DebugManager::endMessage() {
    std::string line;
    // "__sys" lines are the page's own markup.
    if (class_ == "__sys") {
        line = message_.str();
    } else if (class_.empty()) {
        line = "    <div>" + pageText(message_.str()) + "</div>";
    } else {
        line = "    <div class=\"" + pageText(class_, true) + "\">" + pageText(message_.str()) +
               "</div>";
    }
    line += '\n';
    if (std::string reason; file_.isOpen() && !file_.write(line, reason)) {
        giveUp(reason);
    }
    message_.str("");
    message_.clear();
}

// Once closed the file takes no more lines, so this is said once.
void DebugManager::giveUp(const std::string& reason) {
    file_.close();
    reportFault(path_, "the log cannot be written", reason);
}

std::string DebugManager::timeStamp(const LocalClock& clock) {
    std::tm local{};
    if (!clock || !clock(local)) {
        return "";
    }
    char text[96];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d %02d/%02d/%04d", local.tm_hour, local.tm_min,
                  local.tm_sec, local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
    return text;
}
